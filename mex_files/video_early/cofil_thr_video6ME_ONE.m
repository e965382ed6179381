%COFIL_THR_VIDEO6ME_ONE  First (hard-thresholding) stage of the early video
%   denoiser.
%   BASIC = COFIL_THR_VIDEO6ME_ONE(NOISY, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, [], THRESHOLD_FACTOR, MATCH_THRESHOLD, SEARCH_RADIUS,
%       SIGMA, SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK, INV_GROUP,
%       COEFF_WEIGHTS, [], SAME_FRAME_BIAS, [], WINDOW, PREDICT_RADIUS, [],
%       TEMPORAL_WINDOW, BEST_PER_FRAME)
%
%   The inputs, their limits and the meaning of MATCH_THRESHOLD are those
%   of COFIL_THR_VIDEO, and so are the result's bits, except on the
%   two-level path. Refused among others (cofil:badInput, before any work):
%   a SEARCH_RADIUS or PREDICT_RADIUS below 0 as passed (-0.4 too), a NaN or
%   negative SIGMA (0 means no noise), a NaN or Inf in a transform, a cell
%   matrix or WINDOW, and an all-zero WINDOW.
%
%   With empty FWD_GROUP and BLOCK_SIZE 8, a FWD_BLOCK whose elements 3, 12
%   and 50 sum to within 0.001 of 1.222225, as those of the two-level
%   biorthogonal 1.5 analysis matrix do, runs the hard-wired two-level
%   transform; a sum within 0.001 of 0.20358169 runs the hard-wired
%   three-level one (COFIL_BIOR15_MATRIX itself sums to 1.1145 there and runs
%   as a matrix). On either fixed path FWD_BLOCK's other elements do not
%   enter the result and INV_BLOCK is not read. The fixed paths run only at
%   BLOCK_SIZE 8.
%
%   BASIC is the single M x N x T basic estimate, the BASIC_ESTIMATE input of
%   COFIL_WIENER_VIDEO6ME_ONE.
%
%   See also COFIL_WIENER_VIDEO6ME_ONE, COFIL_THR_VIDEO.
