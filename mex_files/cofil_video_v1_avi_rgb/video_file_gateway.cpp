// Input checks and host printing shared by the two video-file gateways (see video_file_gateway.h).
#include "video_file_gateway.h"

#include <cstdint>

#include "avi_stream.h"
#include "gateway.h"

namespace cofil::avi_video {

std::vector<std::string> avi_file_names(const mxArray* cells, int count) {
  // A further name would be ignored, its file never written.
  if (!mxIsCell(cells) || mxGetNumberOfElements(cells) != static_cast<size_t>(count))
    gateway::reject("avi_files must be a cell array of %d file names (got %s).", count,
                    gateway::described(cells).c_str());
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const mxArray* e = mxGetCell(cells, static_cast<size_t>(i));
    if (!e) gateway::reject("avi_files{%d} must be a file name (text); it is empty.", i + 1);
    char* text = mxIsChar(e) ? mxArrayToString(e) : nullptr;
    if (!text)
      gateway::reject("avi_files{%d} must be a file name (text) (got %s).", i + 1,
                      gateway::described(e).c_str());
    names.emplace_back(text);
    mxFree(text);
  }
  const std::string& output = names.back();
  for (int i = 0; i + 1 < count; ++i)
    if (avi::same_file(output.c_str(), names[static_cast<size_t>(i)].c_str()))
      gateway::reject(
          "avi_files{%d} ('%s') is the same file as avi_files{%d} ('%s'); the output must be "
          "another file.",
          count, output.c_str(), i + 1, names[static_cast<size_t>(i)].c_str());
  return names;
}

void require_call_shape(int nlhs, int nrhs, int fewest, int most) {
  gateway::require_input_count(nrhs, fewest, most);
  gateway::require_output_count(nlhs, 0);
}

int read_temporal_window(const mxArray* a) {
  const int t = gateway::rounded(a, "temporal_window");
  if (t < 1 || t % 2 == 0)
    gateway::reject("temporal_window must be an odd number of at least 1 (got %s).",
                    gateway::quoted(mxGetPr(a)[0]).c_str());
  return t;
}

float read_match_threshold(const mxArray* a) {
  const float t = gateway::narrowed(a, "match_threshold");
  // Unfilled list entries start at the threshold, so one at or below the reference's -1024
  // (or NaN) would let them sort level with it and join groups at stale positions. Every
  // threshold up to 0 accepts no candidate, so these take 0: groups of the reference alone,
  // the meaning NaN has in every other module.
  return t > -1024.0f ? t : 0.0f;
}

void check_best_lists(int temporal_window, int best_per_frame) {
  if (static_cast<int64_t>(temporal_window) * best_per_frame > (int64_t{1} << 24))
    gateway::reject("best_per_frame x temporal_window must be at most %d (got %d x %d).", 1 << 24,
                    best_per_frame, temporal_window);
}

bool read_block_and_group_cells(const mxArray* fwd_block, const mxArray* fwd_cells,
                                const mxArray* inv_cells, const mxArray* max_group_size_input,
                                size_t A, VideoFileInputs& in) {
  gateway::require_block_transform(fwd_block, A, "fwd_block_transform");
  in.fwd_block_transform = static_cast<const float*>(mxGetData(fwd_block));
  const bool cells = !gateway::cells_empty(fwd_cells);
  in.max_group_size = gateway::rounded_at_least(max_group_size_input, 1, "max_group_size");
  gateway::checked_group_cells(fwd_cells, inv_cells, in.max_group_size);
  return cells;
}

void host_print(const std::string& text) { mexPrintf("%s", text.c_str()); }

}  // namespace cofil::avi_video
