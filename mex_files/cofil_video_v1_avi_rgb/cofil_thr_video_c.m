%COFIL_THR_VIDEO_C  First (hard-thresholding) stage of the AVI video denoiser.
%   COFIL_THR_VIDEO_C({NOISY_AVI, OUT_AVI}, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, [], THRESHOLD_FACTOR, MATCH_THRESHOLD, SEARCH_RADIUS,
%       SIGMA, SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK, INV_GROUP,
%       COEFF_WEIGHTS, [], STATIC_THRESHOLD, [], WINDOW, PREDICT_RADIUS, [],
%       TEMPORAL_WINDOW, BEST_PER_FRAME [, SKIP_GROUPED])
%
%   Reads the uncompressed 24-bit AVI file NOISY_AVI, filters it in an
%   opponent colour space over a sliding window of TEMPORAL_WINDOW frames and
%   writes the basic estimate to OUT_AVI with the same stream header and
%   format. Returns nothing; file problems are printed and the call returns.
%   OUT_AVI may not be NOISY_AVI, whatever path names it (a link, another
%   spelling): such a call is refused before any file is opened for writing.
%   Rows stored packed (3 bytes per pixel) or padded to 4 bytes are both read,
%   as the file's first frame shows, and OUT_AVI stores them the same way. An
%   empty frame after the first (a dropped frame) is the frame before it again.
%
%   FWD_GROUP, INV_GROUP  {} for the Haar transform along each group, or cells
%                      whose element K holds the single K x K matrix for groups
%                      of K blocks (K = 1, 2, 4, ...; the inverse applied
%                      transposed).
%   STEP               spacing of reference blocks.
%   BLOCK_SIZE         side of the square blocks (8 with the fixed
%                      biorthogonal 1.5 or DCT matrix takes the fixed path).
%   MAX_GROUP_SIZE     most blocks in a group (groups hold 1, 2, ... 32).
%   THRESHOLD_FACTOR   hard threshold in units of SIGMA, times COEFF_WEIGHTS.
%   MATCH_THRESHOLD    block distances below it are accepted; 0 or less,
%                      and NaN, group each reference block alone.
%   SEARCH_RADIUS      half side (0 or more) of the full search window.
%   SIGMA              noise standard deviation of the byte values divided
%                      by 255 (20/255 for a deviation of 20 grey levels).
%   SPARSE_COUNT_THRESHOLD  groups keeping fewer coefficients than this move
%                      the next reference BLOCK_SIZE-1 rows on.
%   FWD_BLOCK, INV_BLOCK  single BLOCK_SIZE x BLOCK_SIZE 2-D transform pair.
%   COEFF_WEIGHTS      single BLOCK_SIZE x BLOCK_SIZE threshold weights.
%   STATIC_THRESHOLD   co-located blocks this close count as static.
%   WINDOW             double BLOCK_SIZE x BLOCK_SIZE aggregation window.
%   PREDICT_RADIUS     half side (0 or more) of the predictive search windows.
%   TEMPORAL_WINDOW    odd number of frames in the sliding window.
%   BEST_PER_FRAME     best matches kept per frame.
%   SKIP_GROUPED       non-zero: blocks already grouped are not references
%                      (read only when given as the 24th input).
%
%   See also COFIL_WIENER_VIDEO_C.
