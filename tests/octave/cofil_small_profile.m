function [ht, wie] = cofil_small_profile(n, sigma)
%COFIL_SMALL_PROFILE  Inputs of the two grayscale stages for quick tests:
%   block size N, orthonormal DCT-II blocks, a short search.
  T = single(cofil_dct_matrix(n));
  w = single(cofil_kaiser_window(n, 2));
  ones_w = ones(n, 'single');
  ht = {{}, 2, n, 8, 0, 2.7, 4 * n * n * sigma^2, 4, sigma, 0, T, T, {}, ones_w, w, 2, 2};
  wie = {{}, 2, n, 8, [], 2 * n * n * sigma^2, 4, sigma, [], T, T, {}, w, 2, 2};
end
