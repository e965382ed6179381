// A whole video stage as one call: the temporal engine with the stage's group
// filter and the variant's transforms. The block size is fixed at compile
// time when the block transform fixes it.
#pragma once

#include "temporal_engine.h"
#include "video_group_filters.h"
#include "video_params.h"

namespace cofil::video {

// Matches and filters the noisy video; p.estimate receives the basic estimate.
template <class BlockTx, class GroupTx>
void run_hard_threshold_stage(const VideoParams& p, const MatchRules& rules, BlockTx block_tx,
                              GroupTx group_tx) {
  VideoHardThreshold<BlockTx, GroupTx> filter(p, block_tx, group_tx);
  run_temporal_engine<BlockTx::kSize>(p, rules, p.noisy, filter);
}

// Matches on p.basic_estimate, shrinks the noisy video with its gains.
template <class BlockTx, class GroupTx>
void run_wiener_stage(const VideoParams& p, const MatchRules& rules, BlockTx block_tx,
                      GroupTx group_tx) {
  VideoWiener<BlockTx, GroupTx> filter(p, block_tx, group_tx);
  run_temporal_engine<BlockTx::kSize>(p, rules, p.basic_estimate, filter);
}

}  // namespace cofil::video
