function [ht, wie] = cofil_video_profile(n, sigma, NF)
%COFIL_VIDEO_PROFILE  Inputs 2 ... of the two video stages for tests: block
%   size N, orthonormal DCT-II blocks, NF frames in the window.
%   cofil_thr_video(noisy, ht{:}); cofil_wiener_video(noisy, basic, wie{:}).
  T = single(cofil_dct_matrix(n));
  w = cofil_kaiser_window(n, 2);
  ones_w = ones(n, 'single');
  ht = {{}, 2, n, 16, [], 2.7, 3 * n * n * sigma^2, 4, sigma, 0, T, T, {}, ones_w, ...
        [], 0.5 * n * n * sigma^2, [], w, 2, [], NF, 3};
  wie = {{}, 2, n, 16, [], 2 * n * n * sigma^2, 4, sigma, [], T, T, {}, [], ...
         0.5 * n * n * sigma^2, [], w, 2, [], NF, 3};
end
