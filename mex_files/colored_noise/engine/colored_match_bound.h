// The match threshold the coloured-noise stages hand to the still scan.
#pragma once

namespace cofil {

// These stages start their best-list slots at 2^20 and bound every comparison
// by min(worst kept, match_threshold); for thresholds up to 2^20 that accepts
// exactly what a list started at the threshold accepts. A larger threshold is
// capped at 2^20, so slots that no candidate filled never count as members.
constexpr float kColoredDistanceInit = 1048576.0f;

inline float colored_match_threshold(float match_threshold) {
  return match_threshold > kColoredDistanceInit ? kColoredDistanceInit : match_threshold;
}

}  // namespace cofil
