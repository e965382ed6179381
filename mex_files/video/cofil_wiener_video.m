%COFIL_WIENER_VIDEO  Second (Wiener) stage of the video denoiser.
%   EST = COFIL_WIENER_VIDEO(NOISY, BASIC, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, ~, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA, ~,
%       FWD_BLOCK, INV_BLOCK, INV_GROUP, ~, SAME_FRAME_BIAS, ~, WINDOW,
%       PREDICT_RADIUS, ~, TEMPORAL_WINDOW, BEST_PER_FRAME)
%
%   NOISY              single M x N x T video (exactly three dimensions).
%   BASIC              single video of the same size, the output of
%                      COFIL_THR_VIDEO; blocks are matched on it and it sets
%                      the Wiener gains.
%   SIGMA              noise standard deviation, above 0.
%   The other inputs mean what they mean for COFIL_THR_VIDEO. With empty
%   FWD_GROUP, BLOCK_SIZE 8 and the orthonormal 8 x 8 DCT-II as FWD_BLOCK a
%   fixed DCT path runs and INV_BLOCK is not read. Inputs marked ~ are not
%   used; more than 22 inputs or more than one output are refused.
%
%   EST is the single M x N x T final estimate.
%
%   See also COFIL_THR_VIDEO, COFIL_WIENER.
