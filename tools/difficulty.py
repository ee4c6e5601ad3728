#!/usr/bin/env python3
"""How hard each level is for a careful person.

Plays every chapter's four levels and its boss fight with the human-model pilot
(`ombrel --pilot human`), once per seed, headless and from a fresh data folder each
time, and reports for each level the share of seeds won within three attempts (at
most two deaths before the win) and the deaths per minute of play.

    tools/difficulty.py [--seeds 20] [--jobs N] [--bin build/release/app/ombrel]

Writes build/difficulty.json and prints a Markdown table (the README's).
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

# Each chapter's name and scenes, from the game's chapter table.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "tuning", "chapters.json"),
          encoding="utf-8") as table:
    CHAPTERS = [(c["name"], c["levelScene"], c["bossScene"]) for c in json.load(table)["chapters"]]
ROMAN = ["I", "II", "III", "IV", "V"]
TIME_SCALE = 1.3  # play runs at 1.3x; the trace's clock is game time


def play(binary, scene, chapter, level, seed, frames):
    with tempfile.TemporaryDirectory(prefix="ombrel-difficulty-") as d:
        trace = os.path.join(d, "trace.jsonl")
        # Each seed asks for another of the chapter's fifteen phrases, as levels do in play.
        cmd = [binary, "--headless", "--scene", scene, "--chapter", str(chapter), "--level", str(level),
               "--phrase", str((seed - 1) % 15),
               "--pilot", "human", "--seed", str(seed), "--frames", str(frames),
               "--data-dir", os.path.join(d, "data"), "--trace", trace]
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} exited {run.returncode}: {run.stderr.strip()[-400:]}")
        game_overs, won, ended, last_t = 0, False, False, 0.0
        with open(trace) as f:
            for line in f:
                e = json.loads(line)
                last_t = e.get("t", last_t)
                if e["event"] == "game_over":
                    game_overs += 1
                elif e["event"] == "score":
                    won, ended = bool(e.get("won")), True
                    break
                elif e["event"] == "level_end" and e.get("boss"):
                    won, ended = True, True
                    break
        minutes = max(last_t / TIME_SCALE / 60.0, 1e-6)
        return {"won": won and game_overs <= 2, "ended": ended, "game_overs": game_overs, "minutes": minutes}


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--seeds", type=int, default=20)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--frames", type=int, default=30000)
    p.add_argument("--bin", default="build/release/app/ombrel")
    p.add_argument("--out", default="build/difficulty.json")
    p.add_argument("--chapters", default="0,1,2,3,4", help="which chapters, e.g. 0 or 0,1")
    args = p.parse_args()
    if not os.access(args.bin, os.X_OK):
        sys.exit(f"difficulty: {args.bin} not found; build it first (make build)")

    chapters = [int(c) for c in args.chapters.split(",")]
    jobs = []
    for c in chapters:
        name, scene, boss = CHAPTERS[c]
        for level in range(5):
            for seed in range(1, args.seeds + 1):
                jobs.append((name, c, level, boss if level == 4 else scene, seed))
    results = {}
    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.bin, scene, c, level, seed, args.frames): (name, c, level)
                   for (name, c, level, scene, seed) in jobs}
        for fut in concurrent.futures.as_completed(futures):
            key = futures[fut]
            results.setdefault(key, []).append(fut.result())
            done += 1
            if done % 20 == 0 or done == len(jobs):
                print(f"difficulty: {done}/{len(jobs)} runs", file=sys.stderr)

    rows = []
    for c in chapters:
        name = CHAPTERS[c][0]
        for level in range(5):
            runs = results[(name, c, level)]
            wins = sum(r["won"] for r in runs)
            deaths = sum(r["game_overs"] for r in runs)
            minutes = sum(r["minutes"] for r in runs)
            rows.append({"chapter": name, "level": ROMAN[level] + (" (boss)" if level == 4 else ""),
                         "won": wins, "seeds": len(runs), "deaths_per_minute": round(deaths / minutes, 2)})
    os.makedirs(os.path.dirname(args.out) or ".", exist_ok=True)
    with open(args.out, "w") as f:
        json.dump({"pilot": "human", "seeds": args.seeds, "frames": args.frames, "levels": rows}, f, indent=1)

    print("| chapter | level | won within 3 attempts | deaths per minute |")
    print("| --- | --- | --- | --- |")
    for r in rows:
        print(f"| {r['chapter']} | {r['level']} | {r['won']} of {r['seeds']} | {r['deaths_per_minute']:.2f} |")


if __name__ == "__main__":
    main()
