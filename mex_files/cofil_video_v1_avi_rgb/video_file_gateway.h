// What the two video-file gateways share: the file names of `avi_files`, the checks that keep
// a wrong call from touching memory it does not own, and the printer that reports through
// the host.
#pragma once

#include <mex.h>

#include <string>
#include <vector>

#include "video_file_inputs.h"
#include "video_streams.h"

namespace cofil::avi_video {

// The elements of a cell of exactly `count`, each a character array; the last names the
// output, which may not be the same file as any of the others (through a link or another
// spelling too): it would be emptied before its first frame is read.
std::vector<std::string> avi_file_names(const mxArray* cells, int count);

// Neither stage returns anything, and each reads at most `most` inputs.
void require_call_shape(int nlhs, int nrhs, int fewest, int most);

// temporal_window: rounded, odd and at least 1 (an even window leaves a frame unread).
int read_temporal_window(const mxArray* a);

// Narrowed to single; NaN or at most -1024 (the reference's own distance) becomes 0, which
// groups each reference alone as every threshold up to 0 does.
float read_match_threshold(const mxArray* a);

// A window of best lists that fits in memory.
void check_best_lists(int temporal_window, int best_per_frame);

// fwd_block_transform (A finite singles) and max_group_size (`max_group_size_input`, rounded, at
// least 1) read into `in`, and the group cells checked; true when they are given.
bool read_block_and_group_cells(const mxArray* fwd_block, const mxArray* fwd_cells,
                                const mxArray* inv_cells, const mxArray* max_group_size_input,
                                size_t A, VideoFileInputs& in);

// Messages go to the host's print call, as typed.
void host_print(const std::string& text);

}  // namespace cofil::avi_video
