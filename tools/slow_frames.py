#!/usr/bin/env python3
"""Reads traces written with --trace-frames and says, for each scene, how its frames went and
what ran in every frame over twice the scene's median: its CPU and wall time, its parts, its
slowest calls and the arts that took longest to draw, what it made, and the page faults and
switches it met.

    build/release/app/ombrel --scene LevelParis --autoplay --seed 3 --frames 900 \\
        --trace t.jsonl --trace-frames --data-dir /tmp/d
    python3 tools/slow_frames.py t.jsonl [--over 2.0] [--scene LevelParis]

Given several traces of the same seeded run (a fixed frame time draws the same frames in every
run), it also takes each frame's least CPU time over the runs: what the machine's other work
added to one run is gone from it, so its longest over its median is the run's own.
"""
import argparse
import json
import statistics
import sys


def read(path):
    frames = {}
    summaries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            try:
                e = json.loads(line)
            except json.JSONDecodeError:
                continue
            if e.get("event") == "frame_cpu":
                frames.setdefault(e["scene"], []).append(e)
            elif e.get("event") == "frames":
                summaries[e["scene"]] = e
    return frames, summaries


def describe(f):
    parts = " ".join(f"{k}={v}" for k, v in sorted(f["parts"].items(), key=lambda kv: -kv[1]))
    calls = ", ".join(f"{c['call']} {c['ms']}" for c in f.get("slowest", [])[:3])
    draws = ", ".join(f"{d['art']} {d['w']}x{d['h']} {d['how']} x{d['count']} {d['ms']}" for d in f.get("slowest_draws", []))
    made = " ".join(f"{k}={v}" for k, v in f.get("made", {}).items())
    return (f"  frame {f['number']} t={f['t']:.2f}: cpu {f['cpu_ms']} wall {f['wall_ms']} "
            f"draws {f.get('draws')} faults {f['faults']} switches {f['switches']} | {parts}"
            + (f" | {made}" if made else "") + (f" | {calls}" if calls else "") + (f" | draws: {draws}" if draws else ""))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("traces", nargs="+")
    ap.add_argument("--over", type=float, default=2.0, help="list frames over this many medians (2)")
    ap.add_argument("--scene", help="only this scene")
    args = ap.parse_args()

    runs = [read(path) for path in args.traces]
    if not any(frames for frames, _ in runs):
        print("no frame_cpu events: were the runs made with --trace-frames?", file=sys.stderr)
        return 1
    for path, (frames, summaries) in zip(args.traces, runs):
        if len(runs) > 1:
            print(f"{path}:")
        for scene, fs in frames.items():
            if args.scene and scene != args.scene:
                continue
            cpu = [f["cpu_ms"] for f in fs]
            median = statistics.median(cpu)
            slow = [f for f in fs if f["cpu_ms"] > args.over * median]
            s = summaries.get(scene, {})
            print(f"{scene}: {len(fs)} frames, median {median:.2f} ms, longest {max(cpu):.2f} ms "
                  f"({max(cpu) / median if median else 0:.2f}x); {len(slow)} over {args.over}x"
                  + (f"; frames event: median {s.get('median_ms')} longest {s.get('longest_ms')}" if s else ""))
            for f in slow:
                print(describe(f))
    if len(runs) > 1:
        scenes = set.intersection(*(set(frames) for frames, _ in runs))
        for scene in sorted(scenes):
            if args.scene and scene != args.scene:
                continue
            by_number = {}
            for frames, _ in runs:
                for f in frames[scene]:
                    by_number.setdefault(f["number"], []).append(f)
            least = {n: min(fs, key=lambda f: f["cpu_ms"]) for n, fs in by_number.items() if len(fs) == len(runs)}
            if not least:
                continue
            cpu = [f["cpu_ms"] for f in least.values()]
            median = statistics.median(cpu)
            slow = [f for f in least.values() if f["cpu_ms"] > args.over * median]
            print(f"{scene}, least of {len(runs)} runs a frame: {len(least)} frames, median {median:.2f} ms, "
                  f"longest {max(cpu):.2f} ms ({max(cpu) / median if median else 0:.2f}x); {len(slow)} over {args.over}x")
            for f in sorted(slow, key=lambda f: f["number"]):
                print(describe(f))
    return 0


if __name__ == "__main__":
    sys.exit(main())
