%COFIL_THR  First (hard-thresholding) stage of the grayscale denoiser.
%   BASIC = COFIL_THR(NOISY, FWD_GROUP, STEP, BLOCK_SIZE, MAX_GROUP_SIZE,
%       PREFILTER_FACTOR, THRESHOLD_FACTOR, MATCH_THRESHOLD, SEARCH_RADIUS,
%       SIGMA, SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK, INV_GROUP,
%       COEFF_WEIGHTS, WINDOW, PREDICT_RADIUS, FULL_SEARCH_PERIOD)
%
%   NOISY              M x N image, single or double, values in [0, 1].
%   FWD_GROUP          {} for the Haar transform along each group (INV_GROUP
%                      is then not read, whatever it holds), or a cell whose
%                      element K holds the K x K single matrix for groups of K
%                      blocks (K = 1, 2, 4, ... up to MAX_GROUP_SIZE).
%   STEP               distance between reference blocks (rows and columns).
%   BLOCK_SIZE         side of the square blocks.
%   MAX_GROUP_SIZE     most blocks in a group (groups hold 1, 2, 4, ... 64).
%   PREFILTER_FACTOR   0 to match on whole spectra; otherwise blocks are
%                      matched on their coefficients above PREFILTER_FACTOR*SIGMA
%                      (BLOCK_SIZE at most 15).
%   THRESHOLD_FACTOR   hard threshold in units of SIGMA, 0 or more. Element 0
%                      of the group's transformed block means is never
%                      zeroed (a huge threshold gives flat blocks, not 0).
%   MATCH_THRESHOLD    largest accepted block distance.
%   SEARCH_RADIUS      half side of the full search window, in pixels: blocks
%                      whose top-left corner lies within that many pixels of
%                      the reference block's, in each direction. At least 0.
%   SIGMA              noise standard deviation (same scale as NOISY), 0 or
%                      more; 0 means no noise (every coefficient is kept).
%   SPARSE_COUNT_THRESHOLD  groups keeping fewer coefficients than this move
%                      the next reference BLOCK_SIZE-1 columns on.
%   FWD_BLOCK, INV_BLOCK  single BLOCK_SIZE x BLOCK_SIZE 2-D transform T and
%                      inverse P: spectrum T*B*T', block P'*S*P.
%   INV_GROUP          like FWD_GROUP: inverse matrices G with G'*F = I.
%   COEFF_WEIGHTS      single BLOCK_SIZE x BLOCK_SIZE threshold weights, each
%                      0 or more.
%   WINDOW             single or double BLOCK_SIZE x BLOCK_SIZE aggregation
%                      window, finite and not all zeros in single precision;
%                      entry (c,r) weights pixel (r,c) of each block.
%   PREDICT_RADIUS     half side, in pixels, of the windows of the predictive
%                      search (around the previous group's blocks, STEP
%                      columns on), at least 0.
%   FULL_SEARCH_PERIOD every this many columns a full search, else predictive.
%
%   With BLOCK_SIZE 8, FWD_GROUP {} and PREFILTER_FACTOR 0, a FWD_BLOCK whose
%   elements (3,1) + (4,2) + (2,7) lie within 0.001 of 0.20358169 runs fixed
%   biorthogonal 1.5 butterflies instead: only those three elements are looked
%   at, and neither FWD_BLOCK nor INV_BLOCK is used. At any other BLOCK_SIZE
%   the general path runs with the caller's matrices.
%
%   BASIC is the single M x N basic estimate, the BASIC_ESTIMATE input of
%   COFIL_WIENER. Pixels that no block covers are NaN (0/0).
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: other image dimensions, arrays without exactly the elements named
%   here, a NaN or Inf element in a transform, a group matrix that is read or
%   the window, a window of zeros, a NaN or negative SIGMA, a SEARCH_RADIUS or
%   PREDICT_RADIUS below 0 (-0.4 too), a SEARCH_RADIUS above the image's
%   M - BLOCK_SIZE + 1 rows of block positions, a STEP, BLOCK_SIZE,
%   MAX_GROUP_SIZE or FULL_SEARCH_PERIOD that rounds below 1, a BLOCK_SIZE
%   larger than the image, scalars that are not one real double, more inputs
%   or outputs.
%
%   Example (see examples/cofil_default_profile.m for every input):
%     prof = cofil_default_profile(25/255);
%     basic = cofil_thr(noisy, prof.ht{:});
%
%   See also COFIL_WIENER.
