function test_cofil_video_early_stages()
%TEST_COFIL_VIDEO_EARLY_STAGES  Both early video stages on a small moving
%   video: the denoising gain, the block-size variants, the fixed paths that
%   never read inv_block, and a refused call.
  sigma = 20 / 255;
  [clean, noisy] = cofil_synthetic_video(40, 48, 7, sigma, 3);
  p_noisy = cofil_psnr(clean, noisy);
  for n = [6 7 8 9]
    [ht, wie] = cofil_video_profile(n, sigma, 5);
    basic = cofil_thr_video6ME_ONE(noisy, ht{:});
    est = cofil_wiener_video6ME_ONE(noisy, basic, wie{:});
    assert(isa(est, 'single') && isequal(size(est), size(noisy)) && all(isfinite(est(:))));
    assert(cofil_psnr(clean, basic) > p_noisy + 8, sprintf('block size %d', n));
    assert(cofil_psnr(clean, est) > cofil_psnr(clean, basic), sprintf('block size %d', n));
  end

  % Fixed 8 x 8 paths: a fwd_block whose elements 2, 11 and 49 (from 0) sum to
  % the two-level transform's fingerprint selects it, whatever else it and
  % inv_block hold; so does the DCT-II in the Wiener stage.
  [ht, wie] = cofil_video_profile(8, sigma, 5);
  D = single(cofil_dct_matrix(8));
  F2 = D;
  F2(3) = F2(3) + single(1.222225) - ((D(12) + D(3)) + D(50));
  zero8 = zeros(8, 'single');
  fast = cofil_thr_video6ME_ONE(noisy, cofil_with(ht, 11, F2, 12, zero8){:});
  assert(isequal(cofil_thr_video6ME_ONE(noisy, cofil_with(ht, 11, F2, 12, D){:}), fast));
  assert(cofil_psnr(clean, fast) > p_noisy + 8);
  basic = cofil_thr_video6ME_ONE(noisy, ht{:});
  est = cofil_wiener_video6ME_ONE(noisy, basic, wie{:});
  assert(isequal(cofil_wiener_video6ME_ONE(noisy, basic, cofil_with(wie, 11, zero8){:}), est));

  empty = zeros(40, 48, 0, 'single');
  assert(isequal(size(cofil_thr_video6ME_ONE(empty, ht{:})), [40, 48, 0]));
  cofil_expect_error(@() cofil_thr_video6ME_ONE(noisy, cofil_with(ht, 21, 4){:}), ...
                     'cofil:badInput', 'must be odd');
  cofil_expect_error(@() cofil_wiener_video6ME_ONE(noisy, basic(:, :, 1:3), wie{:}), ...
                     'cofil:badInput', 'basic_estimate must have the size of noisy');
end
