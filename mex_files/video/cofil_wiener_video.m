%COFIL_WIENER_VIDEO  Second (Wiener) stage of the video denoiser.
%   EST = COFIL_WIENER_VIDEO(NOISY, BASIC, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, [], MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA, [],
%       FWD_BLOCK, INV_BLOCK, INV_GROUP, [], SAME_FRAME_BIAS, [], WINDOW,
%       PREDICT_RADIUS, [], TEMPORAL_WINDOW, BEST_PER_FRAME)
%
%   NOISY              single M x N x T video (exactly three dimensions).
%   BASIC              single video of the same size, the output of
%                      COFIL_THR_VIDEO; blocks are matched on it and it sets
%                      the Wiener gains.
%   SIGMA              noise standard deviation, above 0.
%   The other inputs mean what they mean for COFIL_THR_VIDEO, with the same
%   limits: SEARCH_RADIUS and PREDICT_RADIUS in pixels, 0 or more as
%   passed; finite transforms; a finite WINDOW that is not all zeros. With
%   empty FWD_GROUP and BLOCK_SIZE 8, a FWD_BLOCK whose elements 8, 41 and 17
%   sum to within 0.001 of 0.804652, as those of the orthonormal 8 x 8 DCT-II
%   do, runs the hard-wired DCT-II: FWD_BLOCK's other elements then do not
%   enter the result and INV_BLOCK is not read. The fixed path runs only at
%   BLOCK_SIZE 8. Inputs shown as [] are not read; other than 22 inputs or
%   more than one output are refused (cofil:badInput).
%
%   EST is the single M x N x T final estimate.
%
%   See also COFIL_THR_VIDEO, COFIL_WIENER.
