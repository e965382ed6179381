function prof = cofil_default_profile(sigma)
%COFIL_DEFAULT_PROFILE  Every input the two grayscale stages take, for images
%   scaled to [0, 1] with Gaussian noise of standard deviation SIGMA (up to
%   about 40/255).
%
%   prof.ht      inputs 2 ... 18 of COFIL_THR    (call cofil_thr(noisy, prof.ht{:}))
%   prof.wiener  inputs 3 ... 17 of COFIL_WIENER (call cofil_wiener(noisy, basic, prof.wiener{:}))
%   prof.ht_color, prof.wiener_color  the same for the colour stages, with the
%                channel factors of the opponent colour space.
  n = 8;
  window = single(cofil_kaiser_window(n, 2));
  W = cofil_bior15_matrix();
  bior_fwd = single(W);
  bior_inv = single(inv(W)');  % block = P' * S * P undoes S = W * B * W'
  dct = single(cofil_dct_matrix(n));
  ones_w = ones(n, 'single');

  % Measured on camera.png (512 x 512) at sigma 15, 25 and 50, one thread:
  % - A group that keeps fewer than 16 coefficients is flat; moving the next
  %   reference block_size - 1 columns on halves the first stage's time for a
  %   loss of at most 0.1 dB up to sigma 25. At sigma 50 the loss grows to
  %   0.2 dB while the stage is already fast, so there the lattice stays regular.
  % - With step 3, a full search every 3rd column is a full search at every
  %   regular reference; the short steps use the predictive search, and a
  %   radius of 1 around the previous group's members is as good as 2 or 3
  %   there (within 0.01 dB) and the cheapest.
  predict_radius = 1;
  full_search_period = 3;
  if sigma <= 30 / 255
    sparse_count_threshold = 16;
  else
    sparse_count_threshold = 0;
  end

  ht_step = 3; ht_group = 16; radius = 19;
  ht_match = 2500 * 64 / 255^2;
  prof.ht = {{}, ht_step, n, ht_group, 0, 2.7, ht_match, radius, sigma, ...
             sparse_count_threshold, bior_fwd, bior_inv, {}, ones_w, window, ...
             predict_radius, full_search_period};

  wie_step = 3; wie_group = 32;
  wie_match = 400 * 64 / 255^2;
  prof.wiener = {{}, wie_step, n, wie_group, [], wie_match, radius, sigma, [], ...
                 dct, dct, {}, window, predict_radius, full_search_period};

  % Colour: the same settings in the opponent space of cofil_opponent.m,
  % matching on its luminance channel.
  [~, ~, channel_sigmas] = cofil_opponent();
  prof.ht_color = {{}, ht_step, n, ht_group, [], 2.7, ht_match, radius, sigma, ...
                   sparse_count_threshold, bior_fwd, bior_inv, {}, ones_w, [], [], ...
                   channel_sigmas, window, predict_radius, full_search_period};
  prof.wiener_color = {{}, wie_step, n, wie_group, [], wie_match, radius, sigma, [], ...
                       dct, dct, {}, [], [], channel_sigmas, window, predict_radius, ...
                       full_search_period};
end
