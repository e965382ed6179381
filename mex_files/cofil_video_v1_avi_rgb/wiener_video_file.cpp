// The second video-file stage: twin frame windows (noisy and basic estimate), matching on
// the basic estimate, Wiener group filter of the chosen instance and table output (see
// wiener_video_file.h).
#include "wiener_video_file.h"

#include "block_transforms.h"
#include "group_filters.h"
#include "group_transforms.h"
#include "video_file_stage.h"

namespace cofil::avi_video {

namespace {

constexpr const char* kPath = "mex_files/cofil_video_v1_avi_rgb/cofil_wiener_video_c_inline";
constexpr StreamLines kLines{kPath, 78, 90, 95, 100, 105};
constexpr int kFillNoisyLine = 339;
constexpr int kFillBasicLine = 351;
constexpr int kSlideNoisyLine = 436;
constexpr int kSlideBasicLine = 447;
constexpr WriteLines kWriteLines{kPath, 668, 714};

// `make_block()` gives the block transform once the guard is in place; the output is created
// only when the memory is had (as in the first stage).
template <int FixedN1, class MakeBlock, class Along>
void filter_video(const WienerVideoInputs& in, const OpenedStreams& s, avi::StreamReader& noisy,
                  avi::StreamReader& basic, avi::FileWriter& output, MakeBlock make_block,
                  Along along, const Printer& print) {
  const FrameGeometry& g = s.geometry;
  // Both files have the same width and height, but their rows may be stored differently: at width
  // 6 one file can use 18 packed bytes a row and the other 20 padded. Each read and conversion
  // must therefore take its own file's geometry.
  const FrameGeometry& gb = s.basic_geometry;
  const int Nt = in.temporal_window;
  reporting_memory_failure(print, [&] {
    FrameWindow<2> win(g, Nt);
    ReferenceWalk<FixedN1> references(in, g);
    // decltype does not run make_block, so the transform is built once, as the constructor's
    // argument.
    WienerGroupFilter<FixedN1, decltype(make_block()), Along> filter(
        {in.block_size, in.sigma, in.kaiser_window, in.max_group_size}, make_block(), along);
    if (!create_output(in, kLines, s, output, print)) return;
    int row_step = in.step;  // the same for every reference

    const auto load = [&](int frame, int slot, bool sliding) {
      // Both reads land in this one buffer, so the noisy frame must be converted into its ring
      // before the basic frame overwrites it.
      uint8_t* raw = win.read_buffer(slot);
      if (const uint32_t hr = noisy.read(frame, raw, g.frame_bytes)) {
        print(load_failed(frame, sliding ? kSlideNoisyLine : kFillNoisyLine, hr, in.noisy_path,
                          noisy));
        return false;
      }
      frame_to_opponent(g, raw, win.colour(kNoisyRing, slot), nullptr);
      if (const uint32_t hr = basic.read(frame, raw, gb.frame_bytes)) {
        print(load_failed(frame, sliding ? kSlideBasicLine : kFillBasicLine, hr, in.basic_path,
                          basic));
        return false;
      }
      // Matching reads the basic estimate's c0 plane, never the noisy frames.
      frame_to_opponent(gb, raw, win.colour(kBasicRing, slot), win.luma(slot));
      // While sliding, write_slot has already cleared the slot as its old frame left; only the
      // first fill has to do it here.
      if (!sliding) win.clear_sums(slot);
      return true;
    };
    const auto walk = [&](int cur) {
      references.walk(win, cur, row_step, [&](const Member* group, int G) {
        filter.filter(win, group, G);
        // The walk stores this value as the next row_step. With step 3 and 9 row positions, rows
        // 0, 3, 6 and the last, 8, are visited.
        return in.step;
      });
    };
    const auto write = [&](int slot, int frame, bool leaving) {
      const int32_t* table = in.output_lookup_table;
      write_slot(
          win, output, slot, frame, leaving, [table](float v) { return table_byte(v, table); },
          kWriteLines, print);
    };
    // open_inputs refuses videos with fewer than Nt frames, so s.frames is at least Nt here.
    run_frame_loop(s.frames, Nt, load, walk, write, [&win] { win.rotate(); });
  });
}

}  // namespace

void run_wiener_video_file(const WienerVideoInputs& in, const Printer& print) {
  avi::StreamReader noisy, basic;
  avi::FileWriter output;
  OpenedStreams s;
  if (open_inputs(in, &in.basic_path, kLines, noisy, &basic, &s, print)) {
    // The block size travels in the type of `size`, which makes it usable as a template argument;
    // 0 leaves it to in.block_size.
    const auto run = [&](auto size, auto make_block, auto along) {
      filter_video<decltype(size)::value>(in, s, noisy, basic, output, make_block, along, print);
    };
    switch (in.instance) {
      case WienerInstance::Cells:
        with_matrices(in, MatrixAlongGroup{in.fwd_group_tables, in.inv_group_tables}, run);
        break;
      // Needs in.block_size to be 8, since matching and the filter's parameters take that field,
      // not the fixed size.
      case WienerInstance::DctFixed8:
        run(
            FixedSize<8>{}, [] { return Dct8BlockTransform{}; }, HaarAlongGroup{});
        break;
      // with_matrices fixes only size 8, so the constant-size loops for 7 are chosen here.
      case WienerInstance::Fixed7:
        run(
            FixedSize<7>{},
            [&] {
              return VideoMatrixTransform<7>(7, in.fwd_block_transform, in.inv_block_transform);
            },
            HaarAlongGroup{});
        break;
      case WienerInstance::General:
        with_matrices(in, HaarAlongGroup{}, run);
        break;
    }
  }
  // Refused inputs and caught allocation failures also end up here.
  output.release();
  noisy.release();
  basic.release();
}

}  // namespace cofil::avi_video
