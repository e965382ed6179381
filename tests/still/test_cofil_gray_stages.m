function test_cofil_gray_stages()
% End-to-end properties of cofil_thr and cofil_wiener as a script calls them.
% In the cofil_thr argument list (after noisy) position p is args{p}.
  img = cofil_test_image(40, 36);
  sigma = 0.1;
  noisy = cofil_add_noise(img, sigma, 1);
  [ht, wie] = cofil_small_profile(8, sigma);

  % Keeping every coefficient with an orthonormal pair gives the image back.
  est = cofil_thr(single(img), cofil_with(ht, 6, 0){:});
  assert(max(abs(est(:) - img(:))) < 2e-6);

  % A constant image stays constant through both stages (the Wiener gain of
  % the mean is just below 1).
  flat = 0.3 * ones(24, 20);
  b = cofil_thr(flat, ht{:});
  assert(max(abs(b(:) - 0.3)) < 1e-6);
  e = cofil_wiener(flat, b, wie{:});
  assert(max(e(:)) - min(e(:)) < 1e-6 && abs(e(1) - 0.3) < 1e-3);

  % Double input is narrowed first; two calls agree to the bit.
  b1 = cofil_thr(noisy, ht{:});
  b2 = cofil_thr(single(noisy), ht{:});
  assert(isa(b1, 'single') && isequal(size(b1), size(noisy)));
  assert(isequal(b1, b2));
  assert(isequal(b1, cofil_thr(noisy, ht{:})));
  w1 = cofil_wiener(noisy, b1, wie{:});
  assert(isequal(w1, cofil_wiener(single(noisy), b1, wie{:})));
  assert(isequal(w1, cofil_wiener(noisy, b1, wie{:})));
  % A double window equals its single copy; unused Wiener inputs are not read.
  assert(isequal(b1, cofil_thr(noisy, cofil_with(ht, 15, double(ht{15})){:})));
  assert(isequal(w1, cofil_wiener(noisy, b1, cofil_with(wie, 5, 'x', 9, {1}){:})));

  % Denoising helps, and the second stage does not undo the first.
  assert(cofil_psnr(img, b1) > cofil_psnr(img, noisy) + 3);
  assert(cofil_psnr(img, w1) > cofil_psnr(img, noisy) + 3);

  % A step larger than the block leaves uncovered pixels at 0/0.
  gap = cofil_thr(noisy, cofil_with(ht, 2, 11){:});
  assert(any(isnan(gap(:))) && ~all(isnan(gap(:))));
  % Groups of one block with match_threshold 0 are still filtered.
  lone = cofil_thr(noisy, cofil_with(ht, 7, 0){:});
  assert(all(isfinite(lone(:))));
end
