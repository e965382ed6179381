"""Shared file layout of the quality benchmark: the case list, the raw
column-major arrays Octave writes, and where each method's output lives."""

import csv
import os

import numpy as np


def read_cases(out_dir):
    """The rows of cases.tsv as dicts, with sizes and sigma as ints."""
    with open(os.path.join(out_dir, "cases.tsv"), newline="") as f:
        cases = list(csv.DictReader(f, delimiter="\t"))
    for c in cases:
        for key in ("rows", "cols", "channels", "sigma"):
            c[key] = int(c[key])
    return cases


def case_path(out_dir, case, name):
    return os.path.join(out_dir, "cases", case["case"], name)


def read_octave_array(path, case, dtype):
    """An array Octave wrote with fwrite, as rows x cols (x channels)."""
    shape = (case["rows"], case["cols"], case["channels"])
    a = np.fromfile(path, dtype=dtype).reshape(shape, order="F")
    return a[:, :, 0] if case["channels"] == 1 else a


def read_times(path):
    """{(case, method): median seconds} from a times file."""
    with open(path, newline="") as f:
        return {(r["case"], r["method"]): float(r["median_s"])
                for r in csv.DictReader(f, delimiter="\t")}
