#!/usr/bin/env python3
"""Prints a table of Google Benchmark JSON results and the ratio of each measured case to its baseline.

A case named BM_<Group>/<case> is paired with BM_Baseline/<case> or BM_RawLua/<case> when one exists.
"""
import json
import sys

BASELINES = ("BM_Baseline", "BM_RawLua")


def load(paths):
    rows = []
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"skipping {path}: {e}", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate":
                continue
            rows.append(b)
    return rows


def main(paths):
    rows = load(paths)
    if not rows:
        print("no benchmark results")
        return 0
    by_name = {r["name"]: r for r in rows}
    width = max(len(n) for n in by_name)
    print(f"{'benchmark':<{width}}  {'time':>14}  {'items/s':>14}")
    for name, r in by_name.items():
        t = f"{r['real_time']:.1f} {r.get('time_unit', 'ns')}"
        ips = r.get("items_per_second")
        print(f"{name:<{width}}  {t:>14}  {(f'{ips:.4g}' if ips else ''):>14}")
    print()
    for name, r in by_name.items():
        group, _, case = name.partition("/")
        if not case or group in BASELINES:
            continue
        for base in BASELINES:
            other = by_name.get(f"{base}/{case}")
            if other:
                ratio = r["real_time"] / other["real_time"] if other["real_time"] else float("inf")
                print(f"ratio {name} / {base}/{case}: {ratio:.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
