%COFIL_THR_SHARPEN_VAR  Hard-thresholding stage that also sharpens.
%   EST = COFIL_THR_SHARPEN_VAR(NOISY, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, PREFILTER_FACTOR, THRESHOLD_FACTOR, MATCH_THRESHOLD,
%       SEARCH_RADIUS, SIGMA, SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK,
%       INV_GROUP, COEFF_WEIGHTS, WINDOW, PREDICT_RADIUS, FULL_SEARCH_PERIOD,
%       SHARPEN_EXPONENT [, SKIP_GROUPED])
%
%   Denoises and sharpens a grayscale image in one call. Each group's
%   thresholded 3-D spectrum is alpha-rooted: a non-zero coefficient c becomes
%   sign(c)*D*(|c|/D)^SHARPEN_EXPONENT, D being the group's DC level, and each
%   group is weighted by the inverse of the propagated variance of what it kept.
%   An exponent below 1 raises the small coefficients, so it sharpens; 1 leaves
%   them unchanged. Groups whose DC level is not positive are not sharpened.
%
%   NOISY              M x N full double image, values in [0, 1] (single or
%                      sparse is refused).
%   FWD_GROUP          {} for the Haar transform along each group (with the
%                      per-level threshold factors COEFF_WEIGHTS(4) and (8)),
%                      or a cell whose element K holds the K x K single matrix
%                      for groups of K blocks (K = 1, 2, 4, ...).
%   STEP, BLOCK_SIZE, MAX_GROUP_SIZE, PREFILTER_FACTOR, THRESHOLD_FACTOR,
%   MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA, SPARSE_COUNT_THRESHOLD, FWD_BLOCK,
%   INV_BLOCK, INV_GROUP, PREDICT_RADIUS, FULL_SEARCH_PERIOD
%                      as for COFIL_THR. PREFILTER_FACTOR other than 0 matches
%                      on the coefficients beyond PREFILTER_FACTOR*SIGMA times
%                      COEFF_WEIGHTS (BLOCK_SIZE at most 15).
%   COEFF_WEIGHTS      single BLOCK_SIZE x BLOCK_SIZE threshold weights; for
%                      blocks of 1 or 2 pixels a side with FWD_GROUP {} and
%                      MAX_GROUP_SIZE >= 4, exactly 8 elements instead.
%   WINDOW             full double BLOCK_SIZE x BLOCK_SIZE aggregation window.
%   SHARPEN_EXPONENT   the alpha-rooting exponent; NaN and Inf (in single
%                      precision) are refused.
%   SKIP_GROUPED       optional; non-zero (NaN too) skips reference blocks that
%                      already belong to a group, away from the top and left
%                      borders. Default 0.
%
%   With 8 x 8 blocks, {} group cells and PREFILTER_FACTOR 0, the two-level
%   biorthogonal 1.5 matrix as FWD_BLOCK selects a fixed transform, and so
%   does a FWD_BLOCK whose elements 3, 12 and 50 sum to within 0.001 of
%   0.20358169 (the fixed three-level one; COFIL_BIOR15_MATRIX itself sums to
%   1.1145 and runs as a matrix); INV_BLOCK is then not read.
%
%   EST is single M x N. Pixels that no block covers are NaN (0/0).
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: other image dimensions, arrays without exactly the elements named
%   here, scalars that are not one real double, more inputs or outputs.
%
%   See also COFIL_THR.
