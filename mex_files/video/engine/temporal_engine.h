// The temporal engine every video stage runs: the frame loop over the sliding
// window, the walk over each frame's reference blocks, the matching and the
// merged group, handed to the stage's group filter. The filter returns the
// column step to the next reference.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "frame_window.h"
#include "group_merge.h"
#include "temporal_matcher.h"
#include "video_params.h"

namespace cofil::video {

// The members of one group: window slot and top-left block position.
struct Group {
  int K = 0;
  int slot[kMaxVideoGroup];
  int x[kMaxVideoGroup];
  int y[kMaxVideoGroup];
};

// Filter: int filter(const Group&, FrameWindow&) adding the filtered members
// into their slots' output frames and planes.
template <int kN, class Filter>
void run_temporal_engine(const VideoParams& p, const MatchRules& rules, const float* match_video,
                         Filter& filter) {
  std::fill(p.estimate, p.estimate + static_cast<size_t>(p.M) * p.N * p.T, 0.0f);
  if (p.T < 1) return;
  const int n = kN ? kN : p.block_size;
  const int A = p.M - n + 1, U = p.N - n + 1;
  FrameWindow w(p.temporal_window, static_cast<size_t>(p.M) * p.N, match_video, p.noisy,
                p.estimate);
  TemporalMatcher<kN> matcher(p, rules);
  BestLists& lists = matcher.lists();
  std::vector<int> member_count(p.temporal_window);
  Group g;
  int column_step = p.step;

  for (int t = 0; t < p.T; ++t) {
    w.advance(t, p.T);
    const int c = w.current;
    int k = p.step - 1;
    for (int x = 0; x < A; ++x) {
      ++k;
      if (!(k >= p.step || x == A - 1)) continue;
      k = 0;
      int m = column_step - 1;
      for (int y = 0; y < U; ++y) {
        ++m;
        if (!(m >= column_step || y == U - 1)) continue;
        matcher.match(w.match.data(), c, x, y);
        g.K = merge_group(lists, p.max_group_size, p.match_threshold, p.same_frame_bias,
                          member_count.data());
        for (int j = 0; j < g.K; ++j) {
          const int e = lists.L - 1 - j;
          g.slot[j] = lists.frame[e];
          g.x[j] = lists.x[e];
          g.y[j] = lists.y[e];
        }
        column_step = filter.filter(g, w);
        m = 0;
      }
    }
    w.finish(t, p.T);
  }
}

}  // namespace cofil::video
