// A small portable stand-in for the AVIFile calls the video-file stages make: reading the
// first video stream of a RIFF 'AVI ' file frame by frame, and writing a new file with one
// uncompressed video stream. Only what the stages need: uncompressed frames in '##db' /
// '##dc' chunks, an idx1 index on output. Every call returns a result code, 0 for success.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace cofil::avi {

// Result codes, in the style of the platform's (the stages print them with %x).
constexpr uint32_t kOk = 0;
constexpr uint32_t kFileOpen = 0x80044067;     // cannot open or create the file
constexpr uint32_t kFileRead = 0x8004406D;     // malformed or truncated file
constexpr uint32_t kFileWrite = 0x8004406E;    // the system refused a write
constexpr uint32_t kNoStream = 0x8004406A;     // no video stream in the file
constexpr uint32_t kBufferSmall = 0x80044074;  // the caller's buffer cannot hold the data
constexpr uint32_t kBadFrame = 0x8004406F;     // frame number outside the stream
constexpr uint32_t kBadState = 0x80044071;     // call out of order
constexpr uint32_t kFrameSize = 0x80044072;    // a stored frame of another size than asked
constexpr uint32_t kIsInput = 0x80044073;      // the output is a file being read

// A file itself, whatever the path that names it (links, other spellings).
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId& o) const { return device == o.device && inode == o.inode; }
};

// Whether both paths name one existing file.
bool same_file(const char* a, const char* b);

constexpr uint32_t kKeyFrame = 0x10;

// The stream header of a video stream ('strh'), carried from input to output unchanged.
struct StreamInfo {
  uint32_t fcc_type = 0;
  uint32_t fcc_handler = 0;
  uint32_t flags = 0;
  uint16_t priority = 0;
  uint16_t language = 0;
  uint32_t initial_frames = 0;
  uint32_t scale = 1;
  uint32_t rate = 25;
  uint32_t start = 0;
  uint32_t length = 0;
  uint32_t suggested_buffer_size = 0;
  uint32_t quality = 0xFFFFFFFF;
  uint32_t sample_size = 0;
  int16_t frame_rect[4] = {0, 0, 0, 0};
};

class HeaderReader;  // the buffered reads of the headers while a file is opened

// The first video stream of a file. Frames are found by walking the 'movi' list; chunks that
// are not frames of this stream are skipped, and no size may reach past its parent or the file.
// An empty frame chunk after a frame is a dropped frame: it reads as the frame before it.
class StreamReader {
 public:
  StreamReader() = default;
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;
  ~StreamReader();

  uint32_t open(const char* path);
  // Byte count of the stream format ('strf'), whatever its size field holds.
  int64_t format_bytes() const { return static_cast<int64_t>(format_size_); }
  // The stream format into `buffer`, read from the file only when it fits: `size` gives the
  // room and returns the length (kBufferSmall when the room is less than format_bytes()).
  uint32_t read_format(void* buffer, int32_t* size);
  uint32_t info(StreamInfo* out) const;
  int32_t length() const { return static_cast<int32_t>(info_.length); }
  // The open file itself.
  uint32_t id(FileId* out) const;
  int32_t frames_present() const { return static_cast<int32_t>(frames_.size()); }
  // Byte count of a frame present in the file (of the frame before, for a dropped one), -1 for
  // any other number.
  int64_t frame_bytes(int32_t frame) const {
    return frame >= 0 && static_cast<size_t>(frame) < frames_.size()
               ? static_cast<int64_t>(frames_[static_cast<size_t>(frame)].size)
               : -1;
  }
  // Frame `frame` (0-based) into `buffer`; the frame must hold exactly `size` bytes.
  uint32_t read(int32_t frame, void* buffer, int64_t size);
  void release();
  bool is_open() const { return file_ != nullptr; }
  // Why the last open, format or frame read failed: the system's error text, or what the file
  // lacks.
  const std::string& failure() const { return failure_; }

 private:
  struct Chunk {
    uint64_t offset;
    uint32_t size;
  };
  uint32_t parse();
  uint32_t failed(uint32_t code, const std::string& why);
  bool parse_hdrl(HeaderReader& in, uint64_t begin, uint64_t end);
  bool parse_strl(HeaderReader& in, uint64_t begin, uint64_t end);
  void collect_frames(HeaderReader& in, uint64_t begin, uint64_t end, int depth);

  std::FILE* file_ = nullptr;
  uint64_t file_size_ = 0;      // bytes in the file when it was opened
  bool ends_in_frame_ = false;  // the file ends inside the chunk of the frame after the last
  int stream_index_ = -1;       // position of the video stream among the file's streams
  int streams_seen_ = 0;
  StreamInfo info_;
  uint64_t format_offset_ = 0;  // where the stream format's bytes start in the file
  uint32_t format_size_ = 0;
  std::vector<Chunk> frames_;
  std::string failure_;
};

// A new file with one video stream. The header is written when the format is set and
// completed (lengths, index) when the file is released.
class FileWriter {
 public:
  FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  ~FileWriter();

  // Creates or empties the file, unless it is one of `inputs` (kIsInput: nothing is created
  // or truncated).
  uint32_t open(const char* path, const std::vector<FileId>& inputs = {});
  uint32_t create_stream(const StreamInfo& info);
  uint32_t set_format(const void* format, int32_t size);
  // Frames are appended in order; numbers skipped after a failed write become empty frames.
  uint32_t write(int32_t frame, const void* data, int32_t size, uint32_t flags);
  // Completes the file and closes it; returns whether everything reached the file.
  bool release();
  // Why the last open or write failed: the system's error text.
  const std::string& failure() const { return failure_; }

 private:
  struct Entry {
    uint32_t flags;
    uint32_t offset;
    uint32_t size;
  };
  bool put(const void* data, size_t size);

  std::FILE* file_ = nullptr;
  bool regular_ = false;  // a regular file, cut at its end when completed
  bool has_stream_ = false;
  bool header_written_ = false;
  StreamInfo info_;
  std::vector<uint8_t> format_;
  uint64_t movi_begin_ = 0;  // offset of the 'movi' list's type field
  uint64_t end_ = 0;         // current end of the file
  uint32_t largest_frame_ = 0;
  std::vector<Entry> index_;
  std::string failure_;
};

}  // namespace cofil::avi
