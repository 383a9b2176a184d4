#!/usr/bin/env python3
"""Replays candidate shots on a level headless and prints those that reach the goal.

A shot is an angle (degrees, from the hero) and a strength (0..1]; strength 1 is a tap, less
is a drag released where the hero's bow gives that strength. Shots already chosen go in
--prefix (a touch script); the candidate is fired at --at seconds.

  tools/aim_search.py 42 --at 0.5 --angles 10:60:2 --strengths 0.4:1:0.05 --goal left=1
"""
import argparse, concurrent.futures as cf, math, os, re, subprocess, tempfile

PPU = 720 / 4.6
HALF_W = 1280 / 2 / PPU


def to_screen(x, y):
    return (x + HALF_W) * PPU, (y + 2.3) * PPU


def shot_lines(t, angle, strength, hero=(-3.5, -1.2)):
    a = math.radians(angle)
    if strength >= 1:
        d = 3.0
    else:
        d = 4.2 * (strength + 2) / 3
    px, py = to_screen(hero[0] + d * math.cos(a), hero[1] + d * math.sin(a))
    if strength >= 1:
        return [f"{t:.3f} down {px:.1f} {py:.1f}", f"{t + 0.05:.3f} up {px:.1f} {py:.1f}"]
    # a drag: pressed 0.8 m nearer the hero than the release point, so the bow reads it as a pull
    qx, qy = to_screen(hero[0] + (d - 0.8) * math.cos(a), hero[1] + (d - 0.8) * math.sin(a))
    return [f"{t:.3f} down {qx:.1f} {qy:.1f}", f"{t + 0.05:.3f} move {px:.1f} {py:.1f}",
            f"{t + 0.1:.3f} up {px:.1f} {py:.1f}"]


def run(app, content, level, lines, seconds, seed):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        path = f.name
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=0")
    cmd = [app, "--headless", "--content", content, "--scene", f"level{level}", "--input", path,
           "--seconds", str(seconds)]
    if seed is not None:
        cmd += ["--seed", str(seed)]
    res = subprocess.run(cmd, capture_output=True, text=True, env=env)
    out = res.stdout + res.stderr
    os.unlink(path)
    left = [int(m) for m in re.findall(r"ballon killed : (\d+)", out)]
    outcome = next((l for l in out.splitlines() if l.startswith("level ")), "")
    return outcome, (min(left) if left else None)


def frange(spec):
    a, b, s = (float(v) for v in spec.split(":"))
    n = int(round((b - a) / s)) + 1
    return [a + i * s for i in range(n)]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("level", type=int)
    p.add_argument("--app", default=os.environ.get("APP", "build-san/app"))
    p.add_argument("--content", default="content")
    p.add_argument("--prefix", default="")
    p.add_argument("--at", type=float, default=0.5)
    p.add_argument("--angles", default="0:60:2")
    p.add_argument("--strengths", default="1:1:1")
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--goal", default="won", help="won, or left=N balloons at most")
    p.add_argument("--seed", type=int)
    p.add_argument("--jobs", type=int, default=4)
    args = p.parse_args()
    prefix = open(args.prefix).read().splitlines() if args.prefix else []
    cands = [(a, s) for a in frange(args.angles) for s in frange(args.strengths)]
    with cf.ThreadPoolExecutor(args.jobs) as ex:
        futs = {ex.submit(run, args.app, args.content, args.level,
                          prefix + shot_lines(args.at, a, s), args.seconds, args.seed): (a, s)
                for a, s in cands}
        for fut in cf.as_completed(futs):
            a, s = futs[fut]
            outcome, left = fut.result()
            ok = ("won" in outcome) if args.goal == "won" else (
                left is not None and left <= int(args.goal.split("=")[1]))
            if ok:
                print(f"angle {a:.1f} strength {s:.2f}: {outcome} left={left}")
                print("   " + " | ".join(shot_lines(args.at, a, s)), flush=True)


if __name__ == "__main__":
    main()
