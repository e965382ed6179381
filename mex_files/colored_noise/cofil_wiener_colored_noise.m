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
%   FWD_GROUP          {} for the Haar transform along each group (INV_GROUP
%                      is then not read, whatever it holds), or a cell whose
%                      element K holds the K x K single matrix.
%   WIENER_CUT_FACTOR  a noisy coefficient within +-WIENER_CUT_FACTOR times its
%                      sigma gets gain 0; 0 lets every non-zero one through.
%                      NaN and +Inf are refused (every gain would be 0).
%   X                  not read (any array).
%   COEFF_SIGMA        single BLOCK_SIZE x BLOCK_SIZE noise standard deviation
%                      of each coefficient, used as given; entry (c, r) belongs
%                      to spectrum coefficient (r, c) of T*B*T', as in the
%                      first stage. Every entry must be above 0 (the gains
%                      divide by its square; it is not floored here).
%   WINDOW             double BLOCK_SIZE x BLOCK_SIZE aggregation window,
%                      finite and not all zeros. It acts transposed: entry
%                      (c, r) weights pixel (r, c) of every block (no matter
%                      for a symmetric window).
%   The other inputs mean what they mean for COFIL_THR_COLORED_NOISE (radii
%   in pixels, at least 0; finite transforms).
%
%   With BLOCK_SIZE 8 and FWD_GROUP {}, a FWD_BLOCK whose elements 8, 17 and
%   41 sum to within 0.001 of 0.804652, as in the orthonormal 8 x 8 DCT-II,
%   runs hard-wired DCT-II butterflies instead: only those three elements
%   choose the path, and FWD_BLOCK and INV_BLOCK are then not used in the
%   filtering. At any other BLOCK_SIZE the caller's matrices always run.
%
%   EST is the single M x N final estimate.
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: the refusals of COFIL_THR_COLORED_NOISE for the inputs the two
%   stages share, a BASIC of another class or size, a COEFF_SIGMA entry or a
%   WIENER_CUT_FACTOR as above, more inputs or outputs.
%
%   See also COFIL_THR_COLORED_NOISE, COFIL_WIENER.
