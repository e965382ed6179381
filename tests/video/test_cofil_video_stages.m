function test_cofil_video_stages()
%TEST_COFIL_VIDEO_STAGES  Both video stages on a small moving video: the
%   denoising gain, the output's form, the choice of variant, and inputs that
%   must not matter.
  sigma = 20 / 255;
  [clean, noisy] = cofil_synthetic_video(40, 48, 7, sigma, 1);
  [ht, wie] = cofil_video_profile(8, sigma, 5);

  basic = cofil_thr_video(noisy, ht{:});
  est = cofil_wiener_video(noisy, basic, wie{:});
  assert(isa(basic, 'single') && isequal(size(basic), size(noisy)));
  assert(isa(est, 'single') && isequal(size(est), size(noisy)));
  assert(all(isfinite(est(:))));
  p_noisy = cofil_psnr(clean, noisy);
  assert(cofil_psnr(clean, basic) > p_noisy + 8, 'hard thresholding gains too little');
  assert(cofil_psnr(clean, est) > cofil_psnr(clean, basic), 'Wiener stage does not improve');

  % The temporal window at its extremes still covers every pixel.
  for NF = [1, 7]
    [h1, w1] = cofil_video_profile(8, sigma, NF);
    b1 = cofil_thr_video(noisy, h1{:});
    e1 = cofil_wiener_video(noisy, b1, w1{:});
    assert(all(isfinite(e1(:))) && cofil_psnr(clean, e1) > p_noisy + 8);
  end

  % No frames: an empty M x N x 0 estimate.
  empty = zeros(40, 48, 0, 'single');
  assert(isequal(size(cofil_thr_video(empty, ht{:})), [40, 48, 0]));
  assert(isequal(size(cofil_wiener_video(empty, empty, wie{:})), [40, 48, 0]));

  % Unused positions, and inv_group when fwd_group is {}: anything there
  % gives the same bits.
  junk = {'x', [1 2 3], {}, int8(5)};
  assert(isequal(cofil_thr_video(noisy, cofil_with(ht, 5, junk{1}, 15, junk{2}, 17, ...
                                  junk{3}, 20, junk{4}, 13, ones(8)){:}), basic));
  assert(isequal(cofil_wiener_video(noisy, basic, cofil_with(wie, 5, junk{1}, 9, junk{2}, ...
                                    13, junk{3}, 15, junk{4}, 18, 'y', 12, 'abc'){:}), est));

  % Integer inputs round half up: step 1.5 is 2, temporal_window 4.6 is 5.
  assert(isequal(cofil_thr_video(noisy, cofil_with(ht, 2, 1.5, 21, 4.6){:}), basic));

  % A single window is widened to double, element by element in place: the
  % bits of its double copy (a window that is not symmetric, so that no two
  % elements can trade places unseen).
  w_single = single(ht{18} .* (1 + reshape(0:63, 8, 8) / 64));
  assert(isequal(cofil_thr_video(noisy, cofil_with(ht, 18, w_single){:}), ...
                 cofil_thr_video(noisy, cofil_with(ht, 18, double(w_single)){:})));

  % Fixed 8 x 8 paths are chosen by the fingerprint of fwd_block (elements
  % 2, 11 and 49 counted from 0) and never read inv_block; a fingerprint
  % 0.001 or more away keeps the caller's matrices.
  W = single(cofil_bior15_matrix());
  W_inv = single(inv(double(W))');
  with_sum = @(target) setfield_at(W, 3, W(3) + single(target) - ((W(3) + W(12)) + W(50)));
  zero8 = zeros(8, 'single');
  fast = cofil_thr_video(noisy, cofil_with(ht, 11, with_sum(0.2040), 12, W_inv){:});
  assert(isequal(cofil_thr_video(noisy, cofil_with(ht, 11, with_sum(0.2040), 12, zero8){:}), fast));
  assert(cofil_psnr(clean, fast) > p_noisy + 8);
  % The butterflies give what their analysis matrix W gives, to rounding (W
  % itself does not carry the fingerprint and runs as a matrix).
  by_W = cofil_thr_video(noisy, cofil_with(ht, 11, W, 12, W_inv){:});
  assert(all(abs(fast(:) - by_W(:)) < 1e-5));
  off = with_sum(0.2050);
  assert(~isequal(cofil_thr_video(noisy, cofil_with(ht, 11, off, 12, zero8){:}), ...
                  cofil_thr_video(noisy, cofil_with(ht, 11, off, 12, W_inv){:})));
  % Block size 7 never forms the fingerprint.
  [h7, w7] = cofil_video_profile(7, sigma, 5);
  assert(~isequal(cofil_thr_video(noisy, cofil_with(h7, 12, zeros(7, 'single')){:}), ...
                  cofil_thr_video(noisy, h7{:})));

  dct_fast = cofil_wiener_video(noisy, basic, cofil_with(wie, 11, zero8){:});
  assert(isequal(dct_fast, est));
  % The butterflies and the matrix products agree up to rounding.
  D = single(cofil_dct_matrix(8));
  D2 = setfield_at(D, 8, D(8) + 0.002);  % breaks the fingerprint, hardly the transform
  by_matrix = cofil_wiener_video(noisy, basic, cofil_with(wie, 10, D2, 11, D2){:});
  assert(~isequal(by_matrix, est) && max(abs(by_matrix(:) - est(:))) < 0.02);
  assert(all(isfinite(cofil_wiener_video(noisy, basic, w7{:})(:))));

  % Group-transform cells win over the fingerprint; Haar matrices in them give
  % what the built-in Haar pair gives, up to rounding.
  H = cell(1, 16);
  for K = [1 2 4 8 16]
    H{K} = single(cofil_haar_matrix(K));
  end
  by_cells = cofil_thr_video(noisy, cofil_with(ht, 1, H, 13, H, 11, W, 12, W_inv){:});
  assert(max(abs(by_cells(:) - by_W(:))) < 0.02);
  cells_fp = cofil_with(ht, 1, H, 13, H, 11, with_sum(0.2040));
  assert(~isequal(cofil_thr_video(noisy, cofil_with(cells_fp, 12, W_inv){:}), ...
                  cofil_thr_video(noisy, cofil_with(cells_fp, 12, zero8){:})));
  % Only the elements for groups of 1, 2, 4, 8 are read when groups hold at
  % most 12 blocks.
  sparse_cells = H(1:8);
  sparse_cells([3 5 6 7]) = {'not read'};
  assert(isequal(cofil_thr_video(noisy, cofil_with(ht, 4, 12, 1, sparse_cells, 13, sparse_cells, ...
                                                   11, W, 12, W_inv){:}), ...
                 cofil_thr_video(noisy, cofil_with(ht, 4, 12, 1, H, 13, H, 11, W, 12, W_inv){:})));
  wie_cells = cofil_wiener_video(noisy, basic, cofil_with(wie, 1, H, 12, H){:});
  assert(max(abs(wie_cells(:) - est(:))) < 0.02);

  % The Wiener stage runs in full on the noisy video as its own estimate.
  self = cofil_wiener_video(noisy, noisy, wie{:});
  assert(all(isfinite(self(:))) && cofil_psnr(clean, self) > p_noisy);
end

function A = setfield_at(A, k, v)
  A(k) = v;
end
