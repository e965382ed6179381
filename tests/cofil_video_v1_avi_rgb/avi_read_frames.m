function frames = avi_read_frames(path, H, W)
%AVI_READ_FRAMES  Decodes an AVI file with ffmpeg into H x W x 3 x T uint8
%   RGB frames.
  raw = [tempname() '.bgr'];
  status = system(sprintf('ffmpeg -v error -y -i "%s" -f rawvideo -pix_fmt bgr24 "%s"', path, raw));
  if status ~= 0
    error('test:ffmpeg', 'ffmpeg could not decode %s', path);
  end
  fid = fopen(raw, 'rb');
  bytes = uint8(fread(fid, Inf, 'uint8=>uint8'));
  fclose(fid);
  delete(raw);
  T = numel(bytes) / (3 * W * H);
  frames = permute(reshape(bytes, 3, W, H, T), [3 2 1 4]);
  frames = frames(:, :, [3 2 1], :);
end
