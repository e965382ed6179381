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
%   format. The colour round trip alone moves samples by up to 2 levels (at
%   SIGMA 0, (R, G, B) = (200, 100, 50) comes back as (199, 100, 51)).
%   Returns nothing. Problems with the files are printed and the call
%   returns. When an input cannot be opened, its format block is too long,
%   its pixels are not 24-bit, its frames are not rows of a size it reads or
%   one of them cannot be read, or OUT_AVI cannot be created or its header
%   written, a second line names the file and why ("Cannot read 'in.avi': No
%   such file or directory"). A video whose frame window does not fit in
%   memory prints "Memory allocation problem!" before OUT_AVI is created (a
%   file of that name is left as it was); frames over 2147483647 bytes print
%   "The AVI frames must be rows of 24-bit pixels ..." instead. OUT_AVI may
%   not be NOISY_AVI, whatever path names it (a link, another spelling): such
%   a call is refused before any file is opened for writing. Rows stored
%   packed (3 bytes per pixel) or padded to 4 bytes are both read, as the
%   file's first frame shows, and OUT_AVI stores them the same way. An empty
%   frame after the first (a dropped frame) is the frame before it again.
%
%   FWD_GROUP, INV_GROUP  {} for the Haar transform along each group, or cells
%                      whose element K holds the single K x K matrix for groups
%                      of K blocks, for every power of two K up to
%                      MAX_GROUP_SIZE (read that far, though groups stop at
%                      32; the inverse applied transposed; finite entries).
%   STEP               spacing of reference blocks.
%   BLOCK_SIZE         side of the square blocks. At 8, with no cells, a
%                      FWD_BLOCK whose elements 3, 12 and 50 sum to within
%                      0.001 of 0.20358169 takes the fixed biorthogonal 1.5
%                      transform, one whose elements 8, 17 and 41 sum to
%                      within 0.001 of 0.804652 (as the DCT-II's do) the
%                      fixed DCT; neither reads INV_BLOCK or the rest of
%                      FWD_BLOCK.
%   MAX_GROUP_SIZE     most blocks in a group, 1 or more; a group also holds
%                      at most BEST_PER_FRAME x TEMPORAL_WINDOW and 32.
%   THRESHOLD_FACTOR   hard threshold in units of SIGMA, times COEFF_WEIGHTS;
%                      0 or more. Coefficient 0 of a group's 3-D spectrum is
%                      never zeroed.
%   MATCH_THRESHOLD    block distances below it are accepted; 0 or less,
%                      and NaN, group each reference block alone.
%   SEARCH_RADIUS      half side of the full search window; 0 or more as
%                      passed (-0.4 is refused too).
%   SIGMA              noise standard deviation of the byte values divided
%                      by 255 (20/255 for a deviation of 20 grey levels);
%                      0 or more (0: no noise), NaN refused.
%   SPARSE_COUNT_THRESHOLD  groups keeping fewer coefficients than this move
%                      the next reference BLOCK_SIZE-1 rows on.
%   FWD_BLOCK, INV_BLOCK  single BLOCK_SIZE x BLOCK_SIZE 2-D transform pair
%                      of finite entries (INV_BLOCK checked where it is read).
%   COEFF_WEIGHTS      single BLOCK_SIZE x BLOCK_SIZE threshold weights, each
%                      0 or more.
%   STATIC_THRESHOLD   co-located blocks this close count as static.
%   WINDOW             double BLOCK_SIZE x BLOCK_SIZE aggregation window;
%                      finite, not all zeros.
%   PREDICT_RADIUS     half side of the predictive search windows; 0 or more
%                      as passed.
%   TEMPORAL_WINDOW    odd number of frames in the sliding window.
%   BEST_PER_FRAME     best matches kept per frame.
%   SKIP_GROUPED       non-zero: blocks already grouped are not references
%                      (read only when given as the 24th input).
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   file is opened.
%
%   See also COFIL_WIENER_VIDEO_C.
