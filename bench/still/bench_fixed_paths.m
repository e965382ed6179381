% BENCH_FIXED_PATHS  Speed of the fixed 8 x 8 routines against the general
% routines fed the same transforms, on the 512 x 512 camera photograph with
% sigma 25 noise and the example's default profile: median wall time of
% several in-process runs of each stage. Run it through run_fixed_paths.sh; it
% is not part of the test suite.
function bench_fixed_paths()
  runs = 5;
  sigma = 25 / 255;
  clean = double(imread(fullfile(getenv('COFIL_DATA_DIR'), 'camera.png'))) / 255;
  noisy = single(cofil_add_noise(clean, sigma, 0));
  prof = cofil_default_profile(sigma);

  % Hard thresholding: the general routine with W and P = inv(W)', against W
  % with one element moved so that its fingerprint names the fixed butterflies
  % (the fixed routine reads neither matrix).
  W = cofil_bior15_matrix();
  general_ht = prof.ht;
  general_ht{11} = single(W);
  general_ht{12} = single(inv(W)');
  fixed_ht = general_ht;
  fixed_ht{11}(2, 7) = single(0.20358169 - (W(3, 1) + W(4, 2)));

  % Wiener: the fixed DCT against the general routine fed the DCT with its last
  % row negated. Every spectrum and inverse then only changes sign exactly, so
  % the general routine forms the same groups and does the same work, but the
  % fingerprint (0.6096) no longer names the DCT.
  D = single(cofil_dct_matrix(8));
  Dg = D;
  Dg(8, :) = -Dg(8, :);
  fixed_wie = prof.wiener;
  fixed_wie{10} = D;
  fixed_wie{11} = D;
  general_wie = fixed_wie;
  general_wie{10} = Dg;
  general_wie{11} = Dg;

  printf('camera.png %d x %d, sigma 25, default profile; median of %d runs\n', ...
         rows(noisy), columns(noisy), runs);
  printf('%-12s %12s %12s %8s %18s\n', 'stage', 'general [s]', 'fixed [s]', 'ratio', ...
         'agreement [dB]');
  [tg, bg] = median_time(@() cofil_thr(noisy, general_ht{:}), runs);
  [tf, bf] = median_time(@() cofil_thr(noisy, fixed_ht{:}), runs);
  report('cofil_thr', tg, tf, bg, bf);
  ignores_matrices = fixed_ht;
  ignores_matrices{12} = eye(8, 'single');
  assert(isequal(bf, cofil_thr(noisy, ignores_matrices{:})), 'the fixed path did not run');
  [tg, eg] = median_time(@() cofil_wiener(noisy, bf, general_wie{:}), runs);
  [tf, ef] = median_time(@() cofil_wiener(noisy, bf, fixed_wie{:}), runs);
  report('cofil_wiener', tg, tf, eg, ef);
  ignores_matrices = fixed_wie;
  ignores_matrices{11} = eye(8, 'single');
  assert(isequal(ef, cofil_wiener(noisy, bf, ignores_matrices{:})), 'the fixed path did not run');
  printf('ratio = general / fixed; agreement = PSNR of the fixed result against the general one\n');
end

function report(stage, t_general, t_fixed, general, fixed)
  printf('%-12s %12.3f %12.3f %8.2f %18.1f\n', stage, t_general, t_fixed, t_general / t_fixed, ...
         cofil_psnr(general, fixed));
end

function [t, out] = median_time(fn, runs)
  times = zeros(1, runs);
  for k = 1:runs
    tic;
    out = fn();
    times(k) = toc;
  end
  t = median(times);
end
