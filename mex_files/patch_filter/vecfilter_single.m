% VECFILTER_SINGLE  Weighted-mean filter driven by patch vectors (single inputs).
%
%   F = vecfilter_single(image, patch_vectors, patch_radius, neighbour_radius,
%                        filter_strength, thread_count)
%
%   The same filter as VECFILTER, with every input single and a single output F,
%   computed in single precision (the exponential in double, then narrowed).
%   image, patch_vectors, the radii, filter_strength and thread_count are as for
%   VECFILTER; F is single, [M-2H, N-2H, K] (volume: [M-2H, N-2H, D-2H]) with
%   H = patch_radius + neighbour_radius. Refused calls raise cofil:badInput as
%   for VECFILTER; an input that is not single gives "Inputs must be float".
%
%   Example, from the project's root folder:
%     I = double(imread('data/camera.png')) / 255;
%     V = patchvectors(I, 3, 4);
%     F = vecfilter_single(single(I), single(V), single(3), single(5), ...
%                          single(0.1), single(4));
%
%   See also VECFILTER, PATCHVECTORS.
