%COFIL_THR_VIDEO6ME_ONE  First (hard-thresholding) stage of the early video
%   denoiser.
%   BASIC = COFIL_THR_VIDEO6ME_ONE(NOISY, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, ~, THRESHOLD_FACTOR, MATCH_THRESHOLD, SEARCH_RADIUS,
%       SIGMA, SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK, INV_GROUP,
%       COEFF_WEIGHTS, ~, SAME_FRAME_BIAS, ~, WINDOW, PREDICT_RADIUS, ~,
%       TEMPORAL_WINDOW, BEST_PER_FRAME)
%
%   The inputs, their limits and the meaning of MATCH_THRESHOLD are those
%   of COFIL_THR_VIDEO, and so are the result's bits, except on the
%   two-level path. With empty FWD_GROUP and BLOCK_SIZE 8, a FWD_BLOCK whose
%   elements 2, 11 and 49 (counted from 0) sum to within 0.001 of 1.222225
%   (the two-level biorthogonal 1.5 analysis matrix) or of 0.20358169
%   selects a fixed two- or three-level biorthogonal 1.5 path, and INV_BLOCK
%   is then not read.
%
%   BASIC is the single M x N x T basic estimate, the BASIC_ESTIMATE input of
%   COFIL_WIENER_VIDEO6ME_ONE.
%
%   See also COFIL_WIENER_VIDEO6ME_ONE, COFIL_THR_VIDEO.
