function avi_write_stored(path, frames, rows, size_field, dropped, options)
%AVI_WRITE_STORED  Writes H x W x 3 x T uint8 RGB frames as a 24-bit AVI file
%   whose rows are stored as ROWS says: 'packed' (3W bytes) or 'padded' (to
%   four bytes), bottom row first. SIZE_FIELD is the frame size the format
%   states ([] for the stored size). The frames listed in DROPPED (1-based)
%   are stored as empty chunks, as a dropped frame is. OPTIONS (optional
%   struct): 'start', the frame number the stream header starts at (0);
%   'records', true to hold each frame chunk in a LIST 'rec ' of its own;
%   'zeros', a run of that many zero bytes (chunks of id 0 and size 0) that
%   ends the movi list, left as a hole in the file (a few KB on disk).
  if nargin < 6
    options = struct();
  end
  option = @(name, default) field_or(options, name, default);
  [H, W, ~, T] = size(frames);
  row_bytes = 3 * W;
  if strcmp(rows, 'padded')
    row_bytes = 4 * ceil(3 * W / 4);
  end
  if isempty(size_field)
    size_field = row_bytes * H;
  end
  u32 = @(v) typecast(uint32(v), 'uint8');
  u16 = @(v) typecast(uint16(v), 'uint8');
  chunk = @(id, data) [uint8(id), u32(numel(data)), data, zeros(1, mod(numel(data), 2), 'uint8')];
  list = @(type, body) chunk('LIST', [uint8(type), body]);

  avih = [u32([100000 0 0 16 T 0 1 0 W H]), zeros(1, 16, 'uint8')];
  strh = [uint8('vids'), u32([0 0 0 0 1 10 option('start', 0) T 0 4294967295 0]), u16([0 0 W H])];
  strf = [u32([40 W H]), u16([1 24]), u32([0 size_field 0 0 0 0])];
  movi = uint8([]);
  for t = 1:T
    data = uint8([]);
    if ~any(dropped == t)
      bgr = frames(H:-1:1, :, [3 2 1], t);     % bottom row first, bytes blue, green, red
      pixels = reshape(permute(bgr, [3 2 1]), 3 * W, H);
      data = reshape([pixels; zeros(row_bytes - 3 * W, H, 'uint8')], 1, []);
    end
    frame = chunk('00db', data);
    if option('records', false)
      frame = list('rec ', frame);
    end
    movi = [movi, frame];
  end
  zero_bytes = option('zeros', 0);
  hdrl = list('hdrl', [chunk('avih', avih), list('strl', [chunk('strh', strh), chunk('strf', strf)])]);
  movi = [uint8('LIST'), u32(4 + numel(movi) + zero_bytes), uint8('movi'), movi];
  file = [uint8('RIFF'), u32(4 + numel(hdrl) + numel(movi) + zero_bytes), uint8('AVI '), hdrl, movi];
  fid = fopen(path, 'wb');
  fwrite(fid, file, 'uint8');
  fclose(fid);
  if zero_bytes > 0
    system(sprintf('truncate -s %d "%s"', numel(file) + zero_bytes, path));
  end
end

function v = field_or(s, name, default)
%FIELD_OR  Field NAME of struct S, DEFAULT where S has none.
  v = default;
  if isfield(s, name)
    v = s.(name);
  end
end
