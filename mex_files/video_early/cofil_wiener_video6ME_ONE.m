%COFIL_WIENER_VIDEO6ME_ONE  Second (Wiener) stage of the early video denoiser.
%   EST = COFIL_WIENER_VIDEO6ME_ONE(NOISY, BASIC, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, [], MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA, [],
%       FWD_BLOCK, INV_BLOCK, INV_GROUP, [], SAME_FRAME_BIAS, [], WINDOW,
%       PREDICT_RADIUS, [], TEMPORAL_WINDOW, BEST_PER_FRAME)
%
%   The inputs and their limits are those of COFIL_WIENER_VIDEO: SIGMA above
%   0; SEARCH_RADIUS and PREDICT_RADIUS in pixels, 0 or more as
%   passed; finite transforms and cell matrices; a finite WINDOW that is not
%   all zeros. BASIC is the output of COFIL_THR_VIDEO6ME_ONE. With empty
%   FWD_GROUP and BLOCK_SIZE 8, a FWD_BLOCK whose elements 8, 41 and 17 sum
%   to within 0.001 of 0.804652, as those of the orthonormal 8 x 8 DCT-II do,
%   runs the hard-wired DCT-II: FWD_BLOCK's other elements then do not enter
%   the result and INV_BLOCK is not read. The fixed path runs only at
%   BLOCK_SIZE 8.
%
%   EST is the single M x N x T final estimate.
%
%   See also COFIL_THR_VIDEO6ME_ONE, COFIL_WIENER_VIDEO.
