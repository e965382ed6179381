// What the two video-file stages run alike around their group filters: the matching
// parameters, the choice of block transform for the instances on the caller's matrices, the
// walk over the reference positions of a frame, and the writing of a slot as bytes.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "avi_stream.h"
#include "frame_window.h"
#include "opponent_colour.h"
#include "video_file_inputs.h"
#include "video_matrix_transform.h"
#include "video_streams.h"
#include "window_matching.h"

namespace cofil::avi_video {

inline MatchParams match_params(const VideoFileInputs& in) {
  return {in.block_size,      in.search_radius,    in.predict_radius,
          in.max_group_size,  in.temporal_window,  in.best_per_frame,
          in.match_threshold, in.static_threshold, in.skip_grouped != 0.0};
}

// The block size of an instance that fixes it at compile time (0: known only at run time).
template <int N>
using FixedSize = std::integral_constant<int, N>;

// run(size, make_block, along) with the caller's matrix pair: 8 x 8 blocks take the
// constant-size loops, the same operations. The pair is made by the stage (inside its guard:
// it allocates).
template <class Along, class Run>
void with_matrices(const VideoFileInputs& in, Along along, Run&& run) {
  if (in.block_size == 8)
    run(
        FixedSize<8>{},
        [&] { return VideoMatrixTransform<8>(8, in.fwd_block_transform, in.inv_block_transform); },
        along);
  else
    run(
        FixedSize<0>{},
        [&] {
          return VideoMatrixTransform<0>(in.block_size, in.fwd_block_transform,
                                         in.inv_block_transform);
        },
        along);
}

// The reference positions of a slot: every step-th column and the last; in each, every
// row_step-th row and the last, where row_step is what the filter returned for the reference
// before (it carries over from column to column and frame to frame). With skip_grouped,
// positions already grouped away from the top and left edges are passed over.
template <int FixedN1>
class ReferenceWalk {
 public:
  ReferenceWalk(const VideoFileInputs& in, const FrameGeometry& g)
      : in_(in),
        matcher_(match_params(in), g),
        group_(kMaxVideoGroup),
        frames_(static_cast<size_t>(in.temporal_window)),
        flags_(static_cast<size_t>(in.temporal_window)) {}

  // Matches a group at each reference position of slot `cur` and hands it to
  // `filter(group, G)`, which returns the row step.
  template <int Rings, class Filter>
  void walk(FrameWindow<Rings>& win, int cur, int& row_step, Filter&& filter) {
    for (int w = 0; w < in_.temporal_window; ++w) {
      frames_[static_cast<size_t>(w)] = win.luma(w);
      flags_[static_cast<size_t>(w)] = win.flags(w);
    }
    const uint8_t* cur_flags = win.flags(cur);
    const int H = win.geometry().H;
    const int Px = matcher_.columns(), Py = matcher_.rows();
    const int edge = in_.search_radius / 2;
    int column_count = 0;
    for (int x = 0; x < Px; ++x) {
      if (x > 0 && !(++column_count >= in_.step || x == Px - 1)) continue;
      column_count = 0;
      int row_count = 0;
      for (int y = 0; y < Py; ++y) {
        if (y > 0 && !(++row_count >= row_step || y == Py - 1)) continue;
        row_count = 0;
        if (in_.skip_grouped != 0.0 && cur_flags[static_cast<size_t>(x) * H + y] && x > edge &&
            y > edge)
          continue;
        const int G = matcher_.match(frames_.data(), flags_.data(), cur, x, y, group_.data());
        row_step = filter(static_cast<const Member*>(group_.data()), G);
      }
    }
  }

 private:
  const VideoFileInputs& in_;
  WindowMatcher<FixedN1> matcher_;
  std::vector<Member> group_;
  std::vector<const int16_t*> frames_;
  std::vector<uint8_t*> flags_;
};

// Runs body(); memory that cannot be had (the frame window of a video too large for it) is
// reported with the stages' message and the call ends.
template <class Body>
void reporting_memory_failure(const Printer& print, Body&& body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    print("Memory allocation problem!\n");
  } catch (const std::length_error&) {  // a size beyond what a vector can hold
    print("Memory allocation problem!\n");
  }
}

// Where a stage's failed frame writes are reported.
struct WriteLines {
  const char* path;
  int leaving;  // a slot leaving the window
  int final;    // the slots of the last frame
};

// Slot `slot` as output frame `frame`: each channel divided by its own weight, back to blue,
// green, red through to_byte, in the rows of the input (padding bytes 0). A slot leaving the
// window is cleared for the frame that takes its place; a failed write is reported and the
// call goes on.
template <int Rings, class ToByte>
void write_slot(FrameWindow<Rings>& win, avi::FileWriter& output, int slot, int frame, bool leaving,
                ToByte to_byte, const WriteLines& lines, const Printer& print) {
  const FrameGeometry& g = win.geometry();
  uint8_t* bytes = win.write_buffer(slot);
  const float* num = win.numerators(slot);
  const float* wt = win.weights(slot);
  for (int y = 0; y < g.H; ++y) {
    uint8_t* row = bytes + static_cast<size_t>(y) * g.stride;
    for (int x = 0; x < g.W; ++x) {
      const size_t i = 3 * (static_cast<size_t>(y) * g.W + x);
      const float e[3] = {num[i] / wt[i], num[i + 1] / wt[i + 1], num[i + 2] / wt[i + 2]};
      float s[3];
      opponent_inverse(e, s);
      for (int c = 0; c < 3; ++c) row[3 * x + c] = to_byte(s[c]);
    }
    for (int pad = 3 * g.W; pad < g.stride; ++pad) row[pad] = 0;
  }
  if (leaving) win.clear_sums(slot);
  if (const uint32_t hr = output.write(frame, bytes, g.frame_bytes, avi::kKeyFrame))
    print(formatted("Error, can't write output frame %d, error in %s at line %d (hr = %x)\n", frame,
                    lines.path, leaving ? lines.leaving : lines.final, hr));
}

}  // namespace cofil::avi_video
