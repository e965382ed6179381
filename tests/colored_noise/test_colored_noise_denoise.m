function test_colored_noise_denoise()
% Both stages remove coloured noise from a photograph, and the per-coefficient
% model matters: the same noise taken as white, or the sigmas read in the wrong
% orientation (the noise is smoothed along the rows only), does worse.
  [noisy, clean, sigma_of] = colored_noise_case(192, 192, 7);
  F = cofil_bior15_2level_matrix();
  D = single(cofil_dct_matrix(8));
  ht_sigma = sigma_of(F);
  wie_sigma = sigma_of(D);
  mean_var = mean(double(ht_sigma(:)) .^ 2);
  [ht, wie] = colored_profile(F, ht_sigma, wie_sigma, mean_var);

  basic = cofil_thr_colored_noise(noisy, ht{:});
  est = cofil_wiener_colored_noise(noisy, basic, wie{:});
  p_noisy = cofil_psnr(clean, noisy);
  p_basic = cofil_psnr(clean, double(basic));
  p_est = cofil_psnr(clean, double(est));
  printf('noisy %.2f dB, basic %.2f dB, final %.2f dB\n', p_noisy, p_basic, p_est);
  assert(isa(basic, 'single') && isa(est, 'single') && isequal(size(est), size(noisy)));
  assert(p_basic > p_noisy + 5 && p_est > p_noisy + 5);

  white = @(s) ones(8, 'single') * sqrt(mean(double(s(:)) .^ 2));
  for variant = {{white(ht_sigma), white(wie_sigma)}, {ht_sigma', wie_sigma'}}
    hs = variant{1}{1};
    ws = variant{1}{2};
    b = cofil_thr_colored_noise(noisy, cofil_with(ht, 14, hs){:});
    e = cofil_wiener_colored_noise(noisy, basic, cofil_with(wie, 9, ws){:});
    assert(cofil_psnr(clean, double(b)) < p_basic - 0.5);
    assert(cofil_psnr(clean, double(e)) < p_est - 0.5);
  end
end
