%COFIL_THR_VIDEO  First (hard-thresholding) stage of the video denoiser.
%   BASIC = COFIL_THR_VIDEO(NOISY, FWD_GROUP, STEP, BLOCK_SIZE, MAX_GROUP_SIZE,
%       ~, THRESHOLD_FACTOR, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA,
%       SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK, INV_GROUP, COEFF_WEIGHTS,
%       ~, SAME_FRAME_BIAS, ~, WINDOW, PREDICT_RADIUS, ~, TEMPORAL_WINDOW,
%       BEST_PER_FRAME)
%
%   NOISY              single M x N x T video (at least two frames, so that
%                      the array has three dimensions), values in [0, 1].
%   FWD_GROUP          {} for the Haar transform along each group, or a cell
%                      whose element K holds the K x K single matrix for groups
%                      of K blocks (K = 1, 2, 4, ... 32).
%   STEP               distance between reference blocks (rows and columns).
%   BLOCK_SIZE         side of the square blocks.
%   MAX_GROUP_SIZE     most blocks in a group (groups hold 1, 2, 4, ... 32).
%   THRESHOLD_FACTOR   hard threshold in units of SIGMA.
%   MATCH_THRESHOLD    largest accepted block distance (sum of squares).
%   SEARCH_RADIUS      half side, in block positions, of the full search in
%                      the current frame and of the windows in the two
%                      neighbouring frames.
%   SIGMA              noise standard deviation (same scale as NOISY).
%   SPARSE_COUNT_THRESHOLD  groups keeping fewer coefficients than this move
%                      the next reference BLOCK_SIZE-1 columns on.
%   FWD_BLOCK, INV_BLOCK  single BLOCK_SIZE x BLOCK_SIZE 2-D transform T and
%                      inverse P: spectrum T*B*T', block P'*S*P.
%   INV_GROUP          like FWD_GROUP: inverse matrices G with G'*F = I.
%   COEFF_WEIGHTS      single BLOCK_SIZE x BLOCK_SIZE threshold weights.
%   SAME_FRAME_BIAS    distance added once to a frame's second and later
%                      blocks of a group; a farther frame's co-located block
%                      starts at minus this value.
%   WINDOW             BLOCK_SIZE x BLOCK_SIZE aggregation window (double).
%   PREDICT_RADIUS     half side of the windows that follow the motion into
%                      frames two or more steps away.
%   TEMPORAL_WINDOW    frames searched for each reference block: odd, and at
%                      most the number of frames.
%   BEST_PER_FRAME     blocks kept per frame before the group is merged.
%   Inputs marked ~ are not used.
%
%   BASIC is the single M x N x T basic estimate, the BASIC_ESTIMATE input of
%   COFIL_WIENER_VIDEO. Pixels that no block covers are NaN (0/0).
%
%   See also COFIL_WIENER_VIDEO, COFIL_THR.
