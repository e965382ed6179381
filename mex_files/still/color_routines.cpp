// The three-channel routines: the still-image engine with three channels.
#include "color_routines.h"

#include <vector>

#include "engine/hard_threshold_stage.h"
#include "engine/wiener_stage.h"
#include "routine_support.h"

namespace cofil {
namespace {

// Runs the hard-thresholding and Wiener engines on three image planes at once. Each dispatcher
// picks one of three routines, and the routine picks the block and group transforms that run_thr
// or run_wiener is instantiated with. Those two split the buffers into planes, give each channel
// its own threshold or variance, and run the stage. The results go straight into p.estimate, which
// the caller must have allocated for all three planes.
constexpr int kChannels = 3;

template <class BlockTx, class GroupTx>
void run_thr(const ColorThrParams& p, BlockTx block_tx, GroupTx group_tx) {
  // Values per plane, widened before the product. Channel c starts at c * plane: in a 4 x 5 image
  // the planes start at 0, 20 and 40.
  const size_t plane = static_cast<size_t>(p.M) * p.N;
  const float t = p.threshold_factor * p.sigma;
  std::vector<HardThresholdChannel> channels;
  for (int c = 0; c < kChannels; ++c) {
    // Scaled in double, then narrowed.
    const float tc = static_cast<float>(static_cast<double>(t) * p.channel_sigmas[c]);
    // With threshold_factor 2.7, sigma 0.1 and a channel factor of 2, tc is about 0.54. A factor
    // of 0 gives that channel a zero threshold.
    channels.push_back({p.image + c * plane, p.estimate + c * plane, tc});
  }
  const HardThresholdSettings settings{p.coeff_weights, p.kaiser_window, p.sparse_count_threshold,
                                       false, 0.0f};
  // The block size comes from the transform object rather than from p.block_size, so the scan and
  // the transform agree even when the size is built in.
  HardThresholdStage<BlockTx, GroupTx> stage(scan_params(p, block_tx.size()), settings, channels,
                                             block_tx, group_tx);
  stage.run();
}

template <class BlockTx, class GroupTx>
void run_wiener(const ColorWienerParams& p, BlockTx block_tx, GroupTx group_tx) {
  const size_t plane = static_cast<size_t>(p.M) * p.N;
  std::vector<WienerChannel> channels;
  for (int c = 0; c < kChannels; ++c) {
    // The gateway has already rejected variances that are zero, negative, infinite or NaN, a
    // precondition for any other caller, since the gains divide by this value.
    const float variance = channel_variance(p.sigma, p.channel_sigmas[c]);
    channels.push_back(
        {p.noisy + c * plane, p.basic_estimate + c * plane, p.estimate + c * plane, variance});
  }
  // The colour stage matches the noisy reference against basic candidates.
  WienerStage<BlockTx, GroupTx> stage(scan_params(p, block_tx.size()), p.kaiser_window, channels,
                                      true, block_tx, group_tx);
  stage.run();
}

}  // namespace

float channel_variance(float sigma, double channel_sigma) {
  const float s2 = sigma * sigma;
  // The factor is applied twice from left to right rather than squared first. Regrouping could
  // change the last bits.
  return static_cast<float>((static_cast<double>(s2) * channel_sigma) * channel_sigma);
}

void cofil_thr_color(const ColorThrParams& p) {
  // The generic lambda is instantiated for each transform type that with_block_matrices passes, so
  // run_thr gets the concrete type at compile time.
  with_block_matrices(p, [&](auto tx) { run_thr(p, tx, HaarAlongGroup{}); });
}

void cofil_thr_color_any1D(const ColorThrParams& p) {
  // Takes the group transform from the tables in p, so those must be filled before the call.
  with_block_matrices(p, [&](auto tx) { run_thr(p, tx, group_matrices(p)); });
}

void cofil_thr_color_8_bior15(const ColorThrParams& p) {
  run_thr(p, Bior15BlockTransform{}, HaarAlongGroup{});
}

// Custom group tables win over the fast path: with group_cells_empty false, fast8_selected is
// ignored, because the built-in 8 x 8 routine works only with the Haar group transform.
void cofil_HT_color(const ColorThrParams& p, bool group_cells_empty, bool fast8_selected) {
  if (!group_cells_empty)
    cofil_thr_color_any1D(p);
  else if (fast8_selected)
    cofil_thr_color_8_bior15(p);
  else
    cofil_thr_color(p);
}

void cofil_wiener_color(const ColorWienerParams& p) {
  with_block_matrices(p, [&](auto tx) { run_wiener(p, tx, HaarAlongGroup{}); });
}

void cofil_wiener_color_any1D(const ColorWienerParams& p) {
  with_block_matrices(p, [&](auto tx) { run_wiener(p, tx, group_matrices(p)); });
}

void cofil_wiener_color_8_dct(const ColorWienerParams& p) {
  // Neither block matrix in p is passed on here, so this routine is right only when they match the
  // built-in DCT, which the caller's fingerprint test decides.
  run_wiener(p, Dct8BlockTransform{}, HaarAlongGroup{});
}

// Follows the same precedence as cofil_HT_color. For example, DCT matrices with non-empty group
// cells still go to the any1D routine.
void cofil_WIE_color(const ColorWienerParams& p, bool group_cells_empty, bool fast8_selected) {
  if (!group_cells_empty)
    cofil_wiener_color_any1D(p);
  else if (fast8_selected)
    cofil_wiener_color_8_dct(p);
  else
    cofil_wiener_color(p);
}

}  // namespace cofil
