// Reading and checking the inputs of the video stages (both generations share
// the positions of their hard-thresholding and their Wiener stage): every
// check runs before any work, so a bad call ends with a message naming the
// input and the host keeps running.
#pragma once

#include <mex.h>

#include <vector>

#include "gateway.h"
#include "video_params.h"

namespace cofil::video {

// Positions of the inputs in a stage's call; -1 where the stage has none.
struct VideoPositions {
  int count;
  int noisy, basic_estimate, fwd_group_transforms, step, block_size, max_group_size;
  int threshold_factor, match_threshold, search_radius, sigma, sparse_count_threshold;
  int fwd_block_transform, inv_block_transform, inv_group_transforms, coeff_weights;
  int same_frame_bias, kaiser_window, predict_radius, temporal_window, best_per_frame;
};

inline constexpr VideoPositions kThrVideoPositions{23, 0,  -1, 1,  2,  3,  4,  6,  7,  8, 9,
                                                   10, 11, 12, 13, 14, 16, 18, 19, 21, 22};
inline constexpr VideoPositions kWienerVideoPositions{22, 0,  1,  2,  3,  4,  5,  -1, 7,  8, 9,
                                                      -1, 11, 12, 13, -1, 15, 17, 18, 20, 21};

class VideoInputs {
 public:
  // Reads and checks everything but inv_block_transform, which only some
  // variants multiply by (require_inv_block_transform).
  VideoInputs(int nlhs, int nrhs, const mxArray* const prhs[], const VideoPositions& at);

  bool group_cells_empty() const { return cells_empty_; }
  void require_inv_block_transform();
  // The M x N x T single estimate, zeroed by the stage; its data set in params.
  mxArray* create_estimate();

  VideoParams params;

 private:
  const mxArray* const* prhs_;
  VideoPositions at_;
  bool cells_empty_ = true;
  std::vector<double> window_copy_;
  cofil::gateway::GroupTables group_tables_;
};

}  // namespace cofil::video
