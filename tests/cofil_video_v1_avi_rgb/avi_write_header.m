function avi_write_header(path, W, H, frames, format_bytes, size_field)
%AVI_WRITE_HEADER  Writes a 24-bit AVI file whose headers announce FRAMES
%   frames of W x H pixels but which holds no frame data; its format block
%   is the 40-byte bitmap header followed by zeros up to FORMAT_BYTES, left
%   as a hole in the file (a block of gigabytes takes a few KB on disk). The
%   header's frame size field is SIZE_FIELD (optional, default 0). W and H
%   are the fields' unsigned values (2^31 for a height field of -2^31).
  if nargin < 6
    size_field = 0;
  end
  u32 = @(v) typecast(uint32(v), 'uint8');
  u16 = @(v) typecast(uint16(v), 'uint8');
  chunk = @(id, data) [uint8(id), u32(numel(data)), data, zeros(1, mod(numel(data), 2), 'uint8')];

  avih = [u32([100000 0 0 16 frames 0 1 0 W H]), zeros(1, 16, 'uint8')];
  strh = [uint8('vids'), u32([0 0 0 0 1 10 0 frames 0 4294967295 0]), u16([0 0 0 0])];
  strf = [u32([40 W H]), u16([1 24]), u32([0 size_field 0 0 0 0])];
  % Everything up to the format block's first 40 bytes, its sizes counting the whole block.
  format_room = format_bytes + mod(format_bytes, 2);
  strl = [uint8('strl'), chunk('strh', strh), uint8('strf'), u32(format_bytes)];
  hdrl = [uint8('hdrl'), chunk('avih', avih), uint8('LIST'), u32(numel(strl) + format_room), strl];
  movi = [uint8('LIST'), u32(4), uint8('movi')];
  hdrl_size = numel(hdrl) + format_room;
  head = [uint8('RIFF'), u32(4 + 8 + hdrl_size + numel(movi)), uint8('AVI '), uint8('LIST'), ...
          u32(hdrl_size), hdrl, strf];
  fid = fopen(path, 'wb');
  fwrite(fid, head, 'uint8');
  fclose(fid);
  % The rest of the block: the file lengthened over it; then the movi list.
  system(sprintf('truncate -s %d "%s"', numel(head) - numel(strf) + format_room, path));
  fid = fopen(path, 'ab');
  fwrite(fid, movi, 'uint8');
  fclose(fid);
end
