function test_cofil_color_stages()
% cofil_thr_color and cofil_wiener_color: the grayscale stages on three planes,
% matched on plane 1, with per-channel thresholds and variances.
  img = cofil_test_image(36, 34);
  sigma = 0.1;
  noisy = single(cofil_add_noise(img, sigma, 2));
  [ht, wie] = cofil_small_profile(8, sigma);
  ht_c = [ht(1:4), {[]}, ht(6:14), {[], [], [1 1 1]}, ht(15:17)];
  wie_c = [wie(1:12), {[], [], [1 1 1]}, wie(13:15)];
  stack = cat(3, noisy, noisy, noisy);

  % Three identical planes with unit channel factors: each plane is, bit for
  % bit, the grayscale result (the Wiener stage with noisy equal to basic).
  gray_b = cofil_thr(noisy, ht{:});
  b = cofil_thr_color(stack, ht_c{:});
  assert(isa(b, 'single') && isequal(size(b), [size(noisy), 3]));
  for c = 1:3
    assert(isequal(b(:, :, c), gray_b));
  end
  gray_w = cofil_wiener(gray_b, gray_b, wie{:});
  w = cofil_wiener_color(b, b, wie_c{:});
  for c = 1:3
    assert(isequal(w(:, :, c), gray_w));
  end

  % Plane 2 only changes channel 2 (matching is on plane 1; the column step on
  % plane 3); double input equals its single copy.
  other = stack;
  other(:, :, 2) = single(cofil_add_noise(img, sigma, 3));
  b2 = cofil_thr_color(double(other), ht_c{:});
  assert(isequal(b2(:, :, [1 3]), b(:, :, [1 3])) && ~isequal(b2(:, :, 2), b(:, :, 2)));
  w2 = cofil_wiener_color(other, b2, wie_c{:});
  assert(isequal(w2, cofil_wiener_color(double(other), b2, wie_c{:})));
  other3 = other;
  other3(:, :, 3) = stack(:, :, 1) * 0.5;
  w4 = cofil_wiener_color(other3, b2, wie_c{:});
  assert(isequal(w4(:, :, 1:2), w2(:, :, 1:2)) && ~isequal(w4(:, :, 3), w2(:, :, 3)));

  % threshold_factor 0 with an orthonormal pair reproduces every plane.
  clean = cat(3, img, img(end:-1:1, :), img(:, end:-1:1));
  keep = cofil_thr_color(clean, cofil_with(ht_c, 6, 0){:});
  assert(max(abs(keep(:) - clean(:))) < 2e-6);

  % A channel factor scales that channel's threshold alone.
  loud = cofil_thr_color(stack, cofil_with(ht_c, 17, [1 3 1]){:});
  assert(isequal(loud(:, :, 1), b(:, :, 1)) && ~isequal(loud(:, :, 2), b(:, :, 2)));

  % Dispatch: a fingerprint selects the fixed path (which ignores the
  % matrices) only for 8 x 8 blocks and empty cells; at another block size
  % the same three elements run the general path with the caller's matrices.
  fingerprint_selects_fixed_path_at_block_size_8(stack, sigma);
  % Caller cells holding the Haar matrices agree with the Haar pair within
  % rounding; max_group_size 12 forms groups of up to 8 from cells 1, 2, 4, 8.
  cells = cell(1, 12);
  for k = [1 2 4 8]
    cells{k} = single(cofil_haar_matrix(k));
  end
  plain_w = cofil_wiener_color(stack, b, wie_c{:});
  for largest = [8 12]
    h = cofil_with(ht_c, 4, largest);
    w = cofil_with(wie_c, 4, largest);
    haar = cofil_thr_color(stack, cofil_with(h, 1, cells, 13, cells){:});
    assert(max(abs(haar(:) - cofil_thr_color(stack, h{:})(:))) < 1e-4);
    haar_w = cofil_wiener_color(stack, b, cofil_with(w, 1, cells, 12, cells){:});
    assert(max(abs(haar_w(:) - cofil_wiener_color(stack, b, w{:})(:))) < 1e-4);
  end
  dct = wie_c{10};
  dct_inv_ignored = cofil_wiener_color(stack, b, cofil_with(wie_c, 11, 2 * dct){:});
  assert(isequal(dct_inv_ignored, plain_w));

  % Bad calls: too few planes or channel factors, an unsupported class.
  id = 'cofil:badInput';
  cofil_expect_error(@() cofil_thr_color(noisy, ht_c{:}), id, 'M x N x 3');
  cofil_expect_error(@() cofil_thr_color(stack(:, :, 1:2), ht_c{:}), id, 'M x N x 3');
  cofil_expect_error(@() cofil_thr_color(uint8(stack), ht_c{:}), id, 'noisy');
  cofil_expect_error(@() cofil_thr_color(stack, cofil_with(ht_c, 17, [1 1]){:}), id, ...
                     'channel_sigmas');
  cofil_expect_error(@() cofil_thr_color(stack, ht_c{1:19}), id, 'inputs');
  cofil_expect_error(@() cofil_wiener_color(stack, b(:, :, 1:2), wie_c{:}), id, 'basic_estimate');
  cofil_expect_error(@() cofil_wiener_color(stack, b, cofil_with(wie_c, 15, single([1 1 1])){:}), ...
                     id, 'channel_sigmas');
  cofil_expect_error(@() cofil_wiener_color(int16(stack), b, wie_c{:}), id, 'noisy');
end

% Rows: stage, block size, fingerprint constant and the elements that carry it
% (column-major, 1-based), whether the fixed path runs. A fixed path shows as a
% result that does not change when the block matrices do; the general path's
% result follows them.
function fingerprint_selects_fixed_path_at_block_size_8(stack, sigma)
  bior_at = [3 12 50];  % (T[2] + T[11]) + T[49], counted from 0
  dct_at = [8 41 17];   % (T[7] + T[40]) + T[16]
  cases = {
    'thr',    8, 0.2040,     bior_at, true
    'thr',    8, 0.2050,     bior_at, false
    'thr',    9, 0.20358169, bior_at, false
    'thr',    16, 0.20358169, bior_at, false
    'wiener', 8, 0.804652,   dct_at,  true
    'wiener', 8, 0.8060,     dct_at,  false
    'wiener', 9, 0.804652,   dct_at,  false
    'wiener', 16, 0.804652,  dct_at,  false
  };
  for k = 1:rows(cases)
    [stage, n, target, at, fixed] = cases{k, :};
    [ht, wie] = cofil_small_profile(n, sigma);
    T = single(cofil_dct_matrix(n));
    T(at(end)) = single(target - sum(double(T(at(1:end-1)))));
    other = T;
    other(n, n) = other(n, n) + 0.25;  % not a fingerprint element
    if strcmp(stage, 'thr')
      ht_c = [ht(1:4), {[]}, ht(6:14), {[], [], [1 1 1]}, ht(15:17)];
      run = @(T) cofil_thr_color(stack, cofil_with(ht_c, 11, T, 12, single(inv(double(T))')){:});
    else
      wie_c = [wie(1:12), {[], [], [1 1 1]}, wie(13:15)];
      basic = cofil_thr_color(stack, [ht(1:4), {[]}, ht(6:14), {[], [], [1 1 1]}, ht(15:17)]{:});
      run = @(T) cofil_wiener_color(stack, basic, ...
                                    cofil_with(wie_c, 10, T, 11, single(inv(double(T))')){:});
    end
    a = run(T);
    d = max(abs(a(:) - run(other)(:)));
    assert(all(isfinite(a(:))), 'case %d: non-finite estimate', k);
    if fixed
      assert(d == 0, 'case %d: expected the fixed path (block matrices ignored)', k);
    else
      assert(d > 1e-3, 'case %d: expected the general path (block matrices used)', k);
    end
  end
end
