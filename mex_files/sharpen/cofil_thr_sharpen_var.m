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
%                      per-level threshold factors COEFF_WEIGHTS(4) and (8);
%                      INV_GROUP is then not read, whatever it holds), or a
%                      cell whose element K holds the K x K single matrix for
%                      groups of K blocks (K = 1, 2, 4, ... up to
%                      MAX_GROUP_SIZE).
%   STEP, BLOCK_SIZE, MAX_GROUP_SIZE, PREFILTER_FACTOR, THRESHOLD_FACTOR,
%   MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA, SPARSE_COUNT_THRESHOLD, FWD_BLOCK,
%   INV_BLOCK, INV_GROUP, PREDICT_RADIUS, FULL_SEARCH_PERIOD
%                      as for COFIL_THR. STEP may be 0 or negative: then every
%                      position is a reference (the predictive windows still
%                      move by STEP). SEARCH_RADIUS and PREDICT_RADIUS are in
%                      pixels and at least 0. SIGMA (0: no noise) and
%                      THRESHOLD_FACTOR are 0 or more. FWD_BLOCK, and INV_BLOCK where it
%                      is read, are finite. PREFILTER_FACTOR other than 0
%                      matches on the coefficients beyond
%                      PREFILTER_FACTOR*SIGMA times COEFF_WEIGHTS (BLOCK_SIZE
%                      at most 15).
%   COEFF_WEIGHTS      single BLOCK_SIZE x BLOCK_SIZE threshold weights, each
%                      0 or more; for
%                      blocks of 1 or 2 pixels a side with FWD_GROUP {} and
%                      MAX_GROUP_SIZE >= 4, exactly 8 elements instead.
%   WINDOW             full double BLOCK_SIZE x BLOCK_SIZE aggregation window,
%                      finite and not all zeros.
%   SHARPEN_EXPONENT   the alpha-rooting exponent; NaN and Inf (in single
%                      precision) are refused.
%   SKIP_GROUPED       optional; non-zero (NaN too) skips reference blocks that
%                      already belong to a group, away from the top and left
%                      borders. Default 0.
%
%   With BLOCK_SIZE 8, FWD_GROUP {} and PREFILTER_FACTOR 0, the sum of
%   elements 3, 12 and 50 of FWD_BLOCK picks a hard-wired transform when it
%   lies within 0.001 of a constant: near 1.222225 (as in
%   COFIL_BIOR15_2LEVEL_MATRIX, examples/cofil_bior15_2level_matrix.m) the
%   two-level biorthogonal 1.5 butterflies, near 0.20358169 the three-level
%   ones (COFIL_BIOR15_MATRIX itself sums to 1.1145 and runs as a matrix).
%   Only those three elements choose the path; FWD_BLOCK is then not used in
%   the filtering, and INV_BLOCK is not read at all. At any other BLOCK_SIZE
%   the caller's matrices always run.
%
%   EST is single M x N. Pixels that no block covers are NaN (0/0).
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: other image dimensions, arrays without exactly the elements named
%   here, a NaN or Inf element in a transform that is read, a group matrix
%   that is read or the window, a window of zeros, a NaN or negative SIGMA, a
%   SEARCH_RADIUS or PREDICT_RADIUS below 0 as passed (-0.4 too, though it
%   rounds to 0), a SEARCH_RADIUS above the image's M - BLOCK_SIZE + 1 rows of
%   block positions, a BLOCK_SIZE, MAX_GROUP_SIZE or FULL_SEARCH_PERIOD that
%   rounds below 1, a BLOCK_SIZE larger than the image, scalars that are not
%   one real double, more inputs or outputs.
%
%   See also COFIL_THR.
