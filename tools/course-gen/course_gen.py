#!/usr/bin/env python3
"""Makes the game's 45 courses (assets/courses/*.json) from fixed seeds.

    python3 tools/course-gen/course_gen.py            # writes every course
    python3 tools/course-gen/course_gen.py easy_07    # just the ones named
    python3 tools/course-gen/course_gen.py --preview DIR   # also a top view PNG each
    python3 tools/course-gen/course_gen.py --out DIR       # write the courses there instead

Each course is drawn by a turtle: straights, curves, banked curves and
slopes, with stunts (a ramp with a booster, a gap over water, a landing),
hurdle chicanes, coin lines, nitro and decorations. How long, how twisty and
how daring a course is follows its place on its ladder. The booster speed of
the level that plays a course (assets/catalogue/levels.json) sizes its
stunts; the driving time a course is laid out for is the ladder's own pace
(design_seconds), not the level's starsTime, which is measured from the
autopilot's runs of the finished courses. The flights are worked out with
the same sums the game's course validator uses, so every stunt lands on
road. Free courses are open plazas
with stunt ramps, free-trigger portals and a tour to the finish.

Only the standard library is used; the output is the same on every run, so
the committed files can be regenerated and compared. Change this script, not
the files.
"""

import json
import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
COURSES = os.path.join(ROOT, "assets", "courses")
LEVELS = os.path.join(ROOT, "assets", "catalogue", "levels.json")
SEED = 20240611

GRAVITY = 9.81
ROAD_Y = 0.05           # ground-level roads sit this far above the ground
BOOSTER_START = 5.0     # metres up the ramp the booster begins
SLOWEST, FASTEST = 0.9, 1.08
OWN_SLOWEST = 0.8       # an unboosted ramp: of the speed the line advises up it...
OWN_FASTEST = 1.6       # ...and with NITRO pressed 20 m before its foot
MAX_LANDING_SPEED = 10.3  # the validator allows 11; keep a margin


def rad(d):
    return d * math.pi / 180.0


def r3(v):
    return round(v + 0.0, 3)


def vec(*v):
    return [r3(x) for x in v]


def smooth(t):
    return t * t * (3 - 2 * t)


# ---- geometry, as CourseGeometry has it --------------------------------------

def forward(yaw):
    return (math.sin(rad(yaw)), math.cos(rad(yaw)))


def right(yaw):
    return (math.cos(rad(yaw)), -math.sin(rad(yaw)))


def local_to_world(pos, yaw, lx, lz):
    """A point of a piece's own space (x right, z forward) in course space."""
    fx, fz = forward(yaw)
    rx, rz = right(yaw)
    return (pos[0] + rx * lx + fx * lz, pos[2] + rz * lx + fz * lz)


def road_local(shape, radius, angle, along, across):
    if shape in ("curve", "bank"):
        side = 1.0 if angle >= 0 else -1.0
        phi = along / radius
        r = radius - side * across
        return (side * (radius - r * math.cos(phi)), r * math.sin(phi))
    return (across, along)


def road_length(shape, length=0, radius=0, angle=0):
    return radius * abs(rad(angle)) if shape in ("curve", "bank") else length


# ---- themes -------------------------------------------------------------------

THEMES = {
    "meadow": dict(timeOfDay="day", skyTop="#3d78d0", skyHorizon="#cfe2f4", ground="#5f9c45",
                   fog=("#cfe2f4", 160, 700), decor=["tree", "tree", "bush", "haybale", "haybale", "windmill", "flag", "billboard"],
                   surface="asphalt", density=0.6, big=(0.8, 1.35)),
    "desert": dict(timeOfDay="sunset", skyTop="#3f4d86", skyHorizon="#f4a86c", ground="#d6b27a",
                   fog=("#eab48a", 150, 650), decor=["cactus", "cactus", "cactus", "rock", "tyres", "billboard"],
                   surface="dirt", density=0.35, big=(0.9, 1.6)),
    "snow": dict(timeOfDay="morning", skyTop="#7fa2d4", skyHorizon="#e9eff6", ground="#e8edf2",
                 fog=("#e6edf5", 120, 560), decor=["pine", "pine", "pine", "snowman", "pine", "snowman", "rock", "flag"],
                 surface="asphalt",
                 density=0.8, big=(0.9, 1.6)),
    "coast": dict(timeOfDay="day", skyTop="#2d8ee2", skyHorizon="#c2e8f8", ground="#e4d095",
                  fog=None, decor=["palm", "palm", "parasol", "palm", "parasol", "bush", "flag", "billboard"],
                  surface="concrete",
                  density=0.55, big=(0.9, 1.4)),
    "city": dict(timeOfDay="night", skyTop="#0a1431", skyHorizon="#2a3c66", ground="#33363d",
                 fog=("#1d2a46", 90, 460), decor=["lamp", "lamp", "lamp", "tower", "tower", "tower", "billboard", "tyres"],
                 surface="asphalt", density=0.9, big=(1.0, 1.0)),
    "autumn": dict(timeOfDay="morning", skyTop="#5a87c9", skyHorizon="#f1dcb5", ground="#7d8a3c",
                   fog=("#ead9b9", 140, 620), decor=["tree", "tree", "tree", "bush", "haybale", "windmill", "rock"],
                   surface="asphalt", density=0.7, big=(0.8, 1.35)),
    "canyon": dict(timeOfDay="sunset", skyTop="#4b6fb3", skyHorizon="#f2c79a", ground="#b9693f",
                   fog=("#e7b08a", 170, 720), decor=["rock", "rock", "rock", "cactus", "tyres"],
                   surface="dirt", density=0.6, big=(1.4, 3.0)),
    "forest": dict(timeOfDay="morning", skyTop="#6d93c2", skyHorizon="#d9e6d2", ground="#3f6a35",
                   fog=("#c9d8c4", 90, 420), decor=["pine", "tree", "pine", "tree", "bush", "rock"],
                   surface="dirt", density=1.0, big=(1.0, 1.7)),
}
# Neighbouring levels on a page never share a place.
THEME_ORDER = ["meadow", "desert", "snow", "coast", "city", "autumn", "canyon", "forest"]


def theme_json(name):
    t = THEMES[name]
    out = {"timeOfDay": t["timeOfDay"], "skyTop": t["skyTop"], "skyHorizon": t["skyHorizon"], "ground": t["ground"]}
    if t["fog"]:
        out["fog"] = {"color": t["fog"][0], "start": t["fog"][1], "end": t["fog"][2]}
    return out


# ---- stunt sums -----------------------------------------------------------------

def flight(lip_h, speed, climb, surface):
    """Flies a point from the lip (at x = 0, height lip_h) at `speed` m/s and
    `climb` degrees; `surface(x)` is the height of what lies ahead (None over
    the gap). Returns (x, y, vx, vy) at touchdown, and the path every 0.05 s."""
    vx, vy = speed * math.cos(rad(climb)), speed * math.sin(rad(climb))
    x, y, dt, path = 0.0, lip_h, 0.01, []
    for step in range(1, 1200):
        x += vx * dt
        y += vy * dt
        vy -= GRAVITY * dt
        if step % 5 == 0:
            path.append((x, y))
        h = surface(x)
        if h is not None and y <= h:
            return (x, y, vx, vy), path
        if y <= 0:
            return (x, y, vx, vy), path
    return None, path


def lip_speed(boost, ramp_len, climb, start=BOOSTER_START):
    rest = (ramp_len - start) / math.cos(rad(climb))
    return math.sqrt(max(boost * boost - 2 * GRAVITY * math.sin(rad(climb)) * rest, 1.0))


def normal_speed(vx, vy, slope):
    """Speed into a surface falling by `slope` per metre ahead."""
    n = (slope, 1.0)
    length = math.hypot(*n)
    return abs(vx * n[0] + vy * n[1]) / length


class Stunt:
    """A jump sized for a booster speed: ramp, gap and landing along a line.
    With `own`, a ramp without a booster, jumped at the car's own speed
    `boost` (what the line advises up it): from the foot, and flown from a
    driver who lifted off to one who pressed NITRO and kept to the advice,
    as the validator flies it."""

    def __init__(self, boost, distance, base_h, rng, own=False):
        self.own = own
        self.start = 0.0 if own else BOOSTER_START
        self.factors = (OWN_SLOWEST, 1.0, OWN_FASTEST) if own else (SLOWEST, 1.0, FASTEST)
        self.ramp_len = rng.choice([12.0, 13.0, 14.0, 15.0])
        # The climb that carries the car `distance` metres at the lip speed.
        climb = 10.0
        for _ in range(20):
            v = lip_speed(boost, self.ramp_len, climb, self.start)
            s = max(-1.0, min(1.0, distance * GRAVITY / (v * v)))
            climb = max(7.0, min(17.0, math.degrees(math.asin(s)) / 2))
        self.climb = climb
        self.height = self.ramp_len * math.tan(rad(climb))
        self.base_h = base_h  # how high the road under the stunt stands
        v = lip_speed(boost, self.ramp_len, climb, self.start)
        self.speed = v
        self.distance = v * v * math.sin(rad(2 * climb)) / GRAVITY
        # The slowest flight must come down 3 m (and a bit) past the landing's edge.
        slow = lip_speed(boost * OWN_SLOWEST, self.ramp_len, climb, 0.0) if own else SLOWEST * v
        slow_d = slow * slow * math.sin(rad(2 * climb)) / GRAVITY
        self.gap = max(6.0, slow_d - 4.5)
        self.landing_len = max(10.0, self.height / math.tan(rad(climb)))
        self.ok = False
        while self.landing_len <= 60 and not self.ok:
            self.ok = self.fits(boost)
            if not self.ok:
                self.landing_len += 4.0

    def surface(self, x):
        top = self.height
        if x < self.gap:
            return None
        along = x - self.gap
        if along <= self.landing_len:
            return top * (1 - along / self.landing_len)
        return 0.0

    def fits(self, boost):
        slope = self.height / self.landing_len
        for factor in self.factors:
            v = lip_speed(boost * factor, self.ramp_len, self.climb, self.start)
            end, _ = flight(self.height, v, self.climb, self.surface)
            if end is None:
                return False
            x, y, vx, vy = end
            if x < self.gap + 3.5:
                return False
            on_landing = x - self.gap <= self.landing_len
            if normal_speed(vx, vy, slope if on_landing else 0.0) > MAX_LANDING_SPEED:
                return False
        return True

    def touchdown(self, factor=1.0):
        v = self.speed * factor
        end, path = flight(self.height, v, self.climb, self.surface)
        return end[0], path


class Samples(list):
    """Points along the road so far, also filed by 40 m cell for quick look-ups."""

    CELL = 40.0

    def __init__(self, items=()):
        super().__init__()
        self.cells = {}
        for item in items:
            self.append(item)

    def append(self, item):
        super().append(item)
        key = (int(math.floor(item[0] / self.CELL)), int(math.floor(item[1] / self.CELL)))
        self.cells.setdefault(key, []).append(item)

    def near(self, x, z, reach):
        """Samples in the cells within `reach` (at most 40 m) of (x, z)."""
        cx, cz = int(math.floor(x / self.CELL)), int(math.floor(z / self.CELL))
        span = 1 + int(reach // self.CELL)
        for i in range(cx - span, cx + span + 1):
            for k in range(cz - span, cz + span + 1):
                yield from self.cells.get((i, k), ())


# ---- the turtle ---------------------------------------------------------------------

class Course:
    def __init__(self, name, level, ladder, index, count, rng):
        self.name, self.level, self.ladder, self.index = name, level, ladder, index
        self.rng = rng
        self.t = index / max(count - 1, 1)  # 0 at the ladder's foot, 1 at its top
        self.theme = THEME_ORDER[index % len(THEME_ORDER)] if ladder != "free" else \
            ["meadow", "coast", "canyon", "city", "snow"][index % 5]
        self.surface = THEMES[self.theme]["surface"]
        self.pieces = []
        self.waypoints = []
        self.samples = Samples()  # (x, z, half width, segment number) along the road
        self.avoid = []     # boxes decorations keep away from: (cx, cz, hx, hz, yaw)
        self.segment = 0
        self.odo = 0.0      # metres of road laid so far
        self.x, self.y, self.z, self.yaw = 0.0, ROAD_Y, 0.0, 0.0
        self.width = 12.0 if ladder == "easy" else 11.0
        self.time = 0.0
        self.speed = 0.0    # m/s, the time model's
        self.features = {"stunt": 0, "kicker": 0, "nitro": 0, "coins": 0, "hurdles": 0, "causeway": 0, "turn-in": 0, "rise": 0,
                         "bank": 0, "spinner": 0, "slider": 0, "swinger": 0}

    # ---- bookkeeping -------------------------------------------------------

    def add(self, piece):
        self.pieces.append(piece)
        return piece

    def waypoint(self, x, y, z, speed):
        if self.waypoints:
            px, _, pz = self.waypoints[-1]["position"]
            if math.hypot(x - px, z - pz) < 1.0:
                return
        self.waypoints.append({"position": vec(x, y, z), "speed": r3(speed)})

    def drive(self, length, limit):
        """The time model: a car that accelerates at 4 m/s^2 and keeps to the limit."""
        top = min(limit, 43.0)
        v = self.speed
        t = 0.0
        d = 0.0
        while d < length:
            v = min(top, v + 4.0 * 0.1) if v < top else top
            d += v * 0.1
            t += 0.1
        self.time += t
        self.speed = v

    def free_of_road(self, shape, length, radius, angle, width, rise=0.0):
        """Whether a road from the turtle stays clear of the road made so far."""
        total = road_length(shape, length, radius, angle)
        n = max(2, int(total / 4))
        for i in range(n + 1):
            along = total * i / n
            lx, lz = road_local(shape, radius, angle, along, 0)
            wx, wz = local_to_world((self.x, 0, self.z), self.yaw, lx, lz)
            for sx, sz, half, odo in self.samples.near(wx, wz, width * 0.5 + 40):
                if odo > self.odo - 45:
                    continue  # the road just laid, which this one joins
                if math.hypot(wx - sx, wz - sz) < half + width * 0.5 + 14:
                    return False
        return True

    def road(self, shape, length=0.0, radius=0.0, angle=0.0, rise=0.0, bank=0.0, width=None, limit=43.0,
             wp_speed=None, waypoints=True, surface=None):
        width = width or self.width
        p = {"type": "road", "shape": shape, "position": vec(self.x, self.y, self.z), "rotation": vec(0, self.yaw, 0),
             "width": r3(width)}
        if surface or self.surface != "asphalt":
            p["surface"] = surface or self.surface
        if shape in ("straight", "slope"):
            p["length"] = r3(length)
        if shape == "slope":
            p["rise"] = r3(rise)
        if shape in ("curve", "bank"):
            p["radius"] = r3(radius)
            p["angle"] = r3(angle)
        if shape == "bank":
            p["bank"] = r3(bank)
        self.add(p)
        total = road_length(shape, length, radius, angle)
        step = 10.0 if shape in ("straight", "slope") else min(8.0, radius * rad(8))
        n = max(1, int(math.ceil(total / step)))
        speed = wp_speed if wp_speed is not None else limit * 3.6
        for i in range(n + 1):
            along = total * i / n
            lx, lz = road_local(shape, radius, angle, along, 0)
            wx, wz = local_to_world((self.x, 0, self.z), self.yaw, lx, lz)
            h = self.y + (rise * smooth(along / total) if shape == "slope" else 0.0)
            if shape == "bank":
                h += width * 0.5 * math.tan(rad(bank * math.sin(math.pi * along / total)))
            self.samples.append((wx, wz, width * 0.5, self.odo + along))
            if waypoints:
                self.waypoint(wx, h, wz, speed)
        self.drive(total, limit)
        self.odo += total
        ex, ez = local_to_world((self.x, 0, self.z), self.yaw, *road_local(shape, radius, angle, total, 0))
        self.x, self.z = ex, ez
        self.y += rise
        if shape in ("curve", "bank"):
            self.yaw += angle
        self.segment += 1
        return p

    def ahead(self, along, across=0.0, up=0.0):
        x, z = local_to_world((self.x, 0, self.z), self.yaw, across, along)
        return x, self.y + up, z

    # ---- segments --------------------------------------------------------------

    def straight(self, length, **kw):
        return self.road("straight", length=length, **kw)

    def turn(self, radius, angle, bank=0.0):
        limit = math.sqrt(0.9 * GRAVITY * radius) * (1.15 if bank else 1.0)
        if bank:
            self.road("bank", radius=radius, angle=angle, bank=bank, limit=limit)
            self.features["bank"] += 1
        else:
            self.road("curve", radius=radius, angle=angle, limit=limit)
        self.chevrons(radius, angle)

    def chevrons(self, radius, angle):
        """Arrow boards on the outside of a sharp turn, facing the driver."""
        if abs(angle) < 55:
            return
        piece = self.pieces[-1]
        yaw0 = piece["rotation"][1]
        pos = piece["position"]
        side = 1 if angle > 0 else -1
        total = road_length("curve", 0, radius, angle)
        for frac in (0.3, 0.6):
            along = total * frac
            across = -side * (self.width * 0.5 + 3.0)
            lx, lz = road_local("curve", radius, angle, along, across)
            wx, wz = local_to_world(pos, yaw0, lx, lz)
            heading = yaw0 + angle * frac
            yaw = heading + 180 if side > 0 else heading
            self.decor_at("chevron", wx, wz, yaw, 1.0, force=True)

    def slope(self, length, rise, settle=False):
        self.road("slope", length=length, rise=rise, limit=38.0)
        # Over a crest the car goes light: a straight to settle on before
        # whatever bend comes next, or it leaves the embankment.
        if settle and rise > 0 and self.free_of_road("straight", 35, 0, 0, self.width):
            self.straight(35)

    def coins_line(self, along0, count, across=0.0, spacing=4.5):
        x, y, z = self.ahead(along0, across, 1.0)
        self.add({"type": "coins", "position": vec(x, y, z), "rotation": vec(0, self.yaw, 0), "count": count,
                  "spacing": r3(spacing)})
        self.features["coins"] += count

    def run_with_extras(self, length, coins=True, nitro=False):
        """A straight with a coin line and, maybe, a nitro canister on the line."""
        if coins and length >= 40:
            # Mostly off the racing line, near an edge: picking them up is a choice.
            off = self.width * 0.5 - 1.8
            lane = self.rng.choice([0.0, -off, off, -off, off])
            n = self.rng.randint(5, 8)
            self.coins_line(12.0, n, lane)
        if nitro and length >= 40:
            x, y, z = self.ahead(length * 0.7, 0.0, 0.0)
            self.add({"type": "nitro", "position": vec(x, y, z), "rotation": vec(0, self.yaw, 0)})
            self.features["nitro"] += 1
        self.straight(length)

    def stunt(self, boost, distance, approach=40.0, own=False):
        """A jump over water: a boosted one, or with `own` a ramp without a
        booster that the car clears at its own speed, `boost` m/s, which the
        line advises all the way up it."""
        # The furthest jump of those asked for that lands softly.
        for _ in range(5):
            s = Stunt(boost, distance, self.y, self.rng, own)
            if s.ok:
                break
            distance *= 0.9
        if not s.ok:
            return False
        # How long after the landing the car needs to slow for whatever follows.
        land_v = boost
        brake_to = 30.0
        runout = max(50.0, (land_v * land_v - brake_to * brake_to) / (2 * 7.0) + 15) - s.landing_len
        runout = max(runout, 35.0)
        if own:
            # NITRO flies it well past the landing: road straight on to come down on and run out.
            fast = lip_speed(boost * OWN_FASTEST, s.ramp_len, s.climb, 0.0)
            end, _ = flight(s.height, fast, s.climb, s.surface)
            runout = max(runout, end[0] - s.gap - s.landing_len + 40.0)
        total = approach + s.ramp_len + s.gap + s.landing_len + runout
        if not self.free_of_road("straight", total, 0, 0, self.width + 24):
            return False
        road_w = self.width
        ramp_w = min(road_w - 1.0, 9.0)
        # Approach and ramp on one straight; the ramp ends it, at the lip.
        yaw = self.yaw
        start = (self.x, self.y, self.z)
        self.straight(approach + s.ramp_len, waypoints=True, limit=boost if own else 40.0)
        bx, bz = local_to_world((start[0], 0, start[2]), yaw, 0, approach)
        self.add({"type": "ramp", "position": vec(bx, start[1], bz), "rotation": vec(0, yaw, 0),
                  "length": r3(s.ramp_len), "height": r3(s.height), "width": r3(ramp_w)})
        if not own:
            # The booster lies on the ramp from 5 m up to the lip, tipped with it.
            blen = s.ramp_len - BOOSTER_START - 0.3
            bsize = (ramp_w, 3.0, blen / math.cos(rad(s.climb)))
            mid = BOOSTER_START + blen * 0.5
            h_mid = s.height * mid / s.ramp_len
            nx, ny = -math.sin(rad(s.climb)), math.cos(rad(s.climb))  # the ramp's normal (along, up)
            cx, cz = local_to_world((start[0], 0, start[2]), yaw, 0, approach + mid + nx * 1.5)
            self.add({"type": "booster", "position": vec(cx, start[1] + h_mid + ny * 1.5, cz),
                      "rotation": vec(-s.climb, yaw, 0), "size": vec(*bsize)})
        # The gap, with water at the bottom.
        lip_along = approach + s.ramp_len
        gx, gz = local_to_world((start[0], 0, start[2]), yaw, 0, lip_along + s.gap * 0.5)
        pool_w = road_w + 26
        # A low kicker's lip stands under the top of the usual pool: a shallower one.
        self.add({"type": "fail", "kind": "water", "position": vec(gx, 0.15, gz), "rotation": vec(0, yaw, 0),
                  "size": vec(pool_w, 2.0 if own else 3.0, s.gap)})
        self.avoid.append((gx, gz, pool_w * 0.5 + 2, s.gap * 0.5 + 2, yaw))
        for k in frange(0, s.gap, 4):
            px, pz = local_to_world((start[0], 0, start[2]), yaw, 0, lip_along + k)
            self.samples.append((px, pz, pool_w * 0.5, self.odo + k))
        # Coins along the flight, a body's height above the wheels' path.
        n = max(5, min(11, int(s.distance / 5)))
        lx, lz = local_to_world((start[0], 0, start[2]), yaw, 0, lip_along)
        apex = s.distance * math.tan(rad(s.climb)) / 4
        self.add({"type": "coins", "position": vec(lx, start[1] + s.height + 1.0, lz), "rotation": vec(0, yaw, 0),
                  "count": n, "spacing": r3(s.distance / (n - 1)), "arc": r3(apex)})
        self.features["coins"] += n
        # Over the gap: the line flies on, straight.
        for k in range(1, int(s.gap // 8) + 1):
            wx, wz = local_to_world((start[0], 0, start[2]), yaw, 0, lip_along + 8 * k)
            self.waypoint(wx, start[1] + s.height, wz, boost * 3.6)
        # The landing at the start of the next straight.
        self.x, self.z = local_to_world((start[0], 0, start[2]), yaw, 0, lip_along + s.gap)
        self.odo += s.gap
        self.samples.append((self.x, self.z, self.width * 0.5, self.odo))
        self.add({"type": "landing", "position": vec(self.x, self.y, self.z), "rotation": vec(0, yaw, 0),
                  "length": r3(s.landing_len), "height": r3(s.height), "width": r3(ramp_w)})
        self.time += s.gap / boost + 0.5
        self.speed = min(boost, 43.0)
        self.straight(s.landing_len + runout, limit=43.0)
        self.features["kicker" if own else "stunt"] += 1
        return True

    def chicane(self, length, count, kinds, spinners=False):
        """Hurdles standing in from alternate sides; the line weaves past them."""
        half = self.width * 0.5
        spacing = length / (count + 1)
        start = (self.x, self.y, self.z)
        yaw = self.yaw
        side = self.rng.choice([-1, 1])
        weave = []
        for i in range(count):
            along = spacing * (i + 1)
            kind = self.rng.choice(kinds)
            spin = 0.0
            mover = {}
            roll = self.rng.random() if spinners else 1.0
            if kind == "barrier" and roll < 0.3:
                # A spinning barrier: its sweep reaches a little further in.
                spin = self.rng.choice([-3.0, -2.0, 2.0, 3.0])
                reach = 3.4
                spots = [side * (half - 1.7)]
            elif kind == "barrier" and roll < 0.6:
                # A barrier swinging on its pivot, across the road and back.
                mover = {"swing": 40.0, "period": r3(self.rng.uniform(2.0, 3.2)), "phase": r3(self.rng.random())}
                reach = 3.4
                spots = [side * (half - 1.7)]
            elif kind == "crate" and roll < 0.5:
                # A crate pushed to and fro from the edge: pass it while it is out
                # at the side, or keep to the far lane.
                slide = r3(self.rng.uniform(2.5, 3.5))
                mover = {"slide": slide, "period": r3(self.rng.uniform(2.2, 3.4)), "phase": r3(self.rng.random())}
                reach = 1.4 + slide + 0.2
                spots = [side * (half - 0.8 - slide * 0.5)]
            elif kind == "barrier":
                reach = 3.0
                across = side * (half - 1.6)
                spots = [across]
            elif kind == "crate":
                reach = 2.9
                spots = [side * (half - 0.8), side * (half - 2.3)]
            else:
                reach = 3.2
                spots = [side * (half - 0.4), side * (half - 1.4), side * (half - 2.4)]
            for a in spots:
                x, z = local_to_world((start[0], 0, start[2]), yaw, a, along)
                rot = yaw if kind == "barrier" or mover else yaw + self.rng.uniform(-20, 20)
                piece = {"type": "hurdle", "kind": kind, "position": vec(x, start[1], z), "rotation": vec(0, rot, 0)}
                if spin:
                    piece["spin"] = spin
                    self.features["spinner"] += 1
                piece.update(mover)
                if mover:
                    self.features["slider" if "slide" in mover else "swinger"] += 1
                self.add(piece)
                self.features["hurdles"] += 1
            # Pass on the open side, well clear of the hurdle's inner edge.
            inner = side * (half - reach)
            clear_edge = inner - side * 1.0
            target = (clear_edge + (-side) * (half - 0.5)) * 0.5
            weave.append((along, target))
            side = -side
        self.road("straight", length=length, limit=22.0, waypoints=False)
        # The line: in between the hurdles drift back to the middle.
        pts = [(0.0, 0.0)]
        for along, across in weave:
            pts.append((along - 3.0, across))
            pts.append((along + 3.0, across))
        pts.append((length, 0.0))
        for along, across in pts:
            x, z = local_to_world((start[0], 0, start[2]), yaw, across, along)
            self.waypoint(x, start[1], z, 65.0)

    def causeway(self, length):
        """A narrow road with water on both sides: off the edge is a failure."""
        narrow, pool = 7.5, 14.0
        if not self.free_of_road("straight", length + 30, 0, 0, narrow + 2 * pool + 4):
            return False
        start, yaw = (self.x, self.y, self.z), self.yaw
        self.straight(length, width=narrow, limit=24.0)
        for side in (-1, 1):
            cx, cz = local_to_world((start[0], 0, start[2]), yaw, side * (narrow * 0.5 + pool * 0.5), length * 0.5)
            self.add({"type": "fail", "kind": "water", "position": vec(cx, 0.15, cz), "rotation": vec(0, yaw, 0),
                      "size": vec(pool, 3.0, length)})
            self.avoid.append((cx, cz, pool * 0.5 + 2, length * 0.5 + 2, yaw))
        for k in frange(0, length, 6):
            px, pz = local_to_world((start[0], 0, start[2]), yaw, 0, k)
            self.samples.append((px, pz, narrow * 0.5 + pool, self.odo - length + k))
        self.features["causeway"] += 1
        return True

    # ---- decorations --------------------------------------------------------------

    def on_road(self, x, z, r):
        for sx, sz, half, _ in self.samples.near(x, z, r + 30):
            if math.hypot(x - sx, z - sz) < half + r + 3.0:
                return True
        for cx, cz, hx, hz, yaw in self.avoid:
            dx, dz = x - cx, z - cz
            fx, fz = forward(yaw)
            rx, rz = right(yaw)
            if abs(dx * rx + dz * rz) < hx + r and abs(dx * fx + dz * fz) < hz + r:
                return True
        return False

    def decor_at(self, kind, x, z, yaw, scale, y=0.0, force=False):
        radius = {"tree": 2.2, "pine": 1.8, "palm": 1.5, "cactus": 0.9, "rock": 2.0, "bush": 1.2, "windmill": 2.5,
                  "billboard": 4.5, "flag": 0.4, "lamp": 0.4, "grandstand": 9.0, "chevron": 1.2,
                  "tyres": 1.0, "snowman": 1.0, "parasol": 2.2, "haybale": 1.2, "tower": 6.0}.get(kind, 0.0) * scale
        if kind not in ("balloon", "jet") and not force and self.on_road(x, z, radius):
            return False
        if force:
            # Close to the road on purpose (chevrons): only keep off the surface.
            for sx, sz, half, _ in self.samples.near(x, z, radius + 30):
                if math.hypot(x - sx, z - sz) < half + radius + 0.3:
                    return False
        p = {"type": "decoration", "kind": kind, "position": vec(x, y, z), "rotation": vec(0, yaw, 0)}
        if abs(scale - 1.0) > 1e-6:
            p["scale"] = r3(scale)
        self.add(p)
        return True

    def decorate(self):
        rng = self.rng
        palette = THEMES[self.theme]["decor"]
        density = min(1.0, THEMES[self.theme]["density"] + 0.2 * self.t)
        pieces = [p for p in self.pieces if p["type"] == "road"]
        for p in pieces:
            total = road_length(p["shape"], p.get("length", 0), p.get("radius", 0), p.get("angle", 0))
            along = rng.uniform(4, 14)
            while along < total:
                for side in (-1, 1):
                    if rng.random() > density:
                        continue
                    kind = rng.choice(palette)
                    dist = p["width"] * 0.5 + rng.uniform(7, 24)
                    if kind in ("windmill", "tower"):
                        dist += 20
                    if kind in ("billboard", "lamp", "flag"):
                        dist = p["width"] * 0.5 + rng.uniform(6.5, 9)
                    lx, lz = road_local(p["shape"], p.get("radius", 0), p.get("angle", 0), along, side * dist)
                    x, z = local_to_world(p["position"], p["rotation"][1], lx, lz)
                    heading = p["rotation"][1]
                    if p["shape"] in ("curve", "bank"):
                        heading += p["angle"] * along / total
                    if kind == "grandstand":
                        yaw = heading + (90 if side > 0 else -90)
                    elif kind in ("billboard", "lamp"):
                        # Facing the road: the poster towards passing cars, the lamp's arm over the road.
                        yaw = heading - 90 * side if kind == "lamp" else heading + 180 - 30 * side
                    else:
                        yaw = rng.uniform(0, 360)
                    big = THEMES[self.theme]["big"]
                    scale = rng.uniform(*big) if kind in ("tree", "pine", "palm", "cactus", "rock", "bush") else 1.0
                    if kind == "grandstand":
                        dist = p["width"] * 0.5 + 14
                    self.decor_at(kind, x, z, yaw, scale, y=0.0)
                along += rng.uniform(12, 26)
        # Balloons over the course, and a jet or two passing over.
        xs = [s[0] for s in self.samples]
        zs = [s[1] for s in self.samples]
        for _ in range(rng.randint(1, 3) if self.theme != "city" else 0):
            self.decor_at("balloon", rng.uniform(min(xs), max(xs)), rng.uniform(min(zs), max(zs)), 0, 1.0,
                          y=rng.uniform(28, 48))
        for _ in range(rng.randint(1, 2)):
            self.decor_at("jet", rng.uniform(min(xs) - 50, max(xs) + 50), min(zs) - 120, 0, 1.0, y=rng.uniform(70, 95))

    def grandstand(self, along, side):
        x, y, z = self.ahead(along, side * (self.width * 0.5 + 13.0))
        yaw = self.yaw + (90 if side > 0 else -90)
        self.decor_at("grandstand", x, z, yaw, 1.0)

    # ---- finish --------------------------------------------------------------------

    def finish(self):
        length = 60.0
        gate_at = 38.0
        yaw = self.yaw
        start = (self.x, self.y, self.z)
        fx, fz = local_to_world((start[0], 0, start[2]), yaw, 0, gate_at)
        self.add({"type": "finish", "position": vec(fx, start[1], fz), "rotation": vec(0, yaw, 0),
                  "width": r3(self.width)})
        for along in (gate_at - 10, gate_at + 6):
            for side in (-1, 1):
                x, z = local_to_world((start[0], 0, start[2]), yaw, side * (self.width * 0.5 + 2.2), along)
                self.decor_at("flag", x, z, yaw + 90 * side, 1.0, force=True)
        self.straight(length, waypoints=False, limit=43.0)
        for along in range(0, int(gate_at) + 3, 8):
            x, z = local_to_world((start[0], 0, start[2]), yaw, 0, along)
            self.waypoint(x, start[1], z, 160.0)
        x, z = local_to_world((start[0], 0, start[2]), yaw, 0, gate_at + 0.5)
        self.waypoint(x, start[1], z, 160.0)
        self.grandstand_at(start, yaw, gate_at - 4, 1)
        # The finish camera beside the line, after the gate, looking back at it.
        cx, cz = local_to_world((start[0], 0, start[2]), yaw, self.width * 0.5 + 9, gate_at + 16)
        cam_y = start[1] + 4.5
        look_yaw = math.degrees(math.atan2(fx - cx, fz - cz))
        pitch = math.degrees(math.atan2(cam_y - (start[1] + 2), math.hypot(fx - cx, fz - cz)))
        self.finish_camera = {"position": vec(cx, cam_y, cz), "rotation": vec(pitch, look_yaw, 0)}

    def grandstand_at(self, start, yaw, along, side):
        x, z = local_to_world((start[0], 0, start[2]), yaw, side * (self.width * 0.5 + 13.0), along)
        self.decor_at("grandstand", x, z, yaw + (90 if side > 0 else -90), 1.0)

    def to_json(self):
        # The line starts where the car does: nothing of it lies behind the start.
        sx, sy, sz = self.start["position"]
        fx, fz = forward(self.start["rotation"][1])
        first = 0
        while (self.waypoints[first]["position"][0] - sx) * fx + (self.waypoints[first]["position"][2] - sz) * fz < 1.0:
            first += 1
        ahead = self.waypoints[first:]
        self.waypoints = [{"position": vec(sx, sy, sz), "speed": ahead[0]["speed"]}] + ahead
        return {
            "name": self.name,
            "theme": theme_json(self.theme),
            "start": self.start,
            "finishCamera": self.finish_camera,
            "waypoints": self.waypoints,
            "pieces": self.pieces,
        }


# ---- the ladders ------------------------------------------------------------------

def design_seconds(ladder, index):
    """How long the index-th course of a ladder is meant to take to drive."""
    if ladder == "easy":
        return 30 + 2 * index
    if ladder == "hard":
        return 60 + 6 * index
    return (45, 50, 55, 65, 75)[index % 5]


# What each course asks of the player. Easy 1 to 5 bring one idea each; later
# courses mix them, more and longer up the ladder. Openings rotate, so no two
# neighbours start alike.
FIRST_IDEAS = [
    dict(idea="bends", stunts=0, nitros=0, chicanes=0, causeways=0, banks=1, opening="curve"),
    dict(idea="the first boosted jump", stunts=1, nitros=0, chicanes=0, causeways=0, banks=0, opening="straight"),
    dict(idea="a hurdle chicane", stunts=0, nitros=0, chicanes=2, causeways=0, banks=0, opening="s-bend"),
    dict(idea="nitro on the straights", stunts=0, nitros=2, chicanes=0, causeways=0, banks=0, opening="long"),
    dict(idea="a ramp without booster: the car's own speed clears the gap", stunts=0, kickers=1, nitros=0, chicanes=0,
         causeways=0, banks=0, opening="slope"),
]
OPENINGS = ["straight", "curve", "bank", "slope", "s-bend", "chicane", "causeway", "long"]


def course_plan(ladder, index, count):
    t = index / max(count - 1, 1)
    if ladder == "easy" and index < len(FIRST_IDEAS):
        return dict(FIRST_IDEAS[index])
    hard = ladder == "hard"
    plan = dict(
        stunts=(1 + int(t * 2.5)) if not hard else (3 + int(t * 3)),
        nitros=1 + int(2 * t) + (1 if hard else 0),
        chicanes=(2 + int(3 * t)) if hard else (1 + int(2 * t)),
        causeways=(1 + int(1.5 * t)) if hard else (index % 3 == 0) + int(t * 1.5),
        kickers=(1 + int(2 * t)) if hard else 1 + int(t * 1.5),
        banks=1 + int(2 * t),
        opening=OPENINGS[(index * 3 + (5 if hard else 0)) % len(OPENINGS)],
        turn_in=index % 2 == 1 or hard,   # a jump whose approach turns
        rise=index % 3 != 1 or hard,      # a jump whose approach rises
    )
    # Some of the jumps are at the car's own speed, in place of boosted ones.
    plan["stunts"] = max(1, plan["stunts"] - plan["kickers"] + 1)
    plan["idea"] = None  # told by what gets built
    return plan


def built_idea(c):
    def n(count, word):
        return "%d %s%s" % (count, word, "" if count == 1 else "s")
    f = c.features
    jumps = n(f["stunt"], "jump")
    ways = [w for w in ("%d out of a bend" % f["turn-in"] if f["turn-in"] else "",
                        "%d up a rise" % f["rise"] if f["rise"] else "") if w]
    if ways:
        jumps += " (" + ", ".join(ways) + ")"
    parts = [jumps, n(f.get("chicane", 0), "chicane"), n(f["nitro"], "nitro zone")]
    if f["kicker"]:
        parts.insert(1, n(f["kicker"], "ramp") + " without booster")
    if f["spinner"]:
        parts.append(n(f["spinner"], "spinning barrier"))
    if f["swinger"]:
        parts.append(n(f["swinger"], "swinging barrier"))
    if f["slider"]:
        parts.append(n(f["slider"], "sliding crate"))
    if f["causeway"]:
        parts.append(n(f["causeway"], "causeway"))
    parts.append(n(f["bank"], "banked bend"))
    return ", ".join(parts)


def make_track(name, level, ladder, index, count):
    """A point-to-point course from the start to the finish gate."""
    plan = course_plan(ladder, index, count)
    # A layout that had to wander far to fit everything in runs long: try
    # another, up to twice the time the course is laid out for (keeping the
    # shortest, should none be that short).
    longest = 2.0 * 0.75 * design_seconds(ladder, index)
    best = None
    for attempt in range(300):
        rng = random.Random(zlib.crc32(name.encode()) ^ SEED ^ (attempt * 7919))
        c = Course(name, level, ladder, index, count, rng)
        c.plan = plan
        if build_track(c, level, plan):
            if c.time <= longest:
                return c
            if best is None or c.time < best.time:
                best = c
    if best is None:
        raise SystemExit(name + ": no layout fits after 300 tries")
    return best


def build_track(c, level, plan):
    rng, t = c.rng, c.t
    hard = c.ladder == "hard"
    boost = level["boostSpeed"]
    target = 0.75 * design_seconds(c.ladder, c.index)
    stunts_wanted, nitros_wanted = plan["stunts"], plan["nitros"]
    chicanes_wanted, causeways_wanted, banks_wanted = plan["chicanes"], plan["causeways"], plan["banks"]
    first_course = c.ladder == "easy" and c.index < len(FIRST_IDEAS)
    kickers_wanted = plan.get("kickers", 0)
    chicanes = causeways = kickers = 0
    stuck_at = [0, 0]  # piece count and loop turn when the course last grew
    # The start: a straight with a grandstand beside it, as long as the opening wants.
    opening = plan["opening"]
    run_up = {"straight": 45.0, "long": 70.0}.get(opening, rng.uniform(22, 34))
    c.start = {"position": vec(0, ROAD_Y, 8), "rotation": vec(0, 0, 0)}
    c.straight(run_up)
    c.grandstand_at((0, ROAD_Y, 0), 0, min(22, run_up - 8), -1)
    stunts = 0
    nitros = 0
    last = "straight"
    guard = 0

    def stunt_due():
        # Spread over the course: the k-th stunt once k / (n + 0.3) of the time is used.
        return stunts < stunts_wanted and c.time >= target * (stunts + 0.3) / (stunts_wanted + 0.3) - 4

    def turn(kind="turn", straight_after=True, max_angle=None):
        radius = rng.uniform(48 - 14 * t, 95 - 30 * t) if not hard else rng.uniform(30 - 6 * t, 60 - 18 * t)
        if kind == "bank":
            radius = rng.uniform(60, 90)  # banked bends are the fast ones
        if c.y > 1.0:
            radius = max(radius, 70.0)    # up on an embankment, no hairpins
        angle = rng.uniform(35, max_angle or (70 + 50 * t))
        # Mostly turn back towards the way the course set out, so it never winds round onto itself.
        sign = rng.choice([-1, 1])
        if abs(c.yaw) > 40 and rng.random() < 0.75:
            sign = -1 if c.yaw > 0 else 1
        angle *= sign
        bank = rng.uniform(10, 16 + 8 * t) if kind == "bank" else 0.0
        for a in (angle, -angle, angle * 0.5, -angle * 0.5):
            if c.free_of_road("curve", 0, radius, a, c.width):
                c.turn(radius, a, bank)
                # A short straight after a turn, so stunts and chicanes get a run-up.
                if straight_after and c.free_of_road("straight", 30, 0, 0, c.width):
                    c.run_with_extras(30, coins=rng.random() < 0.5)
                return True
        return False

    def jump():
        lo, hi = (22 + 20 * t, 30 + 22 * t) if not hard else (44 + 30 * t, 58 + 45 * t)
        # The line into the ramp: straight on, out of a bend, or up a rise.
        ways = ["straight"] + (["turn-in"] if plan.get("turn_in") else []) + (["rise"] if plan.get("rise") else [])
        way = ways[(stunts + c.index) % len(ways)]
        if way == "rise" and c.y < 1.0 and c.free_of_road("slope", 40, 0, 0, c.width):
            c.slope(40, rng.uniform(2.5, 3.5))
            lo, hi = lo * 1.1, hi * 1.1
            if c.stunt(boost, rng.uniform(lo, hi), approach=18.0):
                c.features["rise"] += 1
                return True
            # No jump fits up here: settle after the crest all the same.
            if c.free_of_road("straight", 35, 0, 0, c.width):
                c.straight(35)
            return False
        if way == "turn-in":
            if turn(straight_after=False, max_angle=55) and c.stunt(boost, rng.uniform(lo, hi), approach=24.0):
                c.features["turn-in"] += 1
                return True
            return False
        if c.y > 1.0 and rng.random() < 0.5:
            lo, hi = lo * 1.1, hi * 1.1
        return c.stunt(boost, rng.uniform(lo, hi))

    def kicker():
        # The car's own speed up the ramp: a touch more on Hard, never past
        # what the starter car reaches on a straight without NITRO.
        own = (28.0 + 2.0 * t) if not hard else (30.0 + 2.0 * t)
        lo, hi = (14 + 6 * t, 18 + 8 * t) if not hard else (18 + 8 * t, 24 + 10 * t)
        return c.stunt(own, rng.uniform(lo, hi), approach=60.0, own=True)

    # The opening, after the start straight.
    if opening == "curve":
        turn(straight_after=False)
    elif opening == "bank":
        turn("bank")
    elif opening == "slope":
        c.slope(50, rng.uniform(2.5, 3.5), settle=True)
    elif opening == "s-bend":
        turn(straight_after=False, max_angle=50)
        turn(max_angle=50)
    elif opening == "chicane" and chicanes_wanted:
        c.chicane(70, 3, ["cone", "barrier", "crate"] if hard else ["cone"])
        chicanes += 1
    elif opening == "causeway" and causeways_wanted:
        if c.causeway(rng.uniform(45, 60)):
            causeways += 1

    def wanted():
        return (c.time < target - 5 or stunts < stunts_wanted or kickers < kickers_wanted or chicanes < chicanes_wanted or
                causeways < causeways_wanted or nitros < nitros_wanted or c.features["bank"] < banks_wanted)

    while wanted():
        guard += 1
        if guard > 200 or len(c.pieces) == stuck_at[0] and guard - stuck_at[1] > 25:
            return False
        if len(c.pieces) != stuck_at[0]:
            stuck_at[:] = [len(c.pieces), guard]
        if stunt_due() and last != "stunt":
            if jump():
                stunts += 1
                last = "stunt"
                # Out of a landing into bends: an S, or one long sweep.
                if turn() and rng.random() < 0.4 + 0.4 * t:
                    turn()
            elif turn():
                last = "turn"
            continue
        options = ["turn"] * (4 + int(4 * t) + (2 if hard else 0)) + ["run"] * 2
        if not first_course or plan["banks"]:
            options += ["bank"] * (3 if c.features["bank"] < banks_wanted else 1)
        if not first_course:
            options += ["slope"] * 2
        if nitros < nitros_wanted:
            options += ["run"] * 3
        if chicanes < chicanes_wanted and last != "chicane":
            options += ["chicane"] * (2 + int(3 * t) + (2 if hard else 0))
        if causeways < causeways_wanted and last != "causeway":
            options += ["causeway"] * 3
        if kickers < kickers_wanted and last not in ("stunt", "kicker"):
            options += ["kicker"] * 3
        if c.time >= target - 5:
            options = [o for o in options if o != "slope" and (o != "run" or nitros < nitros_wanted)] or ["turn"]
        kind = rng.choice(options)
        if kind in ("turn", "bank"):
            if turn(kind):
                last = "turn"
        elif kind == "run":
            length = rng.uniform(60, 95) if nitros < nitros_wanted else rng.uniform(50, 90)
            if not c.free_of_road("straight", length, 0, 0, c.width):
                continue
            want_nitro = nitros < nitros_wanted
            c.run_with_extras(length, coins=True, nitro=want_nitro)
            nitros += 1 if want_nitro else 0
            last = "run"
        elif kind == "slope":
            length = rng.uniform(45, 70)
            if c.y < 1.0:
                rise = rng.uniform(3.0, 4.0 + 4.0 * t)
            else:
                rise = -(c.y - ROAD_Y) if rng.random() < 0.6 else rng.uniform(1.5, 3.0)
            rise = max(min(rise, 0.11 * length), -0.11 * length)
            if c.y + rise < ROAD_Y:
                rise = ROAD_Y - c.y
            if abs(rise) < 0.5 or not c.free_of_road("slope", length, 0, 0, c.width):
                continue
            c.slope(length, rise, settle=True)
            last = "slope"
        elif kind == "chicane":
            length = rng.uniform(60, 90)
            count = max(2, int(length / (26 - 10 * t - (4 if hard else 0))))
            kinds = ["cone"] if t < 0.3 and not hard else ["cone", "barrier", "crate"]
            if not c.free_of_road("straight", length, 0, 0, c.width):
                continue
            c.chicane(length, count, kinds, spinners=hard or t >= 0.3)
            chicanes += 1
            last = "chicane"
        elif kind == "causeway":
            if c.causeway(rng.uniform(40, 55 + 30 * t)):
                causeways += 1
                last = "causeway"
        elif kind == "kicker":
            if kicker():
                kickers += 1
                last = "kicker"
    # Back down to the ground for the finish.
    if c.y > ROAD_Y + 0.01:
        length = max(40.0, (c.y - ROAD_Y) / 0.1)
        if not c.free_of_road("slope", length, 0, 0, c.width):
            return False
        c.slope(length, ROAD_Y - c.y)
    if not c.free_of_road("straight", 60, 0, 0, c.width):
        return False
    c.finish()
    c.decorate()
    c.features["chicane"] = chicanes
    if plan["idea"] is None:
        c.idea = built_idea(c)
    return (c.features["stunt"] >= stunts_wanted and c.features["kicker"] >= kickers_wanted and c.features["coins"] > 0
            and c.features["nitro"] >= nitros_wanted)


# ---- free courses: open plazas -------------------------------------------------------

def make_free(name, level, index, count):
    for attempt in range(40):
        rng = random.Random(zlib.crc32(name.encode()) ^ SEED ^ (attempt * 104729))
        c = Course(name, level, "free", index, count, rng)
        if build_free(c, level):
            return c
    raise SystemExit(name + ": no plaza fits after 40 tries")


def build_free(c, level):
    rng, t = c.rng, c.t
    boost = level["boostSpeed"]
    size = 240.0 + 60.0 * t
    half = size * 0.5
    side = size - 60.0
    # The plaza: one wide concrete square, its south edge at z = 0.
    c.add({"type": "road", "shape": "straight", "position": vec(0, ROAD_Y, 0), "rotation": vec(0, 0, 0),
           "width": r3(size), "surface": "concrete", "length": r3(size)})
    # The tour runs round a square 30 m in from the edges: up the west side,
    # across the north, down the east to the finish.
    corners = [(-half + 30, 30.0), (-half + 30, size - 30), (half - 30, size - 30)]
    yaws = [0.0, 90.0, 180.0]
    c.start = {"position": vec(corners[0][0], ROAD_Y, corners[0][1]), "rotation": vec(0, 0, 0)}
    stunts = []
    for i, (corner, yaw) in enumerate(zip(corners, yaws)):
        s = Stunt(boost, rng.uniform(30 + 12 * t, 38 + 18 * t), ROAD_Y, rng)
        span = s.ramp_len + s.gap + s.landing_len
        if not s.ok or span + 100 > side:
            return False
        a0 = 40.0 + (side - span - 100) * rng.uniform(0.2, 0.6)
        stunts.append((corner, yaw, a0, s))
    line = []
    for i, (corner, yaw, a0, s) in enumerate(stunts):
        ox, oz = corner
        bx, bz = local_to_world((ox, 0, oz), yaw, 0, a0)
        c.add({"type": "ramp", "position": vec(bx, ROAD_Y, bz), "rotation": vec(0, yaw, 0),
               "length": r3(s.ramp_len), "height": r3(s.height), "width": 9.0})
        blen = s.ramp_len - BOOSTER_START - 0.3
        mid = BOOSTER_START + blen * 0.5
        nx, ny = -math.sin(rad(s.climb)), math.cos(rad(s.climb))
        cx, cz = local_to_world((ox, 0, oz), yaw, 0, a0 + mid + nx * 1.5)
        c.add({"type": "booster", "position": vec(cx, ROAD_Y + s.height * mid / s.ramp_len + ny * 1.5, cz),
               "rotation": vec(-s.climb, yaw, 0), "size": vec(9.0, 3.0, blen / math.cos(rad(s.climb)))})
        lip = a0 + s.ramp_len
        gx, gz = local_to_world((ox, 0, oz), yaw, 0, lip + s.gap * 0.5)
        c.add({"type": "fail", "kind": "water", "position": vec(gx, ROAD_Y + 0.1, gz), "rotation": vec(0, yaw, 0),
               "size": vec(24.0, 2.0, s.gap)})
        lx, lz = local_to_world((ox, 0, oz), yaw, 0, lip + s.gap)
        c.add({"type": "landing", "position": vec(lx, ROAD_Y, lz), "rotation": vec(0, yaw, 0),
               "length": r3(s.landing_len), "height": r3(s.height), "width": 9.0})
        n = max(5, min(11, int(s.distance / 5)))
        px, pz = local_to_world((ox, 0, oz), yaw, 0, lip)
        c.add({"type": "coins", "position": vec(px, ROAD_Y + s.height + 1.0, pz), "rotation": vec(0, yaw, 0),
               "count": n, "spacing": r3(s.distance / (n - 1)),
               "arc": r3(s.distance * math.tan(rad(s.climb)) / 4)})
        # The line down this side, then a quarter turn to the next.
        begin = 22.0 if i > 0 else 0.0
        end = side - 22.0 if i < 2 else side - 40.0
        for a in frange(begin, end, 8):
            x, z = local_to_world((ox, 0, oz), yaw, 0, a)
            fast = a0 - 8 < a < lip + s.gap + s.landing_len
            line.append((x, z, boost * 3.6 if fast else 150.0))
        if i < 2:
            rx, rz = right(yaw)
            fx, fz = forward(yaw)
            cx, cz = local_to_world((ox, 0, oz), yaw, 22, side - 22)
            for k in range(1, 9):
                ang = rad(90.0 * k / 9)
                line.append((cx - rx * 22 * math.cos(ang) + fx * 22 * math.sin(ang),
                             cz - rz * 22 * math.cos(ang) + fz * 22 * math.sin(ang), 70.0))
        if i < 2:
            x, z = local_to_world((ox, 0, oz), yaw, 0, a0 - 30)
            c.add({"type": "nitro", "position": vec(x, ROAD_Y, z), "rotation": vec(0, yaw, 0)})
            x, z = local_to_world((ox, 0, oz), yaw, 0, a0 - 75)
            if a0 - 75 > begin + 5:
                c.add({"type": "coins", "position": vec(x, ROAD_Y + 1.0, z), "rotation": vec(0, yaw, 0), "count": 6,
                       "spacing": 4.0})
    # The finish near the end of the east side.
    (ox, oz), yaw, a0, s = stunts[-1]
    gate = side - 30.0
    fx, fz = local_to_world((ox, 0, oz), yaw, 0, gate)
    c.add({"type": "finish", "position": vec(fx, ROAD_Y, fz), "rotation": vec(0, yaw, 0), "width": 16.0})
    for a in frange(side - 40.0 + 4, gate + 0.5, 4):
        line.append((*local_to_world((ox, 0, oz), yaw, 0, a), 150.0))
    for x, z, v in line:
        c.waypoint(x, ROAD_Y, z, v)
    cx, cz = local_to_world((ox, 0, oz), yaw, 14, gate + 16)
    look = math.degrees(math.atan2(fx - cx, fz - cz))
    c.finish_camera = {"position": vec(cx, 5.0, cz), "rotation": vec(8, look, 0)}
    # Portals off the tour: in the middle of the plaza and towards its corners.
    portals = [(0.0, half), (-half + 75, size - 75), (half - 75, 75)]
    for px, pz in portals[: 2 + (1 if t > 0.4 else 0)]:
        c.add({"type": "free_trigger", "position": vec(px, ROAD_Y + 4.5, pz),
               "rotation": vec(0, rng.choice([0.0, 45.0, 90.0, 135.0]), 0), "size": vec(8.0, 9.0, 2.0)})
    # Play kit inside the loop: boosted kickers onto open plaza, hurdles.
    inner = half - 60
    for _ in range(2 + int(2 * t)):
        for _ in range(40):
            x, z = rng.uniform(-inner, inner), rng.uniform(60, size - 60)
            if free_kicker(c, line, boost, x, z, rng.choice([0.0, 90.0, 180.0, 270.0]), half, size):
                break
    for _ in range(8 + int(8 * t)):
        x, z = rng.uniform(-inner, inner), rng.uniform(55, size - 55)
        if near_route(line, x, z, 9) or near_kit(c, x, z, 6):
            continue
        c.add({"type": "hurdle", "kind": rng.choice(["cone", "crate", "barrier"]), "position": vec(x, ROAD_Y, z),
               "rotation": vec(0, rng.uniform(0, 180), 0)})
        c.features["hurdles"] += 1
    # Scenery round the plaza, and a grandstand by the finish.
    c.samples = Samples((x, z, 4.0, -10) for x in frange(-half, half, 6) for z in frange(0, size, 6))
    for _ in range(int(70 + 40 * t)):
        edge = rng.choice("nsew")
        off = rng.uniform(14, 70)
        if edge == "n":
            x, z = rng.uniform(-half - 60, half + 60), size + off
        elif edge == "s":
            x, z = rng.uniform(-half - 60, half + 60), -off
        elif edge == "e":
            x, z = half + off, rng.uniform(-60, size + 60)
        else:
            x, z = -half - off, rng.uniform(-60, size + 60)
        kind = rng.choice(THEMES[c.theme]["decor"])
        scale = rng.uniform(0.9, 1.3) if kind in ("tree", "pine", "palm", "rock", "cactus", "bush") else 1.0
        c.decor_at(kind, x, z, rng.uniform(0, 360), scale)
    c.decor_at("grandstand", half + 14, fz, 90, 1.0)
    for _ in range(2):
        c.decor_at("balloon", rng.uniform(-half, half), rng.uniform(0, size), 0, 1.0, y=rng.uniform(30, 50))
    c.decor_at("jet", rng.uniform(-half, half), -150, 0, 1.0, y=85)
    c.features["stunt"] = len(stunts)
    return True


def frange(a, b, step):
    out = []
    x = a
    while x <= b + 1e-6:
        out.append(x)
        x += step
    return out


def near_route(line, x, z, d):
    return any(math.hypot(x - px, z - pz) < d for px, pz, _ in line)


def near_kit(c, x, z, d):
    for p in c.pieces:
        if p["type"] in ("ramp", "landing", "fail", "free_trigger", "booster", "nitro", "hurdle", "coins"):
            px, _, pz = p["position"]
            if math.hypot(x - px, z - pz) < d + max(p.get("length", 0), p.get("size", [0, 0, 0])[2]) + 6:
                return True
    return False


def free_kicker(c, line, boost, x, z, yaw, half, size):
    """A boosted kicker in the plaza's middle that lands on open plaza."""
    ramp_len, climb = 10.0, 9.0
    height = ramp_len * math.tan(rad(climb))
    v_fast = lip_speed(boost * FASTEST, ramp_len, climb)
    end, _ = flight(height, v_fast, climb, lambda d: 0.0)
    reach = ramp_len + end[0] + 35
    for factor in (SLOWEST, 1.0, FASTEST):
        e, _ = flight(height, lip_speed(boost * factor, ramp_len, climb), climb, lambda d: 0.0)
        if normal_speed(e[2], e[3], 0.0) > MAX_LANDING_SPEED:
            return False
    fx, fz = forward(yaw)
    for d in frange(-4, reach, 4):
        px, pz = x + fx * d, z + fz * d
        if abs(px) > half - 8 or pz < 8 or pz > size - 8:
            return False
        if near_kit(c, px, pz, 4):
            return False
        if d < ramp_len + 6 and near_route(line, px, pz, 14):
            return False
    c.add({"type": "ramp", "position": vec(x, ROAD_Y, z), "rotation": vec(0, yaw, 0), "length": ramp_len,
           "height": r3(height), "width": 8.0})
    blen = ramp_len - BOOSTER_START - 0.3
    mid = BOOSTER_START + blen * 0.5
    nx, ny = -math.sin(rad(climb)), math.cos(rad(climb))
    cx, cz = x + fx * (mid + nx * 1.5), z + fz * (mid + nx * 1.5)
    c.add({"type": "booster", "position": vec(cx, ROAD_Y + height * mid / ramp_len + ny * 1.5, cz),
           "rotation": vec(-climb, yaw, 0), "size": vec(8.0, 3.0, blen / math.cos(rad(climb)))})
    return True


# ---- preview --------------------------------------------------------------------------

def preview(course, path):
    """A top view: roads grey, ramps orange, landings blue, water, hurdles red,
    coins gold, nitro cyan, portals purple, the finish white, the line green."""
    pts = [w["position"] for w in course["waypoints"]] + [p["position"] for p in course["pieces"]
                                                         if p["type"] != "decoration"]
    xs, zs = [p[0] for p in pts], [p[2] for p in pts]
    lo_x, hi_x, lo_z, hi_z = min(xs) - 40, max(xs) + 40, min(zs) - 40, max(zs) + 40
    scale = 700.0 / max(hi_x - lo_x, hi_z - lo_z)
    w, h = int((hi_x - lo_x) * scale) + 1, int((hi_z - lo_z) * scale) + 1
    g = course["theme"]["ground"]
    img = bytearray([int(g[1:3], 16), int(g[3:5], 16), int(g[5:7], 16)] * w * h)

    def put(x, z, color, r=0):
        px, pz = int((x - lo_x) * scale), int((hi_z - z) * scale)
        for dx in range(-r, r + 1):
            for dz in range(-r, r + 1):
                if 0 <= px + dx < w and 0 <= pz + dz < h:
                    i = ((pz + dz) * w + px + dx) * 3
                    img[i:i + 3] = bytes(color)

    step = 0.5 / scale + 0.25
    for p in course["pieces"]:
        t = p["type"]
        yaw = p.get("rotation", [0, 0, 0])[1]
        if t == "road":
            total = road_length(p["shape"], p.get("length", 0), p.get("radius", 0), p.get("angle", 0))
            a = 0.0
            while a <= total:
                c = -p["width"] / 2
                while c <= p["width"] / 2:
                    lx, lz = road_local(p["shape"], p.get("radius", 0), p.get("angle", 0), a, c)
                    put(*local_to_world(p["position"], yaw, lx, lz), (90, 90, 95))
                    c += step * 2
                a += step * 2
        elif t in ("ramp", "landing"):
            col = (240, 150, 30) if t == "ramp" else (40, 110, 220)
            for a in frange(0, p["length"], step * 2):
                for c in frange(-p["width"] / 2, p["width"] / 2, step * 2):
                    put(*local_to_world(p["position"], yaw, c, a), col)
        elif t == "fail":
            for a in frange(-p["size"][2] / 2, p["size"][2] / 2, step * 2):
                for c in frange(-p["size"][0] / 2, p["size"][0] / 2, step * 2):
                    put(*local_to_world(p["position"], yaw, c, a), (30, 80, 160))
    for p in course["pieces"]:
        t = p["type"]
        x, _, z = p["position"]
        if t == "hurdle":
            put(x, z, (220, 30, 30), 1)
        elif t == "nitro":
            put(x, z, (60, 230, 250), 3)
        elif t == "free_trigger":
            put(x, z, (180, 60, 240), 4)
        elif t == "finish":
            put(x, z, (255, 255, 255), 4)
        elif t == "booster":
            put(x, z, (255, 240, 80), 2)
        elif t == "coins":
            fx, fz = forward(p["rotation"][1])
            for k in range(p["count"]):
                put(x + fx * p["spacing"] * k, z + fz * p["spacing"] * k, (250, 200, 40))
        elif t == "decoration":
            put(x, z, (20, 60, 20) if p["kind"] not in ("balloon", "jet") else (200, 200, 200), 1)
    for wpt in course["waypoints"]:
        put(wpt["position"][0], wpt["position"][2], (120, 255, 120))
    s = course["start"]["position"]
    put(s[0], s[2], (255, 0, 255), 3)
    raw = b"".join(b"\x00" + bytes(img[y * w * 3:(y + 1) * w * 3]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---- main ---------------------------------------------------------------------------------

def main(argv):
    preview_dir = None
    out_dir = COURSES
    names = []
    i = 0
    while i < len(argv):
        if argv[i] in ("--preview", "--out") and i + 1 < len(argv):
            if argv[i] == "--preview":
                preview_dir = argv[i + 1]
            else:
                out_dir = argv[i + 1]
            i += 2
        else:
            names.append(argv[i])
            i += 1
    with open(LEVELS) as f:
        levels = json.load(f)
    os.makedirs(out_dir, exist_ok=True)
    ladders = [("easy", levels["easyLevels"]), ("hard", levels["hardLevels"]), ("free", levels["freeLevels"])]
    seen = {}
    for ladder, entries in ladders:
        for index, level in enumerate(entries):
            name = level["levelTemplate"]
            if names and name not in names:
                continue
            if ladder == "free":
                course = make_free(name, level, index, len(entries))
            else:
                course = make_track(name, level, ladder, index, len(entries))
            data = course.to_json()
            with open(os.path.join(out_dir, name + ".json"), "w") as f:
                json.dump(data, f, indent=1, separators=(",", ": "))
                f.write("\n")
            if preview_dir:
                os.makedirs(preview_dir, exist_ok=True)
                preview(data, os.path.join(preview_dir, name + ".png"))
            counts = {}
            for piece in data["pieces"]:
                if piece["type"] != "decoration":
                    kind = piece["type"] if piece["type"] != "road" else piece["shape"]
                    counts[kind] = counts.get(kind, 0) + 1
            idea = getattr(course, "idea", None) or getattr(course, "plan", {}).get("idea") or \
                "open plaza: jumps, portals, hurdles"
            print("%-8s %-6s %5.0f m  %4.1f s of %3.0f  %s  [%s]" % (
                name, course.theme, sum(math.dist(a["position"], b["position"])
                                         for a, b in zip(data["waypoints"], data["waypoints"][1:])),
                course.time, design_seconds(ladder, index), idea,
                " ".join("%s %d" % kv for kv in sorted(counts.items()))))
            sequence = tuple(piece_kinds(data))
            if sequence in seen:
                raise SystemExit("%s has the same pieces as %s" % (name, seen[sequence]))
            seen[sequence] = name


def piece_kinds(course):
    """The course's pieces as kinds, in order, without the scenery."""
    for piece in course["pieces"]:
        if piece["type"] == "road":
            yield "road " + piece["shape"]
        elif piece["type"] != "decoration":
            yield piece["type"]


if __name__ == "__main__":
    main(sys.argv[1:])
