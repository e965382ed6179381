%COFIL_WIENER_VIDEO6ME_ONE  Second (Wiener) stage of the early video denoiser.
%   EST = COFIL_WIENER_VIDEO6ME_ONE(NOISY, BASIC, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, ~, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA, ~,
%       FWD_BLOCK, INV_BLOCK, INV_GROUP, ~, SAME_FRAME_BIAS, ~, WINDOW,
%       PREDICT_RADIUS, ~, TEMPORAL_WINDOW, BEST_PER_FRAME)
%
%   The inputs and their limits (SIGMA above 0) are those of
%   COFIL_WIENER_VIDEO; BASIC is the output of
%   COFIL_THR_VIDEO6ME_ONE. With empty FWD_GROUP, BLOCK_SIZE 8 and the
%   orthonormal 8 x 8 DCT-II as FWD_BLOCK a fixed DCT path runs and INV_BLOCK
%   is not read.
%
%   EST is the single M x N x T final estimate.
%
%   See also COFIL_THR_VIDEO6ME_ONE, COFIL_WIENER_VIDEO.
