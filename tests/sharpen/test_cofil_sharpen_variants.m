function test_cofil_sharpen_variants()
%TEST_COFIL_SHARPEN_VARIANTS  Choices the module makes from its inputs, seen
%   from the host: either zero prefilter factor, a NaN one, the two-level
%   fingerprint that never reads the inverse, groups of one block, the
%   optional skipping input, group cells, and block size 7.
  sigma = 25 / 255;
  clean = cofil_test_image(64, 64);
  noisy = cofil_add_noise(clean, sigma, 3);
  base = sharpen_profile(sigma, 0.85);
  run = @(varargin) cofil_thr_sharpen_var(noisy, varargin{:});
  reference = run(base{:});
  assert(cofil_psnr(clean, reference) > cofil_psnr(clean, noisy) + 4);

  % -0 counts as 0; NaN selects the prefiltered matching (nothing listed, so
  % only the block means match).
  assert(isequal(run(cofil_with(base, 5, -0){:}), reference));
  by_means = run(cofil_with(base, 5, NaN){:});
  assert(~isequal(by_means, reference) && all(isfinite(by_means(:))));

  % Groups of the reference alone: no match accepted, a list of one, or a NaN
  % threshold (which accepts nothing either).
  alone = run(cofil_with(base, 7, -1){:});
  assert(isequal(run(cofil_with(base, 4, 1){:}), alone));
  assert(isequal(run(cofil_with(base, 7, NaN){:}), alone));
  assert(~isequal(alone, reference));

  % The two-level matrix selects the fixed two-level passes, which never read
  % the inverse matrix.
  W2 = cofil_bior15_2level_matrix();
  assert(abs((single(W2(3)) + single(W2(12))) + single(W2(50)) - single(1.222225)) < 1e-3);
  two = cofil_with(base, 11, single(W2), 12, single(inv(W2)'));
  fixed = run(two{:});
  assert(isequal(run(cofil_with(two, 12, zeros(8, 'single')){:}), fixed));
  assert(cofil_psnr(clean, fixed) > cofil_psnr(clean, noisy) + 4);

  % Skipping: absent and 0 alike; NaN and 1 alike; on and off differ.
  skip_off = run(base{:}, 0);
  assert(isequal(skip_off, reference));
  skip_on = run(base{:}, 1);
  assert(isequal(run(base{:}, NaN), skip_on));
  assert(~isequal(skip_on, skip_off));
  assert(cofil_psnr(clean, skip_on) > cofil_psnr(clean, noisy) + 4);

  % Haar matrices along the group with level factors of 1 filter as the Haar
  % transform does, up to rounding.
  dct = single(cofil_dct_matrix(8));
  plain = cofil_with(base, 11, dct, 12, dct);
  haar_fwd = {};
  haar_inv = {};
  for k = [1 2 4 8 16]
    haar_fwd{k} = single(cofil_haar_matrix(k));
    haar_inv{k} = single(cofil_haar_matrix(k));
  end
  by_haar = run(plain{:});
  by_cells = run(cofil_with(plain, 1, haar_fwd, 13, haar_inv){:});
  assert(max(abs(double(by_cells(:)) - double(by_haar(:)))) < 1e-4);

  % Block size 7 runs with its own forms and denoises.
  w7 = cofil_kaiser_window(7, 2);
  t7 = single(cofil_dct_matrix(7));
  seven = cofil_with(base, 3, 7, 11, t7, 12, t7, 14, ones(7, 'single'), 15, w7);
  est7 = run(seven{:});
  assert(cofil_psnr(clean, est7) > cofil_psnr(clean, noisy) + 4);
end
