function [ht, wie] = colored_profile(T, ht_sigma, wie_sigma, mean_var)
%COLORED_PROFILE  Inputs of the two coloured-noise stages after the image(s):
%   HT holds inputs 2 ... 18 of COFIL_THR_COLORED_NOISE with block transform T
%   (single, inverse (T^-1)') and per-coefficient sigmas HT_SIGMA; WIE inputs
%   3 ... 17 of COFIL_WIENER_COLORED_NOISE with the DCT-II and WIE_SIGMA.
%   MEAN_VAR scales the match thresholds (a typical coefficient variance).
  n = size(T, 1);
  P = single(inv(double(T))');
  w = cofil_kaiser_window(n, 2);
  D = single(cofil_dct_matrix(n));
  ht = {{}, 3, n, 16, 0, 2.7, 3 * n * n * mean_var, 6, 1, 0, single(T), P, {}, ...
        ht_sigma, w, 1, 3};
  wie = {{}, 3, n, 32, 1, n * n * mean_var, 6, [], wie_sigma, D, D, {}, w, 1, 3};
end
