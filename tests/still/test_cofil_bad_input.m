function test_cofil_bad_input()
% Calls that would crash the host or read out of bounds are refused before any
% work, with a message naming the input; the host survives every one of them.
  img = cofil_test_image(30, 30);
  [ht, wie] = cofil_small_profile(8, 0.1);
  basic = cofil_thr(img, ht{:});
  id = 'cofil:badInput';
  T = ht{11};

  thr_cases = {
    % args position, bad value, text the message names
    2,  0,                 'step'
    2,  single(2),         'step'
    2,  [],                'step'
    2,  2 + 1i,            'step'
    3,  0,                 'block_size'
    3,  31,                'block_size'
    4,  0,                 'max_group_size'
    4,  NaN,               'max_group_size'
    4,  1e12,              'max_group_size'
    8,  -2,                'search_radius'
    8,  30,                'search_radius'
    16, Inf,               'predict_radius'
    17, 0,                 'full_search_period'
    11, double(T),         'fwd_block_transform'
    12, T(1:7, 1:7),       'inv_block_transform'
    14, ones(8),           'coeff_weights'
    15, ones(7, 'single'), 'kaiser_window'
    15, int8(ones(8)),     'kaiser_window'
    15, sparse(ones(8)),   'kaiser_window'
    1,  {1},               'fwd_group_transforms'
    1,  5,                 'fwd_group_transforms'
  };
  for k = 1:rows(thr_cases)
    args = cofil_with(ht, thr_cases{k, 1}, thr_cases{k, 2});
    cofil_expect_error(@() cofil_thr(img, args{:}), id, thr_cases{k, 3});
  end
  % Group matrices: both cells need every size up to max_group_size.
  cells = cell(1, 8);
  for k = [1 2 4 8]
    cells{k} = eye(k, 'single');
  end
  args = cofil_with(ht, 1, cells, 13, cells(1:4));
  cofil_expect_error(@() cofil_thr(img, args{:}), id, 'inv_group_transforms{8}');
  args = cofil_with(ht, 1, cells, 13, 7);
  cofil_expect_error(@() cofil_thr(img, args{:}), id, 'inv_group_transforms');
  assert(isequal(size(cofil_thr(img, cofil_with(ht, 1, cells, 13, cells){:})), size(img)));
  % Groups larger than a block has coefficients, and sparse lists of blocks
  % over 15 x 15.
  small = cofil_with(ht, 3, 2, 11, eye(2, 'single'), 12, eye(2, 'single'), ...
                     14, ones(2, 'single'), 15, ones(2, 'single'));
  cofil_expect_error(@() cofil_thr(img, small{:}), id, 'max_group_size');
  big = cofil_with(ht, 3, 16, 5, 1, 11, eye(16, 'single'), 12, eye(16, 'single'), ...
                   14, ones(16, 'single'), 15, ones(16, 'single'));
  cofil_expect_error(@() cofil_thr(img, big{:}), id, 'prefilter_factor');
  % The class and count of the inputs.
  cofil_expect_error(@() cofil_thr(uint8(img), ht{:}), id, 'noisy');
  cofil_expect_error(@() cofil_thr(img, ht{1:end-1}), id, 'inputs');
  cofil_expect_error(@() cofil_thr(img + 1i, ht{:}), id, 'noisy');
  % A sparse image holds only its non-zero values.
  cofil_expect_error(@() cofil_thr(sparse(double(img)), ht{:}), id, 'noisy');

  wie_cases = {
    2,  0,               'step'
    3,  0,               'block_size'
    4,  -1,              'max_group_size'
    7,  -3,              'search_radius'
    15, 0,               'full_search_period'
    10, single(T(1:60)), 'fwd_block_transform'
    11, 'x',             'inv_block_transform'
    13, ones(9),         'kaiser_window'
    1,  {single(1), 2},  'fwd_group_transforms'
  };
  for k = 1:rows(wie_cases)
    args = cofil_with(wie, wie_cases{k, 1}, wie_cases{k, 2});
    cofil_expect_error(@() cofil_wiener(img, basic, args{:}), id, wie_cases{k, 3});
  end
  cofil_expect_error(@() cofil_wiener(img, double(basic), wie{:}), id, 'basic_estimate');
  cofil_expect_error(@() cofil_wiener(img, basic(1:29, :), wie{:}), id, 'basic_estimate');
  cofil_expect_error(@() cofil_wiener(int32(img), basic, wie{:}), id, 'noisy');
  cofil_expect_error(@() cofil_wiener(img, basic, wie{1:5}), id, 'inputs');

  % Still alive, and still right.
  assert(isequal(basic, cofil_thr(img, ht{:})));
end
