#!/usr/bin/env python3
"""Reads Google Benchmark JSON files and prints every measured case and each pair's ratio.

Every repetition is kept: the table gives each case's median time over its repetitions with the
lowest and highest beside it. A case named BM_<Group>/<case> is paired with BM_Baseline/<case> or
BM_RawLua/<case> when one exists; the pair's ratio is the median, over the repetitions, of the case's
time over the baseline's time in the same repetition. A pair with a goal (GOALS below) is marked
pass or fail. The exit status is 0 either way: timings on a shared machine vary, and the report says
so rather than failing the command.

usage: bench_report.py FILE.json...
"""
import json
import statistics
import sys

BASELINES = ("BM_Baseline", "BM_RawLua")

# The most a case may take, as a multiple of its baseline's time.
GOALS = {
    "BM_Engine/frame_1000": 2.0,
    "BM_Engine/frame_10000": 2.0,
    "BM_Engine/frame_100000": 3.0,
    "BM_Net/aes_framing": 1.25,
    "BM_Tween/update_1000": 3.0,
    "BM_UIEvent/click": 1.5,
    # At least 0.9 times libcurl's throughput: at most 1/0.9 of its time.
    "BM_Net/http_get": 1 / 0.9,
    # The package's downloads at least 0.9 times curl's throughput; its status set-up at least half
    # the speed of the file-size calls alone.
    "BM_Package/download_50x4MB": 1 / 0.9,
    "BM_Package/download_2000x8KB": 1 / 0.9,
    "BM_Package/status_setup_10k": 2.0,
    "BM_FixedWorld/step/10": 1.5,
    "BM_FixedWorld/step/100": 1.5,
    # At least 0.8 times the speed of Info-ZIP's unzip and zip.
    "BM_Zip/unpack_1000x16KB": 1 / 0.8,
    "BM_Zip/pack_1000x16KB": 1 / 0.8,
    "BM_UIPanel/fill_2000": 3.0,
    "BM_UICamera/hit_1000": 2.0,
    "BM_Qr/512": 1.5,
    "BM_Analytics/report": 2.0,
}


def load(paths):
    """Returns {name: [real_time in ns of each repetition, in order]}, keeping the files' order."""
    times = {}
    for path in paths:
        try:
            with open(path) as f:
                text = f.read()
            if not text.strip():
                continue  # an executable whose cases the filter left out
            data = json.loads(text)
        except (OSError, ValueError) as e:
            print(f"skipping {path}: {e}", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            name = b.get("run_name", b["name"])
            for suffix in ("/real_time", "/manual_time"):  # how it was timed is no part of the name
                name = name.removesuffix(suffix)
            times.setdefault(name, []).append(to_ns(b["real_time"], b.get("time_unit", "ns")))
    return times


def to_ns(value, unit):
    return value * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]


def show(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def pair_ratio(case, base):
    if len(case) == len(base):
        return statistics.median(c / b for c, b in zip(case, base) if b > 0)
    return statistics.median(case) / statistics.median(base)


def main(paths):
    times = load(paths)
    if not times:
        print("no benchmark results")
        return 0
    width = max(len(n) for n in times)
    print(f"{'benchmark':<{width}}  {'median':>10}  {'min':>10}  {'max':>10}  runs")
    for name, runs in times.items():
        print(f"{name:<{width}}  {show(statistics.median(runs)):>10}  {show(min(runs)):>10}  "
              f"{show(max(runs)):>10}  {len(runs)}")
    print()
    met = with_goal = 0
    for name, runs in times.items():
        group, _, case = name.partition("/")
        if not case or group in BASELINES:
            continue
        for base in BASELINES:
            other = times.get(f"{base}/{case}")
            if not other:
                continue
            ratio = pair_ratio(runs, other)
            line = f"ratio {name} / {base}/{case}: median {ratio:.2f}x"
            goal = GOALS.get(name)
            if goal is None:
                line += "  (no goal)"
            else:
                with_goal += 1
                ok = ratio <= goal
                met += ok
                line += f"  goal <= {goal:.2f}x  {'pass' if ok else 'FAIL'}"
            print(line)
    if with_goal:
        print(f"\n{met} of {with_goal} goals met")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
