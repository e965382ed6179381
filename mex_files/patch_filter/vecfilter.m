% VECFILTER  Weighted-mean filter driven by patch vectors (double inputs).
%
%   F = vecfilter(image, patch_vectors, patch_radius, neighbour_radius,
%                 filter_strength, thread_count)
%
%   image             double M x N grey image, M x N x K colour image (K <= 3),
%                     or M x N x D volume (D >= 4).
%   patch_vectors     PATCHVECTORS(image, patch_radius, ...) of the same image.
%   patch_radius      a, as given to PATCHVECTORS.
%   neighbour_radius  s: each pixel averages its (2s+1) x (2s+1) neighbourhood
%                     (volume: (2s+1)^3).
%   filter_strength   h: a neighbour weighs exp(-d2/h^2), d2 being the squared
%                     distance of the two patch vectors; with h = 0 only
%                     neighbours with identical patch vectors count; NaN is
%                     refused.
%   thread_count      number of threads (1 or more).
%   Every input must be double, each scalar a single number; the radii and
%   thread_count are truncated.
%
%   F is double, [M-2H, N-2H, K] (volume: [M-2H, N-2H, D-2H]) with H = a + s:
%   pixel (r, c) of F belongs to pixel (r+H, c+H) of the image. The pixel itself
%   enters with the largest neighbour weight. With no output requested F goes
%   to ans.
%
%   Every refused call raises cofil:badInput: fewer than three inputs ("At
%   least three inputs required."), more than one output ("One output
%   required"), an input that is not double ("Inputs must be double"), an
%   image of more than three dimensions ("Image must be 2D or 3D"),
%   patch_vectors of more than two dimensions ("input vectors must be 2D"),
%   other than six inputs, a complex or sparse input, a scalar input with
%   other than one element, a radius or thread_count that is not finite, whose
%   integer part is below 0 (radii) or 1 (thread_count) or beyond the int
%   range, a NaN filter_strength, an image with no pixel H from every border,
%   and patch_vectors with another number of columns than PATCHVECTORS gives
%   for this image.
%
%   Example, from the project's root folder:
%     I = double(imread('data/camera.png')) / 255;
%     V = patchvectors(I, 3, 4);
%     F = vecfilter(I, V, 3, 5, 0.1, 4);
%
%   See also PATCHVECTORS, VECFILTER_SINGLE.
