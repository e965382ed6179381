function test_cofil_sharpen_bad_input()
%TEST_COFIL_SHARPEN_BAD_INPUT  Calls the stage cannot run safely stop before
%   any work with cofil:badInput and a message naming the input; the host
%   keeps running and a good call still works afterwards.
  sigma = 25 / 255;
  noisy = cofil_add_noise(cofil_test_image(24, 24), sigma, 5);
  base = sharpen_profile(sigma, 0.85);
  base{8} = 2;  % search_radius
  small = sharpen_profile(sigma, 0.85);
  small([2 3 8 11 12 14 15]) = {1, 2, 1, single(eye(2)), single(eye(2)), ones(2, 'single'), ones(2)};
  cells = {single(1), single(eye(2))};  % too few for groups of 16
  full = {};
  for k = [1 2 4 8 16]
    full{k} = single(cofil_haar_matrix(k));
  end

  cases = {
    % inputs                                             message fragment
    {noisy, base{1:17}},                                 'needs at least 19 inputs'
    {single(noisy), base{:}},                            'noisy must be a real double'
    {complex(noisy, noisy), base{:}},                    'noisy must be a real double'
    {sparse(noisy), base{:}},                            'noisy must be a full'
    {noisy, cofil_with(base, 2, 'a'){:}},                'step must be a real double scalar'
    {noisy, cofil_with(base, 3, 0){:}},                  'block_size must be at least 1'
    {noisy, cofil_with(base, 3, 30){:}},                 'block_size (30) must not exceed'
    {noisy, cofil_with(base, 4, 0){:}},                  'max_group_size must be at least 1'
    {noisy, cofil_with(base, 8, -2){:}},                 'search_radius must be at least 0'
    {noisy, cofil_with(base, 8, 18){:}},                 'search_radius (18) needs'
    {noisy, cofil_with(base, 17, 0){:}},                 'full_search_period must be at least 1'
    {noisy, cofil_with(base, 18, []){:}},                'sharpen_exponent must be a real double scalar'
    {noisy, base{:}, 'x'},                               'skip_grouped must be a real double scalar'
    {noisy, cofil_with(base, 11, double(base{11})){:}},  'fwd_block_transform must be a real single'
    {noisy, cofil_with(base, 11, ones(7, 'single')){:}}, 'fwd_block_transform must be a real single'
    {noisy, cofil_with(base, 12, ones(7, 'single')){:}}, 'inv_block_transform must be a real single'
    {noisy, cofil_with(base, 14, ones(7, 'single')){:}}, 'coeff_weights must be a real single'
    {noisy, cofil_with(small, 4, 4){:}},                 'coeff_weights must be a real single array of 8 elements'
    {noisy, cofil_with(base, 15, single(base{15})){:}},  'kaiser_window must be a real double'
    {noisy, cofil_with(base, 15, ones(7)){:}},           'kaiser_window must be a real double'
    {noisy, cofil_with(base, 15, sparse(base{15})){:}},  'kaiser_window must be a full'
    {noisy, cofil_with(base, 1, cell(0, 5)){:}},         'fwd_group_transforms{1}'
    {noisy, cofil_with(base, 1, full, 13, 7){:}},        'inv_group_transforms must be a cell'
    {noisy, cofil_with(base, 1, full, 13, cells){:}},    'inv_group_transforms{4}'
    {noisy, cofil_with(base, 1, cells, 13, cells){:}},   'fwd_group_transforms{4}'
    {noisy, cofil_with(base, 1, 7, 13, cells){:}},       'fwd_group_transforms must be a cell'
  };
  big = sharpen_profile(sigma, 0.85);
  n = 16;
  big([3 5 8 11 12 14 15]) = {n, 1, 2, single(eye(n)), single(eye(n)), ones(n, 'single'), ones(n)};
  cases(end + 1, :) = {{noisy, big{:}}, 'block_size must be at most 15'};

  for k = 1:rows(cases)
    inputs = cases{k, 1};
    cofil_expect_error(@() cofil_thr_sharpen_var(inputs{:}), 'cofil:badInput', cases{k, 2});
  end

  % The same inputs with the faults mended run, and the host is still there.
  est = cofil_thr_sharpen_var(noisy, base{:});
  assert(isequal(size(est), size(noisy)) && all(isfinite(est(:))));
  est = cofil_thr_sharpen_var(noisy, cofil_with(small, 4, 2){:});
  assert(all(isfinite(est(:))));
  % A step of 0 runs: every position is a reference.
  est = cofil_thr_sharpen_var(noisy, cofil_with(base, 2, 0){:});
  assert(all(isfinite(est(:))));
  % Without a prefilter the block size is not limited to 15.
  est = cofil_thr_sharpen_var(noisy, cofil_with(big, 5, 0){:});
  assert(all(isfinite(est(:))));

  edge_of_domain(noisy, base, small);
end

function edge_of_domain(noisy, base, small)
% Calls just outside what the stage reads, which would run on misread data or
% return NaN, are refused; calls just inside still run as before.
  id = 'cofil:badInput';
  est = cofil_thr_sharpen_var(noisy, base{:});
  sharpen = @(varargin) cofil_thr_sharpen_var(noisy, cofil_with(base, varargin{:}){:});
  level_factors = cofil_with(small, 4, 4);  % 2 x 2 blocks, groups of 4 along the Haar transform
  refused = {
    % call                                                            identifier  text
    @() cofil_thr_sharpen_var(cat(3, noisy, noisy), base{:}),         id, 'noisy must be a 2-D'
    @() cofil_thr_sharpen_var(cat(4, noisy, noisy), base{:}),         id, 'noisy must be a 2-D'
    @() cofil_thr_sharpen_var(noisy, base{:}, 0, 0),                  id, 'takes at most 20 inputs, got 21'
    @() cofil_call_outputs(2, @cofil_thr_sharpen_var, noisy, base{:}), id, 'one output'
    @() sharpen(18, NaN),                                             id, 'sharpen_exponent must be a finite number in single precision (got NaN)'
    @() sharpen(18, Inf),                                             id, 'sharpen_exponent must be a finite number in single precision (got Inf)'
    @() sharpen(18, -Inf),                                            id, 'sharpen_exponent must be a finite number in single precision (got -Inf)'
    @() sharpen(18, 1e39),                                            id, 'sharpen_exponent must be a finite number in single precision (got 1e+39)'
    @() sharpen(8, -3),                                               id, 'search_radius must be at least 0 (got -3)'
    @() sharpen(8, -0.4),                                             id, 'search_radius must be at least 0 (got -0.4)'
    @() sharpen(16, -1),                                              id, 'predict_radius must be at least 0 (got -1)'
    @() sharpen(9, -0.1),                                             id, 'sigma must be at least 0 (got -0.1)'
    @() sharpen(11, with_element(base{11}, 3, Inf)),                  id, 'fwd_block_transform(3) must be finite (got Inf)'
    @() sharpen(12, with_element(base{12}, 64, NaN)),                 id, 'inv_block_transform(64) must be finite (got NaN)'
    @() sharpen(15, zeros(8)),                                        id, 'kaiser_window must hold an element that is not 0 in single precision (got all zeros)'
    @() sharpen(15, with_element(base{15}, 1, NaN)),                  id, 'kaiser_window(1) must be finite (got NaN)'
    @() sharpen(15, 1e-300 * ones(8)),                                id, 'only values that round to 0 in single'
    @() sharpen(6, NaN),                                              id, 'threshold_factor must be at least 0 (got NaN)'
    @() sharpen(14, with_element(base{14}, 2, NaN)),                  id, 'coeff_weights(2) must be at least 0 (got NaN)'
    @() sharpen(2, [1 1]),                                            id, 'step must be a real double scalar'
    @() cofil_thr_sharpen_var(noisy, base{:}, [0 1]),                 id, 'skip_grouped must be a real double scalar'
    @() sharpen(11, ones(9, 'single')),                               id, 'fwd_block_transform must be a real single array of 64'
    @() sharpen(12, ones(9, 'single')),                               id, 'inv_block_transform must be a real single array of 64'
    @() sharpen(14, ones(9, 'single')),                               id, 'coeff_weights must be a real single array of 64'
    @() sharpen(15, ones(9)),                                         id, 'kaiser_window must be a real double array of 64'
    @() cofil_thr_sharpen_var(noisy, cofil_with(level_factors, 14, ones(3, 'single')){:}), id, 'coeff_weights must be a real single array of 8'
  };
  % The optional last input stays optional; exact counts take any shape; a
  % sigma of 0 is no noise (a zero threshold); inv_block is not read where a
  % fixed transform runs, so there a NaN in it changes nothing.
  eight = cofil_thr_sharpen_var(noisy, cofil_with(level_factors, 14, ones(8, 1, 'single')){:});
  two_level = single(cofil_bior15_2level_matrix());
  same = {
    % call                                                    the call it equals
    @() cofil_thr_sharpen_var(noisy, base{:}, 0),             @() est
    @() sharpen(14, base{14}(:), 15, base{15}(:)'),           @() est
    @() cofil_thr_sharpen_var(noisy, cofil_with(level_factors, 14, ones(2, 4, 'single')){:}), @() eight
    @() sharpen(9, 0),                                        @() sharpen(6, 0)
    @() sharpen(11, two_level, 12, with_element(base{12}, 64, NaN)), @() sharpen(11, two_level)
  };
  cofil_check_table(refused, same, @() isequal(cofil_thr_sharpen_var(noisy, base{:}), est));
end

function m = with_element(m, k, value)
  m(k) = value;
end
