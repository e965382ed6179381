% BENCH_OURS  Runs our two-stage grey and colour pipelines with the example's
% default profile on every case OUT_DIR/cases.tsv lists, RUNS times each, and
% writes the output (ours.f32, raw column-major single, beside the case's
% noisy image) and the median in-process wall time (times_ours.tsv): both
% stages, and for colour the conversion to the opponent space and back too.
function bench_ours(out_dir, runs)
  cases = read_cases(fullfile(out_dir, 'cases.tsv'));
  fid = fopen(fullfile(out_dir, 'times_ours.tsv'), 'w');
  fprintf(fid, 'case\tmethod\tmedian_s\tfirst_stage_s\tsecond_stage_s\truns\n');
  for i = 1:numel(cases)
    c = cases(i);
    dir = fullfile(out_dir, 'cases', c.id);
    noisy = read_f64(fullfile(dir, 'noisy.f64'), [c.rows, c.cols, c.channels]);
    prof = cofil_default_profile(c.sigma / 255);
    times = zeros(runs, 2);
    for r = 1:runs
      if strcmp(c.kind, 'gray')
        [est, times(r, :)] = run_gray(noisy, prof);
      else
        [est, times(r, :)] = run_color(noisy, prof);
      end
    end
    out = fopen(fullfile(dir, 'ours.f32'), 'w');
    fwrite(out, single(est), 'single');
    fclose(out);
    total = median(sum(times, 2));
    fprintf(fid, '%s\tours\t%.6f\t%.6f\t%.6f\t%d\n', c.id, total, median(times(:, 1)), ...
            median(times(:, 2)), runs);
    printf('  %-20s %-16s %8.3f s\n', c.id, 'ours', total);
  end
  fclose(fid);
end

function [est, t] = run_gray(noisy, prof)
  tic;
  basic = cofil_thr(noisy, prof.ht{:});
  t(1) = toc;
  tic;
  est = cofil_wiener(noisy, basic, prof.wiener{:});
  t(2) = toc;
end

% The conversions are timed with the stages they feed: the peers' colour
% filters convert inside their calls as well.
function [est, t] = run_color(noisy, prof)
  tic;
  opp = cofil_rgb_to_opponent(noisy);
  basic = cofil_thr_color(opp, prof.ht_color{:});
  t(1) = toc;
  tic;
  est = cofil_opponent_to_rgb(cofil_wiener_color(opp, basic, prof.wiener_color{:}));
  t(2) = toc;
end

function cases = read_cases(path)
  fid = fopen(path, 'r');
  fgetl(fid);  % header
  cols = textscan(fid, '%s %s %s %d %d %d %d', 'Delimiter', '\t');
  fclose(fid);
  cases = struct('id', cols{1}, 'kind', cols{3}, 'rows', num2cell(double(cols{4})), ...
                 'cols', num2cell(double(cols{5})), 'channels', num2cell(double(cols{6})), ...
                 'sigma', num2cell(double(cols{7})));
end

function a = read_f64(path, shape)
  fid = fopen(path, 'r');
  a = reshape(fread(fid, Inf, 'double'), shape);
  fclose(fid);
end
