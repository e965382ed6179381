%COFIL_WIENER_COLORED_NOISE  Second (Wiener) stage for coloured noise.
%   EST = COFIL_WIENER_COLORED_NOISE(NOISY, BASIC, FWD_GROUP, STEP,
%       BLOCK_SIZE, MAX_GROUP_SIZE, WIENER_CUT_FACTOR, MATCH_THRESHOLD,
%       SEARCH_RADIUS, X, COEFF_SIGMA, FWD_BLOCK, INV_BLOCK, INV_GROUP, WINDOW,
%       PREDICT_RADIUS, FULL_SEARCH_PERIOD)
%
%   NOISY              M x N double image, values in [0, 1].
%   BASIC              the single output of COFIL_THR_COLORED_NOISE; blocks
%                      are matched on it and it sets the Wiener gains.
%   FWD_GROUP          {} for the Haar transform along each group, or a cell
%                      whose element K holds the K x K single matrix.
%   WIENER_CUT_FACTOR  a noisy coefficient within +-WIENER_CUT_FACTOR times its
%                      sigma gets gain 0; 0 lets every non-zero one through.
%   X                  not read (any array).
%   COEFF_SIGMA        single BLOCK_SIZE x BLOCK_SIZE noise standard deviation
%                      of each coefficient, used as given (no entry may be 0).
%   WINDOW             double BLOCK_SIZE x BLOCK_SIZE aggregation window.
%   The other inputs mean what they mean for COFIL_THR_COLORED_NOISE; with the
%   orthonormal 8 x 8 DCT-II as FWD_BLOCK (and FWD_GROUP {}) a fixed path runs.
%
%   EST is the single M x N final estimate.
%
%   See also COFIL_THR_COLORED_NOISE, COFIL_WIENER.
