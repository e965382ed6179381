function test_cofil_video_early_stages()
%TEST_COFIL_VIDEO_EARLY_STAGES  Both early video stages on small moving
%   videos: the denoising gain at each block size; per stage, a table of calls
%   that each take one variant, checked by value against another path that
%   must give the same result, to the bit or to rounding; and refused calls.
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

  [thr_rows, wiener_rows] = variant_tables(sigma);
  check_variants('cofil_thr_video6ME_ONE', thr_rows);
  check_variants('cofil_wiener_video6ME_ONE', wiener_rows);

  [ht, wie] = cofil_video_profile(8, sigma, 5);
  basic = cofil_thr_video6ME_ONE(noisy, ht{:});
  empty = zeros(40, 48, 0, 'single');
  assert(isequal(size(cofil_thr_video6ME_ONE(empty, ht{:})), [40, 48, 0]));
  cofil_expect_error(@() cofil_thr_video6ME_ONE(noisy, cofil_with(ht, 21, 4){:}), ...
                     'cofil:badInput', 'must be odd');
  cofil_expect_error(@() cofil_wiener_video6ME_ONE(noisy, basic(:, :, 1:3), wie{:}), ...
                     'cofil:badInput', 'basic_estimate must have the size of noisy');
end

% Rows {what, call, reference, check}: check 'same' (class and bits, NaN
% included), 'differs' (bits), or a bound on every element's difference.
function [thr_rows, wiener_rows] = variant_tables(sigma)
  [~, noisy] = cofil_synthetic_video(32, 36, 5, sigma, 4);
  thr = @cofil_thr_video6ME_ONE;
  wiener = @cofil_wiener_video6ME_ONE;
  with = @cofil_with;
  rounding = 1e-5;  % two single-precision forms of one transform
  [ht, wie] = cofil_video_profile(8, sigma, 5);
  h7 = cofil_video_profile(7, sigma, 5);
  [~, w5] = cofil_video_profile(5, sigma, 5);
  [~, w6] = cofil_video_profile(6, sigma, 5);
  basic = thr(noisy, ht{:});
  tf = ht{6};  % threshold_factor
  s = wie{8};  % the Wiener sigma

  % 8 x 8 block transforms. W, the three-level biorthogonal 1.5 analysis
  % matrix, has elements 3, 12 and 50 summing to 1.1145: it runs as a
  % matrix. Fb is W with element 3 moved so that they sum to 0.20358169, the
  % three-level butterflies' fingerprint; Fb_other differs from Fb everywhere
  % else. The two-level analysis matrix W2 carries its own fingerprint,
  % 1.222225. negate_row(T, r) is the same transform but for the signs of
  % some coefficients, which thresholds and Wiener gains do not see, and it no
  % longer carries the fingerprint: W2r and Dr run as matrices.
  W = single(cofil_bior15_matrix());
  W_inv = inverse_pair(W);
  Fb = with_print(W, 0.20358169);
  Fb_other = with_print(single(reshape(1:64, 8, 8)) / 64, 0.20358169);
  Fb_off = with_print(W, 0.20358169 + 0.0011);
  W2 = single(cofil_bior15_2level_matrix());
  W2_inv = inverse_pair(W2);
  W2r = negate_row(W2, 3);
  W2r_inv = negate_row(W2_inv, 3);
  D = single(cofil_dct_matrix(8));
  Dr = negate_row(D, 8);
  zero8 = zeros(8, 'single');
  nan8 = NaN(8, 'single');

  % Group cells: the orthonormal Haar matrices, and the same scaled by 2
  % forward and by 1/2 inverse. Scaling by a power of two is exact, so with
  % twice the threshold (or twice sigma) the scaled cells give the Haar
  % cells' bits, while a path that ignored the cells would not.
  [H, H2, H_half] = deal(cell(1, 16));
  for K = [1 2 4 8 16]
    H{K} = single(cofil_haar_matrix(K));
    H2{K} = 2 * H{K};
    H_half{K} = H{K} / 2;
  end

  thr_rows = {
    'bior15_8: the butterflies give what their analysis matrix gives', ...
    @() thr(noisy, with(ht, 11, Fb, 12, zero8){:}), ...
    @() thr(noisy, with(ht, 11, W, 12, W_inv){:}), rounding
    'bior15_8 reads no inv_block and no fwd_block element but the three', ...
    @() thr(noisy, with(ht, 11, Fb_other, 12, nan8){:}), ...
    @() thr(noisy, with(ht, 11, Fb, 12, W_inv){:}), 'same'
    'a fingerprint 0.0011 away runs the matrices: inv_block is read', ...
    @() thr(noisy, with(ht, 11, Fb_off, 12, zero8){:}), ...
    @() thr(noisy, with(ht, 11, Fb_off, 12, W_inv){:}), 'differs'
    'bior15_2level_8: the butterflies give what their analysis matrix gives', ...
    @() thr(noisy, with(ht, 11, W2, 12, zero8){:}), ...
    @() thr(noisy, with(ht, 11, W2r, 12, W2r_inv){:}), rounding
    'any1D_8: Haar cells give what the built-in Haar pair gives', ...
    @() thr(noisy, with(ht, 1, H, 13, H){:}), @() thr(noisy, ht{:}), rounding
    'any1D_8 applies the cells', ...
    @() thr(noisy, with(ht, 1, H2, 13, H_half, 6, 2 * tf){:}), ...
    @() thr(noisy, with(ht, 1, H, 13, H){:}), 'same'
    'any1D_8 wins over the fingerprint: inv_block is read', ...
    @() thr(noisy, with(ht, 1, H, 13, H, 11, Fb, 12, zero8){:}), ...
    @() thr(noisy, with(ht, 1, H, 13, H, 11, Fb, 12, W_inv){:}), 'differs'
    'any1D (block size 7): Haar cells give what the built-in Haar pair gives', ...
    @() thr(noisy, with(h7, 1, H, 13, H){:}), @() thr(noisy, h7{:}), rounding
    'any1D applies the cells', ...
    @() thr(noisy, with(h7, 1, H2, 13, H_half, 6, 2 * tf){:}), ...
    @() thr(noisy, with(h7, 1, H, 13, H){:}), 'same'
  };

  wiener_rows = {
    'dct_8: the butterflies give what the DCT matrix gives', ...
    @() wiener(noisy, basic, with(wie, 11, zero8){:}), ...
    @() wiener(noisy, basic, with(wie, 10, Dr, 11, Dr){:}), rounding
    'matrix_8: the bits of the later generation''s general path', ...
    @() wiener(noisy, basic, with(wie, 10, Dr, 11, Dr){:}), ...
    @() cofil_wiener_video(noisy, basic, with(wie, 10, Dr, 11, Dr){:}), 'same'
    'any1D (block size 5): Haar cells give what the general Haar variant gives', ...
    @() wiener(noisy, basic, with(w5, 1, H, 12, H){:}), @() wiener(noisy, basic, w5{:}), rounding
    'any1D applies the cells', ...
    @() wiener(noisy, basic, with(w5, 1, H2, 12, H_half, 8, 2 * s){:}), ...
    @() wiener(noisy, basic, with(w5, 1, H, 12, H){:}), 'same'
    'any1D (block size 8): Haar cells give what the DCT butterflies and Haar give', ...
    @() wiener(noisy, basic, with(wie, 1, H, 12, H){:}), @() wiener(noisy, basic, wie{:}), rounding
    'any1D wins over the fingerprint: inv_block is read', ...
    @() wiener(noisy, basic, with(wie, 1, H, 12, H, 11, zero8){:}), ...
    @() wiener(noisy, basic, with(wie, 1, H, 12, H){:}), 'differs'
    'any1D_6: Haar cells give what the built-in Haar pair gives', ...
    @() wiener(noisy, basic, with(w6, 1, H, 12, H){:}), @() wiener(noisy, basic, w6{:}), rounding
    'any1D_6 applies the cells', ...
    @() wiener(noisy, basic, with(w6, 1, H2, 12, H_half, 8, 2 * s){:}), ...
    @() wiener(noisy, basic, with(w6, 1, H, 12, H){:}), 'same'
  };
end

function check_variants(stage, table)
  for k = 1:rows(table)
    [what, call, reference, check] = table{k, :};
    got = call();
    want = reference();
    if strcmp(check, 'same')
      ok = strcmp(class(got), class(want)) && isequaln(got, want);
    elseif strcmp(check, 'differs')
      ok = isequal(size(got), size(want)) && ~isequaln(got, want);
    else
      ok = isequal(size(got), size(want)) && all(abs(got(:) - want(:)) < check);
    end
    if ~ok
      error('test:variant', '%s, row %d (%s) fails its check', stage, k, what);
    end
  end
end

% P such that P' * (T * B * T') * P = B.
function P = inverse_pair(T)
  P = single(inv(double(T))');
end

% T with element 3 changed so that elements 3, 12 and 50, added in single
% precision, sum to PRINT (to rounding).
function T = with_print(T, print)
  T(3) = T(3) + single(print) - ((T(3) + T(12)) + T(50));
end

function T = negate_row(T, r)
  T(r, :) = -T(r, :);
end
