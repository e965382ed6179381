function test_colored_noise_bad_input()
% Calls that would crash the host or read out of bounds are refused before any
% work, with a message naming the input; the host survives every one of them.
  img = cofil_test_image(30, 30);
  n = 8;
  sigma = 0.1 * ones(n, 'single');
  [ht, wie] = colored_profile(single(cofil_dct_matrix(n)), sigma, sigma, 0.01);
  basic = cofil_thr_colored_noise(img, ht{:});
  id = 'cofil:badInput';
  T = ht{11};
  cells = cell(1, 16);
  for k = [1 2 4 8 16]
    cells{k} = eye(k, 'single');
  end

  thr_cases = {
    % input position, bad value, text the message names
    2,  0,                 'step'
    2,  single(2),         'step'
    3,  0,                 'block_size'
    3,  31,                'block_size'
    4,  0,                 'max_group_size'
    4,  NaN,               'max_group_size'
    5,  [],                'prefilter_factor'
    6,  single(2.7),       'threshold_factor'
    7,  'a',               'match_threshold'
    8,  -2,                'search_radius'
    8,  30,                'search_radius'
    9,  {},                'prefilter_scale'
    10, 1 + 2i,            'sparse_count_threshold'
    11, double(T),         'fwd_block_transform'
    12, T(1:7, 1:7),       'inv_block_transform'
    14, ones(n),           'coeff_sigma'
    14, sigma(1:7, 1:7),   'coeff_sigma'
    15, single(ht{15}),    'kaiser_window'
    15, ht{15}(1:7, 1:7),  'kaiser_window'
    16, Inf,               'predict_radius'
    17, 0,                 'full_search_period'
    1,  {1},               'fwd_group_transforms'
    1,  5,                 'fwd_group_transforms'
    13, cells(1:8),        'inv_group_transforms{16}'
  };
  for k = 1:rows(thr_cases)
    args = cofil_with(ht, thr_cases{k, 1}, thr_cases{k, 2});
    if thr_cases{k, 1} == 13
      args{1} = cells;
    end
    cofil_expect_error(@() cofil_thr_colored_noise(img, args{:}), id, thr_cases{k, 3});
  end
  % Sparse lists hold coefficient indices in bytes: blocks of at most 15 x 15
  % when blocks are matched on them.
  m = 16;
  big = cofil_with(ht, 3, m, 11, eye(m, 'single'), 12, eye(m, 'single'), ...
                   14, ones(m, 'single'), 15, ones(m), 8, 2);
  assert(isequal(size(cofil_thr_colored_noise(img, big{:})), size(img)));
  cofil_expect_error(@() cofil_thr_colored_noise(img, cofil_with(big, 5, 1){:}), id, 'block_size');
  cofil_expect_error(@() cofil_thr_colored_noise(img, cofil_with(big, 1, cells, 13, cells){:}), ...
                     id, 'block_size');
  % The class and count of the inputs.
  cofil_expect_error(@() cofil_thr_colored_noise(single(img), ht{:}), id, 'noisy');
  cofil_expect_error(@() cofil_thr_colored_noise(img + 1i, ht{:}), id, 'noisy');
  cofil_expect_error(@() cofil_thr_colored_noise(img, ht{1:end-1}), id, 'inputs');
  % Sparse doubles hold only their non-zero values: read in place as full
  % arrays they would run past their data.
  cofil_expect_error(@() cofil_thr_colored_noise(sparse(img), ht{:}), id, 'noisy');
  cofil_expect_error(@() cofil_thr_colored_noise(img, cofil_with(ht, 15, sparse(ht{15})){:}), ...
                     id, 'kaiser_window');

  wie_cases = {
    % input position, bad value, text the message names
    1,  double(basic),     'basic_estimate'
    1,  basic(1:20, :),    'basic_estimate'
    3,  0,                 'step'
    4,  0.4,               'block_size'
    5,  -1,                'max_group_size'
    6,  'x',               'wiener_cut_factor'
    7,  [],                'match_threshold'
    8,  -2,                'search_radius'
    10, double(sigma),     'coeff_sigma'
    11, T(1:7, 1:7),       'fwd_block_transform'
    12, double(T),         'inv_block_transform'
    14, single(wie{13}),   'kaiser_window'
    15, NaN,               'predict_radius'
    16, -3,                'full_search_period'
    2,  {1},               'fwd_group_transforms'
  };
  for k = 1:rows(wie_cases)
    args = cofil_with([{basic}, wie], wie_cases{k, 1}, wie_cases{k, 2});
    cofil_expect_error(@() cofil_wiener_colored_noise(img, args{:}), id, wie_cases{k, 3});
  end
  cofil_expect_error(@() cofil_wiener_colored_noise(single(img), basic, wie{:}), id, 'noisy');
  cofil_expect_error(@() cofil_wiener_colored_noise(img, basic, wie{1:end-1}), id, 'inputs');
  cofil_expect_error(@() cofil_wiener_colored_noise(sparse(img), basic, wie{:}), id, 'noisy');
  sparse_window = cofil_with(wie, 13, sparse(wie{13}));
  cofil_expect_error(@() cofil_wiener_colored_noise(img, basic, sparse_window{:}), id, ...
                     'kaiser_window');
  % Input 9 is never read: any array will do.
  assert(isequal(size(cofil_wiener_colored_noise(img, basic, cofil_with(wie, 8, {}){:})), ...
                 size(img)));
end
