function test_cofil_video_file_instances()
%TEST_COFIL_VIDEO_FILE_INSTANCES  Which instance each video-file stage runs
%   for the block size, block transform and group cells of a call, shown by
%   the output: a fixed 8 x 8 instance never reads inv_block (all zeros give
%   its usual result), the others do (all zeros give a black video); matrix
%   instances agree with the fixed ones on equivalent matrices within
%   rounding, and exactly where only powers of two differ.
  dir = tempname();
  mkdir(dir);
  f = @(name) fullfile(dir, name);
  [~, noisy] = avi_test_video(16, 16, 5, 20);
  avi_write_stored(f('noisy.avi'), noisy, 'packed', [], []);
  p = avi_video_profile(8, 20);
  p.temporal_window = 3;
  D = single(cofil_dct_matrix(8));
  Dg = D;
  Dg(8, :) = -Dg(8, :);                       % the same filter, but no fingerprint names it
  D7 = single(cofil_dct_matrix(7));
  Bw = single(cofil_bior15_matrix());
  Bf = Bw;
  Bf(50) = single(0.20358169 - sum(double(Bw([3 12]))));  % the biorthogonal fingerprint
  % Elements 8, 17 and 41 of T sum to the DCT fingerprint; 41 moved by 0.0009 keeps it
  % (within 0.001), by 0.0011 loses it.
  near_dct = D;
  near_dct(41) = D(41) + 0.0009;
  off_dct = D;
  off_dct(41) = D(41) + 0.0011;
  rand('seed', 3);
  arbitrary = single(rand(8) - 0.5);
  haar = haar_cells(1);
  with = @(q, varargin) setfields(q, varargin{:});

  thr = @(q) run_stage(@() avi_thr_call(f('noisy.avi'), f('out.avi'), q), f);
  dct = thr(p);
  bior = thr(with(p, 'fwd_block', Bw, 'inv_block', single(inv(double(Bw))'), ...
                  'fwd_group', haar, 'inv_group', haar));
  identity = thr(with(p, 'fwd_block', eye(8, 'single'), 'inv_block', eye(8, 'single')));
  % name, instance, inputs, check of the output; the rows both stages share, against the
  % stage's output with the DCT pair
  both = @(dct_out) {
    'DCT fingerprint, inv_block all zeros', 'fixed DCT', ...
        with(p, 'inv_block', zeros(8, 'single')), @(v) isequal(v, dct_out)
    'fingerprint 0.0009 off, arbitrary inv_block', 'fixed DCT', ...
        with(p, 'fwd_block', near_dct, 'inv_block', arbitrary), @(v) isequal(v, dct_out)
    'DCT with a negated row', 'general', with(p, 'fwd_block', Dg, 'inv_block', Dg), ...
        @(v) rounding(v, dct_out)
    'fingerprint 0.0011 off, inverse matrix', 'general', ...
        with(p, 'fwd_block', off_dct, 'inv_block', single(inv(double(off_dct))')), ...
        @(v) close_to(v, dct_out) && ~isequal(v, dct_out)
    'fingerprint 0.0011 off, inv_block all zeros', 'general', ...
        with(p, 'fwd_block', off_dct, 'inv_block', zeros(8, 'single')), @(v) all(v(:) == 0)
    'Haar cells with the DCT', 'cells', with(p, 'fwd_group', haar, 'inv_group', haar), ...
        @(v) rounding(v, dct_out)
    'Haar cells, DCT fingerprint, inv_block all zeros', 'cells', ...
        with(p, 'fwd_group', haar, 'inv_group', haar, 'inv_block', zeros(8, 'single')), ...
        @(v) all(v(:) == 0)
  };
  first = [both(dct); {
    'biorthogonal fingerprint, inv_block all zeros', 'fixed biorthogonal 1.5', ...
        with(p, 'fwd_block', Bf, 'inv_block', zeros(8, 'single')), @(v) rounding(v, bior)
    'cells 2 x Haar and Haar / 2: Haar cells at half the threshold', 'cells', ...
        with(p, 'fwd_group', haar_cells(2), 'inv_group', haar_cells(1/2)), ...
        @(v) isequal(v, thr(with(p, 'fwd_group', haar, 'inv_group', haar, ...
                                 'threshold_factor', p.threshold_factor / 2)))
    'identity pair with Haar cells', 'cells', ...
        with(p, 'fwd_block', eye(8, 'single'), 'inv_block', eye(8, 'single'), ...
             'fwd_group', haar, 'inv_group', haar), @(v) rounding(v, identity)
  }];
  check_rows(first, thr, 'first stage');

  avi_write_stored(f('basic.avi'), uint8(dct), 'packed', [], []);
  wiener = @(q) run_stage(@() avi_wiener_call(f('noisy.avi'), f('basic.avi'), f('out.avi'), q), f);
  seven = with(p, 'block_size', 7, 'fwd_block', D7, 'inv_block', D7, 'window', ones(7));
  w_dct = wiener(p);
  w_seven = wiener(seven);
  second = [both(w_dct); {
    'cells 2 x Haar and Haar / 2: Haar cells at half sigma', 'cells', ...
        with(p, 'fwd_group', haar_cells(2), 'inv_group', haar_cells(1/2)), ...
        @(v) isequal(v, wiener(with(p, 'fwd_group', haar, 'inv_group', haar, 'sigma', p.sigma / 2)))
    'block size 7', '7 x 7', seven, @(v) close_to(v, w_dct) && ~isequal(v, w_dct)
    'block size 7 with Haar cells', 'cells', with(seven, 'fwd_group', haar, 'inv_group', haar), ...
        @(v) rounding(v, w_seven)
    'block size 7, inv_block all zeros', '7 x 7', with(seven, 'inv_block', zeros(7, 'single')), ...
        @(v) all(v(:) == 0)
    'block size 7, 2 x DCT and DCT / 2: the DCT pair at a quarter of sigma', '7 x 7', ...
        with(seven, 'fwd_block', 2 * D7, 'inv_block', D7 / 2), ...
        @(v) isequal(v, wiener(with(seven, 'sigma', p.sigma / 4)))
  }];
  check_rows(second, wiener, 'second stage');
  confirm_recursive_rmdir(false);
  rmdir(dir, 's');
end

function check_rows(rows, stage, name)
%CHECK_ROWS  Runs every row {name, instance, inputs, check} of a stage.
  for k = 1:size(rows, 1)
    [what, instance, q, check] = rows{k, :};
    assert(check(stage(q)), '%s, %s (%s instance): wrong output', name, what, instance);
  end
end

function v = run_stage(call, f)
%RUN_STAGE  Runs one stage call, which must print nothing; its output as
%   doubles (rows x columns x channels x frames).
  said = evalc('call()');
  assert(isempty(said), 'the call printed "%s"', said);
  v = double(avi_read_frames(f('out.avi'), 16, 16));
  delete(f('out.avi'));
end

function ok = rounding(a, b)
%ROUNDING  The same video up to float rounding: bytes one apart at most, and
%   at few pixels.
  d = abs(a(:) - b(:));
  ok = max(d) <= 1 && mean(d > 0) < 0.01;
end

function ok = close_to(a, b, limit)
%CLOSE_TO  Within LIMIT (default 2) grey levels of each other on average.
  if nargin < 3
    limit = 2;
  end
  ok = mean(abs(a(:) - b(:))) < limit;
end

function c = haar_cells(scale)
%HAAR_CELLS  SCALE times the orthonormal Haar matrices for groups of 1 to 16.
  c = cell(1, 16);
  for n = [1 2 4 8 16]
    c{n} = single(scale * cofil_haar_matrix(n));
  end
end

function q = setfields(q, varargin)
  for k = 1:2:numel(varargin)
    q.(varargin{k}) = varargin{k + 1};
  end
end
