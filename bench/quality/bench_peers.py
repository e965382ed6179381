"""Runs the peer denoisers from Debian's python3-opencv and python3-skimage on
every benchmark case, on one thread, and writes each output (peer_<method>.npy
beside the case's noisy image) and the median in-process wall time of RUNS
runs per method (times_peers.tsv). Run with /usr/bin/python3: Debian's modules
are installed for that interpreter only.

usage: bench_peers.py OUT_DIR RUNS"""

import os
import statistics
import sys
import time

import cv2
import numpy as np
from skimage.restoration import denoise_nl_means, denoise_wavelet

import bench_io

# Strengths relative to sigma (8-bit units for OpenCV, [0, 1] for skimage),
# each the best of a sweep over 0.6 ... 1.2 (OpenCV) and 0.5 ... 0.9 (skimage)
# on the shipped photographs at sigma 25, so the peers are not handicapped:
# - OpenCV grey 0.9 (28.6 dB on camera; 0.8 and 1.0 lose 0.1-0.3 dB),
# - OpenCV colour 0.7 for both h and hColor (0.6 or hColor = 1.5 h lose up to
#   0.6 dB),
# - skimage 0.6, its own advice for fast_mode (0.5 and 0.7 are within 0.2 dB).
OPENCV_GRAY_H = 0.9
OPENCV_COLOR_H = 0.7
SKIMAGE_NLM_H = 0.6
TEMPLATE = 7  # patch side OpenCV recommends
SEARCH = 21  # search window side OpenCV recommends; skimage patch_distance 10 spans the same


def to_u8(img):
    # OpenCV's patch filter takes 8-bit data only, so it alone sees the noisy
    # image rounded and clipped; rounding adds noise of 0.29 levels rms.
    return np.clip(np.rint(img * 255.0), 0, 255).astype(np.uint8)


def opencv_nlm(noisy, sigma):
    u8 = to_u8(noisy)
    return lambda: cv2.fastNlMeansDenoising(u8, None, OPENCV_GRAY_H * sigma, TEMPLATE, SEARCH)


def opencv_nlm_color(noisy, sigma):
    bgr = np.ascontiguousarray(to_u8(noisy)[:, :, ::-1])
    h = OPENCV_COLOR_H * sigma
    return lambda: cv2.fastNlMeansDenoisingColored(bgr, None, h, h, TEMPLATE, SEARCH)


def skimage_nlm(noisy, sigma, axis):
    s = sigma / 255.0
    return lambda: denoise_nl_means(noisy, patch_size=TEMPLATE, patch_distance=SEARCH // 2,
                                    h=SKIMAGE_NLM_H * s, fast_mode=True, sigma=s,
                                    channel_axis=axis)


def skimage_wavelet(noisy, sigma, axis):
    return lambda: denoise_wavelet(noisy, sigma=sigma / 255.0, mode="soft", method="BayesShrink",
                                   rescale_sigma=True, convert2ycbcr=axis is not None,
                                   channel_axis=axis)


def from_u8(u8):
    return u8.astype(np.float64) / 255.0


def from_bgr_u8(bgr):
    return from_u8(bgr[:, :, ::-1])


def unchanged(out):
    return out


def methods(case, noisy):
    """(name, call, output to [0, 1] RGB or grey double) for each peer of the case."""
    s = case["sigma"]
    if case["kind"] == "gray":
        return [("opencv_nlm", opencv_nlm(noisy, s), from_u8),
                ("skimage_nlm", skimage_nlm(noisy, s, None), unchanged),
                ("skimage_wavelet", skimage_wavelet(noisy, s, None), unchanged)]
    return [("opencv_nlm", opencv_nlm_color(noisy, s), from_bgr_u8),
            ("skimage_nlm", skimage_nlm(noisy, s, -1), unchanged),
            ("skimage_wavelet", skimage_wavelet(noisy, s, -1), unchanged)]


def median_time(call, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        out = call()
        times.append(time.perf_counter() - start)
    return statistics.median(times), out


def main(out_dir, runs):
    cv2.setNumThreads(1)
    with open(os.path.join(out_dir, "times_peers.tsv"), "w") as f:
        f.write("case\tmethod\tmedian_s\truns\n")
        for case in bench_io.read_cases(out_dir):
            noisy = bench_io.read_octave_array(bench_io.case_path(out_dir, case, "noisy.f64"),
                                               case, "<f8")
            for name, call, to_unit in methods(case, noisy):
                seconds, out = median_time(call, runs)
                np.save(bench_io.case_path(out_dir, case, f"peer_{name}.npy"), to_unit(out))
                f.write(f"{case['case']}\t{name}\t{seconds:.6f}\t{runs}\n")
                print(f"  {case['case']:<20} {name:<16} {seconds:8.3f} s", flush=True)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
