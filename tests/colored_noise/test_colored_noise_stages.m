function test_colored_noise_stages()
% What the stages do beyond what the engine tests check: the fixed 8 x 8
% paths give what the matrix routines give with the same matrices; with every
% sigma 1 the stages are the white-noise stages; and the inputs that take no
% part in a call change nothing.
  clean = cofil_test_image(64, 72);
  randn('seed', 3);
  % Multiples of 1/4096: singles hold them and their block sums exactly, so the
  % double-image stages and the single-image stages see the same numbers.
  noisy = round((clean + 0.1 * randn(size(clean))) * 4096) / 4096;
  n = 8;
  F = cofil_bior15_2level_matrix();
  D = single(cofil_dct_matrix(n));
  sigma = 0.1 * ones(n, 'single');
  [ht, wie] = colored_profile(F, sigma, sigma, 0.01);
  basic = cofil_thr_colored_noise(noisy, ht{:});

  % Fixed transforms against the matrix routine. Negating one row of the
  % matrix pair leaves every result bit unchanged through the matrix routine
  % but moves the fingerprint, so the same transform runs as matrices.
  flip = @(M, row) [M(1:row - 1, :); -M(row, :); M(row + 1:end, :)];
  W = cofil_bior15_matrix();
  for fixed = {F, W}
    T = single(fixed{1});
    P = single(inv(fixed{1})');
    a = cofil_thr_colored_noise(noisy, cofil_with(ht, 11, T, 12, P){:});
    b = cofil_thr_colored_noise(noisy, cofil_with(ht, 11, flip(T, 3), 12, flip(P, 3)){:});
    assert(close_images(a, b));
  end
  a = cofil_wiener_colored_noise(noisy, basic, wie{:});
  b = cofil_wiener_colored_noise(noisy, basic, cofil_with(wie, 10, flip(D, 8), 11, flip(D, 8)){:});
  assert(close_images(a, b));
  % ... and the fixed two-level path really is another transform than the
  % three-level one.
  three = cofil_with(ht, 11, single(W), 12, single(inv(W)'));
  assert(~close_images(basic, cofil_thr_colored_noise(noisy, three{:})));

  % Every sigma 1 (and 8 x 8 blocks, so that the mean terms scale alike): the
  % weights are exactly 1, the kept variance is the kept count, and the first
  % stage is cofil_thr with sigma 1; the Wiener stage with cut 0 is
  % cofil_wiener with sigma 1 while no noisy group coefficient is exactly 0.
  one = ones(n, 'single');
  w = single(cofil_kaiser_window(n, 2));
  white_ht = {{}, 3, n, 16, 0, 0.27, 2, 6, 1, 0, D, D, {}, one, w, 1, 3};
  colored_ht = {{}, 3, n, 16, 0, 0.27, 2, 6, 1, 0, D, D, {}, one, double(w), 1, 3};
  b_white = cofil_thr(single(noisy), white_ht{:});
  b_colored = cofil_thr_colored_noise(noisy, colored_ht{:});
  assert(isequal(b_white, b_colored));
  white_wie = {{}, 3, n, 32, [], 1, 6, 1, [], D, D, {}, w, 1, 3};
  colored_wie = {{}, 3, n, 32, 0, 1, 6, [], one, D, D, {}, double(w), 1, 3};
  assert(isequal(cofil_wiener(single(noisy), b_white, white_wie{:}), ...
                 cofil_wiener_colored_noise(noisy, b_white, colored_wie{:})));

  % Inputs that the chosen routine does not read.
  ref = cofil_wiener_colored_noise(noisy, basic, wie{:});
  assert(isequal(ref, cofil_wiener_colored_noise(noisy, basic, cofil_with(wie, 8, 'x', 12, 5){:})));
  ref = cofil_thr_colored_noise(noisy, ht{:});
  assert(isequal(ref, cofil_thr_colored_noise(noisy, cofil_with(ht, 5, 1e-50, 13, 7){:})));
  assert(isequal(ref, cofil_thr_colored_noise(noisy, cofil_with(ht, 9, 0.25){:})));
  % A NaN prefilter factor matches on empty lists: groups by block means alone.
  assert(~isequal(ref, cofil_thr_colored_noise(noisy, cofil_with(ht, 5, NaN){:})));
  % Group matrices: the orthonormal Haar matrices run the cell routine, which
  % matches on lists (all non-zero coefficients with prefilter 0) and is close
  % to the Haar path.
  fwd = cell(1, 16);
  for k = [1 2 4 8 16]
    fwd{k} = single(cofil_haar_matrix(k));
  end
  c = cofil_thr_colored_noise(noisy, cofil_with(ht, 1, fwd, 13, fwd){:});
  assert(close_images(ref, c));
  wfwd = [fwd, cell(1, 16)];
  wfwd{32} = single(cofil_haar_matrix(32));
  c = cofil_wiener_colored_noise(noisy, basic, cofil_with(wie, 1, wfwd, 12, wfwd){:});
  assert(close_images(cofil_wiener_colored_noise(noisy, basic, wie{:}), c));
end

function ok = close_images(a, b)
  % The same filter up to the order of single-precision operations.
  d = double(a(:)) - double(b(:));
  ok = 10 * log10(1 / mean(d .^ 2)) > 60;
  printf('  %.1f dB apart\n', 10 * log10(1 / mean(d .^ 2)));
end
