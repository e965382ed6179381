%COFIL_WIENER  Second (Wiener) stage of the grayscale denoiser.
%   EST = COFIL_WIENER(NOISY, BASIC, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, UNUSED, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA, UNUSED,
%       FWD_BLOCK, INV_BLOCK, INV_GROUP, WINDOW, PREDICT_RADIUS,
%       FULL_SEARCH_PERIOD)
%
%   NOISY              M x N image, single or double, values in [0, 1].
%   BASIC              single M x N basic estimate from COFIL_THR (exactly the
%                      size of NOISY); blocks are matched on it and it sets the
%                      Wiener gains.
%   FWD_GROUP          {} for the Haar transform along each group (INV_GROUP
%                      is then not read, whatever it holds), or a cell of K x K
%                      single matrices for groups of K blocks.
%   STEP, BLOCK_SIZE, MAX_GROUP_SIZE, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA,
%   PREDICT_RADIUS, FULL_SEARCH_PERIOD  as in COFIL_THR (radii in pixels).
%                      SIGMA must be above 0 (the gains divide by its square).
%   UNUSED             inputs 7 and 11 are not read (pass []).
%   FWD_BLOCK, INV_BLOCK  single 2-D transform pair.
%   INV_GROUP          inverse group matrices, like FWD_GROUP.
%   WINDOW             single or double BLOCK_SIZE x BLOCK_SIZE aggregation
%                      window, not all zeros.
%
%   With BLOCK_SIZE 8 and FWD_GROUP {}, a FWD_BLOCK whose elements (8,1) +
%   (1,6) + (1,3) lie within 0.001 of 0.804652, as in the orthonormal 8 x 8
%   DCT-II, runs fixed DCT-II butterflies instead: only those three elements
%   are looked at, and neither FWD_BLOCK nor INV_BLOCK is used. At any other
%   BLOCK_SIZE the general path runs with the caller's matrices.
%
%   EST is the single M x N final estimate.
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: the refusals of COFIL_THR (SIGMA as above), a
%   BASIC of another class or size, more inputs or outputs.
%
%   Example:
%     prof = cofil_default_profile(25/255);
%     est = cofil_wiener(noisy, basic, prof.wiener{:});
%
%   See also COFIL_THR.
