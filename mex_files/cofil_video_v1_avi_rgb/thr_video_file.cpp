// The first video-file stage: streams, frame window, reference walk and group filter of the
// chosen instance (see thr_video_file.h).
#include "thr_video_file.h"

#include "block_transforms.h"
#include "group_filters.h"
#include "group_transforms.h"
#include "video_file_stage.h"

namespace cofil::avi_video {

namespace {

constexpr const char* kPath = "mex_files/cofil_video_v1_avi_rgb/cofil_thr_video_c_inline";
constexpr StreamLines kLines{kPath, 53, 65, 70, 75, 80};
constexpr int kFillReadLine = 354;
constexpr int kSlideReadLine = 432;
constexpr WriteLines kWriteLines{kPath, 662, 702};

// `make_block()` gives the block transform once the guard is in place. The output is created
// only when the window and the filter's memory are had, so a video too large for memory
// leaves no file behind (and a file of that name as it was).
template <int FixedN1, class MakeBlock, class Along>
void filter_video(const ThrVideoInputs& in, const OpenedStreams& s, avi::StreamReader& noisy,
                  avi::FileWriter& output, MakeBlock make_block, Along along,
                  const Printer& print) {
  const FrameGeometry& g = s.geometry;
  const int Nt = in.temporal_window;
  reporting_memory_failure(print, [&] {
    FrameWindow<1> win(g, Nt);
    ReferenceWalk<FixedN1> references(in, g);
    ThrFilterParams fp{
        in.block_size,    in.step,          in.threshold_factor * in.sigma,
        in.coeff_weights, in.kaiser_window, static_cast<float>(in.sparse_count_threshold),
        in.max_group_size};
    ThrGroupFilter<FixedN1, decltype(make_block()), Along> filter(fp, make_block(), along);
    if (!create_output(in, kLines, s, output, print)) return;
    int row_step = in.step;  // the filter sets it for the next reference

    const auto load = [&](int frame, int slot, bool sliding) {
      if (const uint32_t hr = noisy.read(frame, win.read_buffer(slot), g.frame_bytes)) {
        print(
            load_failed(frame, sliding ? kSlideReadLine : kFillReadLine, hr, in.noisy_path, noisy));
        return false;
      }
      frame_to_opponent(g, win.read_buffer(slot), win.colour(0, slot), win.luma(slot));
      if (!sliding) win.clear_sums(slot);
      return true;
    };
    const auto walk = [&](int cur) {
      references.walk(win, cur, row_step,
                      [&](const Member* group, int G) { return filter.filter(win, group, G); });
    };
    const auto write = [&](int slot, int frame, bool leaving) {
      write_slot(
          win, output, slot, frame, leaving, [](float v) { return limited_byte(v); }, kWriteLines,
          print);
    };
    run_frame_loop(s.frames, Nt, load, walk, write, [&win] { win.rotate(); });
  });
}

}  // namespace

void run_thr_video_file(const ThrVideoInputs& in, const Printer& print) {
  avi::StreamReader noisy;
  avi::FileWriter output;
  OpenedStreams s;
  if (open_inputs(in, nullptr, kLines, noisy, nullptr, &s, print)) {
    const auto run = [&](auto size, auto make_block, auto along) {
      filter_video<decltype(size)::value>(in, s, noisy, output, make_block, along, print);
    };
    switch (in.instance) {
      case ThrInstance::Cells:
        with_matrices(in, MatrixAlongGroup{in.fwd_group_tables, in.inv_group_tables}, run);
        break;
      case ThrInstance::Bior15Fixed8:
        run(
            FixedSize<8>{}, [] { return Bior15BlockTransform{}; }, HaarAlongGroup{});
        break;
      case ThrInstance::DctFixed8:
        run(
            FixedSize<8>{}, [] { return Dct8BlockTransform{}; }, HaarAlongGroup{});
        break;
      case ThrInstance::General:
        with_matrices(in, HaarAlongGroup{}, run);
        break;
    }
  }
  noisy.release();
  output.release();
}

}  // namespace cofil::avi_video
