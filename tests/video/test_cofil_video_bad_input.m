function test_cofil_video_bad_input()
%TEST_COFIL_VIDEO_BAD_INPUT  Both video generations at the edge of their
%   domain: calls that would read outside their arrays, return NaN, or give
%   a result that rests on a value the stage cannot use (a negative radius,
%   a NaN or negative first-stage sigma, a non-finite transform or window, an
%   all-zero window) are refused with cofil:badInput before any work, the
%   host still answering after each; and match_threshold means one thing in
%   both generations.
  sigma = 0.08;
  [~, noisy] = cofil_synthetic_video(24, 26, 5, sigma, 2);
  [ht, wie] = cofil_video_profile(4, sigma, 3);
  with = @cofil_with;
  outputs = @cofil_call_outputs;
  bad = 'cofil:badInput';
  cells = {single(1), single(eye(2))};  % enough for groups of 2 only
  H = cell(1, 16);
  for K = [1 2 4 8 16]
    H{K} = single(cofil_haar_matrix(K));
  end
  T = ht{11};
  w = ht{18};
  at = @(A, k, v) subsasgn(A, substruct('()', {k}), v);
  stages = {@cofil_thr_video, @cofil_wiener_video
            @cofil_thr_video6ME_ONE, @cofil_wiener_video6ME_ONE};

  for g = 1:rows(stages)
    [thr, wiener] = stages{g, :};
    basic = thr(noisy, ht{:});
    est = wiener(noisy, basic, wie{:});
    refused = {
      @() thr(noisy, ht{1:10}), bad, 'needs 23 inputs, got 11'
      @() thr(noisy, ht{:}, []), bad, 'takes 23 inputs, got 24'
      @() outputs(2, thr, noisy, ht{:}), bad, 'returns one output; 2 were requested'
      @() thr(noisy(:, :, 1), ht{:}), bad, 'noisy must be a real single M x N x T'
      @() thr(cat(4, noisy, noisy), ht{:}), bad, 'exactly three dimensions'
      @() thr(double(noisy), ht{:}), bad, 'noisy must be a real single'
      @() thr(noisy, with(ht, 2, 'a'){:}), bad, 'step'
      @() thr(noisy, with(ht, 2, [2 2]){:}), bad, 'step'
      @() thr(noisy, with(ht, 3, -0.7){:}), bad, 'block_size must be at least 1 (got -0.7)'
      @() thr(noisy, with(ht, 3, 26.6){:}), bad, 'must not exceed the frame size 24 x 26 (got 26.6)'
      @() thr(noisy, with(ht, 4, 0.4){:}), bad, 'max_group_size'
      @() thr(noisy, with(ht, 22, 0){:}), bad, 'best_per_frame'
      @() thr(noisy, with(ht, 21, 0){:}), bad, 'temporal_window'
      @() thr(noisy, with(ht, 21, 7){:}), bad, 'must not exceed the number of frames'
      @() thr(noisy, with(ht, 21, 3.6){:}), bad, 'must be odd when the video has more frames, 5 (got 3.6)'
      @() thr(noisy, with(ht, 11, single(eye(3))){:}), bad, 'fwd_block_transform'
      @() thr(noisy, with(ht, 11, single(eye(5))){:}), bad, 'fwd_block_transform'
      @() thr(noisy, with(ht, 12, eye(4)){:}), bad, 'inv_block_transform'
      @() thr(noisy, with(ht, 14, single([1 2 3])){:}), bad, 'coeff_weights'
      @() thr(noisy, with(ht, 18, int32(ones(4))){:}), bad, 'kaiser_window'
      @() thr(noisy, with(ht, 18, ones(5)){:}), bad, 'kaiser_window'
      @() thr(noisy, with(ht, 1, cells){:}), bad, 'fwd_group_transforms{4} must be'
      @() thr(noisy, with(ht, 1, zeros(0, 3)){:}), bad, 'fwd_group_transforms must be a cell'
      @() thr(noisy, with(ht, 8, 1e300){:}), bad, 'search_radius'
      @() thr(noisy, with(ht, 8, -3){:}), bad, 'search_radius must be at least 0 (got -3)'
      @() thr(noisy, with(ht, 19, -1.5){:}), bad, 'predict_radius must be at least 0 (got -1.5)'
      @() thr(noisy, with(ht, 8, -0.4){:}), bad, 'search_radius must be at least 0 (got -0.4)'
      @() thr(noisy, with(ht, 19, -1){:}), bad, 'predict_radius must be at least 0 (got -1)'
      @() wiener(noisy, basic, with(wie, 7, -1){:}), bad, ...
        'search_radius must be at least 0 (got -1)'
      @() wiener(noisy, basic, with(wie, 17, -0.4){:}), bad, ...
        'predict_radius must be at least 0 (got -0.4)'
      @() thr(noisy, with(ht, 9, NaN){:}), bad, 'sigma must be at least 0 (got NaN)'
      @() thr(noisy, with(ht, 9, -0.01){:}), bad, 'sigma must be at least 0 (got -0.01)'
      @() thr(noisy, with(ht, 11, at(T, 5, NaN)){:}), bad, ...
        'fwd_block_transform(5) must be finite (got NaN)'
      @() thr(noisy, with(ht, 12, at(T, 16, -Inf)){:}), bad, ...
        'inv_block_transform(16) must be finite (got -Inf)'
      @() wiener(noisy, basic, with(wie, 10, at(T, 1, Inf)){:}), bad, ...
        'fwd_block_transform(1) must be finite (got Inf)'
      @() wiener(noisy, basic, with(wie, 11, at(T, 2, NaN)){:}), bad, ...
        'inv_block_transform(2) must be finite (got NaN)'
      @() thr(noisy, with(ht, 18, at(w, 3, NaN)){:}), bad, ...
        'kaiser_window(3) must be finite (got NaN)'
      @() wiener(noisy, basic, with(wie, 16, single(at(w, 16, Inf))){:}), bad, ...
        'kaiser_window(16) must be finite (got Inf)'
      @() thr(noisy, with(ht, 18, zeros(4)){:}), bad, 'kaiser_window must hold an element that is not 0'
      @() wiener(noisy, basic, with(wie, 16, zeros(4, 'single')){:}), bad, ...
        'kaiser_window must hold an element that is not 0'
      @() thr(noisy, with(ht, 18, 1e-300 * ones(4)){:}), bad, 'only values that round to 0 in single'
      @() thr(noisy, with(ht, 6, NaN){:}), bad, 'threshold_factor must be at least 0 (got NaN)'
      @() thr(noisy, with(ht, 14, -ones(4, 'single')){:}), bad, 'coeff_weights(1) must be at least 0 (got -1)'
      @() thr(noisy, with(ht, 1, H, 13, with(H, 2, at(H{2}, 3, NaN))){:}), bad, ...
        'inv_group_transforms{2}(3) must be finite (got NaN)'
      @() thr(zeros(24, 26, 0, 'single'), with(ht, 21, 2^30, 22, 4){:}), bad, ...
        'best_per_frame times temporal_window must fit an int (got 4 and 1073741824)'
      @() wiener(noisy, basic, wie{1:5}), bad, 'needs 22 inputs'
      @() wiener(noisy, basic, wie{:}, 1), bad, 'takes 22 inputs, got 23'
      @() outputs(3, wiener, noisy, basic, wie{:}), bad, 'returns one output; 3 were requested'
      @() wiener(noisy, basic(:, 1:end - 1, :), wie{:}), bad, 'basic_estimate must have the size'
      @() wiener(noisy, cat(4, basic, basic), wie{:}), bad, 'exactly three dimensions'
      @() wiener(noisy, double(basic), wie{:}), bad, 'basic_estimate must be a real single'
      @() wiener(noisy, basic, with(wie, 3, 25){:}), bad, 'must not exceed the frame size'
      @() wiener(noisy, basic, with(wie, 8, 0){:}), bad, 'sigma must be above 0'
      @() wiener(noisy, basic, with(wie, 8, -0.1){:}), bad, 'sigma must be above 0'
      @() wiener(noisy, basic, with(wie, 8, NaN){:}), bad, 'sigma must be above 0'
      @() wiener(noisy, basic, with(wie, 8, 1e-30){:}), bad, 'sigma must be above 0'
      @() wiener(noisy, basic, with(wie, 11, single(1)){:}), bad, 'inv_block_transform'
      @() wiener(noisy, basic, with(wie, 16, 'w'){:}), bad, 'kaiser_window'
      @() wiener(noisy, basic, with(wie, 19, 2){:}), bad, 'must be odd'
      @() wiener(noisy, basic, with(wie, 1, {single(1)}){:}), bad, 'fwd_group_transforms{2} must be'
    };
    alive = @() isequal(wiener(noisy, basic, wie{:}), est);
    cofil_check_table(refused, {}, alive);
    % A first stage's sigma of 0 means no noise: no coefficient is zeroed, so
    % every block comes back as it went in, clipped to [0, 1].
    kept = thr(noisy, with(ht, 9, 0){:});
    assert(all(abs(kept(:) - min(max(noisy(:), 0), 1)) < 1e-5));
  end

  % match_threshold. Lists start every reference at 2^30: above it (Inf too)
  % the threshold acts as 2^30, so list entries that no candidate filled
  % (here many: no full search, one candidate per frame) never join a group.
  % NaN accepts no candidate: a group is the reference alone, as with a
  % threshold of 0 and no same-frame bias, even when a bias above 1024 would
  % let a farther frame's block rank before the reference. Both generations
  % give the same bits, in both stages.
  sparse_ht = with(ht, 8, 0, 19, 0, 22, 4);
  sparse_wie = with(wie, 7, 0, 17, 0, 20, 4);
  both = @(g, tau, bias) both_stages(stages(g, :), noisy, with(sparse_ht, 7, tau, 16, bias), ...
                                     with(sparse_wie, 6, tau, 14, bias));
  same = {};
  for g = 1:rows(stages)
    same = [same
            {@() both(g, 2^31, 0.01), @() both(1, 2^30, 0.01)
             @() both(g, Inf, 0.01), @() both(1, 2^30, 0.01)
             @() both(g, 2^30 + 1, 0.01), @() both(1, 2^30, 0.01)
             @() both(g, 2^30, 0.01), @() both(1, 2^30, 0.01)
             @() both(g, NaN, 0), @() both(1, 0, 0)
             @() both(g, NaN, 2000), @() both(1, 0, 0)
             @() both(g, -Inf, 2000), @() both(1, 0, 0)}];
  end
  basic = cofil_thr_video(noisy, ht{:});
  cofil_check_table({}, same, @() isequal(cofil_thr_video(noisy, ht{:}), basic));
  % Not vacuous: the grouping threshold shapes the result.
  assert(~isequal(both(1, 0, 0), both(1, 2^30, 0.01)));
end

% The basic and the final estimate of one generation's two stages.
function out = both_stages(stage_pair, noisy, thr_args, wiener_args)
  [thr, wiener] = stage_pair{:};
  basic = thr(noisy, thr_args{:});
  out = {basic, wiener(noisy, basic, wiener_args{:})};
end
