# The layout rules of scripts/level-content beside its rounds and crates: cover by every combat
# position, who stands by, a difficulty that grows, and levels that differ. The rules themselves
# are written down at the head of scripts/level-content; this file holds the geometry and sums.
import math

ZONE_HALF = 80.0
LEVELS_PER_ZONE = 5

# Solid boxes of the prop kinds (full width along the prop's own x, height, depth along its z),
# as the zone world builds them at scale 1.
BOXES = {
    "Wall": (6.0, 2.2, 0.5), "Crate": (1.3, 1.3, 1.3), "Sandbags": (3.6, 1.1, 0.7), "Rock": (2.0, 1.2, 2.0),
    "Boulder": (3.4, 2.4, 3.0), "Log": (4.0, 1.3, 0.8), "Container": (2.4, 2.6, 6.0), "Car": (1.9, 1.8, 4.4),
}
# Kinds whose long side is their depth: turned a quarter so the long side faces the fire.
LONG_IN_DEPTH = {"Container", "Car"}

# Cover by zone, from the kinds each zone's scenery is made of. Low cover is for soldiers that
# crouch behind it and rise to fire over it; wide cover for those that step out beside it to fire
# and back behind it. Tents (sloped), trees (thin trunks), barrels and buildings make no cover here.
LOW_COVER = [["Sandbags", "Crate"], ["Log", "Sandbags", "Rock"], ["Crate", "Rock"], ["Log", "Rock"], ["Crate"],
             ["Crate"]]
WIDE_COVER = [["Wall", "Sandbags"], ["Boulder", "Log"], ["Wall", "Rock"], ["Log", "Rock"], ["Container", "Wall"],
              ["Car", "Wall"]]

# A crouched soldier is about 1.05 m tall: cover lower than that hides nothing. A soldier firing
# over low cover holds the gun at about 1.4 m: low cover above 1.35 m takes its bullets.
MIN_COVER_HEIGHT = 1.05
MAX_FIRE_OVER_HEIGHT = 1.35
# How near the cover must be to the spot it hides: the soldier's half width, the navigation
# mesh's margin by walls and a hand's breadth.
COVER_GAP = 0.7
COVER_REACH = 1.5
# A side-stepping soldier moves this far right or left of its facing to hide.
SIDE_STEP = 2.0
# The edge of side-step cover stands this far to the side of the combat position, so the
# soldier fires past it and is hidden two metres on.
SIDE_EDGE = 0.9
# How far a combat position's line of fire must be open toward the player.
FIRE_LANE = 3.0
# The range a player on the road takes up a fight from, and the step the road is walked by.
ENGAGE_RANGE = 12.0
ROAD_STEP = 0.5
# Room kept around what players and enemies need: points, the player's road, tanks' drives.
CLEAR_POINT = 1.5
CLEAR_ROUTE = 1.2
CLEAR_DRIVE = 2.5
CLEAR_HIDE = 0.4
CLEAR_PROPS = 0.3
ZONE_MARGIN = 1.0

# Stand by: only from the second wave on or in a trigger's area, at most one a group, in groups
# of at least this many soldiers, and the one of them farthest from the player.
STANDBY_MIN_GROUP = 3
STANDBY_FIRST_WAVE = 2

# The difficulty sum. A soldier's bullet damage relative to a rifleman's, by type.
SOLDIER_LIFE = [40, 40, 60, 60, 60]
ROUND_DAMAGE = 10
BULLET_DAMAGE = [0.05, 0.1, 0.1, 0.125, 0.15]
# Vehicles: their fire relative to a rifleman's, and the hits a kill of one is worth (they take
# explosives; no gun of the default loadout harms them).
VEHICLE_FIRE = {"tank": 3.0, "heli": 2.5, "turret": 2.0, "jet": 1.5, "submarine": 1.0}
VEHICLE_HITS = 15.0
# A soldier behind cover is hit less often: it takes this much more fire to drop.
COVER_FACTOR = 1.3
# Hits take longer at range: this many metres double them.
RANGE_DOUBLING = 40.0
# The sum is in rifle-round hits times rifleman's fire; this brings it to figures of 3 to 60.
FIGURE_SCALE = 0.1
# Growth: a level may fall this far below the one before it in its mission; the mission's last
# level stands at least this far above its first; missions' means grow.
DIP_ALLOWED = 0.05
MISSION_RISE = 1.15
# The strongest soldier type a mission fields (missions counted from 0).
MAX_TYPE = [2, 3, 4, 4, 4, 4]

# Two levels closer than this (metres, summed over starts, roads and enemy positions) are copies.
NEAR_COPY = 4.0
# How far generate shifts a copy's enemies sideways when mirroring is not enough.
SHIFT = 5.0


def zone_of(n):
    return n // LEVELS_PER_ZONE


def groups(level):
    # In the order a player meets them: the first group, the waves, then each trigger's area.
    out = [("firstGroup", level.get("firstGroup", {}))]
    out += [(f"waves[{i}]", w) for i, w in enumerate(level.get("waves", []))]
    out += [(f"triggers[{i}].area", t.get("area", {})) for i, t in enumerate(level.get("triggers", []))]
    return out


def is_soldier(e):
    return e.get("kind", "soldier") == "soldier"


def flat(p):
    return (float(p[0]), float(p[2]))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


def length(v):
    return math.hypot(v[0], v[1])


def unit(v):
    d = length(v)
    return (v[0] / d, v[1] / d) if d > 1e-6 else (0.0, 1.0)


def right_of(f):
    # Facing +z, a soldier's right is +x; turned by yaw, (cos, -sin) against a facing (sin, cos).
    return (f[1], -f[0])


def yaw_of(f):
    return math.degrees(math.atan2(f[0], f[1]))


def route(level):
    # The player's road: from the start through the checkpoints and triggers, nearest first. The
    # distance target is left out: a distance level moves it out of the fought-over square.
    points = [flat(level["start"])]
    left = [flat(t["center"]) for t in level.get("triggers", [])] + [flat(c["center"]) for c in
                                                                     level.get("checkpoints", [])]
    while left:
        nxt = min(left, key=lambda p: length(sub(p, points[-1])))
        left.remove(nxt)
        points.append(nxt)
    return points


def road_ahead(level):
    # Past its last trigger the road runs on straight into the areas, to the edge of the zone:
    # cover keeps off it, so the way ahead stays open to the eye and to the feet.
    road = route(level)
    a, b = (road[-2], road[-1]) if len(road) > 1 else (add(road[0], (0.0, -1.0)), road[0])
    f = unit(sub(b, a))
    reach = min((ZONE_HALF - ZONE_MARGIN - (b[k] if f[k] > 0 else -b[k])) / abs(f[k]) for k in (0, 1)
                if abs(f[k]) > 1e-6)
    return add(b, f, max(reach, 0.0))


def nearest_on_segment(p, a, b):
    ab = sub(b, a)
    d = ab[0] * ab[0] + ab[1] * ab[1]
    t = 0.0 if d < 1e-9 else max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / d))
    return add(a, ab, t)


def nearest_on_route(p, road):
    if len(road) == 1:
        return road[0]
    best = None
    for a, b in zip(road, road[1:]):
        q = nearest_on_segment(p, a, b)
        if best is None or length(sub(q, p)) < length(sub(best, p)):
            best = q
    return best


def approach(level, group_name, p):
    # Where the player fights a soldier from: a trigger's area from the trigger it walks into;
    # the first group and the waves from the road, where walking it from the start first comes
    # within fighting range of the soldier, or its nearest point if it never does.
    if group_name.startswith("triggers["):
        k = int(group_name[len("triggers["):group_name.index("]")])
        return flat(level["triggers"][k]["center"])
    road = route(level)
    for a, b in zip(road, road[1:]):
        steps = max(1, int(length(sub(b, a)) / ROAD_STEP))
        for j in range(steps + 1):
            q = add(a, sub(b, a), j / steps)
            if length(sub(q, p)) <= ENGAGE_RANGE:
                return q
    return nearest_on_route(p, road)


# --- props as turned boxes on the ground ---------------------------------------------------

class Box:
    def __init__(self, kind, at, yaw):
        self.kind = kind
        self.c = flat(at)
        self.yaw = float(yaw)
        w, h, d = BOXES[kind]
        self.hx, self.height, self.hz = w / 2, h, d / 2
        a = math.radians(self.yaw)
        self.ex = (math.cos(a), -math.sin(a))
        self.ez = (math.sin(a), math.cos(a))

    def local(self, p):
        d = sub(p, self.c)
        return (d[0] * self.ex[0] + d[1] * self.ex[1], d[0] * self.ez[0] + d[1] * self.ez[1])

    def corners(self):
        return [add(add(self.c, self.ex, sx * self.hx), self.ez, sz * self.hz) for sx in (-1, 1) for sz in (-1, 1)]

    def distance(self, p):
        x, z = self.local(p)
        return math.hypot(max(abs(x) - self.hx, 0.0), max(abs(z) - self.hz, 0.0))

    def entry(self, a, b):
        # Where the segment a-b first enters the box, as a distance from a; None if it misses.
        pa, pb = self.local(a), self.local(b)
        t0, t1 = 0.0, 1.0
        for k, half in ((0, self.hx), (1, self.hz)):
            d = pb[k] - pa[k]
            if abs(d) < 1e-9:
                if abs(pa[k]) > half:
                    return None
                continue
            lo, hi = (-half - pa[k]) / d, (half - pa[k]) / d
            if lo > hi:
                lo, hi = hi, lo
            t0, t1 = max(t0, lo), min(t1, hi)
            if t0 > t1:
                return None
        return t0 * length(sub(b, a))

    def segment_distance(self, a, b):
        if self.entry(a, b) is not None:
            return 0.0
        cs = self.corners()
        edges = list(zip(cs, [cs[1], cs[3], cs[0], cs[2]]))
        return min([self.distance(a), self.distance(b)] +
                   [length(sub(q, nearest_on_segment(q, a, b))) for q in cs] +
                   [length(sub(q, nearest_on_segment(q, e0, e1))) for e0, e1 in edges for q in (a, b)])

    def overlaps(self, other, gap):
        # Separating axes of two turned rectangles, each grown by half the gap.
        for axis in (self.ex, self.ez, other.ex, other.ez):
            def span(b):
                ps = [q[0] * axis[0] + q[1] * axis[1] for q in b.corners()]
                return min(ps) - gap / 2, max(ps) + gap / 2
            a0, a1 = span(self)
            b0, b1 = span(other)
            if a1 < b0 or b1 < a0:
                return False
        return True

    def inside_zone(self):
        return all(abs(q[0]) <= ZONE_HALF - ZONE_MARGIN and abs(q[1]) <= ZONE_HALF - ZONE_MARGIN for q in self.corners())


def boxes_of(level):
    return [Box(c["kind"], c["at"], c.get("yaw", 0)) for c in level.get("cover", [])]


def zone_boxes(levels, zone):
    return [(l["index"], b) for l in levels if zone_of(l["index"]) == zone for b in boxes_of(l)]


# --- who fights from where ---------------------------------------------------------------

def combatants(level):
    # Every soldier with a combat position: (group name, list index, enemy, approach point).
    out = []
    for name, g in groups(level):
        for i, e in enumerate(g.get("enemies", [])):
            if is_soldier(e) and e.get("destination", 0) in (1, 2, 3) and "combat" in e:
                out.append((name, i, e, approach(level, name, flat(e["combat"]))))
    return out


def hide_spot(e, toward):
    c = flat(e["combat"])
    d = e.get("destination", 0)
    if d == 1:
        return c
    f = unit(sub(toward, c))
    return add(c, right_of(f), SIDE_STEP if d == 2 else -SIDE_STEP)


def judge(e, toward, boxes):
    # What is wrong with one combat soldier's cover against the props of its zone.
    c = flat(e["combat"])
    hide = hide_spot(e, toward)
    hidden = [b for b in boxes if b.height >= MIN_COVER_HEIGHT and
              (t := b.entry(hide, toward)) is not None and t <= COVER_REACH]
    if not hidden:
        what = "its combat position" if e["destination"] == 1 else "the spot it side-steps to"
        return [f"{what} {fmt(hide)} has no cover within {COVER_REACH} m toward the player at {fmt(toward)}"]
    if e["destination"] == 1:
        if all(b.height > MAX_FIRE_OVER_HEIGHT for b in hidden):
            return [f"the cover at {fmt(hidden[0].c)} is too tall to fire over ({hidden[0].height} m, "
                    f"at most {MAX_FIRE_OVER_HEIGHT})"]
        return []
    out = []
    if min(b.distance(c) for b in hidden) > COVER_REACH:
        out.append(f"its cover is not beside its combat position {fmt(c)}")
    lane = [b for b in boxes if b.height > MAX_FIRE_OVER_HEIGHT and
            (t := b.entry(c, toward)) is not None and t <= FIRE_LANE]
    if lane:
        out.append(f"fires from {fmt(c)} straight into the cover at {fmt(lane[0].c)}")
    return out


def cover_problems(level, boxes):
    return [f"level {level['index']}: {name}.enemies[{i}]: {p}" for name, i, e, toward in combatants(level)
            for p in judge(e, toward, boxes)]


def fmt(p):
    return f"[{p[0]:.1f}, {p[1]:.1f}]"


def keep_clear(level):
    # What a prop must leave room around: (point, room, what).
    pts = [(flat(level["start"]), CLEAR_POINT, "start")]
    pts += [(flat(t["center"]), CLEAR_POINT, f"triggers[{k}]") for k, t in enumerate(level.get("triggers", []))]
    pts += [(flat(c["center"]), CLEAR_POINT, f"checkpoints[{k}]") for k, c in enumerate(level.get("checkpoints", []))]
    pts += [(flat(c["at"]), CLEAR_POINT, f"crates[{k}]") for k, c in enumerate(level.get("crates", []))]
    for name, g in groups(level):
        for i, e in enumerate(g.get("enemies", [])):
            kind = e.get("kind", "soldier")
            if kind in ("heli", "jet"):
                continue
            pts.append((flat(e["at"]), CLEAR_POINT, f"{name}.enemies[{i}]"))
            if kind == "tank" and "combat" in e:
                pts.append((flat(e["combat"]), CLEAR_DRIVE, f"{name}.enemies[{i}] (stand-by point)"))
        for k, d in enumerate(g.get("drums", [])):
            pts.append((flat(d), CLEAR_POINT, f"{name}.drums[{k}]"))
    return pts


def drives(level):
    return [(flat(e["at"]), flat(e["combat"]), f"{name}.enemies[{i}]") for name, g in groups(level)
            for i, e in enumerate(g.get("enemies", [])) if e.get("kind") == "tank" and "combat" in e]


def box_problems(levels, zone, owner, b):
    # What one cover prop of level `owner` blocks in the levels of its zone.
    where = f"level {owner}: cover {b.kind} at {fmt(b.c)}"
    out = [] if b.inside_zone() else [f"{where}: reaches out of the zone"]
    for l in levels:
        if zone_of(l["index"]) != zone:
            continue
        m = l["index"]
        for p, room, what in keep_clear(l):
            if b.distance(p) < room:
                out.append(f"{where}: stands within {room} m of level {m}'s {what}")
        road = route(l) + [road_ahead(l)]
        for a, c in zip(road, road[1:]):
            if b.segment_distance(a, c) < CLEAR_ROUTE:
                out.append(f"{where}: blocks level {m}'s road from {fmt(a)} to {fmt(c)}")
        for a, c, what in drives(l):
            if b.segment_distance(a, c) < CLEAR_DRIVE:
                out.append(f"{where}: blocks the drive of level {m}'s {what}")
        for name, i, e, toward in combatants(l):
            if b.distance(flat(e["combat"])) < CLEAR_HIDE or b.distance(hide_spot(e, toward)) < CLEAR_HIDE:
                out.append(f"{where}: stands on level {m}'s {name}.enemies[{i}] combat or side-step spot")
            elif e["destination"] != 1 and b.height > MAX_FIRE_OVER_HEIGHT and \
                    (t := b.entry(flat(e["combat"]), toward)) is not None and t <= FIRE_LANE:
                out.append(f"{where}: stands in the line of fire of level {m}'s {name}.enemies[{i}]")
    return out


def room_problems(levels, zone):
    # A level's cover stands in every level of its zone: none may block what another needs.
    mine = zone_boxes(levels, zone)
    out = [p for owner, b in mine for p in box_problems(levels, zone, owner, b)]
    for k, (o1, b1) in enumerate(mine):
        for o2, b2 in mine[k + 1:]:
            if b1.overlaps(b2, CLEAR_PROPS):
                out.append(f"level {o1}: cover {b1.kind} at {fmt(b1.c)} overlaps level {o2}'s {b2.kind} at {fmt(b2.c)}")
    return out


# --- placing cover -----------------------------------------------------------------------

def cover_for(e, toward, kind):
    # The prop that hides this soldier from `toward`, or None if the kind cannot.
    c = flat(e["combat"])
    f = unit(sub(toward, c))
    w, h, d = BOXES[kind]
    turn = 0.0
    if kind in LONG_IN_DEPTH:
        w, d, turn = d, w, 90.0  # turned a quarter: its long side across the fire
    if e["destination"] == 1:
        if not (MIN_COVER_HEIGHT <= h <= MAX_FIRE_OVER_HEIGHT):
            return None
        at = add(c, f, COVER_GAP + d / 2)
    else:
        if h < MIN_COVER_HEIGHT or w < SIDE_STEP:
            return None
        side = 1.0 if e["destination"] == 2 else -1.0
        at = add(add(c, f, COVER_GAP + d / 2), right_of(f), side * (SIDE_EDGE + w / 2))
    return {"kind": kind, "at": [round(at[0], 2), 0, round(at[1], 2)], "yaw": round((yaw_of(f) + turn) % 360.0, 1)}


def place_cover(levels):
    # Zone by zone, level by level: each combat soldier gets the first of its zone's kinds that
    # fits without blocking anything; if none fits it is moved a little, and as a last resort it
    # fights where it stands.
    for zone in sorted({zone_of(l["index"]) for l in levels}):
        zone_levels = [l for l in levels if zone_of(l["index"]) == zone]
        for l in zone_levels:
            l["cover"] = []
        for l in zone_levels:
            for k, (name, i, e, toward) in enumerate(combatants(l)):
                if not seat(levels, zone, l, name, e, k):
                    e["destination"] = 4
                    e.pop("combat", None)


def seat(levels, zone, level, name, e, k):
    kinds = (LOW_COVER if e["destination"] == 1 else WIDE_COVER)[zone]
    kinds = kinds[k % len(kinds):] + kinds[:k % len(kinds)]
    original, first_dest = list(e["combat"]), e["destination"]
    nudges = [(0.0, 0.0)] + [(r * math.cos(a), r * math.sin(a)) for r in (1.5, 3.0, 4.5)
                             for a in [j * math.pi / 4 for j in range(8)]]
    dests = [first_dest] if first_dest == 1 else [first_dest, 5 - first_dest]
    for dx, dz in nudges:
        e["combat"] = [round(original[0] + dx, 1), 0, round(original[2] + dz, 1)]
        if max(abs(e["combat"][0]), abs(e["combat"][2])) > ZONE_HALF - 2:
            continue
        if length(sub(flat(e["combat"]), flat(e["at"]))) <= 1.5:
            continue  # within reach of where it stands it would never set off
        toward = approach(level, name, flat(e["combat"]))
        for dest in dests:
            e["destination"] = dest
            for kind in kinds:
                prop = cover_for(e, toward, kind)
                if prop is None:
                    continue
                b = Box(prop["kind"], prop["at"], prop["yaw"])
                others = [o for _, o in zone_boxes(levels, zone)]
                if any(b.overlaps(o, CLEAR_PROPS) for o in others):
                    continue
                level["cover"].append(prop)
                boxes = others + [b]
                spots_clear = all(o.distance(flat(e["combat"])) >= CLEAR_HIDE and
                                  o.distance(hide_spot(e, toward)) >= CLEAR_HIDE for o in boxes)
                if spots_clear and not judge(e, toward, boxes) and not box_problems(levels, zone, level["index"], b):
                    return True
                level["cover"].pop()
    e["combat"], e["destination"] = original, first_dest
    return False


# --- standing by -------------------------------------------------------------------------

def standby_allowed(group_index, group_name):
    return group_name.startswith("triggers[") or group_index >= STANDBY_FIRST_WAVE


def standby_problems(level):
    out = []
    n = level["index"]
    for gi, (name, g) in enumerate(groups(level)):
        men = [(i, e) for i, e in enumerate(g.get("enemies", [])) if is_soldier(e)]
        idle = [(i, e) for i, e in men if e.get("destination", 0) == 0]
        if not idle:
            continue
        if not standby_allowed(gi, name):
            out.append(f"level {n}: {name}.enemies[{idle[0][0]}] stands by in a group that opens the fight")
        elif len(idle) > 1:
            out.append(f"level {n}: {name} has {len(idle)} soldiers standing by (at most one a group)")
        elif len(men) < STANDBY_MIN_GROUP:
            out.append(f"level {n}: {name}.enemies[{idle[0][0]}] stands by in a group of {len(men)} "
                       f"(a reserve needs at least {STANDBY_MIN_GROUP})")
        else:
            i, e = idle[0]
            toward = approach(level, name, flat(e["at"]))
            far = max(length(sub(flat(o.get("combat", o["at"])), toward)) for _, o in men if o is not e)
            if length(sub(flat(e["at"]), toward)) < far:
                out.append(f"level {n}: {name}.enemies[{i}] stands by in front of soldiers who fight")
    return out


def assign_standby(levels):
    # Every soldier fights except one reserve at the back of each group that may hold one.
    for level in levels:
        for gi, (name, g) in enumerate(groups(level)):
            men = [e for e in g.get("enemies", []) if is_soldier(e)]
            idle = [e for e in men if e.get("destination", 0) == 0]
            keep = None
            if idle and standby_allowed(gi, name) and len(men) >= STANDBY_MIN_GROUP:
                keep = idle[0]
                toward = approach(level, name, flat(keep["at"]))
                rear = max(men, key=lambda o: length(sub(flat(o.get("combat", o["at"])), toward)))
                if rear is not keep:
                    # The reserve takes the rearmost place; the one who stood there fights from its own.
                    keep["at"], rear["at"] = rear["at"], keep["at"]
                    if "combat" in rear and length(sub(flat(rear["combat"]), flat(rear["at"]))) <= 1.5:
                        rear["destination"] = 4
                        rear.pop("combat")
                far = max(length(sub(flat(o.get("combat", o["at"])), toward)) for o in men if o is not keep)
                if length(sub(flat(keep["at"]), toward)) < far:
                    keep = None
            for e in idle:
                if e is not keep:
                    e["destination"] = 4
                    e.pop("combat", None)


# --- difficulty --------------------------------------------------------------------------

def cover_factor(e):
    # How much more fire a soldier takes for fighting from cover.
    return COVER_FACTOR if e.get("destination", 0) in (1, 2, 3) and "combat" in e else 1.0


def hits_to_kill(t):
    return SOLDIER_LIFE[t] // ROUND_DAMAGE + 1


def difficulty(level, kill_target):
    # The fire a player takes while killing its way to the kill target: group by group in the
    # order met, the most dangerous soldier first; while each one is dropped, everyone still
    # standing in the group fires. Hits grow with cover and range; vehicles fire all along and
    # count as kills last, each worth many hits. A reserve that stands by takes hits but fires
    # nothing.
    killed, total = 0, 0.0
    for name, g in groups(level):
        if killed >= kill_target:
            break
        foes = []
        for e in g.get("enemies", []):
            kind = e.get("kind", "soldier")
            if kind == "soldier":
                t = e.get("type", 0)
                fights = e.get("destination", 0) != 0
                spot = flat(e.get("combat", e["at"]))
                toward = approach(level, name, spot)
                hits = hits_to_kill(t) * (1 + length(sub(spot, toward)) / RANGE_DOUBLING)
                hits *= cover_factor(e)
                foes.append((hits, BULLET_DAMAGE[t] / BULLET_DAMAGE[1] if fights else 0.0, True))
            else:
                foes.append((VEHICLE_HITS, VEHICLE_FIRE.get(kind, 1.0), False))
        foes.sort(key=lambda f: (not f[2], -f[1] / f[0]))
        firing = sum(f[1] for f in foes)
        for hits, fire, _ in foes:
            if killed >= kill_target:
                break
            total += hits * firing
            firing -= fire
            killed += 1
    # Longer levels are harder, but kill targets run from 3 to 14 in no order: length counts by
    # its square root, so a short level is hard by how much fire it packs into its few kills.
    return total / math.sqrt(max(kill_target, 1)) * FIGURE_SCALE


def difficulty_problems(levels, targets):
    figures = {l["index"]: difficulty(l, targets[l["index"]]) for l in levels}
    out = []
    missions = sorted({zone_of(n) for n in figures})
    means = {}
    for m in missions:
        ns = [n for n in sorted(figures) if zone_of(n) == m]
        for a, b in zip(ns, ns[1:]):
            if figures[b] < figures[a] * (1 - DIP_ALLOWED):
                out.append(f"level {b}: difficulty {figures[b]:.1f} falls below level {a}'s {figures[a]:.1f} "
                           f"(at most {DIP_ALLOWED:.0%} within a mission)")
        if len(ns) == LEVELS_PER_ZONE and figures[ns[-1]] < figures[ns[0]] * MISSION_RISE:
            out.append(f"level {ns[-1]}: difficulty {figures[ns[-1]]:.1f} ends mission {m + 1} less than "
                       f"{MISSION_RISE - 1:.0%} above its start {figures[ns[0]]:.1f}")
        means[m] = sum(figures[n] for n in ns) / len(ns)
        if m - 1 in means:
            prev_first, first = (m - 1) * LEVELS_PER_ZONE, m * LEVELS_PER_ZONE
            if means[m] <= means[m - 1]:
                out.append(f"mission {m + 1}: mean difficulty {means[m]:.1f} is not above mission {m}'s "
                           f"{means[m - 1]:.1f}")
            if first in figures and prev_first in figures and figures[first] < figures[prev_first]:
                out.append(f"level {first}: difficulty {figures[first]:.1f} starts mission {m + 1} below "
                           f"mission {m}'s start {figures[prev_first]:.1f}")
    return figures, out


def needed_floor(figures, n):
    # The least figure level n may have, given the levels before it.
    m, k = zone_of(n), n % LEVELS_PER_ZONE
    floors = []
    if k > 0 and n - 1 in figures:
        floors.append(figures[n - 1] * (1 - DIP_ALLOWED + 0.005))
    if k == 0 and n - LEVELS_PER_ZONE in figures:
        floors.append(figures[n - LEVELS_PER_ZONE] * 1.02)
    if k == LEVELS_PER_ZONE - 1 and n - k in figures:
        floors.append(figures[n - k] * (MISSION_RISE + 0.02))
        # The mission's mean above the one before: its last level makes up what is short.
        prev = [figures[q] for q in range((m - 1) * LEVELS_PER_ZONE, m * LEVELS_PER_ZONE) if q in figures]
        mine = [figures[q] for q in range(m * LEVELS_PER_ZONE, n)]
        if m > 0 and len(prev) == LEVELS_PER_ZONE:
            floors.append(sum(prev) * 1.02 - sum(mine))
    return max(floors) if floors else 0.0


def raise_difficulty(levels, targets):
    # Harden each level only as far as the growth needs, with the least change first: a soldier
    # met on the way to the kill target goes up a type (within its mission's types); failing
    # that a soldier of a later group joins the first group met.
    by_index = {l["index"]: l for l in levels}
    figures = {}
    for n in sorted(by_index):
        level = by_index[n]
        for _ in range(200):
            now = difficulty(level, targets[n])
            if now >= needed_floor(figures, n) or not harden(level, targets[n]):
                break
        figures[n] = difficulty(level, targets[n])


def strength(levels, mission):
    # A mission's soldiers: the share with rifles (type 2 up) and their mean bullet damage.
    men = [e for l in levels if zone_of(l["index"]) == mission for _, g in groups(l) for e in g.get("enemies", [])
           if is_soldier(e)]
    if not men:
        return 0.0, 0.0
    return (sum(e.get("type", 0) >= 2 for e in men) / len(men),
            sum(BULLET_DAMAGE[e.get("type", 0)] for e in men) / len(men))


def strength_problems(levels):
    out = []
    missions = sorted({zone_of(l["index"]) for l in levels})
    for m in missions:
        if m - 1 in missions:
            (r0, d0), (r1, d1) = strength(levels, m - 1), strength(levels, m)
            if r1 <= r0 or d1 <= d0:
                out.append(f"mission {m + 1}: its soldiers ({r1:.0%} rifles, mean bullet damage {d1:.3f}) are not "
                           f"stronger than mission {m}'s ({r0:.0%}, {d0:.3f})")
    return out


def strengthen_missions(levels):
    # Each mission fields stronger soldiers than the one before: where it does not, its weakest
    # soldier goes up a type, from the mission's last level back (the last levels may be hardest).
    changed = False
    for m in sorted({zone_of(l["index"]) for l in levels}):
        cap = MAX_TYPE[min(m, len(MAX_TYPE) - 1)]
        mine = sorted([l for l in levels if zone_of(l["index"]) == m], key=lambda l: -l["index"])
        for _ in range(100):
            if m == 0 or not any(f"mission {m + 1}:" in p for p in strength_problems(levels)):
                break
            weak = [e for l in mine for _, g in groups(l) for e in g.get("enemies", [])
                    if is_soldier(e) and e.get("type", 0) < cap]
            if not weak:
                break
            low = min(e.get("type", 0) for e in weak)
            e = next(o for o in weak if o.get("type", 0) == low)
            e["type"] = low + 1
            changed = True
    return changed


def met_soldiers(level, kill_target):
    # The soldiers of the groups a player meets before the kill target is reached.
    killed, out = 0, []
    for _, g in groups(level):
        if killed >= kill_target:
            break
        out += [e for e in g.get("enemies", []) if is_soldier(e)]
        killed += len(g.get("enemies", []))
    return out


def harden(level, kill_target):
    cap = MAX_TYPE[min(zone_of(level["index"]), len(MAX_TYPE) - 1)]
    weak = [e for e in met_soldiers(level, kill_target) if e.get("type", 0) < cap]
    if weak:
        e = min(weak, key=lambda o: o.get("type", 0))
        e["type"] = e.get("type", 0) + 1
        return True
    gs = [g for _, g in groups(level)]
    first = gs[0]
    for g in reversed(gs[1:]):
        men = [e for e in g.get("enemies", []) if is_soldier(e)]
        if len(men) > 1:
            e = men[-1]
            g["enemies"].remove(e)
            if e.get("destination", 0) == 0:
                e["destination"] = 4  # the first group holds no reserve
            first.setdefault("enemies", []).append(e)
            return True
    for g in reversed(gs[1:]):
        # A vehicle of a later group comes in with the first: it fights from the start.
        ride = [e for e in g.get("enemies", []) if e.get("kind") in ("tank", "heli")]
        if ride:
            g["enemies"].remove(ride[-1])
            first.setdefault("enemies", []).append(ride[-1])
            return True
    return False


# --- every level its own ------------------------------------------------------------------

def chamfer(a, b):
    if not a or not b:
        return 0.0 if not a and not b else 50.0
    one = sum(min(length(sub(p, q)) for q in b) for p in a) / len(a)
    two = sum(min(length(sub(q, p)) for p in a) for q in b) / len(b)
    return (one + two) / 2


def enemy_spots(level):
    return [flat(e.get("combat", e["at"])) for _, g in groups(level) for e in g.get("enemies", [])
            if e.get("kind", "soldier") not in ("heli", "jet")]


def likeness(a, b):
    # Metres apart: starts, the roads and where the enemies fight from (each spot to its nearest
    # in the other level, both ways).
    return (length(sub(flat(a["start"]), flat(b["start"]))) + chamfer(route(a), route(b)) +
            chamfer(enemy_spots(a), enemy_spots(b)))


def copy_problems(levels):
    out = []
    for k, a in enumerate(levels):
        for b in levels[k + 1:]:
            d = likeness(a, b)
            if d < NEAR_COPY:
                out.append(f"level {b['index']}: a near copy of level {a['index']} ({d:.1f} m apart in starts, "
                           f"roads and enemy positions; at least {NEAR_COPY} m)")
    return out


def make_distinct(levels):
    # A level too like an earlier one has its enemies mirrored across its road, and if that is
    # not enough, shifted sideways toward the middle of the zone.
    for k, b in enumerate(levels):
        for a in levels[:k]:
            if likeness(a, b) < NEAR_COPY:
                mirror(b)
            if likeness(a, b) < NEAR_COPY:
                shift(b, -SHIFT if b["start"][0] > 0 else SHIFT)


def shift(level, dx):
    for _, g in groups(level):
        for e in g.get("enemies", []):
            for key in ("at", "combat"):
                if key in e:
                    e[key][0] = round(max(-ZONE_HALF + 2, min(ZONE_HALF - 2, e[key][0] + dx)), 1)
        g["drums"] = [[round(max(-ZONE_HALF + 2, min(ZONE_HALF - 2, d[0] + dx)), 1), d[1], d[2]]
                      for d in g.get("drums", [])]


def mirror(level):
    axis = float(level["start"][0])

    def across(x):
        return round(max(-ZONE_HALF + 2, min(ZONE_HALF - 2, 2 * axis - x)), 1)

    for _, g in groups(level):
        for e in g.get("enemies", []):
            for key in ("at", "combat"):
                if key in e:
                    e[key][0] = across(e[key][0])
            if "yaw" in e:
                e["yaw"] = round((-e["yaw"]) % 360.0, 1)
        g["drums"] = [[across(d[0]), d[1], d[2]] for d in g.get("drums", [])]
