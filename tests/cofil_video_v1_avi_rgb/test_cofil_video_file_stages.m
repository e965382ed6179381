function test_cofil_video_file_stages()
%TEST_COFIL_VIDEO_FILE_STAGES  Both AVI stages end to end on a noisy video
%   made with ffmpeg: denoising gains, matching on the basic estimate, the
%   reference positions, the optional 24th input of the first stage, the
%   output table and grey videos.
  dir = tempname();
  mkdir(dir);
  f = @(name) fullfile(dir, name);
  H = 48; W = 64; T = 5;
  [clean, noisy] = avi_test_video(H, W, T, 20);
  avi_write_frames(f('noisy.avi'), noisy);
  psnr = @(a) 10 * log10(255^2 / mean((double(a(:)) - double(clean(:))).^2));
  p = avi_video_profile(8, 20);

  % Main path: DCT instance, then the Wiener stage against its estimate.
  avi_thr_call(f('noisy.avi'), f('basic.avi'), p);
  basic = avi_read_frames(f('basic.avi'), H, W);
  assert(isequal(size(basic), size(clean)));
  avi_wiener_call(f('noisy.avi'), f('basic.avi'), f('final.avi'), p);
  final = avi_read_frames(f('final.avi'), H, W);
  assert(psnr(basic) > psnr(noisy) + 4, 'basic estimate gains %.2f dB', psnr(basic) - psnr(noisy));
  assert(psnr(final) > psnr(basic), 'Wiener stage loses: %.2f < %.2f', psnr(final), psnr(basic));

  % Matching reads the basic estimate, never the noisy video. Against a basic estimate that
  % does not move, the block at the reference's own position in every other frame is static,
  % however the noisy frames differ: a static test passed only by identical blocks gives the
  % groups of one passed by every block. (Exact matches only, so the searches add the same
  % blocks in both.) A moving basic estimate tells the two apart.
  avi_write_frames(f('static.avi'), repmat(basic(:, :, :, 3), [1 1 1 T]));
  q = p;
  q.wiener_match_threshold = 1e-5;
  for run = {'static.avi', true; 'basic.avi', false}'
    [estimate, static] = run{:};
    outputs = {};
    for threshold = [1e-5 1e9]
      q.static_threshold = threshold;
      avi_wiener_call(f('noisy.avi'), f(estimate), f('matched.avi'), q);
      outputs{end + 1} = avi_read_frames(f('matched.avi'), H, W);
    end
    assert(isequal(outputs{:}) == static, 'basic estimate %s: static test on the wrong frames', ...
           estimate);
  end

  % References every `step` columns and rows, and the last of each: with step 6 and blocks of
  % 4 grouped alone, the pixels of columns and rows 5, 6, 11 and 12 (of 16) are covered by no
  % block and come out 0. The first stage moves its references 3 rows on after a group that
  % keeps fewer coefficients than sparse_count_threshold; the second stage always by `step`.
  rand('seed', 7);
  bright = uint8(100 + floor(100 * rand(16, 16, 3, 3)));
  avi_write_frames(f('bright.avi'), bright);
  avi_write_frames(f('bright_basic.avi'), bright);
  q = avi_video_profile(4, 10);
  q.step = 6;
  q.match_threshold = 0;
  q.wiener_match_threshold = 0;
  gap = false(1, 16);
  gap([5 6 11 12]) = true;
  columns_only = repmat(gap, 16, 1);
  both = columns_only | columns_only';
  for row = {'first', 0, both; 'first', 1e9, columns_only; 'second', 0, both}'
    [stage, q.sparse_count_threshold, uncovered] = row{:};
    if strcmp(stage, 'first')
      avi_thr_call(f('bright.avi'), f('lattice.avi'), q);
    else
      avi_wiener_call(f('bright.avi'), f('bright_basic.avi'), f('lattice.avi'), q);
    end
    v = avi_read_frames(f('lattice.avi'), 16, 16);
    assert(isequal(squeeze(all(v == 0, 3)), repmat(uncovered, [1 1 3])), ...
           '%s stage, sparse_count_threshold %g: other references', stage, q.sparse_count_threshold);
  end

  % skip_grouped, the optional 24th input: 0 is its absence.
  avi_thr_call(f('noisy.avi'), f('skip.avi'), p, {1});
  avi_thr_call(f('noisy.avi'), f('no_skip.avi'), p, {0});
  skip = avi_read_frames(f('skip.avi'), H, W);
  assert(~isequal(skip, basic), 'skip_grouped changes nothing');
  assert(isequal(avi_read_frames(f('no_skip.avi'), H, W), basic), 'skip_grouped 0 must be its absence');

  % The output table: a reversed table reverses every byte the table maps.
  q = p;
  q.table = int32(255 - double(p.table));
  avi_wiener_call(f('noisy.avi'), f('basic.avi'), f('reversed.avi'), q);
  reversed = avi_read_frames(f('reversed.avi'), H, W);
  inside = final > 0 & final < 255;
  assert(isequal(reversed(inside), 255 - final(inside)));

  % A threshold that accepts no candidate groups each reference alone: NaN, -Inf and those at
  % or below the reference's own -1024 give the bits of 0, in both stages.
  for stage = {'match_threshold', 'wiener_match_threshold'}
    q = p;
    outputs = {};
    for t = {0, NaN, -Inf, -1024, -2000}
      q.(stage{1}) = t{1};
      if strcmp(stage{1}, 'match_threshold')
        avi_thr_call(f('noisy.avi'), f('alone.avi'), q);
      else
        avi_wiener_call(f('noisy.avi'), f('basic.avi'), f('alone.avi'), q);
      end
      outputs{end + 1} = avi_read_frames(f('alone.avi'), H, W);
    end
    assert(isequal(outputs{:}), '%s: thresholds accepting no block differ', stage{1});
  end

  % An odd width: ffmpeg pads the rows to four bytes but counts the frame size without the
  % padding; both stages take it and ffmpeg decodes their output.
  avi_write_frames(f('odd.avi'), noisy(1:24, 1:13, :, :));
  avi_thr_call(f('odd.avi'), f('odd_basic.avi'), p);
  avi_wiener_call(f('odd.avi'), f('odd_basic.avi'), f('odd_final.avi'), p);
  odd = avi_read_frames(f('odd_final.avi'), 24, 13);
  assert(isequal(size(odd), [24 13 3 T]));
  odd_clean = double(clean(1:24, 1:13, :, :));
  assert(mean((double(odd(:)) - odd_clean(:)).^2) < mean((double(noisy(1:24, 1:13, :, :))(:) - odd_clean(:)).^2));

  % A grey video stays grey: the two colour-difference channels filter to zero.
  grey = repmat(mean(noisy, 3, 'native'), [1 1 3 1]);
  avi_write_frames(f('grey.avi'), grey);
  avi_thr_call(f('grey.avi'), f('grey_basic.avi'), p);
  avi_wiener_call(f('grey.avi'), f('grey_basic.avi'), f('grey_final.avi'), p);
  for name = {'grey_basic.avi', 'grey_final.avi'}
    g = avi_read_frames(f(name{1}), H, W);
    assert(isequal(g(:, :, 1, :), g(:, :, 2, :), g(:, :, 3, :)), '%s is not grey', name{1});
  end
  confirm_recursive_rmdir(false);
  rmdir(dir, 's');
end
