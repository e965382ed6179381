function test_cofil_gray_routines()
% Every grayscale routine the two dispatchers can pick, seen through the
% outputs of cofil_thr and cofil_wiener: the fixed 8 x 8 paths against the
% general routine fed the same transforms, which routine the fingerprints and
% the prefilter factor select, the caller's group matrices against the Haar
% pair, and the identity of a hard threshold of 0 on every routine.
  sigma = 25 / 255;
  img = cofil_test_image(160, 160);
  noisy = cofil_add_noise(img, sigma, 7);
  fixed_paths_match_general_routines(noisy, sigma);
  dct_path_ignores_block_matrices(noisy(1:64, 1:64), sigma);
  fingerprints_select_routines(noisy(1:48, 1:48), sigma);
  haar_cells_match_empty_cells(noisy, sigma);
  zero_threshold_reproduces_image(noisy(1:64, 1:64), sigma);
  tiny_prefilter_factor_is_zero(noisy(1:48, 1:48), sigma);
end

% The fixed passes give the general routine's results within rounding: at
% every pixel when each group is its reference alone, and on nearly every pixel
% with real groups, where distances that tie within rounding may pick another
% block. Weights that differ along rows and columns pin the orientation.
function fixed_paths_match_general_routines(noisy, sigma)
  m = bior15_matrices();
  D = single(cofil_dct_matrix(8));
  Dg = dct_general(D);
  prof = cofil_default_profile(sigma);
  [r, c] = ndgrid(0:7, 0:7);
  weights = single(1 + 0.3 * r + 0.1 * c);
  window = single(prof.ht{15} .* (1 + 0.2 * c));
  ht = cofil_with(prof.ht, 14, weights, 15, window);
  wie = cofil_with(prof.wiener, 13, window);
  regimes = {
    % name,                 cofil_thr changes, cofil_wiener changes (none: skip), groups
    'one block per group',  {7, 0},            {6, 0},                            false
    'default groups',       {},                {},                                true
    'short steps',          {10, 1e9},         [],                                true
  };
  for k = 1:rows(regimes)
    name = regimes{k, 1};
    h = cofil_with(ht, regimes{k, 2}{:});
    general = cofil_thr(noisy, cofil_with(h, 11, m.W, 12, m.P){:});
    fixed = cofil_thr(noisy, cofil_with(h, 11, m.fingerprinted, 12, m.P){:});
    assert_within_rounding(fixed, general, regimes{k, 4}, ['bior15 path, ' name]);
    if ~iscell(regimes{k, 3})
      continue;  % the Wiener stage has no short step
    end
    w = cofil_with(wie, regimes{k, 3}{:});
    general_wie = cofil_wiener(noisy, general, cofil_with(w, 10, Dg, 11, Dg){:});
    fixed_wie = cofil_wiener(noisy, general, cofil_with(w, 10, D, 11, D){:});
    assert_within_rounding(fixed_wie, general_wie, regimes{k, 4}, ['DCT path, ' name]);
  end
end

% With the DCT fingerprint neither block matrix matters beyond the three
% fingerprint elements.
function dct_path_ignores_block_matrices(noisy, sigma)
  [ht, wie] = cofil_small_profile(8, sigma);
  basic = cofil_thr(noisy, ht{:});
  D = single(cofil_dct_matrix(8));
  reference = cofil_wiener(noisy, basic, wie{:});
  scrambled = D;
  scrambled(5:8, 4:8) = 0.5;  % keeps elements (8,1), (1,6) and (1,3)
  others = {eye(8, 'single'), zeros(8, 'single'), single(magic(8))};
  for k = 1:numel(others)
    assert(isequal(reference, cofil_wiener(noisy, basic, cofil_with(wie, 11, others{k}){:})));
    assert(isequal(reference, ...
                   cofil_wiener(noisy, basic, cofil_with(wie, 10, scrambled, 11, others{k}){:})));
  end
end

% Which routine ran shows in the outputs: a fixed path ignores both block
% matrices, so two different pairs give the same result; a general routine
% gives different results for them.
function fingerprints_select_routines(noisy, sigma)
  bior = 0.20358169;
  dct = 0.804652;
  bior_at = [3 12 50];  % (T[2] + T[11]) + T[49], column-major from 0
  dct_at = [8 41 17];   % (T[7] + T[40]) + T[16]
  W = bior15_matrices().W;
  cells = haar_cells(8);
  [dct_in_up, dct_out_up] = fingerprint_boundary(single(cofil_dct_matrix(8)), dct_at, dct, 1);
  [dct_in_down, dct_out_down] = fingerprint_boundary(single(cofil_dct_matrix(8)), dct_at, dct, -1);

  thr_cases = {
    % block_size, T,                                        cofil_thr changes, fixed path
    8, with_fingerprint(W, bior_at, bior),                   {},               true
    8, with_fingerprint(W, bior_at, 0.2040),                 {},               true
    8, with_fingerprint(W, bior_at, 0.2050),                 {},               false
    8, with_fingerprint(W, bior_at, 0.2026),                 {},               true
    8, with_fingerprint(W, bior_at, 0.2025),                 {},               false
    7, with_fingerprint(dct7(), bior_at(1:2), bior),         {},               false  % no T[49]
    9, with_fingerprint(single(cofil_dct_matrix(9)), bior_at, bior), {},       false
    8, with_fingerprint(W, bior_at, 0.2040),                 {1, cells, 13, cells}, false
    8, with_fingerprint(W, bior_at, 0.2040),                 {5, 1},           false
    8, with_fingerprint(W, bior_at, 0.2040),                 {5, -1},          false
    8, with_fingerprint(W, bior_at, 0.2040),                 {5, NaN},         false
    8, with_fingerprint(W, bior_at, 0.2040),                 {5, 1e-50},       true
    8, with_fingerprint(W, bior_at, 0.2040),                 {5, -0},          true
  };
  for k = 1:rows(thr_cases)
    [n, T, changes, fixed] = thr_cases{k, :};
    ht = cofil_with(cofil_small_profile(n, sigma), changes{:});
    run = @(T) cofil_thr(noisy, cofil_with(ht, 11, T, 12, single(inv(double(T))')){:});
    check_selection(run, T, fixed, sprintf('cofil_thr case %d', k));
  end

  wie_cases = {
    % block_size, T,                                        cofil_wiener changes, fixed path
    8, single(cofil_dct_matrix(8)),                          {},               true
    8, dct_in_up,                                            {},               true
    8, dct_out_up,                                           {},               false
    8, dct_in_down,                                          {},               true
    8, dct_out_down,                                         {},               false
    7, with_fingerprint(dct7(), dct_at, dct),                {},               false
    9, with_fingerprint(single(cofil_dct_matrix(9)), dct_at, dct), {},         false
    8, single(cofil_dct_matrix(8)),                          {1, cells, 12, cells}, false
  };
  for k = 1:rows(wie_cases)
    [n, T, changes, fixed] = wie_cases{k, :};
    [ht, wie] = cofil_small_profile(n, sigma);
    basic = cofil_thr(noisy, ht{:});
    wie = cofil_with(wie, changes{:});
    run = @(T) cofil_wiener(noisy, basic, cofil_with(wie, 10, T, 11, single(inv(double(T))')){:});
    check_selection(run, T, fixed, sprintf('cofil_wiener case %d', k));
  end
end

% Haar matrices in the output order of the Haar pair, with G = F, give the Haar
% routines' results within rounding. The groups are the same (the spectra are),
% so the Wiener stage agrees everywhere; a hard threshold may still flip a
% coefficient that rounding moves across it.
function haar_cells_match_empty_cells(noisy, sigma)
  m = bior15_matrices();
  D = single(cofil_dct_matrix(8));
  Dg = dct_general(D);
  prof = cofil_default_profile(sigma);
  ht = cofil_with(prof.ht, 11, m.W, 12, m.P);
  basic = cofil_thr(noisy, ht{:});
  cells = haar_cells(64);
  % max_group_size 12 takes groups of up to 8 blocks, from cells 1, 2, 4 and 8.
  upto8 = cells(1:12);
  upto8([3 5:7 9:12]) = {'not read'};
  thr_cases = {
    % cofil_thr changes, cells, routine pair
    {},       cells, 'cofil_thr_any1D against cofil_thr'
    {5, 1.5}, cells, 'cofil_thr_any1D_thr2D against cofil_thr_thr2D'
    {4, 12},  upto8, 'cofil_thr_any1D against cofil_thr, max_group_size 12'
  };
  for k = 1:rows(thr_cases)
    h = cofil_with(ht, thr_cases{k, 1}{:});
    c = thr_cases{k, 2};
    empty = cofil_thr(noisy, h{:});
    given = cofil_thr(noisy, cofil_with(h, 1, c, 13, c){:});
    assert_within_rounding(given, empty, true, thr_cases{k, 3});
  end
  wie_cases = {
    % cofil_wiener changes, cells, routine pair
    {10, Dg, 11, Dg},        cells, 'cofil_wiener_any1D against cofil_wiener'
    {10, D, 11, D},          cells, 'cofil_wiener_any1D against cofil_wiener_8_dct'
    {4, 12, 10, Dg, 11, Dg}, upto8, 'cofil_wiener_any1D against cofil_wiener, max_group_size 12'
  };
  for k = 1:rows(wie_cases)
    w = cofil_with(prof.wiener, wie_cases{k, 1}{:});
    c = wie_cases{k, 2};
    empty = cofil_wiener(noisy, basic, w{:});
    given = cofil_wiener(noisy, basic, cofil_with(w, 1, c, 12, c){:});
    % Identical groups for the general pairs; the 8 x 8 pair matches on other
    % spectra, so ties may differ there.
    assert_within_rounding(given, empty, k == 2, wie_cases{k, 3});
  end
  % Groups of 8 do form there, and take cell 8: an inverting pair other than
  % Haar's (F scaled by 2, G by 1/2) moves the estimate.
  scaled_f = upto8;
  scaled_g = upto8;
  scaled_f{8} = 2 * upto8{8};
  scaled_g{8} = upto8{8} / 2;
  h = cofil_with(ht, 4, 12, 1, upto8, 13, upto8);
  moved = cofil_thr(noisy, cofil_with(h, 1, scaled_f, 13, scaled_g){:}) - cofil_thr(noisy, h{:});
  assert(max(abs(moved(:))) > 1e-3, 'max_group_size 12: cell 8 not used');
end

% threshold_factor 0 keeps every coefficient, and with an inverting pair each
% block comes back as the noisy block clipped to [0, 1], whatever the group.
% The group matrices are not orthonormal, so G must be applied transposed.
function zero_threshold_reproduces_image(noisy, sigma)
  m = bior15_matrices();
  prof = cofil_default_profile(sigma);
  ht = cofil_with(prof.ht, 6, 0, 11, m.W, 12, m.P);
  [F, G] = skewed_cells(16);
  routines = {
    % name,                   cofil_thr changes
    'cofil_thr',              {}
    'cofil_thr_8_bior15',     {11, m.fingerprinted}
    'cofil_thr_any1D',        {1, F, 13, G}
    'cofil_thr_thr2D',        {5, 1.5}
    'cofil_thr_any1D_thr2D',  {5, 1.5, 1, F, 13, G}
  };
  expected = min(max(single(noisy), 0), 1);
  for k = 1:rows(routines)
    est = cofil_thr(noisy, cofil_with(ht, routines{k, 2}{:}){:});
    err = max(abs(est(:) - expected(:)));
    assert(err < 1e-5, '%s: threshold_factor 0 is off by %g', routines{k, 1}, err);
  end
end

% 1e-50 narrows to a single 0, so the zero branch runs: the same result as 0,
% and 16 x 16 blocks, which the sparse lists cannot hold, are accepted.
function tiny_prefilter_factor_is_zero(noisy, sigma)
  for n = [8 16]
    ht = cofil_small_profile(n, sigma);
    zero = cofil_thr(noisy, cofil_with(ht, 5, 0){:});
    assert(isequal(zero, cofil_thr(noisy, cofil_with(ht, 5, 1e-50){:})));
  end
end

function check_selection(run, T, fixed, label)
  other = T;
  n = rows(T);
  other(n, n) = other(n, n) + 0.25;  % not a fingerprint element
  a = run(T);
  b = run(other);
  assert(all(isfinite(a(:))) && all(isfinite(b(:))), '%s: non-finite estimate', label);
  if fixed
    assert(isequal(a, b), '%s: expected the fixed path (block matrices ignored)', label);
  else
    assert(max(abs(a(:) - b(:))) > 1e-3, '%s: expected a routine that uses the matrices', label);
  end
end

% Within rounding: with GROUPED, at most 1% of the pixels further apart than
% 1e-4 and a PSNR between the two above 85 dB (a 0.002 error in one element
% of an 8 x 8 transform gives about 14% and 77 dB); otherwise every pixel
% within 1e-5 (measured below 1e-6).
function assert_within_rounding(a, b, grouped, label)
  d = abs(double(a(:)) - double(b(:)));
  if grouped
    far = mean(d > 1e-4);
    p = cofil_psnr(a, b);
    assert(far <= 0.01 && p > 85, '%s: %.2f%% of pixels beyond 1e-4, %.1f dB', label, ...
           100 * far, p);
  else
    assert(max(d) < 1e-5, '%s: %g apart', label, max(d));
  end
end

% W of the fixed butterflies, P = inv(W)' for the general routine, and W with
% element (2, 7) set so that the fingerprint is 0.20358169.
function m = bior15_matrices()
  W = cofil_bior15_matrix();
  m.W = single(W);
  m.P = single(inv(W)');
  m.fingerprinted = with_fingerprint(m.W, [3 12 50], 0.20358169);
end

% The DCT with its last row negated: spectra and inverses change sign exactly,
% so the general routine computes what it would with the DCT itself, but the
% fingerprint no longer names the DCT.
function Dg = dct_general(D)
  Dg = D;
  Dg(8, :) = -Dg(8, :);
end

function T = dct7()
  T = single(cofil_dct_matrix(7));
end

% T with its element AT(end) set so that the single-precision sum of the
% elements AT, added in that order, is the single nearest to TARGET.
function T = with_fingerprint(T, at, target)
  T(at(end)) = single(target - sum(double(T(at(1:end-1)))));
end

% The last matrix whose DCT fingerprint is within 0.001 of C and the first one
% beyond it, stepping element AT(end) one float at a time in direction DIR.
function [inside, outside] = fingerprint_boundary(T, at, c, dir)
  near = @(T) abs(fingerprint_sum(T, at) - single(c)) < single(0.001);
  T = with_fingerprint(T, at, c + dir * 0.00099);
  assert(near(T));
  while near(T)
    inside = T;
    T(at(end)) = T(at(end)) + dir * eps(T(at(end)));
  end
  outside = T;
end

function s = fingerprint_sum(T, at)
  s = T(at(1));
  for k = 2:numel(at)
    s = s + T(at(k));
  end
end

% Orthonormal Haar matrices, row order of the Haar pair's outputs: the DC, then
% the details from the coarsest level to the finest, left to right.
function cells = haar_cells(largest)
  cells = cell(1, largest);
  for K = 2 .^ (0:log2(largest))
    H = zeros(K);
    H(1, :) = 1 / sqrt(K);
    row = 2;
    for len = K ./ 2 .^ (0:log2(K) - 1)
      for start = 0:len:K - 1
        H(row, start + (1:len / 2)) = 1 / sqrt(len);
        H(row, start + (len / 2 + 1:len)) = -1 / sqrt(len);
        row = row + 1;
      end
    end
    cells{K} = single(H);
  end
end

% Invertible, not orthonormal group matrices F with G = inv(F)'.
function [F, G] = skewed_cells(largest)
  F = cell(1, largest);
  G = cell(1, largest);
  for K = 2 .^ (0:log2(largest))
    M = eye(K) * 2 + triu(ones(K), 1) * 0.5;
    F{K} = single(M);
    G{K} = single(inv(M)');
  end
end
