#!/usr/bin/env python3
"""The measuring half of compare.sh (which says what is measured and how each
game is driven); standard library only. Runs under DISPLAY, an Xvfb of its own."""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

HUD_PERIOD = 0.5
SETTLE_SPREAD_KIB = 1024
SETTLE_SECONDS = 2.0
MENU_HOLD = 5.0
DRIVE_WARM = 5.0
DRIVE_WINDOW = 15.0
GIVE_UP = 90.0

TRIGGER_DEFS = "/usr/share/games/trigger-rally/trigger-rally.config.defs"


def trigger_home(home):
    with open(TRIGGER_DEFS) as f:
        text = f.read()
    text = text.replace('automatic="yes"', 'automatic="no"').replace('width="800"', 'width="1280"')
    text = text.replace('height="600"', 'height="720"').replace('anisotropy="4"', 'anisotropy="0"')
    path = os.path.join(home, ".local", "share", "trigger-rally")
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "trigger-rally-0.6.6.1.config"), "w") as f:
        f.write(text)


def nothing(home):
    pass


# Each game: how to start it at the menu, how to start it and get it driving
# (steps: seconds to wait, then xdotool arguments), and its HOME's settings.
GAMES = {
    "Nitro Ramps": {
        "menu": ["{nitro}", "--data-dir", "{home}/data"],
        "drive": ["{nitro}", "--data-dir", "{home}/data", "--autopilot", "--level", "hard:10"],
        # The count-in and its fly-by come first.
        "steps": [(5, None)],
        "home": nothing,
    },
    "ETR": {
        "menu": ["/usr/games/etr"],
        "drive": ["/usr/games/etr"],
        # The player screen, "Enter an event", the cup's "Continue", "Race!".
        "steps": [(5, ["key", "Return"]), (2, ["key", "Return"]), (2, ["key", "Return"]), (2, ["key", "Return"]),
                  (4, ["keydown", "Up"])],
        "home": nothing,
    },
    "Stormbaan C.": {
        "menu": ["/usr/games/stormbaancoureur", "-fullscreen"],
        "drive": ["/usr/games/stormbaancoureur", "-fullscreen"],
        # "Practice" is the menu's first choice; "a" is the accelerator.
        "steps": [(4, ["key", "Return"]), (3, ["keydown", "a"])],
        "home": nothing,
    },
    "Trigger Rally": {
        "menu": ["/usr/games/trigger-rally"],
        "drive": ["/usr/games/trigger-rally"],
        # Its menus take the mouse: "practice", "Trigger Cup", "Warm Up",
        # "race"; Return takes the first car; Up accelerates.
        "steps": [(6, ["mousemove", "640", "356", "click", "1"]), (2, ["mousemove", "460", "204", "click", "1"]),
                  (2, ["mousemove", "350", "204", "click", "1"]), (2, ["mousemove", "1040", "680", "click", "1"]),
                  (3, ["key", "Return"]), (6, ["keydown", "Up"])],
        "home": trigger_home,
    },
    "STK": {
        "menu": ["/usr/games/supertuxkart", "-w", "-s", "1280x720"],
        "drive": ["/usr/games/supertuxkart", "-w", "-s", "1280x720", "--profile-time=40", "--track=lighthouse",
                  "--numkarts=4", "-N"],
        # It writes Mesa's frame counts out only when it ends by itself: at
        # the end of its profile time, which outlasts the measuring.
        "ends_itself": 45,
        # Its loading.
        "steps": [(20, None)],
        "home": nothing,
    },
}


def status_kib(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime, stime


def window_shown():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], capture_output=True, text=True)
    return bool(out.stdout.strip())


class Run:
    def __init__(self, game, mode, nitro):
        self.spec = GAMES[game]
        self.home = tempfile.mkdtemp(prefix="peers.")
        os.makedirs(os.path.join(self.home, "hud"))
        self.spec["home"](self.home)
        # No sound card here: every game mixes its sound into a null device
        # (SDL's dummy driver, OpenAL Soft's null one; Trigger Rally will not
        # start without a device).
        env = dict(os.environ, HOME=self.home, LIBGL_ALWAYS_SOFTWARE="1", GALLIUM_DRIVER="llvmpipe",
                   SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null",
                   GALLIUM_HUD="fps", GALLIUM_HUD_VISIBLE="false", GALLIUM_HUD_PERIOD=str(HUD_PERIOD),
                   GALLIUM_HUD_DUMP_DIR=os.path.join(self.home, "hud"))
        argv = [a.format(nitro=nitro, home=self.home) for a in self.spec[mode]]
        os.makedirs(os.path.join(self.home, "data"), exist_ok=True)
        self.start = time.monotonic()
        self.proc = subprocess.Popen(argv, env=env, cwd=self.home, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        self.shown = None

    def alive(self):
        return self.proc.poll() is None

    def wait_window(self):
        while self.alive() and time.monotonic() - self.start < GIVE_UP:
            if window_shown():
                self.shown = time.monotonic()
                subprocess.run(["xdotool", "mousemove", "640", "360"], capture_output=True)
                return True
            time.sleep(0.05)
        return False

    def settle(self):
        """Seconds from the exec to the start of the first quiet stretch after the window shows."""
        samples = []
        while self.alive() and time.monotonic() - self.start < GIVE_UP:
            now = time.monotonic()
            rss = status_kib(self.proc.pid, "VmRSS:")
            if rss is None:
                break
            samples.append((now, rss))
            recent = [s for s in samples if s[0] >= now - SETTLE_SECONDS]
            if now - samples[0][0] >= SETTLE_SECONDS and max(r for _, r in recent) - min(r for _, r in recent) <= SETTLE_SPREAD_KIB:
                return recent[0][0] - self.start
            time.sleep(0.05)
        return None

    def frames_between(self, t0, t1):
        """Frames drawn from t0 to t1, from the HUD's dump (one value a period from the window on)."""
        try:
            with open(os.path.join(self.home, "hud", "fps")) as f:
                values = [float(v) for v in f.read().split()]
        except (OSError, ValueError):
            return None
        first = int((t0 - self.shown) / HUD_PERIOD)
        last = int((t1 - self.shown) / HUD_PERIOD)
        window = values[first:last]
        if len(window) < (last - first) * 0.8:
            return None
        return sum(window) * HUD_PERIOD

    def stop(self):
        # SIGINT first: a game that exits cleanly writes out the HUD's dump.
        for sig, grace in ((signal.SIGINT, 5), (signal.SIGTERM, 3), (signal.SIGKILL, 3)):
            if not self.alive():
                break
            try:
                os.killpg(self.proc.pid, sig)
            except ProcessLookupError:
                break
            try:
                self.proc.wait(grace)
            except subprocess.TimeoutExpired:
                pass
        subprocess.run(["xdotool", "keyup", "Up", "a"], capture_output=True)

    def cleanup(self):
        shutil.rmtree(self.home, ignore_errors=True)


def measure_menu(game, nitro):
    run = Run(game, "menu", nitro)
    try:
        if not run.wait_window():
            return None, None
        startup = run.settle()
        if startup is None:
            return None, None
        time.sleep(MENU_HOLD)
        return startup, status_kib(run.proc.pid, "VmHWM:")
    finally:
        run.stop()
        run.cleanup()


def measure_drive(game, nitro):
    run = Run(game, "drive", nitro)
    try:
        if not run.wait_window():
            return None, None, None
        for delay, command in run.spec["steps"]:
            time.sleep(delay)
            if command:
                subprocess.run(["xdotool"] + command, capture_output=True)
        time.sleep(DRIVE_WARM)
        if not run.alive():
            return None, None, None
        t0, c0 = time.monotonic(), cpu_seconds(run.proc.pid)
        time.sleep(DRIVE_WINDOW)
        if not run.alive():
            return None, None, None
        t1, c1 = time.monotonic(), cpu_seconds(run.proc.pid)
        peak = status_kib(run.proc.pid, "VmHWM:")
        if run.spec.get("ends_itself"):
            try:
                run.proc.wait(run.spec["ends_itself"])
            except subprocess.TimeoutExpired:
                pass
        run.stop()
        frames = run.frames_between(t0, t1)
        if not frames:
            return peak, None, None
        return peak, (c1 - c0) * 1000 / frames, frames / (t1 - t0)
    finally:
        run.stop()
        run.cleanup()


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--nitro", required=True)
    args = parser.parse_args()
    names = list(GAMES)
    results = {name: {"startup": [], "menu": [], "drive": [], "cpu": [], "fps": []} for name in names}
    for r in range(args.rounds):
        # Interleaved, the order turned a step each round, so load on the
        # machine falls on every game alike.
        order = names[r % len(names):] + names[:r % len(names)]
        for name in order:
            startup, menu = measure_menu(name, args.nitro)
            peak, cpu, fps = measure_drive(name, args.nitro)
            res = results[name]
            res["startup"].append(startup)
            res["menu"].append(menu / 1024 if menu else None)
            res["drive"].append(peak / 1024 if peak else None)
            res["cpu"].append(cpu)
            res["fps"].append(fps)
            print(f"round {r + 1}: {name:14s} start-up {fmt(startup, 's', 2)}, menu peak {fmt(res['menu'][-1], 'MiB')}, "
                  f"drive peak {fmt(res['drive'][-1], 'MiB')}, CPU {fmt(cpu, 'ms a frame')}, {fmt(fps, 'fps')}",
                  flush=True)
    rows = [("start-up to the settled menu (s)", "startup", 2), ("peak memory at the menu (MiB)", "menu", 0),
            ("peak memory driving (MiB)", "drive", 0), ("CPU per driving frame, all threads (ms)", "cpu", 1),
            ("driving fps", "fps", 1)]
    print(f"\nmedians of {args.rounds} rounds; ratio = Nitro Ramps / the peer (below 1: ours is less)")
    print(f"{'':42s}" + "".join(f"{n:>16s}" for n in names))
    for label, key, digits in rows:
        meds = {n: median(results[n][key]) for n in names}
        print(f"{label:42s}" + "".join(f"{fmt(meds[n], '', digits):>16s}" for n in names))
        ours = meds[names[0]]
        ratios = [ours / meds[n] if ours and meds[n] else None for n in names[1:]]
        print(f"{'  ratio':42s}{'':16s}" + "".join(f"{fmt(x, '', 2):>16s}" for x in ratios))


def fmt(value, unit, digits=1):
    if value is None:
        return "n/a"
    return f"{value:.{digits}f}" + (f" {unit}" if unit else "")


if __name__ == "__main__":
    main()
