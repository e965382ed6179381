function test_cofil_video_bad_input()
%TEST_COFIL_VIDEO_BAD_INPUT  Both video generations at the edge of their
%   domain: calls that would read outside their arrays or return NaN are
%   refused with cofil:badInput before any work, the host still answering
%   after each; and match_threshold means one thing in both generations.
  sigma = 0.08;
  [~, noisy] = cofil_synthetic_video(24, 26, 5, sigma, 2);
  [ht, wie] = cofil_video_profile(4, sigma, 3);
  with = @cofil_with;
  cells = {single(1), single(eye(2))};  % enough for groups of 2 only
  stages = {@cofil_thr_video, @cofil_wiener_video
            @cofil_thr_video6ME_ONE, @cofil_wiener_video6ME_ONE};
  for g = 1:rows(stages)
    [thr, wiener] = stages{g, :};
    basic = thr(noisy, ht{:});
    est = wiener(noisy, basic, wie{:});
    calls = {
      % call, outputs, text in the message
      @() thr(noisy, ht{1:10}), 1, 'needs 23 inputs'
      @() thr(noisy, ht{:}, []), 1, 'takes 23 inputs, got 24'
      @() thr(noisy, ht{:}), 2, 'gives one output, 2 were requested'
      @() thr(noisy(:, :, 1), ht{:}), 1, 'noisy must be a real single M x N x T'
      @() thr(cat(4, noisy, noisy), ht{:}), 1, 'exactly three dimensions'
      @() thr(double(noisy), ht{:}), 1, 'noisy must be a real single'
      @() thr(noisy, with(ht, 2, 'a'){:}), 1, 'step'
      @() thr(noisy, with(ht, 3, 0){:}), 1, 'block_size'
      @() thr(noisy, with(ht, 3, 27){:}), 1, 'must not exceed the frame size (24 x 26)'
      @() thr(noisy, with(ht, 4, 0.4){:}), 1, 'max_group_size'
      @() thr(noisy, with(ht, 22, 0){:}), 1, 'best_per_frame'
      @() thr(noisy, with(ht, 21, 0){:}), 1, 'temporal_window'
      @() thr(noisy, with(ht, 21, 7){:}), 1, 'must not exceed the number of frames'
      @() thr(noisy, with(ht, 21, 4){:}), 1, 'must be odd'
      @() thr(noisy, with(ht, 11, single(eye(3))){:}), 1, 'fwd_block_transform'
      @() thr(noisy, with(ht, 11, single(eye(5))){:}), 1, 'fwd_block_transform'
      @() thr(noisy, with(ht, 12, eye(4)){:}), 1, 'inv_block_transform'
      @() thr(noisy, with(ht, 14, single([1 2 3])){:}), 1, 'coeff_weights'
      @() thr(noisy, with(ht, 18, int32(ones(4))){:}), 1, 'kaiser_window'
      @() thr(noisy, with(ht, 1, cells){:}), 1, 'fwd_group_transforms{4} must be'
      @() thr(noisy, with(ht, 1, zeros(0, 3)){:}), 1, 'fwd_group_transforms must be a cell'
      @() thr(noisy, with(ht, 8, 1e300){:}), 1, 'search_radius'
      @() wiener(noisy, basic, wie{1:5}), 1, 'needs 22 inputs'
      @() wiener(noisy, basic, wie{:}, 1), 1, 'takes 22 inputs, got 23'
      @() wiener(noisy, basic, wie{:}), 3, 'gives one output, 3 were requested'
      @() wiener(noisy, basic(:, 1:end - 1, :), wie{:}), 1, 'basic_estimate must have the size'
      @() wiener(noisy, cat(4, basic, basic), wie{:}), 1, 'exactly three dimensions'
      @() wiener(noisy, double(basic), wie{:}), 1, 'basic_estimate must be a real single'
      @() wiener(noisy, basic, with(wie, 3, 25){:}), 1, 'must not exceed the frame size'
      @() wiener(noisy, basic, with(wie, 8, 0){:}), 1, 'sigma must be above 0'
      @() wiener(noisy, basic, with(wie, 8, -0.1){:}), 1, 'sigma must be above 0'
      @() wiener(noisy, basic, with(wie, 8, NaN){:}), 1, 'sigma must be above 0'
      @() wiener(noisy, basic, with(wie, 8, 1e-50){:}), 1, 'sigma must be above 0'
      @() wiener(noisy, basic, with(wie, 11, single(1)){:}), 1, 'inv_block_transform'
      @() wiener(noisy, basic, with(wie, 16, 'w'){:}), 1, 'kaiser_window'
      @() wiener(noisy, basic, with(wie, 19, 2){:}), 1, 'must be odd'
      @() wiener(noisy, basic, with(wie, 1, {single(1)}){:}), 1, 'fwd_group_transforms{2} must be'
    };
    for k = 1:rows(calls)
      [call, outputs, text] = calls{k, :};
      where = sprintf('%s row %d', func2str(thr), k);
      err = cofil_refusal(call, outputs, where);
      assert(strcmp(err.identifier, 'cofil:badInput'), '%s: %s', where, err.identifier);
      assert(~isempty(strfind(err.message, text)), '%s: "%s"', where, err.message);
      assert(isequal(wiener(noisy, basic, wie{:}), est), '%s: host not answering', where);
    end
  end

  % match_threshold. Lists start every reference at 2^30: above it (Inf too)
  % the threshold acts as 2^30, so list entries that no candidate filled
  % (here many: no full search, one candidate per frame) never join a group.
  % NaN accepts no candidate: a group is the reference alone, as with a
  % threshold of 0 and no same-frame bias, even when a bias above 1024 would
  % let a farther frame's block rank before the reference.
  sparse_ht = with(ht, 8, 0, 19, 0, 22, 4);
  sparse_wie = with(wie, 7, 0, 17, 0, 20, 4);
  edge = {
    % thresholds and biases that must give the same bits
    {2^30, 0.01}, {2^31, 0.01}, {Inf, 0.01}, {2^30 + 1, 0.01}
    {0, 0}, {NaN, 0}, {NaN, 2000}, {-Inf, 2000}
  };
  for e = 1:rows(edge)
    results = {};
    for g = 1:rows(stages)
      [thr, wiener] = stages{g, :};
      for c = 1:columns(edge)
        [tau, bias] = edge{e, c}{:};
        b = thr(noisy, with(sparse_ht, 7, tau, 16, bias){:});
        results{end + 1} = {b, wiener(noisy, b, with(sparse_wie, 6, tau, 14, bias){:})};
      end
    end
    for r = 2:numel(results)
      assert(isequal(results{r}, results{1}), 'match_threshold row %d: result %d differs', e, r);
    end
  end
  % Not vacuous: the grouping threshold shapes the result.
  assert(~isequal(cofil_thr_video(noisy, with(sparse_ht, 7, 0, 16, 0){:}), ...
                  cofil_thr_video(noisy, with(sparse_ht, 7, 2^30){:})));
end
