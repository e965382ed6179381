%COFIL_THR_VIDEO  First (hard-thresholding) stage of the video denoiser.
%   BASIC = COFIL_THR_VIDEO(NOISY, FWD_GROUP, STEP, BLOCK_SIZE, MAX_GROUP_SIZE,
%       ~, THRESHOLD_FACTOR, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA,
%       SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK, INV_GROUP, COEFF_WEIGHTS,
%       ~, SAME_FRAME_BIAS, ~, WINDOW, PREDICT_RADIUS, ~, TEMPORAL_WINDOW,
%       BEST_PER_FRAME)
%
%   NOISY              single M x N x T video with exactly three dimensions
%                      (so at least two frames), values in [0, 1].
%   FWD_GROUP          {} for the Haar transform along each group, or a cell
%                      whose element K holds the K x K single matrix for groups
%                      of K blocks (K = 1, 2, 4, ... 32).
%   STEP               distance between reference blocks (rows and columns).
%   BLOCK_SIZE         side of the square blocks, at most M and N.
%   MAX_GROUP_SIZE     most blocks in a group (groups hold 1, 2, 4, ... 32).
%   THRESHOLD_FACTOR   hard threshold in units of SIGMA.
%   MATCH_THRESHOLD    a block joins a group only when its distance (sum of
%                      squares) is below it. Above 2^30 (Inf too) it acts
%                      as 2^30; NaN accepts no block, so every group is its
%                      reference block alone.
%   SEARCH_RADIUS      half side (0 or more), in block positions, of the
%                      full search in the current frame and of the windows
%                      in the two neighbouring frames.
%   SIGMA              noise standard deviation (same scale as NOISY).
%   SPARSE_COUNT_THRESHOLD  groups keeping fewer coefficients than this move
%                      the next reference BLOCK_SIZE-1 columns on.
%   FWD_BLOCK, INV_BLOCK  single BLOCK_SIZE x BLOCK_SIZE 2-D transform T and
%                      inverse P: spectrum T*B*T', block P'*S*P. With empty
%                      FWD_GROUP and BLOCK_SIZE 8, a FWD_BLOCK whose elements
%                      2, 11 and 49 (counted from 0) sum to within 0.001 of
%                      0.20358169 (the three-level biorthogonal 1.5
%                      analysis matrix) selects a fixed biorthogonal 1.5
%                      path, and INV_BLOCK is then not read.
%   INV_GROUP          like FWD_GROUP: inverse matrices G with G'*F = I.
%   COEFF_WEIGHTS      single BLOCK_SIZE x BLOCK_SIZE threshold weights.
%   SAME_FRAME_BIAS    distance added once to a frame's second and later
%                      blocks of a group; a farther frame's co-located block
%                      starts at minus this value.
%   WINDOW             BLOCK_SIZE x BLOCK_SIZE aggregation window (double,
%                      or single widened to double).
%   PREDICT_RADIUS     half side (0 or more) of the windows that follow the
%                      motion into frames two or more steps away.
%   TEMPORAL_WINDOW    frames searched for each reference block: at most
%                      the number of frames, and odd when it is fewer.
%   BEST_PER_FRAME     blocks kept per frame before the group is merged.
%   Inputs marked ~ are not used. A call outside these limits, with more
%   than 23 inputs or with more than one output is refused (cofil:badInput).
%
%   BASIC is the single M x N x T basic estimate, the BASIC_ESTIMATE input of
%   COFIL_WIENER_VIDEO. Pixels that no block covers are NaN (0/0).
%
%   See also COFIL_WIENER_VIDEO, COFIL_THR.
