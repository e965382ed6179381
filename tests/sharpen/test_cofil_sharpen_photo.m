function test_cofil_sharpen_photo()
%TEST_COFIL_SHARPEN_PHOTO  On camera.png with noise of sigma 25/255, the
%   sharpening stage denoises well, an exponent below 1 gives the result more
%   high-frequency energy than plain denoising, and an exponent of 1 stays
%   close to the plain first stage.
  clean = double(imread(fullfile(getenv('COFIL_DATA_DIR'), 'camera.png'))) / 255;
  sigma = 25 / 255;
  noisy = cofil_add_noise(clean, sigma, 1);
  prof = cofil_default_profile(sigma);

  plain = cofil_thr(noisy, prof.ht{:});
  unsharpened = cofil_thr_sharpen_var(noisy, sharpen_profile(sigma, 1){:});
  sharpened = cofil_thr_sharpen_var(noisy, sharpen_profile(sigma, 0.85){:});

  assert(isa(sharpened, 'single') && isequal(size(sharpened), size(noisy)));
  assert(all(sharpened(:) >= 0 & sharpened(:) <= 1));
  p_noisy = cofil_psnr(clean, noisy);
  p_sharp = cofil_psnr(clean, sharpened);
  p_plain = cofil_psnr(clean, plain);
  p_one = cofil_psnr(clean, unsharpened);
  printf('PSNR noisy %.2f, plain %.2f, exponent 1 %.2f, exponent 0.85 %.2f dB\n', ...
         p_noisy, p_plain, p_one, p_sharp);
  assert(p_sharp > p_noisy + 6);

  e_plain = detail_energy(plain);
  e_sharp = detail_energy(sharpened);
  printf('detail energy plain %.5f, sharpened %.5f, clean %.5f\n', e_plain, e_sharp, ...
         detail_energy(clean));
  assert(e_sharp > 1.4 * e_plain);

  assert(abs(p_one - p_plain) < 0.2);

  % An exponent of 1 changes no coefficient, and each changed value adds 1 to
  % the variance, so with the same walk (a full search at every reference, a
  % regular lattice) the stage is the plain first stage up to the rounding of
  % the weights and of the block means.
  ht = prof.ht;
  ht{10} = 0;
  ht{17} = 1;
  args = sharpen_profile(sigma, 1);
  args([10 17]) = {0, 1};
  crop = noisy(1:160, 1:160);
  gap = abs(double(cofil_thr(crop, ht{:})) - double(cofil_thr_sharpen_var(crop, args{:})));
  assert(max(gap(:)) < 1e-5);
end

function e = detail_energy(x)
  x = double(x);
  e = mean(mean(diff(x, 1, 1) .^ 2)) + mean(mean(diff(x, 1, 2) .^ 2));
end
