%COFIL_THR_COLORED_NOISE  First stage of the denoiser for coloured noise.
%   BASIC = COFIL_THR_COLORED_NOISE(NOISY, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, PREFILTER_FACTOR, THRESHOLD_FACTOR, MATCH_THRESHOLD,
%       SEARCH_RADIUS, PREFILTER_SCALE, SPARSE_COUNT_THRESHOLD, FWD_BLOCK,
%       INV_BLOCK, INV_GROUP, COEFF_SIGMA, WINDOW, PREDICT_RADIUS,
%       FULL_SEARCH_PERIOD)
%
%   For a grayscale image whose noise has its own standard deviation for every
%   coefficient of the 2-D block transform.
%
%   NOISY              M x N double image, values in [0, 1].
%   FWD_GROUP          {} for the Haar transform along each group (INV_GROUP
%                      is then not read, whatever it holds), or a cell whose
%                      element K holds the K x K single matrix for groups of K
%                      blocks (K = 1, 2, 4, ... up to MAX_GROUP_SIZE); then
%                      blocks are always matched on sparse lists (BLOCK_SIZE
%                      at most 15).
%   STEP               distance between reference blocks (rows and columns).
%   BLOCK_SIZE         side of the square blocks.
%   MAX_GROUP_SIZE     most blocks in a group (groups hold 1, 2, 4, ... 64).
%   PREFILTER_FACTOR   0 to match on whole spectra; otherwise blocks are
%                      matched on their coefficients beyond
%                      PREFILTER_FACTOR*PREFILTER_SCALE*COEFF_SIGMA
%                      (BLOCK_SIZE at most 15).
%   THRESHOLD_FACTOR   hard threshold in units of each coefficient's sigma,
%                      0 or more. Element 0 of the group's transformed block
%                      means is never zeroed.
%   MATCH_THRESHOLD    largest accepted (weighted) block distance; values
%                      above 2^20 act as 2^20.
%   SEARCH_RADIUS      half side of the full search window, in pixels: blocks
%                      whose top-left corner lies within that many pixels of
%                      the reference block's, in each direction. At least 0.
%   PREFILTER_SCALE    scale of the prefilter thresholds, like a noise level:
%                      0 or more (NaN is refused).
%   SPARSE_COUNT_THRESHOLD  a group whose kept noise variance (1 + the sigma^2
%                      of each kept value + 1 per kept mean term) is below this
%                      moves the next reference BLOCK_SIZE-1 columns on.
%   FWD_BLOCK, INV_BLOCK  single BLOCK_SIZE x BLOCK_SIZE 2-D transform T and
%                      inverse P, finite: spectrum T*B*T', block P'*S*P.
%   INV_GROUP          like FWD_GROUP: inverse matrices G with G'*F = I.
%   COEFF_SIGMA        single BLOCK_SIZE x BLOCK_SIZE noise standard deviation
%                      of each coefficient; entry (c, r) belongs to spectrum
%                      coefficient (r, c). Entries below 1e-7 count as 1e-7;
%                      NaN entries are refused.
%   WINDOW             double BLOCK_SIZE x BLOCK_SIZE aggregation window,
%                      finite and not all zeros. It acts transposed: entry
%                      (c, r) weights pixel (r, c) of every block (no matter
%                      for a symmetric window).
%   PREDICT_RADIUS     half side, in pixels, of the windows of the predictive
%                      search (around the previous group's blocks, one column
%                      step on). At least 0.
%   FULL_SEARCH_PERIOD every this many columns a full search, else predictive.
%
%   With BLOCK_SIZE 8, FWD_GROUP {} and PREFILTER_FACTOR 0, the sum of
%   elements 3, 12 and 50 of FWD_BLOCK picks a hard-wired transform when it
%   lies within 0.001 of a constant: near 1.222225 (as in
%   COFIL_BIOR15_2LEVEL_MATRIX, examples/cofil_bior15_2level_matrix.m) the
%   two-level biorthogonal 1.5 butterflies, near 0.20358169 the three-level
%   ones (COFIL_BIOR15_MATRIX itself sums to 1.1145 and runs as a matrix).
%   Only those three elements choose the path; FWD_BLOCK and INV_BLOCK are
%   then not used in the filtering. At any other BLOCK_SIZE the caller's
%   matrices always run.
%
%   BASIC is the single M x N basic estimate, the BASIC_ESTIMATE input of
%   COFIL_WIENER_COLORED_NOISE. Pixels that no block covers are NaN (0/0).
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: other image dimensions, arrays without exactly the elements named
%   here, a NaN or Inf element in a transform, a group matrix that is read or
%   the window, a window of zeros, a NaN COEFF_SIGMA entry, a NaN or negative
%   PREFILTER_SCALE, a SEARCH_RADIUS or PREDICT_RADIUS below 0 as passed
%   (-0.4 too, though it rounds to 0), a SEARCH_RADIUS above the image's
%   M - BLOCK_SIZE + 1 rows of block positions, a STEP, BLOCK_SIZE,
%   MAX_GROUP_SIZE or FULL_SEARCH_PERIOD that rounds below 1, a BLOCK_SIZE
%   larger than the image, scalars that are not one real double, more inputs
%   or outputs.
%
%   See also COFIL_WIENER_COLORED_NOISE, COFIL_THR.
