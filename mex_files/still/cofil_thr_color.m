%COFIL_THR_COLOR  First (hard-thresholding) stage of the colour denoiser.
%   BASIC = COFIL_THR_COLOR(NOISY, FWD_GROUP, STEP, BLOCK_SIZE, MAX_GROUP_SIZE,
%       UNUSED, THRESHOLD_FACTOR, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA,
%       SPARSE_COUNT_THRESHOLD, FWD_BLOCK, INV_BLOCK, INV_GROUP, COEFF_WEIGHTS,
%       UNUSED, UNUSED, CHANNEL_SIGMAS, WINDOW, PREDICT_RADIUS,
%       FULL_SEARCH_PERIOD)
%
%   NOISY           M x N x 3 image, single or double, in a colour space of
%                   your choice with every channel in [0, 1]; blocks are
%                   matched on channel 1 (e.g. luminance).
%   CHANNEL_SIGMAS  exactly 3 doubles: the noise of channel c is
%                   SIGMA*CHANNEL_SIGMAS(c).
%   UNUSED          inputs 6, 16 and 17 are not read (pass []; any value gives
%                   the same result).
%   The other inputs are those of COFIL_THR (radii in pixels, SIGMA 0 or more,
%   INV_GROUP not read when FWD_GROUP is {}); there is no prefilter.
%
%   With BLOCK_SIZE 8 and FWD_GROUP {}, the FWD_BLOCK elements that choose the
%   fixed biorthogonal 1.5 butterflies of COFIL_THR choose them here too
%   (neither block matrix is then used); at any other BLOCK_SIZE the general
%   path runs with the caller's matrices.
%
%   BASIC is the single M x N x 3 basic estimate for COFIL_WIENER_COLOR.
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: the refusals of COFIL_THR, other image dimensions, CHANNEL_SIGMAS
%   without exactly 3 doubles, more inputs or outputs.
%
%   Example (see examples/cofil_demo_color.m):
%     prof = cofil_default_profile(25/255);
%     basic = cofil_thr_color(cofil_rgb_to_opponent(rgb), prof.ht_color{:});
%
%   See also COFIL_WIENER_COLOR, COFIL_THR.
