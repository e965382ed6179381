// Input checks and host printing shared by the two video-file gateways (see video_file_gateway.h).
#include "video_file_gateway.h"

#include <cstdint>

#include "avi_stream.h"
#include "gateway.h"

namespace cofil::avi_video {

std::vector<std::string> avi_file_names(const mxArray* cells, int count) {
  if (!mxIsCell(cells) || mxGetNumberOfElements(cells) < static_cast<size_t>(count))
    gateway::reject("avi_files must be a cell array of %d file names.", count);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const mxArray* e = mxGetCell(cells, static_cast<size_t>(i));
    if (!e || !mxIsChar(e)) gateway::reject("avi_files{%d} must be a file name (text).", i + 1);
    char* text = mxArrayToString(e);
    if (!text) gateway::reject("avi_files{%d} must be a file name (text).", i + 1);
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

void check_window_inputs(int block_size, int temporal_window, int best_per_frame) {
  gateway::require_at_least(block_size, 1, "block_size");
  gateway::require_at_least(best_per_frame, 1, "best_per_frame");
  if (temporal_window < 1 || temporal_window % 2 == 0)
    gateway::reject("temporal_window must be an odd number of at least 1 (got %d).",
                    temporal_window);
  if (static_cast<int64_t>(temporal_window) * best_per_frame > (int64_t{1} << 24))
    gateway::reject("best_per_frame x temporal_window must be at most %d.", 1 << 24);
}

bool read_block_and_group_cells(const mxArray* fwd_block, const mxArray* fwd_cells,
                                const mxArray* inv_cells, size_t A, VideoFileInputs& in) {
  gateway::require_single(fwd_block, A, "fwd_block_transform");
  in.fwd_block_transform = static_cast<const float*>(mxGetData(fwd_block));
  const bool cells = !gateway::cells_empty(fwd_cells);
  if (cells) gateway::require_at_least(in.max_group_size, 1, "max_group_size");
  gateway::checked_group_cells(fwd_cells, inv_cells, in.max_group_size);
  return cells;
}

void host_print(const std::string& text) { mexPrintf("%s", text.c_str()); }

}  // namespace cofil::avi_video
