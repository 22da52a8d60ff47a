#!/usr/bin/env python3
"""Runs a benchmark binary and prints each BM_X beside its BM_XBaseline twin with the ratio X / baseline
(and beside BM_XSoABaseline, the plain structure of arrays, where there is one).

Usage: scripts/bench_ratios.py BINARY [extra benchmark flags...]
With --benchmark_repetitions the medians are compared. Benchmarks without a twin are listed with their
own time and counters.
"""
import json
import re
import subprocess
import sys


def Counter(key: str, value: float) -> str:
    # per_entity is a time in seconds; the other counters are plain figures.
    return f"  {key}={value * 1e9:.1f} ns" if key == "per_entity" else f"  {key}={value:.1f}"


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    command = [sys.argv[1], "--benchmark_format=json", *sys.argv[2:]]
    result = subprocess.run(command, check=True, capture_output=True, text=True)
    runs = json.loads(result.stdout)["benchmarks"]

    # One figure per benchmark name: the median when repeated, else the single run.
    times, counters, units = {}, {}, {}
    for run in runs:
        name = run.get("run_name", run["name"])
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("run_type") == "iteration" and name in times and run.get("repetitions", 1) > 1:
            continue
        times[name] = run["real_time"]
        units[name] = run["time_unit"]
        counters[name] = {k: v for k, v in run.items() if k in ("per_entity", "bytesPerEntity")}

    print(f"{'benchmark':34} {'time':>14} {'baseline':>14} {'ratio':>7}")
    for name, time in times.items():
        match = re.match(r"^(BM_\w+?)(/.*)?$", name)
        if not match or match.group(1).endswith("Baseline"):
            continue
        unit = units[name]
        twins = [match.group(1) + kind + (match.group(2) or "") for kind in ("Baseline", "SoABaseline")]
        twins = [twin for twin in twins if twin in times]
        for twin in twins:
            label = name + (" vs SoA" if "SoABaseline" in twin else "")
            extra = "".join(Counter(k, v) for k, v in counters[name].items() if k != "per_entity")
            twinExtra = "".join(Counter(k, v) for k, v in counters[twin].items() if k != "per_entity")
            print(f"{label:34} {time:11.1f} {unit:2} {times[twin]:11.1f} {units[twin]:2} {time / times[twin]:7.2f}"
                  f"{extra}{twinExtra and ' (baseline' + twinExtra + ')'}")
        if not twins:
            extra = "".join(Counter(k, v) for k, v in counters[name].items())
            print(f"{name:34} {time:11.1f} {unit:2} {'':14} {'':7}{extra}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
