"""Scores every method's saved output against the clean image (PSNR, and SSIM
from skimage.metrics), prints one table with the median times and their ratio
to OpenCV's in the same run, writes it as results.tsv, writes a montage
(clean | noisy | ours | each peer, each panel labelled with its name and
PSNR) per photograph at sigma 25. It fails when a method does not improve on
the noisy image. Outputs are clipped to [0, 1] before scoring, as
any display or 8-bit save would.

usage: report.py OUT_DIR"""

import os
import sys

import cv2
import numpy as np
from skimage.metrics import structural_similarity

import bench_io

PEERS = ("opencv_nlm", "skimage_nlm", "skimage_wavelet")
MONTAGE_SIGMA = 25
GAP = 4  # white pixels between montage panels
LABEL_LINE = 16  # pixels per text line in the band above each montage panel
FONT = cv2.FONT_HERSHEY_SIMPLEX


def psnr(clean, out):
    return 10.0 * np.log10(1.0 / np.mean((clean - out) ** 2))


def ssim(clean, out):
    axis = None if clean.ndim == 2 else 2
    return structural_similarity(clean, out, data_range=1.0, channel_axis=axis)


def load_outputs(out_dir, case):
    """{method: output in [0, 1]} for the noisy image, ours and each peer."""
    def path(name):
        return bench_io.case_path(out_dir, case, name)

    outs = {"noisy": bench_io.read_octave_array(path("noisy.f64"), case, "<f8"),
            "ours": bench_io.read_octave_array(path("ours.f32"), case, "<f4").astype(np.float64)}
    for peer in PEERS:
        outs[peer] = np.load(path(f"peer_{peer}.npy"))
    return {m: np.clip(o, 0.0, 1.0) for m, o in outs.items()}


def score(out_dir):
    """One row per method and case; the best peer of each case is marked."""
    times = bench_io.read_times(os.path.join(out_dir, "times_ours.tsv"))
    times.update(bench_io.read_times(os.path.join(out_dir, "times_peers.tsv")))
    rows, montages = [], []
    for case in bench_io.read_cases(out_dir):
        clean = bench_io.read_octave_array(bench_io.case_path(out_dir, case, "clean.f64"), case,
                                           "<f8")
        outs = load_outputs(out_dir, case)
        opencv_s = times[(case["case"], "opencv_nlm")]
        case_rows = []
        for method, out in outs.items():
            seconds = times.get((case["case"], method))
            case_rows.append({"method": method, "image": case["image"], "kind": case["kind"],
                              "size": f"{case['rows']}x{case['cols']}", "sigma": case["sigma"],
                              "psnr": psnr(clean, out), "ssim": ssim(clean, out),
                              "seconds": seconds,
                              "ratio": None if seconds is None else seconds / opencv_s})
        best = max((r for r in case_rows if r["method"] in PEERS), key=lambda r: r["psnr"])
        best["best_peer"] = True
        rows += case_rows
        if case["sigma"] == MONTAGE_SIGMA:
            panels = [(["clean", ""], clean)]
            panels += [([r["method"], f"{r['psnr']:.2f} dB"], outs[r["method"]]) for r in case_rows]
            montages.append((case["image"], panels))
    return rows, montages


def cell(value, fmt):
    return "-" if value is None else format(value, fmt)


def write_table(rows, out_dir):
    header = ("method", "image", "size", "sigma", "PSNR_dB", "SSIM", "median_s", "ratio_to_opencv")
    lines = []
    for r in rows:
        method = r["method"] + (" *" if r.get("best_peer") else "")
        lines.append((method, r["image"], r["size"], str(r["sigma"]), cell(r["psnr"], ".2f"),
                      cell(r["ssim"], ".4f"), cell(r["seconds"], ".3f"), cell(r["ratio"], ".2f")))
    with open(os.path.join(out_dir, "results.tsv"), "w") as f:
        f.write("\t".join(header) + "\n")
        f.writelines("\t".join(line).replace(" *", "") + "\n" for line in lines)
    widths = [max(len(x) for x in col) for col in zip(header, *lines)]
    for line in [header] + lines:
        print("  ".join(x.ljust(w) if i < 3 else x.rjust(w)
                        for i, (x, w) in enumerate(zip(line, widths))))
    print("* best peer of its case by PSNR; times are one thread, in-process, median of runs")


def labelled(lines, panel):
    """The panel as RGB under a white band with one text line per entry,
    each scaled down to fit the panel's width."""
    rgb = panel if panel.ndim == 3 else np.repeat(panel[:, :, None], 3, axis=2)
    band = np.ones((LABEL_LINE * len(lines) + 4, rgb.shape[1], 3))
    for i, text in enumerate(lines):
        width = cv2.getTextSize(text, FONT, 1.0, 1)[0][0]
        scale = min(0.45, (rgb.shape[1] - 4) / width)
        cv2.putText(band, text, (2, LABEL_LINE * (i + 1) - 3), FONT, scale, (0.0, 0.0, 0.0), 1,
                    cv2.LINE_AA)
    return np.concatenate([band, rgb], axis=0)


def write_montages(montages, out_dir):
    for image, panels in montages:
        rgb = [labelled(lines, p) for lines, p in panels]
        gap = np.ones((rgb[0].shape[0], GAP, 3))
        strip = np.concatenate([x for p in rgb for x in (p, gap)][:-1], axis=1)
        path = os.path.join(out_dir, f"{image}_sigma{MONTAGE_SIGMA}.png")
        cv2.imwrite(path, np.rint(strip[:, :, ::-1] * 255.0).astype(np.uint8))
        print(f"wrote {path}")


def check_sane(rows):
    """Every method must improve on the noisy image: a result that does not
    means a method or the file layout broke, not a weak denoiser."""
    noisy = {(r["image"], r["sigma"]): r["psnr"] for r in rows if r["method"] == "noisy"}
    bad = [r for r in rows if r["method"] != "noisy"
           and not r["psnr"] > noisy[(r["image"], r["sigma"])]]
    for r in bad:
        print(f"FAIL: {r['method']} on {r['image']} at sigma {r['sigma']}: PSNR {r['psnr']:.2f} dB "
              f"is not above the noisy image's", file=sys.stderr)
    return not bad


def main(out_dir):
    rows, montages = score(out_dir)
    write_table(rows, out_dir)
    write_montages(montages, out_dir)
    sys.exit(0 if check_sane(rows) else 1)


if __name__ == "__main__":
    main(sys.argv[1])
