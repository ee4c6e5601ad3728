#!/usr/bin/env python3
"""How hard each level is for a careful person.

Plays every chapter's four levels and its boss fight with the human-model pilot
(`ombrel --pilot human`), once per seed, headless and from a fresh data folder each
time, and reports for each level the share of seeds won within three attempts (a death
and a gate reached with the word incomplete each use one) and the deaths per minute of play.

    tools/difficulty.py [--seeds 20] [--jobs N] [--bin build/release/app/ombrel]

Writes build/difficulty.json and prints a Markdown table (the README's).
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

# Each chapter's name and scenes, from the game's chapter table.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "tuning", "chapters.json"),
          encoding="utf-8") as table:
    CHAPTERS = [(c["name"], c["levelScene"], c["bossScene"]) for c in json.load(table)["chapters"]]
ROMAN = ["I", "II", "III", "IV", "V"]
TIME_SCALE = 1.3  # play runs at 1.3x; the trace's clock is game time


ATTEMPTS = 3
# Who flies: "human" (the careful player), "casual" (the same person on a first evening) or
# "newcomer" (a first try, as slow and rough as a person who has never played).
PILOT = "human"


def play_once(binary, scene, chapter, level, seed, phrase, frames, keep):
    """One run of the game: tries until a gate is reached (or the frames run out)."""
    with tempfile.TemporaryDirectory(prefix="ombrel-difficulty-") as d:
        trace = os.path.join(d, "trace.jsonl")
        cmd = [binary, "--headless", "--scene", scene, "--chapter", str(chapter), "--level", str(level),
               "--phrase", str(phrase),
               "--pilot", PILOT, "--seed", str(seed), "--frames", str(frames),
               "--data-dir", os.path.join(d, "data"), "--trace", trace]
        run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} exited {run.returncode}: {run.stderr.strip()[-400:]}")
        game_overs, won, ended, last_t = 0, False, False, 0.0
        # What ended each try: a death (by what, where) or reaching the gate without the word.
        tries = []
        with open(trace) as f:
            for line in f:
                e = json.loads(line)
                last_t = e.get("t", last_t)
                if e["event"] == "game_over":
                    game_overs += 1
                elif e["event"] == "death":
                    tries.append({"death": e.get("tag"), "x": round(e.get("x", 0), 1), "y": round(e.get("y", 0), 1)})
                elif e["event"] == "level_end" and not e.get("boss") and not e.get("complete", True):
                    tries.append({"incomplete": True, "x": round(e.get("x", 0), 1)})
                elif e["event"] == "score":
                    won, ended = bool(e.get("won")), True
                    break
                elif e["event"] == "level_end" and e.get("boss"):
                    won, ended = True, True
                    break
        if keep and not won:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(trace, os.path.join(keep, f"{scene}-c{chapter}-l{level}-s{seed}.jsonl"))
        return {"won": won, "ended": ended, "game_overs": game_overs, "game_time": last_t, "tries": tries}


def play(binary, scene, chapter, level, seed, frames, keep=None):
    """Up to three attempts at a level, as a person would make them: a death restarts the level
    in the same run; reaching the gate with the word incomplete shows the score screen, and the
    player starts the level again (a new run: the level's draws are new, the phrase the same)."""
    # Each seed asks for another of the chapter's fifteen phrases, as levels do in play.
    phrase = (seed - 1) % 15
    used, deaths, game_time, tries, won, ended = 0, 0, 0.0, [], False, False
    again = 0
    while used < ATTEMPTS:
        run = play_once(binary, scene, chapter, level, seed + 1000 * again, phrase, frames, keep)
        again += 1
        deaths += run["game_overs"]
        game_time += run["game_time"]
        tries += run["tries"]
        used += run["game_overs"] + (1 if run["ended"] else 0)
        ended = run["ended"]
        if not ended:
            break
        if run["won"]:
            won = used <= ATTEMPTS
            break
    minutes = max(game_time / TIME_SCALE / 60.0, 1e-6)
    return {"won": won, "first": won and used == 1, "ended": ended, "game_overs": deaths, "minutes": minutes,
            "seed": seed, "tries": tries, "used": used, "won_try": bool(ended and run["won"])}


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--seeds", type=int, default=20)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    p.add_argument("--frames", type=int, default=30000)
    p.add_argument("--bin", default="build/release/app/ombrel")
    p.add_argument("--out", default="build/difficulty.json")
    p.add_argument("--chapters", default="0,1,2,3,4", help="which chapters, e.g. 0 or 0,1")
    p.add_argument("--levels", default="0,1,2,3,4", help="which levels of each chapter (4 is the boss)")
    p.add_argument("--keep", help="copy the traces of the lost runs into this folder")
    p.add_argument("--why", action="store_true", help="also print what ended the failed tries of each level and of each lost run")
    p.add_argument("--pilot", default="human", choices=["human", "casual", "newcomer"],
                   help="the careful player (the table in the README), a less practised one, or a first-timer")
    args = p.parse_args()
    global PILOT
    PILOT = args.pilot
    if not os.access(args.bin, os.X_OK):
        sys.exit(f"difficulty: {args.bin} not found; build it first (make build)")

    chapters = [int(c) for c in args.chapters.split(",")]
    levels = [int(v) for v in args.levels.split(",")]
    jobs = []
    for c in chapters:
        name, scene, boss = CHAPTERS[c]
        for level in levels:
            for seed in range(1, args.seeds + 1):
                jobs.append((name, c, level, boss if level == 4 else scene, seed))
    results = {}
    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(play, args.bin, scene, c, level, seed, args.frames, args.keep): (name, c, level)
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
        for level in levels:
            runs = sorted(results[(name, c, level)], key=lambda r: r["seed"])
            wins = sum(r["won"] for r in runs)
            firsts = sum(r["first"] for r in runs)
            deaths = sum(r["game_overs"] for r in runs)
            minutes = sum(r["minutes"] for r in runs)
            # What ended every failed try of the level, won seeds included: a change that trades
            # deaths for missed letters shows here though the wins stay the same.
            ended_by = {}
            for r in runs:
                for t in r["tries"]:
                    what = t["death"] if "death" in t else "incomplete"
                    ended_by[what] = ended_by.get(what, 0) + 1
            rows.append({"chapter": name, "level": ROMAN[level] + (" (boss)" if level == 4 else ""),
                         "won": wins, "first": firsts, "tries": sum(r["used"] for r in runs), "won_tries": sum(r["won_try"] for r in runs), "seeds": len(runs), "deaths_per_minute": round(deaths / minutes, 2),
                         "failed_tries": dict(sorted(ended_by.items(), key=lambda kv: -kv[1])),
                         "lost": [{"seed": r["seed"], "ended": r["ended"], "tries": r["tries"]}
                                  for r in runs if not r["won"]],
                         "deaths_at": sorted((t["x"], t["y"]) for r in runs for t in r["tries"] if "death" in t)})
    os.makedirs(os.path.dirname(args.out) or ".", exist_ok=True)
    with open(args.out, "w") as f:
        json.dump({"pilot": args.pilot, "seeds": args.seeds, "frames": args.frames, "levels": rows}, f, indent=1)

    print("| chapter | level | won within 3 attempts | won at the first | deaths per minute |")
    print("| --- | --- | --- | --- | --- |")
    for r in rows:
        print(f"| {r['chapter']} | {r['level']} | {r['won']} of {r['seeds']} | {r['first']} | {r['deaths_per_minute']:.2f} |")
    if args.why:
        for r in rows:
            ended = ", ".join(f"{what} {n}" for what, n in r["failed_tries"].items())
            print(f"{r['chapter']} {r['level']}: {r['won_tries']} of {r['tries']} tries won; "
                  f"failed tries ended by {ended or 'nothing'}")
        for r in rows:
            for lost in r["lost"]:
                tries = ", ".join(f"{t['death']} at ({t['x']}, {t['y']})" if "death" in t else f"incomplete at {t['x']}"
                                  for t in lost["tries"])
                print(f"{r['chapter']} {r['level']} seed {lost['seed']}: {tries or 'no try ended'}"
                      f"{'' if lost['ended'] else ' (out of frames)'}")


if __name__ == "__main__":
    main()
