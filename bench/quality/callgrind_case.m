% CALLGRIND_CASE  The fixed small input whose instruction counts
% callgrind.sh records: the 64 x 64 crop at rows and columns 201-264 of
% camera.png, sigma 25 noise from seed 0, the default profile, cofil_thr then
% cofil_wiener. Nothing else calls a module, so each stage is one mexFunction call.
function callgrind_case(data_dir)
  clean = double(imread(fullfile(data_dir, 'camera.png'))) / 255;
  clean = clean(201:264, 201:264);
  sigma = 25 / 255;
  noisy = cofil_add_noise(clean, sigma, 0);
  prof = cofil_default_profile(sigma);
  basic = cofil_thr(noisy, prof.ht{:});
  est = cofil_wiener(noisy, basic, prof.wiener{:});
  printf('callgrind case: PSNR %.4f dB\n', cofil_psnr(clean, est));
end
