% patchseek -> stackop -> divide denoises a camera crop: hard thresholding
% of the groups, then Wiener shrinkage against that first estimate with
% groups matched on it.
function test_group_tools_denoise()
  clean = cofil_test_image(96, 96);
  sigma = 25 / 255;
  noisy = single(cofil_add_noise(clean, sigma, 3));
  n = 8;
  d = 16;
  [M, N] = size(noisy);
  [rr, cc] = ndgrid(unique([1:3:M - n + 1, M - n + 1]), unique([1:3:N - n + 1, N - n + 1]));
  refs = int32(sub2ind([M N], rr(:), cc(:)));
  D = single(cofil_dct_matrix(n));
  window = single(cofil_kaiser_window(n, 2));
  thresholds = cell(1, d);
  levels = cell(1, d);
  for k = 1:d
    thresholds{k} = single(2.7 * sigma * ones(n * n, k));
    levels{k} = single(sigma * ones(n * n, k));
  end
  opts = struct('Use2DTBuffers', true, 'NumThreads', 1);

  table = patchseek(noisy, refs, n, 12, 0, d, 3000 / 255^2 * n * n, 0, opts);
  [num, den] = stackop(noisy, [], [M N], table, thresholds, n, D, D', {}, {}, window, ...
                       opts, true, 'h', 't');
  basic = num ./ den;

  table = patchseek(basic, refs, n, 12, 0, d, 400 / 255^2 * n * n, 0, opts);
  [num, den] = stackop(noisy, basic, [M N], table, levels, n, D, D', {}, {}, window, ...
                       opts, true, 'h', 'w');
  final = num ./ den;

  p_noisy = cofil_psnr(clean, noisy);
  p_basic = cofil_psnr(clean, basic);
  p_final = cofil_psnr(clean, final);
  printf('PSNR noisy %.2f dB, thresholded %.2f dB, Wiener %.2f dB\n', p_noisy, p_basic, p_final);
  assert(all(isfinite(final(:))));
  assert(p_basic > p_noisy + 6, 'thresholding should gain at least 6 dB');
  assert(p_final > p_basic, 'the Wiener stage should improve on the first estimate');
end
