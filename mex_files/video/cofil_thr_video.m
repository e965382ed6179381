%COFIL_THR_VIDEO  First (hard-thresholding) stage of the video denoiser.
%   BASIC = COFIL_THR_VIDEO(NOISY, FWD_GROUP, STEP, BLOCK_SIZE, MAX_GROUP_SIZE,
%       [], THRESHOLD_FACTOR, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA,
%       SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK, INV_GROUP, COEFF_WEIGHTS,
%       [], SAME_FRAME_BIAS, [], WINDOW, PREDICT_RADIUS, [], TEMPORAL_WINDOW,
%       BEST_PER_FRAME)
%
%   NOISY              single M x N x T video with exactly three dimensions
%                      (so at least two frames), values in [0, 1].
%   FWD_GROUP          {} for the Haar transform along each group, or a cell
%                      whose element K holds the K x K single matrix for groups
%                      of K blocks (K = 1, 2, 4, ... 32), with finite entries.
%   STEP               distance between reference blocks (rows and columns);
%                      below 1 it walks like 1.
%   BLOCK_SIZE         side of the square blocks, at most M and N.
%   MAX_GROUP_SIZE     most blocks in a group (groups hold 1, 2, 4, ... 32).
%   THRESHOLD_FACTOR   hard threshold in units of SIGMA, 0 or more. Coefficient
%                      0 of a group's 3-D spectrum is never zeroed.
%   MATCH_THRESHOLD    a block joins a group only when its distance (sum of
%                      squares) is below it. Above 2^30 (Inf too) it acts
%                      as 2^30; NaN accepts no block, so every group is its
%                      reference block alone.
%   SEARCH_RADIUS      half side, in pixels (of a block's shift), of the full
%                      search in the current frame and of the windows in the
%                      two neighbouring frames: 0 or more as passed (-0.4 is
%                      refused too).
%   SIGMA              noise standard deviation (same scale as NOISY), 0 or
%                      more; 0 means no noise, so no coefficient is zeroed.
%   SPARSE_COUNT_THRESHOLD  groups keeping fewer coefficients than this move
%                      the next reference BLOCK_SIZE-1 columns on.
%   FWD_BLOCK, INV_BLOCK  single BLOCK_SIZE x BLOCK_SIZE 2-D transform T and
%                      inverse P, finite: spectrum T*B*T', block P'*S*P.
%                      With empty FWD_GROUP and BLOCK_SIZE 8, a FWD_BLOCK
%                      whose elements 3, 12 and 50 sum to within 0.001 of
%                      0.20358169 runs the hard-wired three-level
%                      biorthogonal 1.5 transform: FWD_BLOCK's other elements
%                      then do not enter the result and INV_BLOCK is not
%                      read. COFIL_BIOR15_MATRIX itself sums to 1.1145 there
%                      and runs as a matrix. The fixed path runs only at
%                      BLOCK_SIZE 8: at any other block size those elements
%                      are not looked at and T and P run.
%   INV_GROUP          like FWD_GROUP: inverse matrices G with G'*F = I; not
%                      read when FWD_GROUP is {}.
%   COEFF_WEIGHTS      single BLOCK_SIZE x BLOCK_SIZE threshold weights, each
%                      0 or more.
%   SAME_FRAME_BIAS    distance added once to a frame's second and later
%                      blocks of a group; a farther frame's co-located block
%                      starts at minus this value.
%   WINDOW             BLOCK_SIZE x BLOCK_SIZE aggregation window (double,
%                      or single widened to double), finite and not all zeros.
%   PREDICT_RADIUS     half side, in pixels, of the windows that
%                      follow the motion into frames two or more steps away:
%                      0 or more as passed.
%   TEMPORAL_WINDOW    frames searched for each reference block: at most
%                      the number of frames, and odd when it is fewer.
%   BEST_PER_FRAME     blocks kept per frame before the group is merged.
%   Inputs shown as [] are not read. A call outside these limits (a negative
%   radius, a NaN or negative SIGMA, a NaN or Inf in a transform or in WINDOW,
%   an all-zero WINDOW, among others), with other than 23 inputs or with more
%   than one output is refused (cofil:badInput) before any work.
%
%   BASIC is the single M x N x T basic estimate, the BASIC_ESTIMATE input of
%   COFIL_WIENER_VIDEO. Pixels that no block covers are NaN (0/0).
%
%   See also COFIL_WIENER_VIDEO, COFIL_THR.
