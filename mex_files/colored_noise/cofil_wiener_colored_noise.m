%COFIL_WIENER_COLORED_NOISE  Second (Wiener) stage for coloured noise.
%   EST = COFIL_WIENER_COLORED_NOISE(NOISY, BASIC, FWD_GROUP, STEP,
%       BLOCK_SIZE, MAX_GROUP_SIZE, WIENER_CUT_FACTOR, MATCH_THRESHOLD,
%       SEARCH_RADIUS, X, COEFF_SIGMA, FWD_BLOCK, INV_BLOCK, INV_GROUP, WINDOW,
%       PREDICT_RADIUS, FULL_SEARCH_PERIOD)
%
%   NOISY              M x N double image, values in [0, 1].
%   BASIC              the single output of COFIL_THR_COLORED_NOISE (exactly
%                      the size of NOISY); blocks are matched on it and it sets
%                      the Wiener gains.
%   FWD_GROUP          {} for the Haar transform along each group, or a cell
%                      whose element K holds the K x K single matrix.
%   WIENER_CUT_FACTOR  a noisy coefficient within +-WIENER_CUT_FACTOR times its
%                      sigma gets gain 0; 0 lets every non-zero one through.
%                      NaN and +Inf are refused (every gain would be 0).
%   X                  not read (any array).
%   COEFF_SIGMA        single BLOCK_SIZE x BLOCK_SIZE noise standard deviation
%                      of each coefficient, used as given; entry (c, r) belongs
%                      to spectrum coefficient (r, c) of T*B*T', as in the
%                      first stage. Every entry must be above 0 (the gains
%                      divide by its square; it is not floored here).
%   WINDOW             double BLOCK_SIZE x BLOCK_SIZE aggregation window. It
%                      acts transposed: entry (c, r) weights pixel (r, c) of
%                      every block (no matter for a symmetric window).
%   The other inputs mean what they mean for COFIL_THR_COLORED_NOISE; with the
%   orthonormal 8 x 8 DCT-II as FWD_BLOCK (and FWD_GROUP {}) a fixed path runs.
%
%   EST is the single M x N final estimate.
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: other image dimensions, arrays without exactly the elements named
%   here, scalars that are not one real double, more inputs or outputs.
%
%   See also COFIL_THR_COLORED_NOISE, COFIL_WIENER.
