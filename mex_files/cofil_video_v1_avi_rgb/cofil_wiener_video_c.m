%COFIL_WIENER_VIDEO_C  Second (Wiener) stage of the AVI video denoiser.
%   COFIL_WIENER_VIDEO_C({NOISY_AVI, BASIC_AVI, OUT_AVI}, [], FWD_GROUP, STEP,
%       BLOCK_SIZE, MAX_GROUP_SIZE, [], MATCH_THRESHOLD, SEARCH_RADIUS, SIGMA,
%       [], FWD_BLOCK, INV_BLOCK, INV_GROUP, [], STATIC_THRESHOLD, [], WINDOW,
%       PREDICT_RADIUS, [], TEMPORAL_WINDOW, BEST_PER_FRAME, SKIP_GROUPED,
%       OUTPUT_LOOKUP_TABLE)
%
%   Reads the noisy AVI file and the basic estimate COFIL_THR_VIDEO_C wrote,
%   shrinks the noisy video's group spectra against the basic estimate's and
%   writes OUT_AVI. Blocks are matched on the basic estimate only. Every
%   output sample s (a byte value divided by 255) gives the index
%   i = s*65536 + 0.5 truncated toward zero (so values just below 0 give
%   i = 0) and becomes the low byte of OUTPUT_LOOKUP_TABLE(i+1); 255 when
%   i > 65535, 0 when i < 0. Returns nothing; file problems and memory are
%   reported as by COFIL_THR_VIDEO_C. OUT_AVI may be neither of the two
%   inputs, whatever path names it; the two inputs may store their rows
%   differently, and OUT_AVI stores them as NOISY_AVI does.
%
%   FWD_GROUP, INV_GROUP  {} for the Haar transform along each group, or cells
%                      of K x K single matrices of finite entries, for every
%                      power of two K up to MAX_GROUP_SIZE (read that far,
%                      though groups stop at 32; the inverse applied
%                      transposed).
%   BLOCK_SIZE         At 8, with no cells, a FWD_BLOCK whose elements 8, 17
%                      and 41 sum to within 0.001 of 0.804652 (as the
%                      DCT-II's do) takes the fixed 8 x 8 DCT, which reads
%                      neither INV_BLOCK nor the rest of FWD_BLOCK; 7 has its
%                      own path with the general one's results.
%   SIGMA              noise standard deviation of the byte values divided
%                      by 255; above 0.
%   OUTPUT_LOOKUP_TABLE real int32 or uint32 array of at least 65536 entries
%                      (the first 65536 are read), e.g.
%                      int32(round((0:65535) / 65536 * 255)).
%   The other inputs are as for COFIL_THR_VIDEO_C (radii 0 or more as
%   passed; finite transforms; a finite WINDOW, not all zeros).
%
%   See also COFIL_THR_VIDEO_C.
