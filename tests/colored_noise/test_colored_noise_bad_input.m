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

  edge_of_domain(img, ht, wie, basic);
end

function edge_of_domain(img, ht, wie, basic)
% Calls just outside what the stages read, which would run misaligned or
% return NaN or zeros, are refused; calls just inside still run as before.
  id = 'cofil:badInput';
  thr = @(varargin) cofil_thr_colored_noise(img, cofil_with(ht, varargin{:}){:});
  wiener = @(varargin) cofil_wiener_colored_noise(img, basic, cofil_with(wie, varargin{:}){:});
  sigma = ht{14};
  with_entry = @(value) [value; sigma(2:end)'];  % coeff_sigma with its first entry replaced
  bits = @(x) typecast(x(:), 'uint32');
  refused = {
    % call                                                                identifier  text
    @() cofil_thr_colored_noise(cat(3, img, img), ht{:}),                 id, 'noisy must be a 2-D'
    @() cofil_thr_colored_noise(cat(4, img, img), ht{:}),                 id, 'noisy must be a 2-D'
    @() cofil_thr_colored_noise(img, ht{:}, 0),                           id, 'takes 18 inputs, got 19'
    @() cofil_call_outputs(2, @cofil_thr_colored_noise, img, ht{:}),      id, 'one output'
    @() thr(8, -3),                                                       id, 'search_radius must be at least 0 (got -3)'
    @() thr(8, -0.4),                                                     id, 'search_radius must be at least 0 (got -0.4)'
    @() wiener(14, -0.4),                                                 id, 'predict_radius must be at least 0 (got -0.4)'
    @() thr(9, NaN),                                                      id, 'prefilter_scale must be at least 0 (got NaN)'
    @() thr(11, with_element(ht{11}, 5, NaN)),                            id, 'fwd_block_transform(5) must be finite (got NaN)'
    @() wiener(11, with_element(wie{11}, 64, Inf)),                       id, 'inv_block_transform(64) must be finite (got Inf)'
    @() thr(15, zeros(8)),                                                id, 'kaiser_window must hold an element that is not 0 in single precision (got all zeros)'
    @() wiener(13, with_element(wie{13}, 2, -Inf)),                       id, 'kaiser_window(2) must be finite (got -Inf)'
    @() thr(15, 1e300 * ones(8)),                                         id, 'kaiser_window(1) must be finite in single precision (got 1e+300)'
    @() thr(6, -1),                                                       id, 'threshold_factor must be at least 0 (got -1)'
    @() thr(11, ones(9, 'single')),                                       id, 'fwd_block_transform must be a real single array of 64'
    @() thr(14, ones(9, 'single')),                                       id, 'coeff_sigma must be a real single array of 64'
    @() thr(14, with_entry(single(NaN))),                                 id, 'coeff_sigma(1) must not be NaN'
    @() thr(15, ones(9)),                                                 id, 'kaiser_window must be a real double array of 64'
    @() thr(1, cell(0, 1), 13, cell(0, 1)),                               id, 'the cell is empty'
    @() cofil_wiener_colored_noise(img, [basic; basic(1, :)], wie{:}),    id, 'basic_estimate must have the size of noisy'
    @() cofil_wiener_colored_noise(img, reshape(basic, 30, 15, 2), wie{:}), id, 'basic_estimate must have the size of noisy'
    @() cofil_wiener_colored_noise(cat(3, img, img), cat(3, basic, basic), wie{:}), id, 'noisy must be a 2-D'
    @() wiener(9, ones(9, 'single')),                                    id, 'coeff_sigma must be a real single array of 64'
    @() wiener(9, with_entry(single(0))),                                id, 'coeff_sigma(1) must be above 0'
    @() wiener(9, with_entry(single(-0.1))),                             id, 'coeff_sigma(1) must be above 0'
    @() wiener(9, with_entry(single(NaN))),                              id, 'coeff_sigma(1) must be above 0'
    @() wiener(9, with_entry(single(Inf))),                              id, 'coeff_sigma(1) must be above 0'
    @() wiener(9, with_entry(single(1e-30))),                            id, 'coeff_sigma(1) must be above 0'
    @() wiener(5, NaN),                                                   id, 'wiener_cut_factor must not be NaN'
    @() wiener(5, Inf),                                                   id, 'wiener_cut_factor must not be NaN or +Inf, which give every coefficient the gain 0 (got Inf)'
    @() wiener(5, 1e39),                                                  id, 'wiener_cut_factor must not be NaN or +Inf, which give every coefficient the gain 0 (got 1e+39)'
    @() wiener(13, ones(9)),                                              id, 'kaiser_window must be a real double array of 64'
    @() cofil_wiener_colored_noise(img, basic, wie{:}, 0),                id, 'takes 17 inputs, got 18'
    @() cofil_call_outputs(2, @cofil_wiener_colored_noise, img, basic, wie{:}), id, 'one output'
  };
  % Exact counts take any shape; the unread inputs take anything: input 9 of
  % the Wiener stage always, inv_group whenever fwd_group is {} (on the fixed
  % DCT path and on the matrix path alike, bit for bit); a prefilter scale of
  % 0 is a scale like any other.
  estimate = cofil_wiener_colored_noise(img, basic, wie{:});
  D = wie{10};
  flipped = [D(1:7, :); -D(8, :)];  % the same transform, not the DCT's fingerprint
  same = {
    % call                                                      the call it equals
    @() thr(14, sigma(:)),                                      @() basic
    @() thr(15, ht{15}(:)'),                                    @() basic
    @() thr(9, 0),                                              @() basic
    @() wiener(8, 'anything'),                                  @() estimate
    @() wiener(9, sigma(:), 13, wie{13}(:)),                    @() estimate
    @() bits(wiener(12, 'abc')),                                @() bits(estimate)
    @() bits(wiener(12, ones(8))),                              @() bits(estimate)
    @() bits(wiener(10, flipped, 11, flipped, 12, 'abc')),      @() bits(wiener(10, flipped, 11, flipped))
  };
  cofil_check_table(refused, same, @() isequal(cofil_thr_colored_noise(img, ht{:}), basic));
end

function m = with_element(m, k, value)
  m(k) = value;
end
