// Linked into the engine test programs: with COFIL_TEST_BASELINE_FORMS set,
// every test runs the baseline forms of the stages even on processors with
// wider ones, so that both forms are checked against the same expectations.
#include <cstdlib>

#include "lane_isa.h"

namespace {

const bool kBaselineForms = [] {
  const bool on = std::getenv("COFIL_TEST_BASELINE_FORMS") != nullptr;
  if (on) cofil::cap_lane_isa(cofil::LaneIsa::kBaseline);
  return on;
}();

}  // namespace
