% PATCHVECTORS  Patch vectors of an image or volume, for VECFILTER.
%
%   V = patchvectors(image, patch_radius, thread_count)
%
%   image         double M x N grey image, M x N x K colour image (K <= 3), or
%                 M x N x D volume (D >= 4).
%   patch_radius  a: patches are n x n (volume: n x n x n) with n = 2a + 1.
%   thread_count  number of threads (1 or more); rows are dealt out round-robin.
%   Every input must be double; scalars are single numbers, truncated to
%   integers.
%
%   V is double, one column per interior pixel (at least a from every border),
%   in column-major pixel order: (M-2a)*(N-2a) columns of n*n*K values (volume:
%   (M-2a)*(N-2a)*(D-2a) columns of n^3 values). A column holds the pixel's
%   patch times the square root of a normalised Gaussian window of standard
%   deviation n/4, so the squared distance of two columns is the Gaussian-
%   weighted sum of squared differences of the two patches. With no output
%   requested V goes to ans.
%
%   Every refused call raises cofil:badInput: fewer than three inputs ("At
%   least three inputs required."), more than one output ("One output
%   required"), an input that is not double ("Inputs must be double"), an
%   image of more than three dimensions ("Image must be 2D"), a fourth input,
%   a complex or sparse input, a scalar input with other than one element, a
%   patch_radius or thread_count that is not finite, whose integer part is
%   below 0 (patch_radius) or 1 (thread_count) or beyond the int range, and an
%   image with no pixel patch_radius from every border.
%
%   Example, from the project's root folder:
%     I = double(imread('data/camera.png')) / 255;
%     V = patchvectors(I, 3, 4);
%     F = vecfilter(I, V, 3, 5, 0.1, 4);
%
%   See also VECFILTER, VECFILTER_SINGLE.
