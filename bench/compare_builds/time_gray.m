% TIME_GRAY  One timing of each grayscale stage on the 512 x 512 camera
% photograph with sigma 25 noise: the example's default profile and a full
% search at every reference (radius 19, predictive radius 3). Prints
% "case seconds" lines of process time (the stages are single-threaded, and
% time spent waiting for a busy processor is not theirs); compare.py runs it
% once per build and round.
function time_gray()
  sigma = 25 / 255;
  clean = double(imread(fullfile(getenv('COFIL_DATA_DIR'), 'camera.png'))) / 255;
  noisy = cofil_add_noise(clean, sigma, 0);
  prof = cofil_default_profile(sigma);
  profiles = {'default', prof.ht, prof.wiener;
              'full search', cofil_with(prof.ht, 8, 19, 16, 3, 17, 1), ...
              cofil_with(prof.wiener, 7, 19, 14, 3, 15, 1)};
  cofil_thr(noisy(1:64, 1:64), prof.ht{:});  % load the modules outside the timings
  cofil_wiener(noisy(1:64, 1:64), single(noisy(1:64, 1:64)), prof.wiener{:});
  for k = 1:rows(profiles)
    [name, ht, wie] = profiles{k, :};
    t0 = cputime();
    basic = cofil_thr(noisy, ht{:});
    t_ht = cputime() - t0;
    t0 = cputime();
    cofil_wiener(noisy, basic, wie{:});
    t_wie = cputime() - t0;
    printf('gray %s: cofil_thr %.6f\n', name, t_ht);
    printf('gray %s: cofil_wiener %.6f\n', name, t_wie);
    printf('gray %s: pair %.6f\n', name, t_ht + t_wie);
  end
end
