%COFIL_WIENER_COLOR  Second (Wiener) stage of the colour denoiser.
%   EST = COFIL_WIENER_COLOR(NOISY, BASIC, FWD_GROUP, STEP, BLOCK_SIZE,
%       MAX_GROUP_SIZE, UNUSED, MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA, UNUSED,
%       FWD_BLOCK, INV_BLOCK, INV_GROUP, UNUSED, UNUSED, CHANNEL_SIGMAS, WINDOW,
%       PREDICT_RADIUS, FULL_SEARCH_PERIOD)
%
%   NOISY           M x N x 3 image, as passed to COFIL_THR_COLOR.
%   BASIC           single M x N x 3 result of COFIL_THR_COLOR (exactly the
%                   size of NOISY).
%   CHANNEL_SIGMAS  exactly 3 doubles: the noise of channel c is
%                   SIGMA*CHANNEL_SIGMAS(c). SIGMA must be above 0 and no
%                   channel's noise may be 0 (the gains divide by its square).
%   UNUSED          inputs 7, 11, 15 and 16 are not read (pass []; any value
%                   gives the same result).
%   The other inputs are those of COFIL_WIENER (radii in pixels and at least
%   0, INV_GROUP not read when FWD_GROUP is {}).
%
%   Blocks are matched on channel 1: the noisy reference block against the
%   basic estimate's candidates.
%
%   With BLOCK_SIZE 8 and FWD_GROUP {}, the FWD_BLOCK elements that choose the
%   fixed DCT-II butterflies of COFIL_WIENER choose them here too (neither
%   block matrix is then used); at any other BLOCK_SIZE the general path runs
%   with the caller's matrices.
%
%   EST is the single M x N x 3 final estimate.
%
%   Calls outside these forms stop with the error cofil:badInput before any
%   work: the refusals of COFIL_WIENER, other image dimensions, CHANNEL_SIGMAS
%   without exactly 3 doubles or with a channel noise of 0, more inputs or
%   outputs.
%
%   See also COFIL_THR_COLOR, COFIL_WIENER.
