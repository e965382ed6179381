function test_cofil_denoise_photo()
% The example's default profile on a real photograph with sigma 25 noise gains
% at least 8 dB through the two stages.
  clean = double(imread(fullfile(getenv('COFIL_DATA_DIR'), 'camera.png'))) / 255;
  sigma = 25 / 255;
  noisy = cofil_add_noise(clean, sigma, 0);
  prof = cofil_default_profile(sigma);
  basic = cofil_thr(noisy, prof.ht{:});
  est = cofil_wiener(noisy, basic, prof.wiener{:});
  gain = cofil_psnr(clean, est) - cofil_psnr(clean, noisy);
  printf('PSNR gain %.2f dB\n', gain);
  assert(gain >= 8);
  assert(cofil_psnr(clean, est) > cofil_psnr(clean, basic));
end
