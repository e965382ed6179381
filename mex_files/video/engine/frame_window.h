// The sliding window of frames: NF slots of pointers into the caller's videos
// (never copied), the output frame that is each frame's numerator and a
// recycled weight plane that is its denominator. A frame is divided by its
// plane once no later group can reach it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace cofil::video {

struct FrameWindow {
  // match: the frames blocks are matched on; noisy: the frames filtered (the
  // same video in the hard-thresholding stage).
  FrameWindow(int frames, size_t frame_pixels, const float* match_video, const float* noisy_video,
              float* output)
      : NF(frames),
        half(frames >> 1),
        F(frame_pixels),
        planes(static_cast<size_t>(frames) * frame_pixels, 0.0f),
        match(frames),
        noisy(frames),
        out(frames),
        plane(frames) {
    for (int s = 0; s < NF; ++s) {
      match[s] = match_video + s * F;
      noisy[s] = noisy_video + s * F;
      out[s] = output + s * F;
      plane[s] = planes.data() + s * F;
    }
  }

  // Before frame t: slide by one frame while the current frame can stay in
  // the middle, else move the current slot on.
  void advance(int t, int T) {
    if (half < t && t < T - half) {
      float* kept = plane[0];
      for (int s = 0; s + 1 < NF; ++s) {
        match[s] = match[s + 1];
        noisy[s] = noisy[s + 1];
        out[s] = out[s + 1];
        plane[s] = plane[s + 1];
      }
      match[NF - 1] += F;
      noisy[NF - 1] += F;
      out[NF - 1] += F;
      plane[NF - 1] = kept;
    } else {
      ++current;
    }
  }

  // After frame t: the frame in slot 0 leaves at the next slide; after the
  // last frame every slot is done. No zero test: an uncovered pixel is 0/0.
  void finish(int t, int T) {
    if (half - 1 < t && t < T - half - 1) {
      divide(0);
      std::fill(plane[0], plane[0] + F, 0.0f);
    } else if (t == T - 1) {
      for (int s = 0; s < NF; ++s) divide(s);
    }
  }

  int NF, half;
  size_t F;
  int current = -1;
  std::vector<float> planes;
  std::vector<const float*> match, noisy;
  std::vector<float*> out, plane;

 private:
  void divide(int s) {
    float* o = out[s];
    const float* w = plane[s];
    for (size_t q = 0; q < F; ++q) o[q] = o[q] / w[q];
  }
};

}  // namespace cofil::video
