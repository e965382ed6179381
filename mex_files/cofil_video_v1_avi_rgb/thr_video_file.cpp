// The first video-file stage: streams, frame window, reference walk and group filter of the
// chosen instance (see thr_video_file.h).
#include "thr_video_file.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "group_filters.h"
#include "window_matching.h"

namespace cofil::avi_video {

namespace {

constexpr const char* kPath = "mex_files/cofil_video_v1_avi_rgb/cofil_thr_video_c_inline";
constexpr StreamLines kLines{kPath, 53, 65, 70, 75, 80};
constexpr int kFillReadLine = 354;
constexpr int kSlideReadLine = 432;
constexpr int kLeavingWriteLine = 662;
constexpr int kFinalWriteLine = 702;

MatchParams match_params(const ThrVideoInputs& in) {
  return {in.block_size,      in.search_radius,    in.predict_radius,
          in.max_group_size,  in.temporal_window,  in.best_per_frame,
          in.match_threshold, in.static_threshold, in.skip_grouped != 0.0};
}

// Bytes of one slot: each channel divided by its own weight, back to blue, green, red.
void slot_to_bytes(FrameWindow<1>& win, int slot, uint8_t* out) {
  const FrameGeometry& g = win.geometry();
  const float* num = win.numerators(slot);
  const float* wt = win.weights(slot);
  for (int y = 0; y < g.H; ++y) {
    uint8_t* row = out + static_cast<size_t>(y) * g.stride;
    for (int x = 0; x < g.W; ++x) {
      const size_t i = 3 * (static_cast<size_t>(y) * g.W + x);
      const float e[3] = {num[i] / wt[i], num[i + 1] / wt[i + 1], num[i + 2] / wt[i + 2]};
      float s[3];
      opponent_inverse(e, s);
      for (int c = 0; c < 3; ++c) row[3 * x + c] = limited_byte(s[c]);
    }
    for (int pad = 3 * g.W; pad < g.stride; ++pad) row[pad] = 0;
  }
}

// `make_block()` gives the block transform inside the guard: the matrix pair allocates.
template <int FixedN1, class MakeBlock, class Along>
void filter_video(const ThrVideoInputs& in, const OpenedStreams& s, avi::StreamReader& noisy,
                  avi::FileWriter& output, MakeBlock make_block, Along along,
                  const Printer& print) {
  const FrameGeometry& g = s.geometry;
  const int Nt = in.temporal_window;
  try {
    FrameWindow<1> win(g, Nt);
    WindowMatcher<FixedN1> matcher(match_params(in), g);
    ThrFilterParams fp{
        in.block_size,    in.step,          in.threshold_factor * in.sigma,
        in.coeff_weights, in.kaiser_window, static_cast<float>(in.sparse_count_threshold),
        in.max_group_size};
    ThrGroupFilter<FixedN1, decltype(make_block()), Along> filter(fp, make_block(), along);
    std::vector<Member> group(kMaxVideoGroup);
    std::vector<const int16_t*> frames(static_cast<size_t>(Nt));
    std::vector<uint8_t*> flags(static_cast<size_t>(Nt));
    const int Px = matcher.columns(), Py = matcher.rows();
    const int edge = in.search_radius / 2;
    int row_step = in.step;  // carries over from column to column and frame to frame

    const auto load = [&](int frame, int slot, bool sliding) {
      if (const uint32_t hr = noisy.read(frame, win.read_buffer(slot), g.frame_bytes)) {
        print(formatted("Error loading frame %d, line %d (hr = %x)\n", frame,
                        sliding ? kSlideReadLine : kFillReadLine, hr));
        return false;
      }
      frame_to_opponent(g, win.read_buffer(slot), win.colour(0, slot), win.luma(slot));
      if (!sliding) win.clear_sums(slot);
      return true;
    };
    const auto walk = [&](int cur) {
      for (int w = 0; w < Nt; ++w) {
        frames[static_cast<size_t>(w)] = win.luma(w);
        flags[static_cast<size_t>(w)] = win.flags(w);
      }
      const uint8_t* cur_flags = win.flags(cur);
      int column_count = 0;
      for (int x = 0; x < Px; ++x) {
        if (x > 0 && !(++column_count >= in.step || x == Px - 1)) continue;
        column_count = 0;
        int row_count = 0;
        for (int y = 0; y < Py; ++y) {
          if (y > 0 && !(++row_count >= row_step || y == Py - 1)) continue;
          row_count = 0;
          if (in.skip_grouped != 0.0 && cur_flags[static_cast<size_t>(x) * g.H + y] && x > edge &&
              y > edge)
            continue;
          const int G = matcher.match(frames.data(), flags.data(), cur, x, y, group.data());
          row_step = filter.filter(win, group.data(), G);
        }
      }
    };
    const auto write = [&](int slot, int frame, bool leaving) {
      uint8_t* bytes = win.write_buffer(slot);
      slot_to_bytes(win, slot, bytes);
      if (leaving) win.clear_sums(slot);
      if (const uint32_t hr = output.write(frame, bytes, g.frame_bytes, avi::kKeyFrame))
        print(formatted("Error, can't write output frame %d, error in %s at line %d (hr = %x)\n",
                        frame, kPath, leaving ? kLeavingWriteLine : kFinalWriteLine, hr));
    };
    run_frame_loop(s.end, Nt, load, walk, write, [&win] { win.rotate(); });
  } catch (const std::bad_alloc&) {
    // The window does not fit in memory: the call ends without a message.
  } catch (const std::length_error&) {
  }
}

}  // namespace

void run_thr_video_file(const ThrVideoInputs& in, const Printer& print) {
  avi::StreamReader noisy;
  avi::FileWriter output;
  OpenedStreams s;
  if (open_streams(in.noisy_path, nullptr, in.output_path, in.temporal_window, kLines, noisy,
                   nullptr, output, &s, print)) {
    // 8 x 8 blocks through the matrices take the constant-size loops: the same operations.
    const auto with_matrices = [&](auto along) {
      if (in.block_size == 8)
        filter_video<8>(
            in, s, noisy, output,
            [&] {
              return MatrixBlockTransformOf<8>(8, in.fwd_block_transform, in.inv_block_transform);
            },
            along, print);
      else
        filter_video<0>(
            in, s, noisy, output,
            [&] {
              return MatrixBlockTransformOf<0>(in.block_size, in.fwd_block_transform,
                                               in.inv_block_transform);
            },
            along, print);
    };
    switch (in.instance) {
      case ThrInstance::Cells:
        with_matrices(MatrixAlongGroup{in.fwd_group_tables, in.inv_group_tables});
        break;
      case ThrInstance::Bior15Fixed8:
        filter_video<8>(
            in, s, noisy, output, [] { return Bior15BlockTransform{}; }, HaarAlongGroup{}, print);
        break;
      case ThrInstance::DctFixed8:
        filter_video<8>(
            in, s, noisy, output, [] { return Dct8BlockTransform{}; }, HaarAlongGroup{}, print);
        break;
      case ThrInstance::General:
        with_matrices(HaarAlongGroup{});
        break;
    }
  }
  noisy.release();
  output.release();
}

}  // namespace cofil::avi_video
