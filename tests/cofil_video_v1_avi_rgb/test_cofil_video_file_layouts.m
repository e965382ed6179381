function test_cofil_video_file_layouts()
%TEST_COFIL_VIDEO_FILE_LAYOUTS  Rows stored packed or padded, dropped frames,
%   frames in LIST 'rec ' lists and a stream header that starts at a later
%   frame, through both AVI stages under settings that change nothing: the
%   output, decoded by ffmpeg, is the input frame for frame (a dropped frame
%   is the frame before it again), stored in the input's layout, and neither
%   stage prints anything.
  dir = tempname();
  mkdir(dir);
  f = @(name) fullfile(dir, name);
  H = 9; W = 13; T = 5;
  % Colours (red, green, blue) that the opponent colour round trip keeps exactly.
  kept = uint8([0 0 0; 0 31 116; 74 0 203; 111 124 203; 222 31 232; 37 93 232; ...
                128 128 128; 255 255 255]);
  rand('seed', 5);
  pick = floor(8 * rand(H, W, T)) + 1;
  frames = reshape(permute(reshape(kept(pick(:), :), H, W, T, 3), [1 2 4 3]), H, W, 3, T);

  p = avi_video_profile(4, 10);
  p.threshold_factor = 0;
  p.temporal_window = 1;
  p.sigma = 1e-6;
  packed = 3 * W * H;
  padded = 4 * ceil(3 * W / 4) * H;
  % name, writer, dropped frames, stored frame size
  cases = {
    'ffmpeg (padded rows, size field of packed rows)', ...
        @(path) avi_write_frames(path, frames), [], padded
    'packed rows', @(path) avi_write_stored(path, frames, 'packed', [], []), [], packed
    'packed rows, size field 0, frame 3 dropped', ...
        @(path) avi_write_stored(path, frames, 'packed', 0, 3), 3, packed
    'padded rows, size field 0, frames 2 and 5 dropped', ...
        @(path) avi_write_stored(path, frames, 'padded', 0, [2 5]), [2 5], padded
    'packed rows in LIST ''rec '' lists', ...
        @(path) avi_write_stored(path, frames, 'packed', [], [], struct('records', true)), [], packed
    'stream header starting at frame 2', ...
        @(path) avi_write_stored(path, frames, 'packed', [], [], struct('start', 2)), [], packed
  };
  for k = 1:rows(cases)
    [name, write, dropped, stored] = cases{k, :};
    write(f('in.avi'));
    expected = frames;
    for t = dropped
      expected(:, :, :, t) = expected(:, :, :, t - 1);
    end
    said = [evalc('avi_thr_call(f(''in.avi''), f(''basic.avi''), p)'), ...
            evalc('avi_wiener_call(f(''in.avi''), f(''in.avi''), f(''final.avi''), p)')];
    assert(isempty(said), '%s: printed "%s"', name, said);
    for out = {'basic.avi', 'final.avi'}
      assert(isequal(avi_read_frames(f(out{1}), H, W), expected), '%s: %s changed', name, out{1});
      assert(first_frame_bytes(f(out{1})) == stored, '%s: %s not in the input''s layout', ...
             name, out{1});
    end
  end

  % An empty first frame has no frame before it: the frame-size message, no output.
  avi_write_stored(f('empty_first.avi'), frames, 'packed', [], 1);
  said = evalc('avi_thr_call(f(''empty_first.avi''), f(''never.avi''), p)');
  assert(strcmp(said, sprintf(['The AVI frames must be rows of 24-bit pixels (width 13, ' ...
                               'height 9, frame size 0)!\nCannot read ''%s'': Its first frame ' ...
                               'holds 0 bytes, not 351 (packed rows) or 360 (padded rows)\n'], ...
                              f('empty_first.avi'))), said);
  assert(~exist(f('never.avi'), 'file'));
  confirm_recursive_rmdir(false);
  rmdir(dir, 's');
end

function n = first_frame_bytes(path)
%FIRST_FRAME_BYTES  Size field of the first '00db' chunk of the file.
  fid = fopen(path, 'rb');
  bytes = fread(fid, Inf, 'uint8=>uint8')';
  fclose(fid);
  at = strfind(char(bytes), '00db')(1);
  n = double(typecast(bytes(at + 4:at + 7), 'uint32'));
end
