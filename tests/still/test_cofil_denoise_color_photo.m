function test_cofil_denoise_color_photo()
% The colour default profile on a real photograph with sigma 25 noise, in the
% opponent space, gains at least 8 dB through the two stages.
  warning('off', 'all');  % the sample PNG carries a harmless colour-profile warning
  clean = double(imread(fullfile(getenv('COFIL_DATA_DIR'), 'coffee.png'))) / 255;
  sigma = 25 / 255;
  noisy = cofil_add_noise(clean, sigma, 0);
  prof = cofil_default_profile(sigma);
  opp = cofil_rgb_to_opponent(noisy);
  basic = cofil_thr_color(opp, prof.ht_color{:});
  est = cofil_opponent_to_rgb(cofil_wiener_color(opp, basic, prof.wiener_color{:}));
  gain = cofil_psnr(clean, est) - cofil_psnr(clean, noisy);
  printf('PSNR gain %.2f dB\n', gain);
  assert(gain >= 8);
end
