#!/usr/bin/python3
"""Times two builds side by side: every round runs each benchmark once with the
old build and once with the new one (alternating which goes first), so both
see the same machine load; prints the median and the minimum of each case,
the ratio of the medians and the median of the rounds' own ratios. All times
are process (CPU) times.
The grayscale stages run in Octave on the 512 x 512 camera photograph; OpenCV's
NL-means denoiser on the same noisy image is timed in the same rounds as a
reference point; the module benchmarks are the Google benchmarks of bench/."""
import argparse
import csv
import io
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
BENCHES = ['still/bench_still_stages', 'colored_noise/bench_colored_stages',
           'sharpen/bench_sharpen_routines', 'video/bench_video_stages',
           'cofil_video_v1_avi_rgb/bench_video_file_stages', 'group_tools/bench_group_tools',
           'kernels/bench_kernels']


# Helper threads of the host's libraries would spin beside the single-threaded stages.
QUIET = dict(os.environ, OMP_NUM_THREADS='1', OPENBLAS_NUM_THREADS='1', OMP_WAIT_POLICY='passive')


def run(cmd, env=None):
    return subprocess.run(cmd, check=True, capture_output=True, text=True,
                          env=env or QUIET).stdout


def gray(build):
    env = dict(QUIET, COFIL_DATA_DIR=os.path.join(ROOT, 'data'))
    paths = ', '.join("'%s'" % p for p in [os.path.join(build, 'mex'), os.path.join(ROOT, 'examples'),
                                           os.path.join(ROOT, 'tests', 'octave'), HERE])
    out = run(['octave-cli', '--no-gui', '--quiet', '--norc', '--no-history', '--eval',
               'addpath(%s); time_gray();' % paths], env)
    times = {}
    for line in out.splitlines():
        name, t = line.rsplit(' ', 1)
        times[name] = float(t)
    return times


def nl_means():
    code = ('import cv2, numpy, time\n'
            'cv2.setNumThreads(1)\n'
            'img = cv2.imread(%r, cv2.IMREAD_GRAYSCALE).astype(numpy.float64) / 255\n'
            'rng = numpy.random.default_rng(0)\n'
            'noisy = numpy.clip(numpy.round((img + 25 / 255 * rng.standard_normal(img.shape)) * 255),'
            ' 0, 255).astype(numpy.uint8)\n'
            't = time.process_time()\n'
            'cv2.fastNlMeansDenoising(noisy, None, 25, 7, 21)\n'
            'print(time.process_time() - t)\n') % os.path.join(ROOT, 'data', 'camera.png')
    return {'reference: OpenCV fastNlMeansDenoising (h 25, 7, 21)': float(run(['/usr/bin/python3', '-c', code]))}


def module_benches(build):
    times = {}
    for b in BENCHES:
        exe = os.path.join(build, 'bench', b)
        if not os.path.exists(exe):
            continue
        out = run([exe, '--benchmark_format=csv'])
        rows = csv.reader(io.StringIO(out[out.index('name,'):]))
        header = next(rows)
        for row in rows:
            rec = dict(zip(header, row))
            scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[rec['time_unit']]
            times['%s %s' % (os.path.basename(b), rec['name'])] = float(rec['cpu_time']) * scale
    return times


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('old_build')
    ap.add_argument('new_build')
    ap.add_argument('--rounds', type=int, default=5)
    ap.add_argument('--gray-only', action='store_true')
    args = ap.parse_args()
    builds = [os.path.abspath(args.old_build), os.path.abspath(args.new_build)]
    samples = [{}, {}]
    ref = {}
    for r in range(args.rounds):
        order = [0, 1] if r % 2 == 0 else [1, 0]
        for b in order:
            times = gray(builds[b])
            if not args.gray_only:
                times.update(module_benches(builds[b]))
            for k, v in times.items():
                samples[b].setdefault(k, []).append(v)
        for k, v in nl_means().items():
            ref.setdefault(k, []).append(v)
        print('round %d of %d done' % (r + 1, args.rounds), file=sys.stderr)
    print('median of %d rounds, seconds; old = %s, new = %s' % (args.rounds, builds[0], builds[1]))
    # "paired": the median of each round's own ratio, the two runs of a round
    # being next to each other in time (a load that comes and goes hits both).
    print('%-58s %10s %10s %8s %8s %10s %10s' % ('case', 'old', 'new', 'old/new', 'paired',
                                                  'old min', 'new min'))
    for k in samples[0]:
        if k not in samples[1]:
            continue
        o, n = statistics.median(samples[0][k]), statistics.median(samples[1][k])
        paired = statistics.median(a / b for a, b in zip(samples[0][k], samples[1][k]))
        print('%-58s %10.4f %10.4f %8.2f %8.2f %10.4f %10.4f' % (k, o, n, o / n, paired,
                                                                 min(samples[0][k]),
                                                                 min(samples[1][k])))
    for k, v in ref.items():
        print('%-58s %10.4f %10s %8s %10.4f' % (k, statistics.median(v), '', '', min(v)))


if __name__ == '__main__':
    main()
