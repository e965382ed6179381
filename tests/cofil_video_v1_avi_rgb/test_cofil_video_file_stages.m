function test_cofil_video_file_stages()
%TEST_COFIL_VIDEO_FILE_STAGES  Both AVI stages end to end on a noisy video
%   made with ffmpeg: denoising gains, the instances the inputs select, the
%   optional 24th input of the first stage, the output table and grey videos.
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

  % Instances: the fixed 8 x 8 transforms never read inv_block_transform and agree with the
  % general instance (DCT with its last row negated, so no fingerprint names it) or the cell
  % instance with Haar cells (biorthogonal matrix W, inverse inv(W)').
  haar = cell(1, 16);
  for k = [1 2 4 8 16]
    haar{k} = single(cofil_haar_matrix(k));
  end
  D = single(cofil_dct_matrix(8));
  Dg = D;
  Dg(8, :) = -Dg(8, :);
  Bw = single(cofil_bior15_matrix());
  Bf = Bw;
  Bf(50) = single(0.20358169 - sum(double(Bw([3 12]))));  % the biorthogonal fingerprint
  runs = {{D, Dg, Dg, {}}, {Bf, Bw, single(inv(double(Bw))'), haar}};
  for r = 1:numel(runs)
    [fixed_T, matrix_T, matrix_P, cells] = runs{r}{:};
    q = p;
    q.fwd_block = fixed_T;
    q.inv_block = zeros(8, 'single');
    avi_thr_call(f('noisy.avi'), f('fixed.avi'), q);
    q.fwd_block = matrix_T;
    q.inv_block = matrix_P;
    q.fwd_group = cells;
    q.inv_group = cells;
    avi_thr_call(f('noisy.avi'), f('matrices.avi'), q);
    a = double(avi_read_frames(f('fixed.avi'), H, W));
    b = double(avi_read_frames(f('matrices.avi'), H, W));
    assert(mean(abs(a(:) - b(:))) < 0.05, 'run %d: fixed and matrix instances differ by %g', ...
           r, mean(abs(a(:) - b(:))));
    assert(psnr(a) > psnr(noisy) + 4);
  end
  % Identity T: no fingerprint, so the general instance filters in the pixel domain, as the
  % cell instance does with the same matrices and Haar cells.
  q = p;
  q.fwd_block = eye(8, 'single');
  q.inv_block = eye(8, 'single');
  avi_thr_call(f('noisy.avi'), f('identity.avi'), q);
  q.fwd_group = haar;
  q.inv_group = haar;
  avi_thr_call(f('noisy.avi'), f('identity_cells.avi'), q);
  a = double(avi_read_frames(f('identity.avi'), H, W));
  b = double(avi_read_frames(f('identity_cells.avi'), H, W));
  assert(mean(abs(a(:) - b(:))) < 0.05 && ~isequal(a, double(basic)));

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
