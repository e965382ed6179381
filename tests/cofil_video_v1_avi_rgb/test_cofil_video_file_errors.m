function test_cofil_video_file_errors()
%TEST_COFIL_VIDEO_FILE_ERRORS  What both AVI stages print for files they
%   cannot use (the call returns normally), and the calls they refuse before
%   any work with an error naming the input; the host survives every one.
  dir = tempname();
  mkdir(dir);
  f = @(name) fullfile(dir, name);
  p = avi_video_profile(8, 10);
  [~, noisy] = avi_test_video(16, 24, 3, 10);
  avi_write_frames(f('in.avi'), noisy);
  thr_path = 'mex_files/cofil_video_v1_avi_rgb/cofil_thr_video_c_inline';
  wiener_path = 'mex_files/cofil_video_v1_avi_rgb/cofil_wiener_video_c_inline';
  m1 = sprintf('Unable to read the noisy AVI stream!\n');
  m3 = sprintf(['Oops! Due to a fault in Matlab v.7.0 (or earlier) with opening 8-bit videos,\n' ...
                'the only allowed input is 24-bit RGB videos where R=G=B.\n']);
  with = @(field, value) setfield(p, field, value);
  for fixture = {'pal8.avi', '-c:v rawvideo -pix_fmt pal8'; 'rgb16.avi', '-c:v rawvideo -pix_fmt rgb555le'
                 'mjpeg.avi', '-c:v mjpeg'}'
    system(sprintf('ffmpeg -v error -y -f lavfi -i testsrc=size=24x16:rate=10 -frames:v 3 %s "%s"', ...
                   fixture{2}, f(fixture{1})));
  end
  fid = fopen(f('not_avi.avi'), 'wb');
  fwrite(fid, uint8('RIFF....WAVEfmt '));
  fclose(fid);
  avi_write_header(f('long_format.avi'), 24, 16, 3, 1100);
  % Frames of 23170 x 30000 pixels in a window of 20001 of them: far beyond any memory. In a
  % window of 3 they need more than this machine has, which a kernel may grant and then end
  % the host over: not asked for either.
  avi_write_header(f('huge.avi'), 23170, 30000, 20001, 40);
  huge = with('temporal_window', 20001);
  huge3 = with('temporal_window', 3);
  % Frames above 2^31 - 1 bytes are refused as rows the reader cannot hold, however the size
  % field reads (its full 32 bits here).
  avi_write_header(f('h100k.avi'), 100000, 100000, 3, 40);
  avi_write_header(f('h30k.avi'), 30000, 30000, 3, 40, 2.7e9);
  % ... and their sizes printed exactly where they pass 2^63 and 2^64 bytes.
  avi_write_header(f('h_max.avi'), 2^31 - 1, 2^31 - 1, 3, 40);
  avi_write_header(f('h_min.avi'), 2863311530, 2^31, 3, 40);
  % A format block of 2^31 bytes (sparse, deleted after the table), refused as one of 1,065.
  avi_write_header(f('format_2g.avi'), 24, 16, 3, 2^31);
  % The noisy frames bottom-up in '00db' chunks of 1152 bytes, no index; copies cut inside the
  % last frame and with frame 1 stored as 1000 bytes, and one whose frame size field is 7.
  avi_write_stored(f('stored.avi'), noisy, 'packed', [], []);
  stored = file_bytes(f('stored.avi'));
  write_bytes(f('cut.avi'), stored(1:end - 100));
  at = strfind(char(stored), '00db')(1) + 1168;     % frame 1's data
  write_bytes(f('short.avi'), [stored(1:at - 5), typecast(uint32(1000), 'uint8'), ...
                               stored(at:at + 999), stored(at + 1152:end)]);
  avi_write_stored(f('size_field.avi'), noisy, 'packed', 7, []);
  % Frames in LIST 'rec ' lists cut 100 bytes before the end, and the plain file cut inside
  % frame 2's chunk header: both end inside frame 2.
  avi_write_stored(f('records.avi'), noisy, 'packed', [], [], struct('records', true));
  records = file_bytes(f('records.avi'));
  write_bytes(f('records_cut.avi'), records(1:end - 100));
  write_bytes(f('header_cut.avi'), stored(1:end - 1152 - 4));
  % A stream header starting at frame 2 (of 3 frames); and the movi list ending in a 2 GiB run of
  % zero bytes (268M empty chunks, sparse, deleted after the table).
  avi_write_stored(f('start2.avi'), noisy, 'packed', [], [], struct('start', 2));
  avi_write_stored(f('zeros.avi'), noisy, 'packed', [], [], struct('zeros', 2^31));
  % Basic estimates whose header does not match: a height field of -2^31, a width field of
  % 2^32 - 16; and the noisy frames stored top-down (in.avi), the basic estimate bottom-up.
  strf = strfind(char(stored), 'strf')(1) + 8;
  patched = @(at, v) [stored(1:at - 1), typecast(uint32(v), 'uint8'), stored(at + 4:end)];
  write_bytes(f('height_min.avi'), patched(strf + 8, 2^31));
  write_bytes(f('width_max.avi'), patched(strf + 4, 2^32 - 16));
  avi_thr_call(f('in.avi'), f('basic.avi'), p);
  cause = @(verb, name, why) sprintf('Cannot %s ''%s'': %s\n', verb, name, why);
  no_file = cause('read', f('missing.avi'), 'No such file or directory');
  pal8 = [m3 cause('read', f('pal8.avi'), '8 bits per pixel, uncompressed')];
  step = @(path, n, hr) sprintf('Error in %s at line %d (hr = %s)\n', path, n, hr);
  too_long = cause('read', f('long_format.avi'), ...
                   'Its format block holds 1100 bytes, more than the 1064 read');
  no_dir = fullfile(dir, 'no', 'out.avi');
  not_created = cause('create', no_dir, 'No such file or directory');
  memory = sprintf('Memory allocation problem!\n');
  loading = @(frame, line, hr) sprintf('Error loading frame %d, line %d (hr = %s)\n', frame, ...
                                       line, hr);
  layout = @(W, H, bytes) sprintf(['The AVI frames must be rows of 24-bit pixels (width %d, ' ...
                                   'height %d, frame size %d)!\n'], W, H, bytes);
  ends = @(name) cause('read', f(name), 'It ends inside frame 2');
  mismatch = @(name, why) [sprintf('The basic estimate''s AVI stream does not match the noisy one!\n') ...
                           cause('use', f(name), why)];
  uncompressed = '24 bits per pixel, uncompressed';
  holds = @(name, bytes) cause('read', f(name), ...
                               sprintf('Its format block holds %s bytes, more than the 1064 read', bytes));
  need = @(name, bytes) cause('read', f(name), ...
                              ['Its frames need ' bytes ' bytes with padded rows, more than 2147483647']);
  p5 = with('temporal_window', 5);
  fewer = sprintf('The video has 3 frames, fewer than temporal_window (5)!\n');
  short = cause('read', f('short.avi'), 'Frame 1 is a chunk of 1000 bytes where 1152 were expected');

  % Printed messages, each followed by the file and why where a file is at fault: the call
  % returns and writes no output file, but for a frame that cannot be loaded (the frames
  % written so far stay). The host runs on after each.
  cases = {
    @() avi_thr_call(f('missing.avi'), f('out.avi'), p), [m1 no_file]
    @() avi_thr_call(f('not_avi.avi'), f('out.avi'), p), ...
        [m1 cause('read', f('not_avi.avi'), 'Not a RIFF ''AVI '' file')]
    @() avi_thr_call(f('pal8.avi'), f('out.avi'), p), pal8
    @() avi_thr_call(f('rgb16.avi'), f('out.avi'), p), ...
        [m3 cause('read', f('rgb16.avi'), '16 bits per pixel, uncompressed')]
    @() avi_thr_call(f('mjpeg.avi'), f('out.avi'), p), ...
        [m3 cause('read', f('mjpeg.avi'), '24 bits per pixel, compression ''MJPG''')]
    @() avi_thr_call(f('long_format.avi'), f('out.avi'), p), [step(thr_path, 53, '80044074') too_long]
    @() avi_thr_call(f('in.avi'), no_dir, p), [step(thr_path, 70, '80044067') not_created]
    @() avi_thr_call(f('huge.avi'), f('out.avi'), huge), memory
    @() avi_thr_call(f('huge.avi'), f('out.avi'), huge3), memory
    @() avi_thr_call(f('h100k.avi'), f('out.avi'), p), [layout(100000, 100000, 0) ...
        cause('read', f('h100k.avi'), 'Its frames need 30000000000 bytes, more than 2147483647')]
    @() avi_thr_call(f('h30k.avi'), f('out.avi'), p), [layout(30000, 30000, 2700000000) ...
        cause('read', f('h30k.avi'), 'Its frames need 2700000000 bytes, more than 2147483647')]
    @() avi_thr_call(f('h_max.avi'), f('out.avi'), p), ...
        [layout(2147483647, 2147483647, 0) need('h_max.avi', '13835058048839712768')]
    @() avi_thr_call(f('h_min.avi'), f('out.avi'), p), ...
        [layout(2863311530, 2147483648, 0) need('h_min.avi', '18446744073709551616')]
    @() avi_thr_call(f('format_2g.avi'), f('out.avi'), p), ...
        [step(thr_path, 53, '80044074') holds('format_2g.avi', '2147483648')]
    @() avi_thr_call(f('start2.avi'), f('out.avi'), p5), fewer
    @() avi_thr_call(f('zeros.avi'), f('out.avi'), p5), fewer
    @() avi_thr_call(f('cut.avi'), f('out.avi'), p), [loading(2, 354, '8004406f') ends('cut.avi')]
    @() avi_thr_call(f('records_cut.avi'), f('out.avi'), p), ...
        [loading(2, 354, '8004406f') ends('records_cut.avi')]
    @() avi_thr_call(f('header_cut.avi'), f('out.avi'), p), ...
        [loading(2, 354, '8004406f') ends('header_cut.avi')]
    @() avi_thr_call(f('short.avi'), f('out.avi'), p), [loading(1, 354, '80044072') short]
    @() avi_wiener_call(f('missing.avi'), f('missing.avi'), f('out.avi'), p), [m1 no_file]
    @() avi_wiener_call(f('in.avi'), f('missing.avi'), f('out.avi'), p), ...
        [sprintf('Unable to read the basic estimate''s AVI stream!\n') no_file]
    @() avi_wiener_call(f('pal8.avi'), f('in.avi'), f('out.avi'), p), pal8
    @() avi_wiener_call(f('in.avi'), f('mjpeg.avi'), f('out.avi'), p), ...
        mismatch('mjpeg.avi', ['Its frames are 24 x 16, 24 bits per pixel, compression ''MJPG''; ' ...
                               'the noisy ones 24 x 16 top-down, ' uncompressed])
    @() avi_wiener_call(f('in.avi'), f('stored.avi'), f('out.avi'), p), ...
        mismatch('stored.avi', ['Its frames are 24 x 16, ' uncompressed '; the noisy ones ' ...
                                '24 x 16 top-down, ' uncompressed])
    @() avi_wiener_call(f('stored.avi'), f('height_min.avi'), f('out.avi'), p), ...
        mismatch('height_min.avi', ['Its frames are 24 x 2147483648 top-down, ' uncompressed ...
                                    '; the noisy ones 24 x 16, ' uncompressed])
    @() avi_wiener_call(f('stored.avi'), f('width_max.avi'), f('out.avi'), p), ...
        mismatch('width_max.avi', ['Its frames are 4294967280 x 16, ' uncompressed ...
                                   '; the noisy ones 24 x 16, ' uncompressed])
    @() avi_wiener_call(f('long_format.avi'), f('in.avi'), f('out.avi'), p), ...
        [step(wiener_path, 78, '80044074') too_long]
    @() avi_wiener_call(f('format_2g.avi'), f('in.avi'), f('out.avi'), p), ...
        [step(wiener_path, 78, '80044074') holds('format_2g.avi', '2147483648')]
    @() avi_wiener_call(f('in.avi'), f('format_2g.avi'), f('out.avi'), p), ...
        mismatch('format_2g.avi', 'Its format block is longer than the 1064 bytes read')
    @() avi_wiener_call(f('in.avi'), f('basic.avi'), no_dir, p), ...
        [step(wiener_path, 95, '80044067') not_created]
    @() avi_wiener_call(f('huge.avi'), f('huge.avi'), f('out.avi'), huge), memory
    @() avi_wiener_call(f('stored.avi'), f('size_field.avi'), f('out.avi'), p), ...
        [layout(24, 16, 7) cause('read', f('size_field.avi'), 'Its frame size field must be 0 or 1152')]
    @() avi_wiener_call(f('stored.avi'), f('cut.avi'), f('out.avi'), p), ...
        [loading(2, 351, '8004406f') ends('cut.avi')]
    @() avi_wiener_call(f('stored.avi'), f('records_cut.avi'), f('out.avi'), p), ...
        [loading(2, 351, '8004406f') ends('records_cut.avi')]
    @() avi_wiener_call(f('start2.avi'), f('start2.avi'), f('out.avi'), p5), fewer
    @() avi_wiener_call(f('short.avi'), f('stored.avi'), f('out.avi'), p), ...
        [loading(1, 339, '80044072') short]
  };
  for k = 1:rows(cases)
    said = evalc('cases{k, 1}()');
    assert(strcmp(said, cases{k, 2}), 'case %d printed "%s"', k, said);
    assert(exist(f('out.avi'), 'file') == 2 * strncmp(said, 'Error loading', 13), ...
           'case %d: output file', k);
    if exist(f('out.avi'), 'file')
      delete(f('out.avi'));
    end
    assert(still_runs(f, p), 'case %d: the host no longer filters', k);
  end
  delete(f('format_2g.avi'));
  delete(f('zeros.avi'));
  % Out of memory, a file of the output's name is left as it was.
  fid = fopen(f('kept.avi'), 'wb');
  fwrite(fid, uint8('an earlier result'));
  fclose(fid);
  assert(strcmp(evalc('avi_thr_call(f(''huge.avi''), f(''kept.avi''), huge)'), memory));
  assert(strcmp(evalc('avi_wiener_call(f(''huge.avi''), f(''huge.avi''), f(''kept.avi''), huge)'), ...
                memory));
  assert(strcmp(fileread(f('kept.avi')), 'an earlier result'));

  % Refused calls, before anything is opened for writing: each names the input and quotes
  % what was passed. After every row both inputs keep every byte and a good call still runs.
  % An output that is an input is refused however it is named (path, link, another spelling).
  system(sprintf('ln -s "%s" "%s"', f('in.avi'), f('in_link.avi')));
  system(sprintf('ln -s "%s" "%s"', f('basic.avi'), f('basic_link.avi')));
  spelled = @(name) [dir '/./' name];
  bad = 'cofil:badInput';
  thr = @(q) avi_thr_call(f('in.avi'), f('out.avi'), q);
  wiener = @(q) avi_wiener_call(f('in.avi'), f('basic.avi'), f('out.avi'), q);
  general = with('fwd_block', eye(8, 'single'));    % no fingerprint: inv_block is read
  general.inv_block = eye(4, 'single');
  at = @(a, k, v) subsasgn(a, substruct('()', {k}), v);
  general_inv = @(P) setfield(general, 'inv_block', P);
  haar_with = @(k, e, v) setfield(setfield(p, 'fwd_group', haar_cells(k, e, v)), 'inv_group', ...
                                  haar_cells(0, 0, 0));
  one = with('max_group_size', 0);                  % the cell instance needs groups of one
  one.fwd_group = {single(1)};
  one.inv_group = {single(1)};
  thr_inputs = @(files) {files, p.fwd_group, 3, 8, 16, [], 2.7, 0.5, 5, 0.1, 0, p.fwd_block, ...
      p.inv_block, {}, p.coeff_weights, [], 0.02, [], p.window, 2, [], 3, 2};
  wiener_inputs = @(files) {files, [], {}, 3, 8, 16, [], 0.2, 5, 0.1, [], p.fwd_block, ...
      p.inv_block, {}, [], 0.02, [], p.window, 2, [], 3, 2, 0, p.table};
  two = {f('in.avi'), f('out.avi')};
  three = {f('in.avi'), f('basic.avi'), f('out.avi')};
  args = thr_inputs(two);
  wargs = wiener_inputs(three);
  refused = {
    @() cofil_thr_video_c(two), bad, 'needs at least 23 inputs, got 1'
    @() cofil_thr_video_c(args{:}, 1, 0), bad, 'takes at most 24 inputs, got 25'
    @() cofil_call_outputs(1, @cofil_thr_video_c, args{:}), bad, 'returns no outputs; 1 was requested'
    @() cofil_wiener_video_c(wargs{1:23}), bad, 'needs 24 inputs, got 23'
    @() cofil_wiener_video_c(wargs{:}, 0), bad, 'takes 24 inputs, got 25'
    @() cofil_call_outputs(2, @cofil_wiener_video_c, wargs{:}), bad, 'were requested'
    @() cofil_thr_video_c(f('in.avi'), args{2:end}), bad, 'avi_files must be a cell array of 2 file names (got 1 x '
    @() avi_thr_call(f('in.avi'), 7, p), bad, 'avi_files{2} must be a file name (text) (got 1 x 1 double)'
    @() avi_wiener_call(f('in.avi'), f('basic.avi'), {}, p), bad, 'avi_files{3}'
    @() cofil_thr_video_c(three, args{2:end}), bad, 'avi_files must be a cell array of 2 file names (got 1 x 3 cell)'
    @() cofil_wiener_video_c([three, {f('more.avi')}], wargs{2:end}), bad, 'avi_files must be a cell array of 3 file names (got 1 x 4 cell)'
    @() avi_thr_call(f('in.avi'), f('in.avi'), p), bad, 'is the same file as avi_files{1}'
    @() avi_thr_call(f('in.avi'), f('in_link.avi'), p), bad, 'is the same file as avi_files{1}'
    @() avi_thr_call(f('in.avi'), spelled('in.avi'), p), bad, 'is the same file as avi_files{1}'
    @() avi_thr_call(f('in_link.avi'), f('in.avi'), p), bad, 'is the same file as avi_files{1}'
    @() avi_wiener_call(f('in.avi'), f('basic.avi'), f('in.avi'), p), bad, 'is the same file as avi_files{1}'
    @() avi_wiener_call(f('in.avi'), f('basic.avi'), spelled('in.avi'), p), bad, 'is the same file as avi_files{1}'
    @() avi_wiener_call(f('in.avi'), f('basic.avi'), f('basic.avi'), p), bad, 'is the same file as avi_files{2}'
    @() avi_wiener_call(f('in.avi'), f('basic.avi'), f('basic_link.avi'), p), bad, 'is the same file as avi_files{2}'
    @() avi_wiener_call(f('in.avi'), f('basic.avi'), spelled('basic.avi'), p), bad, 'is the same file as avi_files{2}'
    @() thr(with('temporal_window', 4)), bad, 'temporal_window must be an odd number of at least 1 (got 4)'
    @() thr(with('best_per_frame', 0)), bad, 'best_per_frame must be at least 1 (got 0)'
    @() thr(with('search_radius', -3)), bad, 'search_radius must be at least 0 (got -3)'
    @() thr(with('predict_radius', -2)), bad, 'predict_radius must be at least 0 (got -2)'
    @() wiener(with('search_radius', -3)), bad, 'search_radius must be at least 0 (got -3)'
    @() wiener(with('predict_radius', -2)), bad, 'predict_radius must be at least 0 (got -2)'
    @() thr(with('search_radius', -0.4)), bad, 'search_radius must be at least 0 (got -0.4)'
    @() thr(with('predict_radius', -0.4)), bad, 'predict_radius must be at least 0 (got -0.4)'
    @() wiener(with('search_radius', -0.4)), bad, 'search_radius must be at least 0 (got -0.4)'
    @() wiener(with('predict_radius', -0.4)), bad, 'predict_radius must be at least 0 (got -0.4)'
    @() thr(with('sigma', NaN)), bad, 'sigma must be at least 0 (got NaN)'
    @() thr(with('sigma', -0.1)), bad, 'sigma must be at least 0 (got -0.1)'
    @() thr(with('best_per_frame', 2^23)), bad, 'best_per_frame x temporal_window must be at most 16777216 (got 8388608 x 3)'
    @() thr(with('block_size', 0.2)), bad, 'block_size must be at least 1 (got 0.2)'
    @() thr(with('step', [3 3])), bad, 'step must be a real double scalar (got 1 x 2 double)'
    @() thr(with('sigma', 'x')), bad, 'sigma must be a real double scalar'
    @() avi_thr_call(f('in.avi'), f('out.avi'), p, {[1 1]}), bad, 'skip_grouped must be a real double scalar'
    @() thr(with('fwd_block', double(p.fwd_block))), bad, 'fwd_block_transform'
    @() thr(general), bad, 'inv_block_transform'
    @() thr(with('coeff_weights', ones(4, 'single'))), bad, 'coeff_weights'
    @() thr(with('window', single(p.window))), bad, 'kaiser_window'
    @() thr(with('fwd_block', eye(9, 'single'))), bad, 'fwd_block_transform must be a real single array of 64 elements (got 9 x 9 single)'
    @() wiener(with('window', ones(9))), bad, 'kaiser_window must be a real double array of 64 elements (got 9 x 9 double)'
    @() thr(with('fwd_group', cell(0, 5))), bad, 'fwd_group_transforms{1}'
    @() thr(with('fwd_block', at(p.fwd_block, 5, NaN))), bad, 'fwd_block_transform(5) must be finite (got NaN)'
    @() thr(general_inv(at(eye(8, 'single'), 2, Inf))), bad, 'inv_block_transform(2) must be finite (got Inf)'
    @() wiener(with('fwd_block', at(p.fwd_block, 64, -Inf))), bad, 'fwd_block_transform(64) must be finite (got -Inf)'
    @() wiener(general_inv(at(eye(8, 'single'), 1, NaN))), bad, 'inv_block_transform(1) must be finite (got NaN)'
    @() thr(with('window', at(p.window, 3, Inf))), bad, 'kaiser_window(3) must be finite (got Inf)'
    @() thr(with('window', zeros(8))), bad, 'kaiser_window must hold an element that is not 0 in single precision (got all zeros)'
    @() wiener(with('window', at(p.window, 1, NaN))), bad, 'kaiser_window(1) must be finite (got NaN)'
    @() wiener(with('window', zeros(8))), bad, 'kaiser_window must hold an element that is not 0 in single precision (got all zeros)'
    @() thr(with('window', 1e-300 * ones(8))), bad, 'only values that round to 0 in single'
    @() thr(with('threshold_factor', NaN)), bad, 'threshold_factor must be at least 0 (got NaN)'
    @() thr(with('coeff_weights', -ones(8, 'single'))), bad, 'coeff_weights(1) must be at least 0 (got -1)'
    @() thr(haar_with(4, 3, NaN)), bad, 'fwd_group_transforms{4}(3) must be finite (got NaN)'
    @() wiener(haar_with(2, 1, Inf)), bad, 'fwd_group_transforms{2}(1) must be finite (got Inf)'
    @() thr(one), bad, 'max_group_size must be at least 1 (got 0)'
    @() thr(with('max_group_size', 0)), bad, 'max_group_size must be at least 1 (got 0)'
    @() thr(with('max_group_size', -5)), bad, 'max_group_size must be at least 1 (got -5)'
    @() thr(with('max_group_size', 0.4)), bad, 'max_group_size must be at least 1 (got 0.4)'
    @() wiener(with('max_group_size', 0)), bad, 'max_group_size must be at least 1 (got 0)'
    @() wiener(with('max_group_size', -5)), bad, 'max_group_size must be at least 1 (got -5)'
    @() wiener(with('sigma', 0)), bad, 'sigma'
    @() wiener(with('sigma', -0.1)), bad, 'sigma'
    @() wiener(with('sigma', NaN)), bad, 'sigma'
    @() wiener(with('sigma', Inf)), bad, 'sigma'
    @() wiener(with('skip_grouped', [])), bad, 'skip_grouped must be a real double scalar (got empty 0 x 0 double)'
    @() wiener(with('table', double(p.table))), bad, 'output_lookup_table must be a real int32 or uint32 array of at least 65536 elements (got 1 x 65536 double)'
    @() wiener(with('table', complex(p.table, p.table))), bad, 'output_lookup_table must be a real int32 or uint32 array of at least 65536 elements (got complex 1 x 65536'
    @() wiener(with('table', p.table(1:100))), bad, 'output_lookup_table'
  };
  file_hash = @(name) hash('sha256', fileread(f(name)));
  kept = {file_hash('in.avi'), file_hash('basic.avi')};
  cofil_check_table(refused, {}, @() isequal({file_hash('in.avi'), file_hash('basic.avi')}, kept) ...
                                   && ~exist(f('out.avi'), 'file') && still_runs(f, p));
  % A max_group_size that rounds to 1 groups each reference alone.
  assert(isempty(evalc('thr(with(''max_group_size'', 0.5))')) && exist(f('out.avi'), 'file') == 2);
  delete(f('out.avi'));
  % A first stage's sigma of 0 means no noise; the fixed DCT instance never reads inv_block.
  assert(isempty(evalc('thr(with(''sigma'', 0))')) && exist(f('out.avi'), 'file') == 2);
  delete(f('out.avi'));
  assert(isempty(evalc('thr(with(''inv_block'', NaN(8, ''single'')))')));
  % Another file of the same name elsewhere is no input.
  mkdir(f('elsewhere'));
  avi_thr_call(f('in.avi'), fullfile(dir, 'elsewhere', 'in.avi'), p);
  assert(strcmp(file_hash('in.avi'), kept{1}));
  assert(exist(fullfile(dir, 'elsewhere', 'in.avi'), 'file') == 2);
  confirm_recursive_rmdir(false);
  rmdir(dir, 's');
end

function c = haar_cells(k, e, v)
%HAAR_CELLS  Haar matrices for groups of 1 to 16 blocks; element E of the one
%   for groups of K set to V (K = 0: none).
  c = cell(1, 16);
  for n = [1 2 4 8 16]
    c{n} = single(cofil_haar_matrix(n));
  end
  if k > 0
    c{k}(e) = v;
  end
end

function ok = still_runs(f, p)
%STILL_RUNS  A good call of the first stage still writes its output.
  avi_thr_call(f('in.avi'), f('alive.avi'), p);
  ok = exist(f('alive.avi'), 'file') == 2;
  delete(f('alive.avi'));
end

function b = file_bytes(path)
%FILE_BYTES  The bytes of a file, as a uint8 row.
  fid = fopen(path, 'rb');
  b = fread(fid, Inf, 'uint8=>uint8')';
  fclose(fid);
end

function write_bytes(path, b)
%WRITE_BYTES  Writes the uint8 bytes B as the whole file PATH.
  fid = fopen(path, 'wb');
  fwrite(fid, b, 'uint8');
  fclose(fid);
end
