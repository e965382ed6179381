% BENCH_VECFILTER  Speed-up of vecfilter and vecfilter_single over thread counts
% on the 512 x 512 camera photograph with added noise: median wall time of
% several in-process runs at 1, 2, 4 and 8 threads. Run it through
% run_bench_vecfilter.sh; it is not part of the test suite.
function bench_vecfilter()
  runs = 5;
  thread_counts = [1 2 4 8];
  a = 3;  % 7 x 7 patches, 49-element vectors
  s = 5;  % 11 x 11 windows
  h = 0.15;

  data_dir = getenv('COFIL_DATA_DIR');
  if isempty(data_dir)
    data_dir = fullfile(fileparts(mfilename('fullpath')), '..', '..', 'data');
  end
  rand('state', 1);
  randn('state', 1);
  I = double(imread(fullfile(data_dir, 'camera.png'))) / 255 + 0.1 * randn(512, 512);
  V = patchvectors(I, a, 8);
  Is = single(I);
  Vs = single(V);

  printf('vecfilter on %d x %d, patch_radius %d, neighbour_radius %d; median of %d runs\n', ...
         rows(I), columns(I), a, s, runs);
  printf('%8s %12s %9s %12s %9s\n', 'threads', 'double [s]', 'speed-up', 'single [s]', 'speed-up');
  for T = thread_counts
    td(T) = median_time(@() vecfilter(I, V, a, s, h, T), runs);
    ts(T) = median_time(@() vecfilter_single(Is, Vs, single(a), single(s), single(h), single(T)), runs);
    printf('%8d %12.3f %9.2f %12.3f %9.2f\n', T, td(T), td(1) / td(T), ts(T), ts(1) / ts(T));
  end
end

function t = median_time(f, runs)
  times = zeros(1, runs);
  for i = 1:runs
    start = tic;
    out = f();
    times(i) = toc(start);
  end
  t = median(times);
end
