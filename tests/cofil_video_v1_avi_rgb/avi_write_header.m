function avi_write_header(path, W, H, frames, format_bytes, size_field)
%AVI_WRITE_HEADER  Writes a 24-bit AVI file whose headers announce FRAMES
%   frames of W x H pixels but which holds no frame data; its format block
%   is the 40-byte bitmap header followed by zeros up to FORMAT_BYTES. The
%   header's frame size field is SIZE_FIELD (optional, default 0).
  if nargin < 6
    size_field = 0;
  end
  u32 = @(v) typecast(uint32(v), 'uint8');
  u16 = @(v) typecast(uint16(v), 'uint8');
  chunk = @(id, data) [uint8(id), u32(numel(data)), data, zeros(1, mod(numel(data), 2), 'uint8')];
  list = @(type, body) chunk('LIST', [uint8(type), body]);

  avih = [u32([100000 0 0 16 frames 0 1 0 W H]), zeros(1, 16, 'uint8')];
  strh = [uint8('vids'), u32([0 0 0 0 1 10 0 frames 0 4294967295 0]), u16([0 0 0 0])];
  strf = [u32([40 W H]), u16([1 24]), u32([0 size_field 0 0 0 0])];
  strf = [strf, zeros(1, format_bytes - numel(strf), 'uint8')];
  file = chunk('RIFF', [uint8('AVI '), list('hdrl', [chunk('avih', avih), ...
                                        list('strl', [chunk('strh', strh), chunk('strf', strf)])]), ...
                        list('movi', uint8([]))]);
  fid = fopen(path, 'wb');
  fwrite(fid, file, 'uint8');
  fclose(fid);
end
