function test_cofil_video_bad_input()
%TEST_COFIL_VIDEO_BAD_INPUT  Calls that would read outside their arrays are
%   refused with cofil:badInput and a message naming the input; the host
%   keeps running and a good call still works afterwards.
  sigma = 0.08;
  [~, noisy] = cofil_synthetic_video(24, 26, 5, sigma, 2);
  [ht, wie] = cofil_video_profile(4, sigma, 3);
  cells = {single(1), single(eye(2))};  % enough for groups of 2 only
  % {inputs of cofil_thr_video after NOISY, replaced position, value, message part}
  thr_cases = {
    {},                          'needs 23 inputs'
    {'noisy', noisy(:, :, 1)},   'noisy must be a real single M x N x T'
    {'noisy', double(noisy)},    'noisy must be a real single'
    {2, 'a'},                    'step must be a real double scalar'
    {3, 0},                      'block_size must be at least 1'
    {4, 0.4},                    'max_group_size must be at least 1'
    {22, 0},                     'best_per_frame must be at least 1'
    {21, 0},                     'temporal_window must be at least 1'
    {21, 7},                     'must not exceed the number of frames'
    {21, 4},                     'must be odd'
    {11, single(eye(3))},        'fwd_block_transform must be a real single array of at least 16'
    {12, eye(4)},                'inv_block_transform must be a real single'
    {14, single([1 2 3])},       'coeff_weights must be a real single'
    {18, int32(ones(4))},        'kaiser_window must be a real double'
    {1, cells},                  'fwd_group_transforms{4} must be'
    {1, zeros(0, 3)},            'fwd_group_transforms must be a cell array'
    {8, 1e300},                  'search_radius must be a finite number'
  };
  for k = 1:rows(thr_cases)
    c = thr_cases{k, 1};
    if isempty(c)
      call = @() cofil_thr_video(noisy, ht{1:10});
    elseif ischar(c{1})
      call = @() cofil_thr_video(c{2}, ht{:});
    else
      call = @() cofil_thr_video(noisy, cofil_with(ht, c{1}, c{2}){:});
    end
    cofil_expect_error(call, 'cofil:badInput', thr_cases{k, 2});
  end

  basic = cofil_thr_video(noisy, ht{:});
  wie_cases = {
    {'basic', basic(:, 1:end - 1, :)}, 'basic_estimate must have the size of noisy'
    {'basic', double(basic)},          'basic_estimate must be a real single'
    {11, single(1)},                   'inv_block_transform must be a real single'
    {16, 'w'},                         'kaiser_window must be a real double'
    {19, 2},                           'must be odd'
    {1, {single(1)}},                  'fwd_group_transforms{2} must be'
  };
  for k = 1:rows(wie_cases)
    c = wie_cases{k, 1};
    if ischar(c{1})
      call = @() cofil_wiener_video(noisy, c{2}, wie{:});
    else
      call = @() cofil_wiener_video(noisy, basic, cofil_with(wie, c{1}, c{2}){:});
    end
    cofil_expect_error(call, 'cofil:badInput', wie_cases{k, 2});
  end
  cofil_expect_error(@() cofil_wiener_video(noisy, basic, wie{1:5}), 'cofil:badInput', ...
                     'needs 22 inputs');

  % Still alive, and still right.
  assert(isequal(cofil_thr_video(noisy, ht{:}), basic));
end
