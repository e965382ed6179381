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
  cofil_expect_error(@() cofil_thr(sparse(double(img)), ht{:}), id, ...
                     'noisy must be a full (not sparse) single or double array');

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

  edge_of_domain(img, ht, wie, basic);
end

function edge_of_domain(img, ht, wie, basic)
% Calls just outside what the stages read, which would run on misread data or
% return NaN or zeros, are refused; calls just inside still run as before.
  id = 'cofil:badInput';
  ht_c = [ht(1:4), {[]}, ht(6:14), {[], [], [1 1 1]}, ht(15:17)];
  wie_c = [wie(1:12), {[], [], [1 1 1]}, wie(13:15)];
  stack = cat(3, img, img, img);
  basic_c = cofil_thr_color(stack, ht_c{:});
  gray = @(varargin) cofil_thr(img, cofil_with(ht, varargin{:}){:});
  wiener = @(varargin) cofil_wiener(img, basic, cofil_with(wie, varargin{:}){:});
  thr_c = @(varargin) cofil_thr_color(stack, cofil_with(ht_c, varargin{:}){:});
  wiener_c = @(varargin) cofil_wiener_color(stack, basic_c, cofil_with(wie_c, varargin{:}){:});
  % Transforms, windows and group matrices with one entry that is not finite.
  T = ht{11};
  T_nan = T;
  T_nan(18) = NaN;
  T_inf = T;
  T_inf(64) = Inf;
  window_nan = ht{15};
  window_nan(1) = NaN;
  cells = cell(1, 8);
  for k = [1 2 4 8]
    cells{k} = single(cofil_haar_matrix(k));
  end
  cells_inf = cells;
  cells_inf{4}(6) = Inf;
  refused = {
    % call                                                          identifier  text
    @() cofil_thr(stack, ht{:}),                                    id, 'noisy must be a 2-D'
    @() cofil_thr(cat(4, img, img), ht{:}),                         id, 'noisy must be a 2-D'
    @() cofil_thr(img, ht{:}, 0),                                   id, 'takes 18 inputs, got 19'
    @() cofil_call_outputs(2, @cofil_thr, img, ht{:}),              id, 'one output'
    @() gray(2, [2 2]),                                             id, 'step must be a real double scalar'
    @() gray(8, -3),                                                id, 'search_radius must be at least 0 (got -3)'
    @() gray(4, 3e9),                                               id, 'max_group_size must be a finite number within the integer range (got 3000000000)'
    @() gray(11, [ht{11}, ht{11}]),                                 id, 'fwd_block_transform'
    @() gray(14, ones(9, 'single')),                                id, 'coeff_weights must be a real single array of 64 elements'
    @() gray(1, cell(1, 0), 13, cell(1, 0)),                        id, 'the cell is empty'
    @() cofil_wiener(img, reshape(basic, 30, 15, 2), wie{:}),       id, 'basic_estimate must have the size of noisy'
    @() cofil_wiener(img, [basic; basic(1, :)], wie{:}),            id, 'basic_estimate must have the size of noisy'
    @() wiener(8, 0),                                               id, 'sigma must be above 0'
    @() wiener(8, -0.1),                                            id, 'sigma must be above 0'
    @() wiener(8, NaN),                                             id, 'sigma must be above 0'
    @() wiener(8, Inf),                                             id, 'sigma must be above 0'
    @() wiener(8, 1e-30),                                           id, 'sigma must be above 0'
    @() cofil_wiener(img, basic, wie{:}, 0),                        id, 'takes 17 inputs, got 18'
    @() cofil_call_outputs(2, @cofil_wiener, img, basic, wie{:}),   id, 'one output'
    @() cofil_thr_color(img, ht_c{:}),                              id, 'noisy must be an M x N x 3'
    @() cofil_thr_color(cat(3, stack, img), ht_c{:}),               id, 'noisy must be an M x N x 3'
    @() cofil_thr_color(cat(4, stack, stack), ht_c{:}),             id, 'noisy must be an M x N x 3'
    @() cofil_thr_color(stack, cofil_with(ht_c, 17, [1 1 1 1]){:}), id, 'channel_sigmas must be a real double array of 3'
    @() cofil_thr_color(stack, cofil_with(ht_c, 14, ones(9, 'single')){:}), id, 'coeff_weights'
    @() cofil_thr_color(stack, ht_c{:}, 0),                         id, 'takes 21 inputs'
    @() cofil_wiener_color(stack, cat(3, basic_c, basic), wie_c{:}), id, 'basic_estimate must have the size of noisy'
    @() wiener_c(8, 0),                                             id, 'sigma must be above 0'
    @() wiener_c(15, [1 0 1]),                                      id, 'channel_sigmas(2)'
    @() wiener_c(15, [1 1 NaN]),                                    id, 'channel_sigmas(3)'
    @() cofil_call_outputs(2, @cofil_wiener_color, stack, basic_c, wie_c{:}), id, 'one output'
    % Radii below 0 as passed, though -0.4 and -1 round to 0.
    @() gray(8, -0.4),                                              id, 'search_radius must be at least 0 (got -0.4)'
    @() wiener_c(7, -1),                                            id, 'search_radius must be at least 0 (got -1)'
    @() gray(16, -1),                                               id, 'predict_radius must be at least 0 (got -1)'
    @() thr_c(19, -0.4),                                            id, 'predict_radius must be at least 0 (got -0.4)'
    @() wiener(14, -0.4),                                           id, 'predict_radius must be at least 0 (got -0.4)'
    @() wiener_c(17, -2),                                           id, 'predict_radius must be at least 0 (got -2)'
    % A first stage's sigma: NaN would keep every coefficient, a negative one
    % would flip the threshold test.
    @() gray(9, NaN),                                               id, 'sigma must be at least 0 (got NaN)'
    @() thr_c(9, -0.1),                                             id, 'sigma must be at least 0 (got -0.1)'
    % Non-finite transform entries, also where a fixed path reads no matrix.
    @() gray(11, T_nan),                                            id, 'fwd_block_transform(18) must be finite (got NaN)'
    @() wiener_c(11, T_inf),                                        id, 'inv_block_transform(64) must be finite (got Inf)'
    @() gray(1, cells, 13, cells_inf),                              id, 'inv_group_transforms{4}(6) must be finite (got Inf)'
    @() wiener_c(1, cells, 12, cells_inf),                          id, 'inv_group_transforms{4}(6) must be finite (got Inf)'
    % Windows that would make pixels NaN.
    @() gray(15, zeros(8, 'single')),                               id, 'kaiser_window must hold an element that is not 0'
    @() wiener(13, window_nan),                                     id, 'kaiser_window(1) must be finite (got NaN)'
    @() thr_c(18, zeros(8)),                                        id, 'kaiser_window must hold an element that is not 0'
    @() wiener_c(16, double(window_nan)),                           id, 'kaiser_window(1) must be finite (got NaN)'
    % A window is summed in single precision, and a threshold of NaN or below 0
    % leaves the noise in.
    @() gray(15, 1e-300 * ones(8)),                                 id, 'only values that round to 0 in single'
    @() thr_c(18, 1e300 * ones(8)),                                 id, 'kaiser_window(1) must be finite in single precision (got 1e+300)'
    @() gray(6, NaN),                                               id, 'threshold_factor must be at least 0 (got NaN)'
    @() thr_c(6, -1),                                               id, 'threshold_factor must be at least 0 (got -1)'
    @() gray(14, single([NaN, ones(1, 63)])),                       id, 'coeff_weights(1) must be at least 0 (got NaN)'
    @() thr_c(17, [1 NaN 1]),                                       id, 'channel_sigmas(2) must be at least 0 (got NaN)'
  };
  % Exact counts take any shape; unread inputs take anything; a stage may be
  % called for no output.
  estimate = cofil_wiener(img, basic, wie{:});
  estimate_c = cofil_wiener_color(stack, basic_c, wie_c{:});
  same = {
    % call                                                  the call it equals
    @() gray(14, ht{14}(:)),                                @() basic
    @() gray(11, ht{11}(:)', 12, ht{12}(:)),                @() basic
    @() wiener(5, 'anything', 9, {}),                       @() estimate
    @() cofil_thr_color(stack, cofil_with(ht_c, 17, [1; 1; 1]){:}), @() basic_c
    @() wiener_c(15, [1; 1; 1]),                            @() estimate_c
    % With fwd_group {}, inv_group is not read, whatever it is.
    @() gray(13, ones(8)),                                  @() basic
    @() gray(13, 'abc'),                                    @() basic
    @() wiener(12, {1, 'x'}),                               @() estimate
    @() thr_c(13, 'abc'),                                   @() basic_c
    @() wiener_c(12, ones(8)),                              @() estimate_c
    % Inputs the colour stages never read (0-based positions 5, 15 and 16 of
    % the first stage; 6, 10, 14 and 15 of the Wiener stage).
    @() thr_c(5, NaN, 15, 'x', 16, {}),                     @() basic_c
    @() thr_c(5, 1),                                        @() basic_c
    @() wiener_c(5, NaN, 9, 'x', 13, {}, 14, ones(3)),      @() estimate_c
    % Only an all-zero window is refused: a negated one negates every weight
    % sum exactly, so the quotients keep their bits.
    @() gray(15, -ht{15}),                                  @() basic
    % A first stage's sigma of 0 means no noise: a threshold of 0.
    @() gray(9, 0),                                         @() gray(6, 0)
  };
  cofil_check_table(refused, same, @() isequal(cofil_thr(img, ht{:}), basic));
  cofil_thr(img, ht{:});
end
