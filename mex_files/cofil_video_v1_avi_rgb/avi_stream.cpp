// RIFF 'AVI ' reading and writing for the video-file stages (see avi_stream.h).
#include "avi_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cofil::avi {

namespace {

constexpr uint32_t fourcc(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) |
         static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[3])) << 24;
}

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// The most a 32-bit field holds, for values that may exceed it.
uint32_t saturated(uint64_t v) { return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

bool read_at(std::FILE* f, uint64_t offset, void* out, size_t size) {
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, size, f) == size;
}

// Chunk data is padded to an even length.
uint64_t padded(uint32_t size) { return static_cast<uint64_t>(size) + (size & 1u); }

std::string ends_inside(size_t frame) { return "It ends inside frame " + std::to_string(frame); }

}  // namespace

// The header reads of one open, through a buffer of its own: a walk over many small chunks
// reads the file in large pieces and seeks only where it leaves the buffer.
class HeaderReader {
 public:
  explicit HeaderReader(std::FILE* f) : file_(f), buffer_(size_t{1} << 16) {}

  // The `size` bytes at `offset` (a header: far fewer than the buffer holds), valid until the
  // next call; null when the file does not hold them.
  const uint8_t* bytes(uint64_t offset, size_t size) {
    if (offset < begin_ || offset - begin_ + size > held_) {
      held_ = 0;
      if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return nullptr;
      begin_ = offset;
      held_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      if (held_ < size) return nullptr;
    }
    return buffer_.data() + (offset - begin_);
  }

  bool read(uint64_t offset, void* out, size_t size) {
    const uint8_t* p = bytes(offset, size);
    if (p) std::memcpy(out, p, size);
    return p != nullptr;
  }

 private:
  std::FILE* file_;
  std::vector<uint8_t> buffer_;
  uint64_t begin_ = 0;  // file offset of buffer_[0]
  size_t held_ = 0;     // bytes of the file from there in buffer_
};

namespace {

// visit(id, size, data offset) for each chunk between begin and end, in file order; false
// (and no further chunks) when a chunk header cannot be read, a chunk reaches past end, or
// visit returns false. A chunk that reaches past end goes to cut(id, size, data offset, have),
// `have` the bytes of its header before end: 8, or fewer where end cuts the header itself
// (what is missing of id and size reads as 0; such bytes end the list, true, as they always
// have).
template <class Visit, class Cut>
bool walk_chunks(HeaderReader& in, uint64_t begin, uint64_t end, Visit&& visit, Cut&& cut) {
  for (uint64_t at = begin; at < end;) {
    const uint64_t data = at + 8;
    if (data > end) {
      uint8_t part[8] = {};
      const size_t have = static_cast<size_t>(end - at);
      if (in.read(at, part, have)) cut(le32(part), le32(part + 4), data, have);
      return true;
    }
    const uint8_t* chunk = in.bytes(at, 8);
    if (!chunk) return false;
    const uint32_t id = le32(chunk), size = le32(chunk + 4);
    if (data + size > end) {
      cut(id, size, data, 8);
      return false;
    }
    if (!visit(id, size, data)) return false;
    at = data + padded(size);
  }
  return true;
}

template <class Visit>
bool walk_chunks(HeaderReader& in, uint64_t begin, uint64_t end, Visit&& visit) {
  return walk_chunks(in, begin, end, visit, [](uint32_t, uint32_t, uint64_t, size_t) {});
}

constexpr int kMaxListDepth = 4;
constexpr size_t kStreamHeaderBytes = 56;
constexpr size_t kMainHeaderBytes = 56;

}  // namespace

bool same_file(const char* a, const char* b) {
  struct stat sa, sb;
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

StreamReader::~StreamReader() { release(); }

void StreamReader::release() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  file_size_ = 0;
  ends_in_frame_ = false;
  frames_.clear();
  format_offset_ = 0;
  format_size_ = 0;
  stream_index_ = -1;
  streams_seen_ = 0;
}

uint32_t StreamReader::open(const char* path) {
  release();
  failure_.clear();
  file_ = std::fopen(path, "rb");
  if (!file_) return failed(kFileOpen, std::strerror(errno));
  if (fseeko(file_, 0, SEEK_END) == 0) file_size_ = static_cast<uint64_t>(ftello(file_));
  const uint32_t result = parse();
  if (result != kOk) release();
  return result;
}

uint32_t StreamReader::failed(uint32_t code, const std::string& why) {
  failure_ = why;
  return code;
}

uint32_t StreamReader::parse() {
  constexpr const char* kNotAvi = "Not a RIFF 'AVI ' file";
  constexpr const char* kMalformed = "Its AVI headers are cut short or malformed";
  HeaderReader in(file_);
  uint8_t head[12];
  if (file_size_ < 12 || !in.read(0, head, 12)) return failed(kFileRead, kNotAvi);
  if (le32(head) != fourcc("RIFF") || le32(head + 8) != fourcc("AVI "))
    return failed(kFileRead, kNotAvi);
  // A file cut short keeps its declared size; what is there is still read.
  uint64_t riff_end = 8 + static_cast<uint64_t>(le32(head + 4));
  if (riff_end > file_size_) riff_end = file_size_;
  bool have_header = false;
  for (uint64_t at = 12; at + 8 <= riff_end;) {
    uint8_t chunk[12];
    if (!in.read(at, chunk, 8)) return failed(kFileRead, kMalformed);
    const uint32_t id = le32(chunk), size = le32(chunk + 4);
    const uint64_t data = at + 8, end = data + size;
    uint32_t list_type = 0;
    if (id == fourcc("LIST")) {
      if (size < 4 || data + 4 > riff_end || !in.read(data, chunk + 8, 4))
        return failed(kFileRead, kMalformed);
      list_type = le32(chunk + 8);
    }
    if (list_type == fourcc("movi")) {
      if (!have_header) return failed(kFileRead, kMalformed);
      collect_frames(in, data + 4, end < riff_end ? end : riff_end, 0);
      break;  // frames follow nothing else the stages need
    }
    if (end > riff_end) return failed(kFileRead, kMalformed);
    if (list_type == fourcc("hdrl")) {
      if (!parse_hdrl(in, data + 4, end)) return failed(kFileRead, kMalformed);
      have_header = true;
    }
    at = data + padded(size);
  }
  if (!have_header) return failed(kFileRead, kMalformed);
  return stream_index_ >= 0 ? kOk : failed(kNoStream, "It holds no video stream");
}

bool StreamReader::parse_hdrl(HeaderReader& in, uint64_t begin, uint64_t end) {
  return walk_chunks(in, begin, end, [&](uint32_t id, uint32_t size, uint64_t data) {
    if (id == fourcc("LIST") && size >= 4) {
      uint8_t type[4];
      if (!in.read(data, type, 4)) return false;
      if (le32(type) == fourcc("strl")) {
        if (!parse_strl(in, data + 4, data + size)) return false;
        ++streams_seen_;
      }
    }
    return true;
  });
}

bool StreamReader::parse_strl(HeaderReader& in, uint64_t begin, uint64_t end) {
  StreamInfo info;
  bool is_video = false;
  uint64_t format_offset = 0;
  uint32_t format_size = 0;
  const bool read = walk_chunks(in, begin, end, [&](uint32_t id, uint32_t size, uint64_t data) {
    if (id == fourcc("strh")) {
      // Old writers leave out the frame rectangle (48 bytes).
      if (size < 48) return false;
      uint8_t h[kStreamHeaderBytes] = {};
      if (!in.read(data, h, size < kStreamHeaderBytes ? size : kStreamHeaderBytes))
        return false;
      info.fcc_type = le32(h);
      info.fcc_handler = le32(h + 4);
      info.flags = le32(h + 8);
      info.priority = le16(h + 12);
      info.language = le16(h + 14);
      info.initial_frames = le32(h + 16);
      info.scale = le32(h + 20);
      info.rate = le32(h + 24);
      info.start = le32(h + 28);
      info.length = le32(h + 32);
      info.suggested_buffer_size = le32(h + 36);
      info.quality = le32(h + 40);
      info.sample_size = le32(h + 44);
      for (int i = 0; i < 4; ++i) info.frame_rect[i] = static_cast<int16_t>(le16(h + 48 + 2 * i));
      is_video = info.fcc_type == fourcc("vids");
    } else if (id == fourcc("strf")) {
      // Its place and size alone: read_format reads it once the caller has room for it all.
      format_offset = data;
      format_size = size;
    }
    return true;
  });
  if (!read) return false;
  if (is_video && stream_index_ < 0) {
    stream_index_ = streams_seen_;
    info_ = info;
    format_offset_ = format_offset;
    format_size_ = format_size;
  }
  return true;
}

void StreamReader::collect_frames(HeaderReader& in, uint64_t begin, uint64_t end, int depth) {
  if (stream_index_ > 99) return;
  // Frames of stream NN are 'NNdb' or 'NNdc' chunks; `bytes` of an id are compared, the first
  // ones where a header is cut short.
  const char tens = static_cast<char>('0' + stream_index_ / 10);
  const char ones = static_cast<char>('0' + stream_index_ % 10);
  const char db[5] = {tens, ones, 'd', 'b', '\0'}, dc[5] = {tens, ones, 'd', 'c', '\0'};
  const auto is_frame = [&](uint32_t id, size_t bytes) {
    const uint32_t mask = bytes < 4 ? (1u << (8 * bytes)) - 1 : 0xFFFFFFFFu;
    return (id & mask) == (fourcc(db) & mask) || (id & mask) == (fourcc(dc) & mask);
  };
  // The frames of a LIST 'rec ' whose data start at `data`, up to `list_end`.
  const auto records = [&](uint64_t data, uint64_t list_end) {
    uint8_t type[4];
    if (depth < kMaxListDepth && data + 4 <= list_end && in.read(data, type, 4) &&
        le32(type) == fourcc("rec "))
      collect_frames(in, data + 4, list_end, depth + 1);
  };
  // A chunk cut short ends the walk: the frames before it stand.
  walk_chunks(
      in, begin, end,
      [&](uint32_t id, uint32_t size, uint64_t data) {
        if (id == fourcc("LIST")) {
          records(data, data + size);
        } else if (is_frame(id, 4)) {
          if (size == 0 && !frames_.empty())
            frames_.push_back(frames_.back());  // dropped: players show the frame before again
          else
            frames_.push_back({data, size});
        }
        return true;
      },
      [&](uint32_t id, uint32_t size, uint64_t data, size_t have) {
        // A chunk that the end of the file cuts (one that only reaches past its list is
        // malformed): a frame the file ends inside, or a LIST 'rec ' whose frames before the
        // end still count.
        if (have < 8 ? data <= file_size_ : data + size <= file_size_) return;
        if (is_frame(id, have < 4 ? have : 4))
          ends_in_frame_ = true;
        else if (have == 8 && id == fourcc("LIST"))
          records(data, end);
      });
}

uint32_t StreamReader::read_format(void* buffer, int32_t* size) {
  if (!file_ || !buffer || !size || *size < 0) return kBadState;
  if (static_cast<uint32_t>(*size) < format_size_)
    return failed(kBufferSmall, "Its format block holds " + std::to_string(format_size_) +
                                    " bytes, more than the " + std::to_string(*size) + " read");
  errno = 0;
  if (format_size_ && !read_at(file_, format_offset_, buffer, format_size_)) {
    // Without an error from the system, the file was cut short after it was opened.
    const int error = errno;
    std::clearerr(file_);
    return failed(kFileRead, error ? std::strerror(error) : "It ends inside its format block");
  }
  *size = static_cast<int32_t>(format_size_);
  return kOk;
}

uint32_t StreamReader::id(FileId* out) const {
  struct stat st;
  if (!file_ || !out || fstat(fileno(file_), &st) != 0) return kBadState;
  *out = {st.st_dev, st.st_ino};
  return kOk;
}

uint32_t StreamReader::info(StreamInfo* out) const {
  if (!file_ || !out) return kBadState;
  *out = info_;
  return kOk;
}

uint32_t StreamReader::read(int32_t frame, void* buffer, int64_t size) {
  if (!file_) return kBadState;
  const size_t present = frames_.size();
  if (frame < 0 || static_cast<size_t>(frame) >= present) {
    failure_ = ends_in_frame_
                   ? ends_inside(present)
                   : "It holds " + std::to_string(present) + (present == 1 ? " frame" : " frames");
    return kBadFrame;
  }
  const Chunk& c = frames_[static_cast<size_t>(frame)];
  if (static_cast<int64_t>(c.size) != size) {
    failure_ = "Frame " + std::to_string(frame) + " is a chunk of " + std::to_string(c.size) +
               " bytes where " + std::to_string(size) + " were expected";
    return kFrameSize;
  }
  errno = 0;
  if (c.size && !read_at(file_, c.offset, buffer, c.size)) {
    // Without an error from the system, the file was cut short after it was opened.
    const int error = errno;
    failure_ = error ? std::strerror(error) : ends_inside(static_cast<size_t>(frame));
    std::clearerr(file_);
    return kFileRead;
  }
  return kOk;
}

FileWriter::~FileWriter() { release(); }

uint32_t FileWriter::open(const char* path, const std::vector<FileId>& inputs) {
  release();
  failure_.clear();
  const auto failed = [this](int fd, uint32_t code, const char* why) {
    failure_ = why;
    if (fd >= 0) ::close(fd);
    return code;
  };
  // Opened without truncation, so that an input is recognised before any of its bytes go.
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return failed(fd, kFileOpen, std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0) return failed(fd, kFileOpen, std::strerror(errno));
  if (std::find(inputs.begin(), inputs.end(), FileId{st.st_dev, st.st_ino}) != inputs.end())
    return failed(fd, kIsInput, "It is one of the files being read");
  regular_ = S_ISREG(st.st_mode);
  if ((regular_ && ftruncate(fd, 0) != 0) || !(file_ = fdopen(fd, "wb")))
    return failed(fd, kFileOpen, std::strerror(errno));
  // Unbuffered, so a refused write is reported for the frame that caused it.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return kOk;
}

uint32_t FileWriter::create_stream(const StreamInfo& info) {
  if (!file_ || has_stream_) return kBadState;
  info_ = info;
  has_stream_ = true;
  return kOk;
}

bool FileWriter::put(const void* data, size_t size) {
  if (fseeko(file_, static_cast<off_t>(end_), SEEK_SET) != 0 ||
      (size && std::fwrite(data, 1, size, file_) != size)) {
    failure_ = std::strerror(errno);
    return false;
  }
  end_ += size;
  return true;
}

uint32_t FileWriter::set_format(const void* format, int32_t size) {
  if (!file_ || !has_stream_ || header_written_ || size < 0 || (size && !format)) return kBadState;
  const auto* bytes = static_cast<const uint8_t*>(format);
  format_.assign(bytes, bytes + size);
  const size_t format_room = static_cast<size_t>(padded(static_cast<uint32_t>(size)));
  std::vector<uint8_t> h(
      12 + 12 + 8 + kMainHeaderBytes + 12 + 8 + kStreamHeaderBytes + 8 + format_room + 12, 0);
  uint8_t* p = h.data();
  const auto tag = [&p](const char(&s)[5], uint32_t v) {
    put32(p, fourcc(s));
    put32(p + 4, v);
    p += 8;
  };
  tag("RIFF", 0);  // sizes and counts are completed by release()
  put32(p, fourcc("AVI "));
  p += 4;
  tag("LIST", static_cast<uint32_t>(4 + 8 + kMainHeaderBytes + 12 + 8 + kStreamHeaderBytes + 8 +
                                    format_room));
  put32(p, fourcc("hdrl"));
  p += 4;
  tag("avih", kMainHeaderBytes);
  p += kMainHeaderBytes;
  tag("LIST", static_cast<uint32_t>(4 + 8 + kStreamHeaderBytes + 8 + format_room));
  put32(p, fourcc("strl"));
  p += 4;
  tag("strh", kStreamHeaderBytes);
  p += kStreamHeaderBytes;
  tag("strf", static_cast<uint32_t>(size));
  if (size) std::memcpy(p, format, static_cast<size_t>(size));
  p += format_room;
  tag("LIST", 4);
  put32(p, fourcc("movi"));
  end_ = 0;
  if (!put(h.data(), h.size())) return kFileWrite;
  movi_begin_ = h.size() - 4;
  header_written_ = true;
  return kOk;
}

uint32_t FileWriter::write(int32_t frame, const void* data, int32_t size, uint32_t flags) {
  if (!file_ || !header_written_ || size < 0 || (size && !data)) return kBadState;
  if (frame < static_cast<int32_t>(index_.size())) return kBadFrame;
  const uint64_t gap = static_cast<uint64_t>(frame) - index_.size();
  const uint64_t chunk_end = end_ + 8 * (gap + 1) + padded(static_cast<uint32_t>(size));
  if (chunk_end + 16 * (index_.size() + gap + 1) + 8 > 0xFFFFFFF0u) return kFileWrite;
  uint8_t head[8];
  put32(head, fourcc("00db"));
  // Frames that could not be written stay in the stream as empty (dropped) frames.
  put32(head + 4, 0);
  while (static_cast<int32_t>(index_.size()) < frame) {
    const uint64_t at = end_;
    if (!put(head, 8)) return kFileWrite;
    index_.push_back({0, static_cast<uint32_t>(at - movi_begin_), 0});
  }
  put32(head + 4, static_cast<uint32_t>(size));
  const uint64_t at = end_;
  const uint8_t pad = 0;
  if (!put(head, 8) || !put(data, static_cast<size_t>(size)) || ((size & 1) && !put(&pad, 1))) {
    end_ = at;  // the next frame overwrites what was cut short
    return kFileWrite;
  }
  index_.push_back({flags, static_cast<uint32_t>(at - movi_begin_), static_cast<uint32_t>(size)});
  if (static_cast<uint32_t>(size) > largest_frame_) largest_frame_ = static_cast<uint32_t>(size);
  return kOk;
}

bool FileWriter::release() {
  if (!file_) return true;
  bool ok = true;
  if (header_written_) {
    const uint64_t movi_end = end_;
    std::vector<uint8_t> idx(8 + 16 * index_.size());
    put32(idx.data(), fourcc("idx1"));
    put32(idx.data() + 4, static_cast<uint32_t>(16 * index_.size()));
    for (size_t i = 0; i < index_.size(); ++i) {
      uint8_t* e = idx.data() + 8 + 16 * i;
      put32(e, fourcc("00db"));
      put32(e + 4, index_[i].flags);
      put32(e + 8, index_[i].offset);
      put32(e + 12, index_[i].size);
    }
    ok = put(idx.data(), idx.size()) && ok;
    const uint32_t frames = static_cast<uint32_t>(index_.size());
    int32_t width = 0, height = 0;
    if (format_.size() >= 12) {
      width = static_cast<int32_t>(le32(format_.data() + 4));
      height = static_cast<int32_t>(le32(format_.data() + 8));
    }
    uint8_t avih[kMainHeaderBytes] = {};
    // Microseconds per frame and bytes per second, at most what the fields hold.
    const uint64_t us = info_.rate ? 1000000ull * info_.scale / info_.rate : 0;
    put32(avih, saturated(us));
    put32(avih + 4, us ? saturated(largest_frame_ * 1000000ull / us) : 0);
    put32(avih + 12, 0x10);  // has an index
    put32(avih + 16, frames);
    put32(avih + 24, 1);
    put32(avih + 28, largest_frame_);
    put32(avih + 32, static_cast<uint32_t>(width));
    put32(avih + 36, static_cast<uint32_t>(height < 0 ? -static_cast<int64_t>(height) : height));
    uint8_t strh[kStreamHeaderBytes] = {};
    put32(strh, info_.fcc_type);
    put32(strh + 4, info_.fcc_handler);
    put32(strh + 8, info_.flags);
    put16(strh + 12, info_.priority);
    put16(strh + 14, info_.language);
    put32(strh + 16, info_.initial_frames);
    put32(strh + 20, info_.scale);
    put32(strh + 24, info_.rate);
    put32(strh + 28, info_.start);
    put32(strh + 32, frames);
    put32(strh + 36, largest_frame_ ? largest_frame_ : info_.suggested_buffer_size);
    put32(strh + 40, info_.quality);
    put32(strh + 44, info_.sample_size);
    for (int i = 0; i < 4; ++i)
      put16(strh + 48 + 2 * i, static_cast<uint16_t>(info_.frame_rect[i]));
    uint8_t riff_size[4], movi_size[4];
    put32(riff_size, static_cast<uint32_t>(end_ - 8));
    put32(movi_size, static_cast<uint32_t>(movi_end - movi_begin_));
    const uint64_t file_end = end_;
    const auto patch = [this](uint64_t at, const uint8_t* bytes, size_t n) {
      end_ = at;
      return put(bytes, n);
    };
    ok = patch(4, riff_size, 4) && ok;
    ok = patch(32, avih, sizeof avih) && ok;
    ok = patch(12 + 12 + 8 + kMainHeaderBytes + 12 + 8, strh, sizeof strh) && ok;
    ok = patch(movi_begin_ - 4, movi_size, 4) && ok;
    end_ = file_end;
    // A frame cut short by a failed write may have left bytes past the end.
    if (regular_) ok = ftruncate(fileno(file_), static_cast<off_t>(file_end)) == 0 && ok;
  }
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  has_stream_ = header_written_ = false;
  index_.clear();
  format_.clear();
  largest_frame_ = 0;
  end_ = movi_begin_ = 0;
  return ok;
}

}  // namespace cofil::avi
