#!/usr/bin/env python3
"""Runs the benchmarks and the whole-program measurements and writes docs/PERFORMANCE.md.

Called by scripts/bench inside one Xvfb server: argv[1] is the release build folder, argv[2] the output.
Whole-program runs use the engine's environment hooks (QX_FRAME_STATS, QX_MAX_FRAMES); everything else
comes from the Google Benchmark programs' JSON output."""
import json
import os
import platform
import statistics
import subprocess
import sys
import time

BUDGET_MS = 1000.0 / 60.0
build, out_path = sys.argv[1], sys.argv[2]
bench_dir = os.path.join(build, "bench")
game = os.path.join(build, "gloamfell")
scratch = os.path.join(build, "bench_runs")
os.makedirs(scratch, exist_ok=True)


def run_benchmark(name, *args, env=None, tag=""):
    """Runs one benchmark program (with env added to the environment); returns its benchmark records."""
    path = os.path.join(scratch, name + tag + ".json")
    cmd = [os.path.join(bench_dir, name), "--benchmark_out=" + path, "--benchmark_out_format=json", *args]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, env=dict(os.environ, **(env or {})))
    with open(path) as f:
        return json.load(f)["benchmarks"]


def find(records, name, aggregate=None):
    for r in records:
        if r["name"].startswith(name) and (aggregate is None or r.get("aggregate_name") == aggregate):
            return r
    raise KeyError(name)


def read_stats(path):
    """QX_FRAME_STATS file: (start_ns, [(work_us, frame_us, swapped_ns)])."""
    start, rows = None, []
    with open(path) as f:
        for line in f:
            if line.startswith("# start_ns"):
                start = int(line.split()[2])
            elif not line.startswith("#"):
                _, work, frame, swapped = line.split()
                rows.append((float(work), float(frame), int(swapped)))
    return start, rows


def run_game(frames, stats_name, extra_env=None):
    """The real program for `frames` frames; returns (launch_ns, stats, peak resident MB)."""
    stats = os.path.join(scratch, stats_name)
    env = dict(os.environ, QX_FRAME_STATS=stats, QX_MAX_FRAMES=str(frames), **(extra_env or {}))
    launch = time.monotonic_ns()
    proc = subprocess.Popen([game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    if status != 0:
        raise RuntimeError("gloamfell exited with status %d" % status)
    return launch, read_stats(stats), usage.ru_maxrss / 1024.0


def read_steal_ms():
    """CPU time the host took from this machine's virtual CPUs so far (all CPUs, ms); 0 where not told."""
    try:
        with open("/proc/stat") as f:
            fields = f.readline().split()
        return int(fields[8]) * 1000.0 / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return 0.0


def cpu_seconds(pid):
    """CPU time (user + system, every thread) the process has used so far, seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def paced_cpu_share(cmd, env, skip_s, measure_s):
    """Runs cmd paced (no fixed frame time), skips its first skip_s seconds and returns the CPU time it used
    over the next measure_s seconds as a share of one core; the process is then stopped."""
    proc = subprocess.Popen(cmd, env=dict(os.environ, **env), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    time.sleep(skip_s)
    wall0, cpu0 = time.monotonic(), cpu_seconds(proc.pid)
    time.sleep(measure_s)
    wall1, cpu1 = time.monotonic(), cpu_seconds(proc.pid)
    proc.terminate()
    try:
        proc.wait(timeout=30)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    return (cpu1 - cpu0) / (wall1 - wall0)


def quantile(values, q):
    v = sorted(values)
    return v[min(len(v) - 1, int(q * len(v)))]


lines = []
say = lines.append

# ---- 3. Start-up to the first drawn frame, the game and its floor alternating ----
game_ms, game_inproc_ms, floor_ms = [], [], []
for i in range(15):
    launch, (start, rows), _ = run_game(1, "startup.txt")
    game_ms.append((rows[0][2] - launch) / 1e6)
    game_inproc_ms.append((rows[0][2] - start) / 1e6)
    launch = time.monotonic_ns()
    printed = subprocess.run([os.path.join(bench_dir, "startup_floor_bench"), "--first-frame"], check=True,
                             capture_output=True, text=True).stdout
    floor_ms.append((int(printed.split()[1]) - launch) / 1e6)

# ---- 4. Frame pacing (menu, no input), and the menu's frame work ----
steal_before = read_steal_ms()
_, (_, rows), peak_rss_menu = run_game(1300, "pacing.txt")
steal_ms = read_steal_ms() - steal_before
paced = [r[1] / 1000.0 for r in rows[100:1300]]
menu_work = [r[0] / 1000.0 for r in rows[100:1300]]

# ---- 4b. CPU of the whole process, paced at 60 frames a second at 1920x1080, against clear and swap ----
# Rounds interleaved: the floor program, the game in the main menu (no input, past the splash), the game
# in the first level's start room with the light on (bench/lit_level.input, past the level's fade-in).
CPU_ROUNDS = 5
cpu_load_before = os.getloadavg()[0]
cpu_runs = {"floor": [], "menu": [], "lit": []}
# The paced frames in rounds of their own between the CPU rounds: one run of 600 frames swings with the
# machine's load, so the figure is the median of the rounds.
paced_rounds = []
for i in range(CPU_ROUNDS):
    steal_at = read_steal_ms()
    paced_rounds.append(find(run_benchmark("frame_rate_bench", "--benchmark_filter=BM_PacedFrames",
                                           tag="_paced%d" % i), "BM_PacedFrames"))
    paced_rounds[-1]["steal_ms"] = read_steal_ms() - steal_at
    cpu_runs["floor"].append(paced_cpu_share([os.path.join(bench_dir, "startup_floor_bench"), "--paced", "100000"],
                                             {}, 2.0, 6.0))
    cpu_runs["menu"].append(paced_cpu_share([game], {"QX_MAX_FRAMES": "100000"}, 5.0, 6.0))
    cpu_runs["lit"].append(paced_cpu_share([game], {"QX_MAX_FRAMES": "100000", "QX_INPUT_SCRIPT": os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "lit_level.input")}, 9.0, 6.0))
cpu_load_after = os.getloadavg()[0]

# ---- Benchmarks ----
frames = run_benchmark("gameplay_frame_bench")
frames_load = os.getloadavg()[:2]
# The room frames against their floor again in runs of their own: one run's ratio moves by a few
# hundredths with the host, so the verdict goes by the median of the rounds (the full run is the first).
FLOOR_ROUNDS = 5
room_rounds = [frames] + [run_benchmark("gameplay_frame_bench", "--benchmark_filter=BM_BusiestRoomFrame/",
                                        tag="_rooms%d" % i) for i in range(1, FLOOR_ROUNDS)]


def floor_ratios(level, f):
    """The room frame's frame / floor in every round, lowest first."""
    return sorted(find(r, "BM_BusiestRoomFrame/%d/%d/" % (level, f))["frame_over_floor"] for r in room_rounds)


# The same room frame with llvmpipe's rasteriser on 1, 2, 4 and 8 threads (the default is one per CPU).
THREADS = (1, 2, 4, 8)
by_threads = {n: find(run_benchmark("gameplay_frame_bench", "--benchmark_filter=BM_BusiestRoomFrame/2/0/",
                                    env={"LP_NUM_THREADS": str(n)}, tag="_threads%d" % n),
                      "BM_BusiestRoomFrame/2/0/") for n in THREADS}
# Five runs of the entry benchmark; the ratio is reported as their median and spread.
entries = [run_benchmark("level_entry_bench", tag="_run%d" % i) for i in range(5)]
memory = run_benchmark("memory_bench")
audio = run_benchmark("audio_bench", "--benchmark_filter=BM_MixStreams/32|BM_MixStreamsMixerAlone")
floor_bench = run_benchmark("startup_floor_bench")
others = {n: run_benchmark(n) for n in ("mesh_bench", "texture_bench", "input_bench")}

cpu = platform.processor() or platform.machine()
try:
    with open("/proc/cpuinfo") as f:
        cpu = next(l.split(":", 1)[1].strip() for l in f if l.startswith("model name"))
except (OSError, StopIteration):
    pass
renderer = "Mesa llvmpipe under Xvfb (1920 by 1080 by 24)"

say("# Performance")
say("")
say("Written by `scripts/bench` on %s. Machine: %s, %d logical CPUs, load average at the end %.1f "
    "(a shared machine: other jobs run beside these measurements). Graphics: %s. Release build "
    "(`-O3`), sound to SDL's `dummy` driver." % (time.strftime("%Y-%m-%d %H:%M"), cpu, os.cpu_count(),
                                                 os.getloadavg()[0], renderer))
say("")
say("Reproduce: `scripts/bench` (builds `build/bench`, runs everything under one Xvfb server, rewrites "
    "this file). Every figure below comes from that one run; ratios are taken between neighbouring "
    "measurements of the same run. Budget = 1/60 s = 16.67 ms.")
say("")


def verdict(ok):
    return "met" if ok else "**missed**"


say("## 1. Frame work without the wait")
say("")
say("`bench/gameplay_frame_bench`: 600 frames after 30 of warm-up, the player in the room of each level "
    "that holds the most hurdles, light on and sweeping, health and battery held full; one frame = "
    "frame start, input, `HandleInput`, `Update`, `Draw`, error checks, `glFinish`, swap. The empty frame "
    "is the same bracket around a state that draws nothing. Load average when the frames were measured: "
    "%.1f (1 minute), %.1f (5 minutes)." % frames_load)
say("")
say("| Case | median ms | p99 ms | median / budget | p99 / budget | target | verdict |")
say("|---|---|---|---|---|---|---|")
empty = {}
for f in (0, 1):
    r = find(frames, "BM_EmptyFrame/%d/" % f)
    empty[f] = r["frame_median_ms"]
    say("| empty frame, %s | %.2f | %.2f | %.3f | %.3f | | |" % (
        "800x600" if f == 0 else "1920x1080", r["frame_median_ms"], r["frame_p99_ms"],
        r["frame_median_budget"], r["frame_p99_budget"]))
for f in (0, 1):
    for level in (2, 3, 4):
        r = find(frames, "BM_BusiestRoomFrame/%d/%d/" % (level, f))
        if f == 0:
            ok = r["frame_median_budget"] <= 0.08 and r["frame_p99_budget"] <= 0.20
            target = "median <= 0.08, p99 <= 0.20"
        else:
            ok = r["frame_median_budget"] <= 0.20
            target = "median <= 0.20"
        say("| level %d, %s (%d hurdles) | %.2f | %.2f | %.3f | %.3f | %s | %s |" % (
            level - 1, "800x600" if f == 0 else "1920x1080", r["hurdles_in_room"], r["frame_median_ms"],
            r["frame_p99_ms"], r["frame_median_budget"], r["frame_p99_budget"], target, verdict(ok)))
say("")
say("Against the floor: interleaved with every room frame above, in the same process, the same picture "
    "drawn the cheapest way found: the finished picture read back before the frame's swap (outside the "
    "timed work), then copied in again in a frame of its own, with one texture fetch a pixel and no "
    "blending, over only the 16 by 16 tiles that hold anything but the clear colour; same frame bracket "
    "(frame start, finish, frame end with its error checks and swap), its own picture read back before "
    "its swap and left out of the time as the room frame's is (a swap after a read-back takes longer); "
    "the floor's texture and tiles are made from the picture after the room frame's swap, in neither "
    "frame.")
say("")
say("The first four columns come from the full run above; frame / floor is the median of %d rounds (that "
    "run and %d runs of the room frames alone, one after another), with the rounds' lowest and highest." % (
        FLOOR_ROUNDS, FLOOR_ROUNDS - 1))
say("")
say("| Case | frame median ms | floor median ms | floor p99 ms | frame / floor, median of rounds | rounds "
    "| target 1.3 | tiles drawn (share of the window) | pixels the floor got wrong |")
say("|---|---|---|---|---|---|---|---|---|")
for f in (0, 1):
    for level in (2, 3, 4):
        r = find(frames, "BM_BusiestRoomFrame/%d/%d/" % (level, f))
        ratios = floor_ratios(level, f)
        median = quantile(ratios, 0.5)
        say("| level %d, %s | %.2f | %.2f | %.2f | %.3f | %.3f to %.3f | %s | %.3f | %d |" % (
            level - 1, "800x600" if f == 0 else "1920x1080", r["frame_median_ms"], r["floor_median_ms"],
            r["floor_p99_ms"], median, ratios[0], ratios[-1], verdict(median <= 1.3),
            r["floor_tile_share"], r["floor_differing_pixels"]))
say("")
say("Median frame over the empty frame at the same size: " + ", ".join(
    "level %d %s %.2fx" % (level - 1, "800x600" if f == 0 else "1920x1080",
                           find(frames, "BM_BusiestRoomFrame/%d/%d/" % (level, f))["frame_median_ms"] /
                           empty[f]) for f in (0, 1) for level in (2, 3, 4)) + ".")
say("")
say("Where each room frame goes (medians, ms; the parts are timed in the same frames, with a `glFinish` "
    "after `Draw` so that issuing the calls and waiting for the rasteriser are told apart), and how many "
    "screens of pixels `Draw` writes (a `GL_SAMPLES_PASSED` query over one more frame):")
say("")
say("| Case | frame start, input, `HandleInput` | `Update` | `Draw` issued | rasteriser | error checks + swap "
    "| screens filled |")
say("|---|---|---|---|---|---|---|")
for f in (0, 1):
    for level in (2, 3, 4):
        r = find(frames, "BM_BusiestRoomFrame/%d/%d/" % (level, f))
        say("| level %d, %s | %.2f | %.3f | %.2f | %.2f | %.2f | %.2f |" % (
            level - 1, "800x600" if f == 0 else "1920x1080", r["start_median_ms"], r["update_median_ms"],
            r["draw_median_ms"], r["raster_median_ms"], r["swap_median_ms"], r["screens_filled"]))
say("")
say("The floor's own parts in the same frames (medians, ms): what the room frame spends beyond it is the "
    "difference, column by column.")
say("")
say("| Case | frame start | drawing issued | rasteriser | error checks + swap |")
say("|---|---|---|---|---|")
for f in (0, 1):
    for level in (2, 3, 4):
        r = find(frames, "BM_BusiestRoomFrame/%d/%d/" % (level, f))
        say("| level %d, %s | %.2f | %.2f | %.2f | %.2f |" % (
            level - 1, "800x600" if f == 0 else "1920x1080", r["floor_start_median_ms"],
            r["floor_draw_median_ms"], r["floor_raster_median_ms"], r["floor_swap_median_ms"]))
say("")
default_room = find(frames, "BM_BusiestRoomFrame/2/0/")
say("Level 1 at 800x600 with the rasteriser on fewer threads (`LP_NUM_THREADS`), median ms: " + ", ".join(
    "%d: frame %.2f, rasteriser %.2f" % (n, by_threads[n]["frame_median_ms"], by_threads[n]["raster_median_ms"])
    for n in THREADS) + "; one per CPU (%d): frame %.2f, rasteriser %.2f." % (
        os.cpu_count(), default_room["frame_median_ms"], default_room["raster_median_ms"]))
say("")
say("Whole program (`QX_FRAME_STATS`, menu after the splash, frames 100 to 1299 of the paced run): "
    "work median %.2f ms (%.3f of the budget), p99 %.2f ms (%.3f)." % (
        statistics.median(menu_work), statistics.median(menu_work) / BUDGET_MS, quantile(menu_work, 0.99),
        quantile(menu_work, 0.99) / BUDGET_MS))
say("")

say("## 2. Entering a level")
say("")
say("`bench/level_entry_bench`, 5 repetitions each, side by side per level. The floor decodes every PNG "
    "file the entry opens (recorded through `fopen`), in order, with libpng's simplified reader.")
say("")
say("The main thread's CPU time beside the wall time: on a loaded machine the entry waits for the "
    "rasteriser threads at every `glFinish` and for a core, which the CPU column leaves out.")
say("")
say("Five runs of the benchmark one after the other; each run measures, level by level side by side, five "
    "entries and then five libpng passes over the same pictures. A run's ratio is the entry's median "
    "over the floor's median; the table gives the median of the five runs' ratios and their spread "
    "(lowest to highest), with the times of the run that gave the median ratio.")
say("")
say("| Level | PNG files | Load + Initialize ms (sd) | its CPU ms | libpng alone ms (sd) | engine decoder ms "
    "| ratio, median of 5 runs | spread | CPU ratio | target 1.5 |")
say("|---|---|---|---|---|---|---|---|---|---|")
for level in (2, 3, 4):
    runs = []
    for entry in entries:
        e = find(entry, "BM_EnterLevel/%d/" % level, "median")
        p = find(entry, "BM_LibpngAlone/%d/" % level, "median")
        runs.append((e["real_time"] / p["real_time"], entry))
    runs.sort(key=lambda r: r[0])
    ratio, entry = runs[len(runs) // 2]
    e = find(entry, "BM_EnterLevel/%d/" % level, "median")
    es = find(entry, "BM_EnterLevel/%d/" % level, "stddev")
    p = find(entry, "BM_LibpngAlone/%d/" % level, "median")
    ps = find(entry, "BM_LibpngAlone/%d/" % level, "stddev")
    d = find(entry, "BM_EngineDecode/%d/" % level, "median")
    cpu_ratio = e["cpu_time"] / p["cpu_time"]
    say("| %d | %d | %.1f (%.1f) | %.1f | %.1f (%.1f) | %.1f | %.2f | %.2f to %.2f | %.2f | %s |" % (
        level - 1, e["png_files"], e["real_time"], es["real_time"], e["cpu_time"], p["real_time"],
        ps["real_time"], d["real_time"], ratio, runs[0][0], runs[-1][0], cpu_ratio, verdict(ratio <= 1.5)))
say("")

say("## 3. Start-up to the first drawn frame")
say("")
say("15 launches of each, alternating: from the launch (`exec`) to the return of the first swap "
    "(`QX_FRAME_STATS`, `QX_MAX_FRAMES=1`). The floor is `startup_floor_bench --first-frame`: SDL window, "
    "GL context, one cleared frame swapped.")
say("")
say("| | median ms | min ms | max ms |")
say("|---|---|---|---|")
say("| gloamfell, launch to first frame | %.1f | %.1f | %.1f |" % (statistics.median(game_ms), min(game_ms),
                                                               max(game_ms)))
say("| gloamfell, its static start to first frame | %.1f | %.1f | %.1f |" % (
    statistics.median(game_inproc_ms), min(game_inproc_ms), max(game_inproc_ms)))
say("| floor: window + context alone | %.1f | %.1f | %.1f |" % (statistics.median(floor_ms), min(floor_ms),
                                                              max(floor_ms)))
fb = find(floor_bench, "BM_WindowWithContext", "median")
say("")
say("Ratio game / floor (medians): %.2f. Target below 500 ms: %s. In one process with the driver already "
    "loaded a window and context cost %.1f ms (median of 5)." % (
        statistics.median(game_ms) / statistics.median(floor_ms), verdict(statistics.median(game_ms) < 500),
        fb["real_time"]))
say("")

say("## 4. Frame pacing and what the paced frames cost")
say("")
say("The frame-rate controller sleeps through each frame's wait but its last stretch and spins only through "
    "that stretch, whose length follows how late the host's sleeps wake.")
say("")
paced_rounds.sort(key=lambda r: r["mean_over_limit_pct"])
fr = paced_rounds[len(paced_rounds) // 2]
shortest = min(r["frame_min_us"] for r in paced_rounds)
say("`bench/frame_rate_bench` `BM_PacedFrames`, 600 frames of a state that draws nothing (800x600), paced at "
    "60 a second, in %d rounds between the CPU rounds below: shortest measured frame of all rounds %.1f us "
    "(target no frame shorter than 16,666.7 us: %s); mean of the median round %.1f us (%+.3f%% of 1/60 s; "
    "target within 0.5%%: %s; the rounds %s), its longest frame %.1f us, wall-clock interval between frame "
    "starts %.1f us on average; the process used %.1f%% of a core." % (
        len(paced_rounds), shortest, verdict(shortest >= 1e6 / 60.0 - 1e-3), fr["frame_mean_us"],
        fr["mean_over_limit_pct"], verdict(abs(fr["mean_over_limit_pct"]) <= 0.5),
        ", ".join("%+.3f%%" % r["mean_over_limit_pct"] for r in paced_rounds), fr["frame_max_us"],
        fr["wall_mean_us"], fr["cpu_share"] * 100))
say("")
say("Where the excess over 1/60 s comes from (frames more than 0.02 ms late, by the controller's record of "
    "each wait; us of the mean frame, frames in brackets):")
say("")
say("| round | mean excess us | work alone overran | sleep woke past the end | spin begun in time ended late "
    "| steal time, all CPUs, ms |")
say("|---|---|---|---|---|---|")
for r in paced_rounds:
    say("| %+.3f%% | %.1f | %.1f (%d) | %.1f (%d) | %.1f (%d) | %.0f |" % (
        r["mean_over_limit_pct"], r["over_limit_mean_us"], r["work_over_mean_us"], r["work_over_frames"],
        r["woke_late_mean_us"], r["woke_late_frames"], r["spin_late_mean_us"], r["spin_late_frames"],
        r["steal_ms"]))
say("")
say("A spin that began in time and still ended late lost its core to another thread while it spun; a sleep "
    "that woke past the end was not run again in time. Both are the host's scheduling (steal time is what "
    "the hypervisor took from this machine's virtual CPUs during the round): the work fits, and the wait "
    "never ends a frame early.")
say("")
floor_cpu = statistics.median(cpu_runs["floor"])
say("CPU of the whole process (user and system time of every thread, from `/proc`), paced at 60 frames a "
    "second at 1920x1080: %d interleaved rounds of the floor (`startup_floor_bench --paced`: a window over "
    "the whole display, cleared and swapped, asleep between frames), the game in the main menu (6 s after "
    "its first 5) and the game in the first level's start room with the light on (`bench/lit_level.input`, "
    "6 s after its first 9). Load average %.1f before, %.1f after." % (CPU_ROUNDS, cpu_load_before,
                                                                         cpu_load_after))
say("")
say("| | median share of a core | lowest | highest | median / floor | target | verdict |")
say("|---|---|---|---|---|---|---|")
for key, label in (("floor", "floor: clear and swap"), ("menu", "main menu"), ("lit", "lit level")):
    v = cpu_runs[key]
    ratio = statistics.median(v) / floor_cpu if floor_cpu > 0 else float("inf")
    target = "" if key == "floor" else "at most 4"
    ok = "" if key == "floor" else verdict(ratio <= 4.0)
    say("| %s | %.2f | %.2f | %.2f | %.2f | %s | %s |" % (label, statistics.median(v), min(v), max(v), ratio,
                                                       target, ok))
say("")
mean = statistics.fmean(paced)
sd = statistics.pstdev(paced)
say("Whole program in the menu, 1,200 frames (frames 100 to 1299), frame time as the controller measured "
    "it: mean %.4f ms (%+.3f%% of 1/60 s; target within 0.2%%: %s), standard deviation %.3f ms (target "
    "below 0.2 ms: %s), min %.3f ms, max %.3f ms." % (
        mean, (mean / BUDGET_MS - 1) * 100, verdict(abs(mean / BUDGET_MS - 1) < 0.002), sd,
        verdict(sd < 0.2), min(paced), max(paced)))
say("")
# Which frames came out long: those whose work alone overran the limit, and those whose work fitted but
# whose spin ended late (the thread was off its CPU while it waited).
overran = [(w, t) for w, t in zip(menu_work, paced) if w >= BUDGET_MS]
late = [(w, t) for w, t in zip(menu_work, paced) if w < BUDGET_MS and t > BUDGET_MS + 0.05]
variance = sum((t - mean) ** 2 for t in paced)
share_late = sum((t - mean) ** 2 for _, t in late) / variance if variance > 0 else 0.0
say("Long frames: %d whose work alone overran 1/60 s, %d whose work fitted but whose wait ended more than "
    "0.05 ms late (by up to %.2f ms), which make %.0f%% of the variance. The host took %.0f ms of CPU time "
    "from this machine's virtual CPUs during the run (steal time, all CPUs)." % (
        len(overran), len(late), max((t - BUDGET_MS for _, t in late), default=0.0), share_late * 100,
        steal_ms))
say("")

say("## 5. Memory")
say("")
m = memory[0]
say("`bench/memory_bench`: the menu (which goes full screen, as every later level runs), the first entry of "
    "level 1, 100 restarts, then 30 level changes (2, 3, menu, 1, ...), 10 frames after each.")
say("")
say("| | resident MB | heap in use MB |")
say("|---|---|---|")
say("| after the first entry | %.1f | %.1f |" % (m["rss_after_entry_mb"], m["heap_after_entry_mb"]))
say("| after 100 restarts | %.1f | %.1f |" % (m["rss_after_restarts_mb"], m["heap_after_restarts_mb"]))
say("| after 30 level changes | %.1f | %.1f |" % (m["rss_at_end_mb"], m["heap_at_end_mb"]))
say("")
say("Growth %.1f MB (target within 2 MB: %s); peak resident %.1f MB in the benchmark, %.1f MB for the "
    "whole program's 1,300 menu frames." % (m["rss_growth_mb"], verdict(abs(m["rss_growth_mb"]) <= 2.0),
                                          m["rss_peak_mb"], peak_rss_menu))
say("")

say("## 6. Growth: one room holding N enemies")
say("")
say("`BM_EnemyCrowd/N`: a level of four rooms, N walkers in the second, the player at its centre.")
say("")
say("| N | Update median ms | Update / budget | Update p99 ms | frame median ms | frame / budget |")
say("|---|---|---|---|---|---|")
largest_update, largest_frame = None, None
for n in (5, 10, 20, 50, 64):  # 64: the most enemies a room may hold
    r = find(frames, "BM_EnemyCrowd/%d/" % n)
    say("| %d | %.3f | %.4f | %.3f | %.2f | %.3f |" % (n, r["update_median_ms"], r["update_median_budget"],
                                                      r["update_p99_ms"], r["frame_median_ms"],
                                                      r["frame_median_budget"]))
    if r["update_median_budget"] < 0.10:
        largest_update = n
    if r["frame_median_budget"] < 0.10:
        largest_frame = n
say("")
say("Largest N whose Update median stays under 0.10 of the budget: %s; whose whole frame does: %s." % (
    largest_update or "none", largest_frame or "none"))
say("")
say("`BM_LevelAtCaps/H/E/S`: the worst level the game accepts, at the caps of the level format: S by S "
    "rooms, H hurdles all in the player's room, E of them enemies (the rest light switches, so none dies); "
    "and a level at half of each cap.")
say("")
say("| H / E / S | Update median ms | frame median ms | frame / budget | frame p99 ms |")
say("|---|---|---|---|---|")
for r in frames:
    if r["name"].startswith("BM_LevelAtCaps/"):
        size = "/".join(r["name"].split("/")[1:4])
        say("| %s | %.3f | %.2f | %.3f | %.2f |" % (size, r["update_median_ms"], r["frame_median_ms"],
                                                  r["frame_median_budget"], r["frame_p99_ms"]))
say("")

say("## 7. Sound")
say("")
a = find(audio, "BM_MixStreams/32")
b = find(audio, "BM_MixStreamsMixerAlone/32")
say("`bench/audio_bench`: 32 looping music streams decoded and mixed, one game frame of audio per "
    "iteration: %.2f%% of one core (target below 5%%: %s); the mixer decoding alone: %.2f%%." % (
        a["core_fraction"] * 100, verdict(a["core_fraction"] < 0.05), b["core_fraction"] * 100))
say("")

say("## Other benchmarks")
say("")
say("| Benchmark | real time | CPU time |")
say("|---|---|---|")
for name, records in others.items():
    for r in records:
        say("| %s %s | %.3g %s | %.3g %s |" % (name, r["name"], r["real_time"], r["time_unit"], r["cpu_time"],
                                              r["time_unit"]))
say("")

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "findings.md")) as f:
    lines.append(f.read().rstrip() + "\n")

with open(out_path, "w") as f:
    f.write("\n".join(lines))
print("wrote " + out_path)
