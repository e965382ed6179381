function avi_write_frames(path, frames, rate)
%AVI_WRITE_FRAMES  Writes H x W x 3 x T uint8 RGB frames as an uncompressed
%   24-bit AVI file, through ffmpeg's raw-video input.
  if nargin < 3
    rate = 10;
  end
  [H, W, ~, T] = size(frames);
  raw = [tempname() '.bgr'];
  bgr = frames(:, :, [3 2 1], :);                % bytes blue, green, red
  bytes = permute(bgr, [3 2 1 4]);               % pixel bytes, then columns, rows
  fid = fopen(raw, 'wb');
  fwrite(fid, bytes(:), 'uint8');
  fclose(fid);
  cmd = sprintf(['ffmpeg -v error -y -f rawvideo -pix_fmt bgr24 -s %dx%d -r %d ' ...
                 '-i "%s" -frames:v %d -c:v rawvideo -pix_fmt bgr24 "%s"'], W, H, rate, raw, T, path);
  status = system(cmd);
  delete(raw);
  if status ~= 0
    error('test:ffmpeg', 'ffmpeg could not write %s', path);
  end
end
