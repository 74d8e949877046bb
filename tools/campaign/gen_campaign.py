"""Writes the campaign's world files (data/game/world_<n>.xml) and tower-cell
masks (data/game/masks/world_<n>_mission_<m>.mask) from levels.py and
waves.py. The pictures of the maps are drawn by tools/art/gen_levels.py from
the same levels (all_levels below), so roads on the picture are the enemy
paths.

The world files are written exactly as the level editor writes them (root
element "root", attributes in name order, children grouped by element name
in a stable order, four spaces of indentation, points as "x y"), so a file
opened in the editor and saved without edits comes back byte for byte.

    python3 tools/campaign/gen_campaign.py [repository root]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from geometry import (CELL, COLS, ROWS, W, H, bspline, cell_centre, crossings,
                      distance_to_polyline, offset_polyline, point_along)
from levels import MAPS, TUTORIAL, WORLDS
import screens
import waves as wavedata

SATELLITE_OFFSET = 22
BRIDGE_HALF = 56          # enter and exit points lie this far along the road
# Written into every world file, where the world reads it; what opens the
# next world is winning this world's last mission, whatever it says.
MISSIONS_TO_OPEN_NEXT_WORLD = 4


class Node:
    def __init__(self, name, attrs=None, children=None):
        self.name, self.attrs, self.children = name, dict(attrs or {}), list(children or [])

    def add(self, name, attrs=None):
        child = Node(name, attrs)
        self.children.append(child)
        return child


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def write_node(node, level, out, name=None):
    """The level editor's writer, line for line."""
    if level == 0:
        out.append('<?xml version="1.0" encoding="utf-8"?>\n<' + name)
    for key in sorted(node.attrs, key=lambda k: k.encode()):
        out.append(f' {key}="{escape(node.attrs[key])}"')
    if not node.children:
        out.append("/>\n")
        return
    out.append(">\n")
    for child in sorted(node.children, key=lambda n: n.name.encode()):
        out.append(" " * ((level + 1) * 4) + "<" + child.name)
        write_node(child, level + 1, out)
    out.append(" " * (level * 4) + f"</{name or node.name}>\n")


def document_text(root):
    out = []
    write_node(root, 0, out, "root")
    return "".join(out)


def pt(p):
    return f"{p[0]:g} {p[1]:g}"


# ---------------------------------------------------------------- levels


def derive(world, mission):
    """The whole level of a mission: map, derived geometry and waves."""
    tutorial = (world, mission) == (1, 0)
    source = TUTORIAL if tutorial else MAPS[(world, mission)]
    level = {"world": world, "mission": mission, "name": f"world_{world}_mission_{mission + 1}",
             "look": WORLDS[world]["look"], "palette": WORLDS[world]["palette"],
             "base": source["base"], "river": source.get("river"),
             "paths": dict(source["paths"]), "air": dict(source["air"])}
    ground_curves = [bspline(p) for p in level["paths"].values()]
    river = bspline(level["river"]) if level["river"] else None
    starts = [points[0] for points in list(level["paths"].values()) + list(level["air"].values())]
    if tutorial:
        level.update(satellites=source["satellites"], bridges=source["bridges"],
                     crossroads=source["crossroads"], tower_places=source["tower_places"],
                     objects=source["objects"])
        # Its cells are given whole, named by its lessons: they keep clear of
        # the panels and the screen's edges, not of the entry markers, which
        # stand beside its roads' entries while a wave's groups wait.
        level["mask"] = clear_of_places(in_view(rect_mask(source["cells"], ground_curves, river, level["base"]), []),
                                        level["tower_places"])
    else:
        level["satellites"] = {100 + pid: (pid, offset_polyline(points, SATELLITE_OFFSET))
                               for pid, points in level["paths"].items()}
        level["bridges"] = find_bridges(ground_curves, river)
        level["crossroads"] = [(source["junction"], 56)] if clean_junction(ground_curves, source["junction"]) else []
        roadside = auto_mask(ground_curves, river, level["base"])
        level["tower_places"] = [tower_place(source["junction"], ground_curves, river, starts)]
        level["mask"] = clear_of_places(in_view(roadside, starts), level["tower_places"])
        # Decorations keep off the roads' sides, where the cells stand on a
        # 1024 x 768 screen.
        level["objects"] = place_objects(world, mission, roadside, level["mask"], ground_curves, river,
                                         level["base"], level["tower_places"])
    level["waves"] = wavedata.wave_groups(world, mission, list(level["paths"]), list(level["air"]))
    level["numbers"] = wavedata.mission_numbers(world, mission)
    return level


def find_bridges(curves, river):
    if not river:
        return []
    bridges = []
    for curve in curves:
        for hit, index in crossings(curve, river):
            centre = (round(hit[0]), round(hit[1]))
            if any(math.hypot(centre[0] - b[0][0], centre[1] - b[0][1]) < 40 for b in bridges):
                continue  # roads that cross together share the bridge
            enter = point_along(curve, index, hit, -BRIDGE_HALF)
            exit_ = point_along(curve, index, hit, BRIDGE_HALF)
            for b in bridges:
                assert math.hypot(centre[0] - b[0][0], centre[1] - b[0][1]) > 130, \
                    f"bridges overlap at {centre}"
            bridges.append((centre, (round(enter[0]), round(enter[1])), (round(exit_[0]), round(exit_[1]))))
    return bridges


def clean_junction(curves, junction):
    """Whether the roads come into their meeting point from clearly apart
    directions. A crossroad lets one road's column through while the others
    wait at its edge; where the lanes run close together before they meet, a
    waiting vehicle stands in the way of the one that drives through and
    neither moves again, so such a meeting point gets no crossroad."""
    if len(curves) < 2:
        return False
    for radius, apart in ((90, 75), (130, 90)):
        entries = []
        for curve in curves:
            entry = next((p for p in curve if math.hypot(p[0] - junction[0], p[1] - junction[1]) < radius), None)
            if entry is None:
                return False
            entries.append(entry)
        for i, a in enumerate(entries):
            for b in entries[i + 1:]:
                if math.hypot(a[0] - b[0], a[1] - b[1]) < apart:
                    return False
    return True


def blocked(cx, cy, curves, river, base, road=44):
    if any(distance_to_polyline(cx, cy, c) < road for c in curves):
        return True
    if river and distance_to_polyline(cx, cy, river) < 60:
        return True
    return math.hypot(cx - base[0], cy - base[1]) < 90


def rect_mask(rects, curves, river, base):
    cells = bytearray(COLS * ROWS)
    for c0, r0, c1, r1, cap in rects:
        for r in range(r0, r1 + 1):
            for col in range(c0, c1 + 1):
                cells[r * COLS + col] = cap
    for r in range(ROWS):
        for col in range(COLS):
            if blocked(*cell_centre(col, r), curves, river, base):
                cells[r * COLS + col] = 0
    return bytes(cells)


# The battle's buttons (top right) and the towers bar (bottom right) cover
# these parts of the 1024 x 768 screen: no cell or decoration under them
# (in_view then keeps the cells clear of every panel and entry marker on
# every screen shape, screens.py). The maps in
# levels.py keep their roads, air lanes and base out of both bottom corners
# (the open towers bar on the right, the open hero deck on the left) on every
# screen shape the game offers, so that no unit hides under a bar: a wider
# screen cuts the field's top and bottom, which brings the bars up to about
# y 590 of the field (16:9), and its left and right corners in to x 270 and
# x 590. Their ground roads keep out from under the top panels too (the
# counters, the battle's buttons, the wave markers' kind panel): a road that
# enters at the left or right edge does so at y 190 or lower, one from the
# top edge left of x 370 or right of x 660. Bases stand between y 180 and 560, whole on a 16:9 screen; one near
# the top's middle stands at y 250 or lower, below the wave markers' panel.
# The game's roads check (CampaignRoads) plays every mission on each screen.
HUD_AREAS = [(760, 0, W, 90), (620, 660, W, H)]


def auto_mask(curves, river, base):
    """Cells along the roads: small ones close by, large ones a step back."""
    cells = bytearray(COLS * ROWS)
    for r in range(1, ROWS - 1):
        for col in range(1, COLS - 1):
            cx, cy = cell_centre(col, r)
            if blocked(cx, cy, curves, river, base, road=46):
                continue
            if any(x0 <= cx <= x1 and y0 <= cy <= y1 for x0, y0, x1, y1 in HUD_AREAS):
                continue
            d = min(distance_to_polyline(cx, cy, c) for c in curves)
            if d < 68:
                cells[r * COLS + col] = 1
            elif d < 100:
                cells[r * COLS + col] = 2
    return bytes(cells)


def in_view(mask, starts):
    """The cells a tower standing there shows whole on every screen shape,
    clear of the battle's panels and of the paths' entry markers (see
    screens.py): a large cell whose big tower would not is left to the small
    ones where theirs does, and gone where neither does."""
    cells = bytearray(mask)
    for r in range(ROWS):
        for col in range(COLS):
            value = cells[r * COLS + col]
            cx, cy = cell_centre(col, r)
            while value and not screens.square_clear(cx, cy, CELL / 2 * value, starts):
                value -= 1
            cells[r * COLS + col] = value
    return bytes(cells)


def clear_of_places(mask, places):
    """The cells that keep off the extra places: a cell that lies under one,
    even in part, is gone, so that a tower on a cell and one on an extra
    place never stand one over the other (the grid's cells stand a cell
    apart)."""
    cells = bytearray(mask)
    for r in range(ROWS):
        for col in range(COLS):
            cx, cy = cell_centre(col, r)
            if any(abs(cx - x) < CELL and abs(cy - y) < CELL for x, y in places):
                cells[r * COLS + col] = 0
    return bytes(cells)


def tower_place(junction, curves, river, starts):
    """A place beside the roads' meeting point, off every road, in view on
    every screen."""
    for radius in (58, 70, 84, 100, 120):
        for k in range(16):
            a = math.pi * 2 * k / 16 - math.pi / 2
            x, y = round(junction[0] + radius * math.cos(a)), round(junction[1] + radius * math.sin(a))
            if 40 < x < W - 40 and 40 < y < H - 40 and \
                    min(distance_to_polyline(x, y, c) for c in curves) > 42 and \
                    not (river and distance_to_polyline(x, y, river) < 50) and \
                    screens.square_clear(x, y, CELL / 2, starts):
                return x, y
    raise AssertionError(f"no tower place near {junction}")


class Rand:
    """The same small generator as the art kit's, so every run places the
    same decorations."""

    def __init__(self, seed):
        self.state = seed * 2654435761 % 2 ** 32 or 1

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2 ** 31
        return self.state / 2 ** 31

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def clear_of_cells(x, y, half, cells, margin=4):
    """Whether a picture of half size `half` at (x, y) stays off every build
    place of `cells`, with the tower it takes (a large cell's tower covers
    two cells each way), but for `margin` pixels."""
    for r in range(ROWS):
        for col in range(COLS):
            value = cells[r * COLS + col]
            if value:
                cx, cy = cell_centre(col, r)
                reach = half + CELL / 2 * value - margin
                if abs(x - cx) < reach and abs(y - cy) < reach:
                    return False
    return True


# Half the size of the largest decoration picture of the palettes.
OBJECT_HALF = 32


def place_objects(world, mission, mask, cells, curves, river, base, places, count=16):
    """Decorations off the roads' sides, the river, the base and the extra
    places, whose pictures keep off the build places."""
    rnd = Rand(world * 100 + mission)
    out = []
    tries = 0
    while len(out) < count and tries < 4000:
        tries += 1
        x, y = round(rnd.uniform(24, W - 24)), round(rnd.uniform(24, H - 24))
        col, row = (x + 8) // CELL, (y + 16) // CELL
        if 0 <= col < COLS and 0 <= row < ROWS and mask[row * COLS + col]:
            continue
        if any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in HUD_AREAS):
            continue
        if min(distance_to_polyline(x, y, c) for c in curves) < 48:
            continue
        if not clear_of_cells(x, y, OBJECT_HALF, cells):
            continue
        if river and distance_to_polyline(x, y, river) < 56:
            continue
        if math.hypot(x - base[0], y - base[1]) < 90 or any(math.hypot(x - p[0], y - p[1]) < 40 for p in places):
            continue
        if any(math.hypot(x - o[1][0], y - o[1][1]) < 56 for o in out):
            continue
        out.append((int(rnd.next() * len(WORLDS[world]["palette"])), (x, y)))
    return out


def missions_of(world):
    """A world's mission numbers, 0 to n-1: the first world's mission 0 is
    the tutorial, every other mission is an entry of MAPS."""
    numbers = sorted({m for w, m in MAPS if w == world} | ({0} if world == 1 else set()))
    assert numbers == list(range(len(numbers))), \
        f"levels.py: the missions of world {world} are {numbers}, not 0 to n-1"
    return numbers


def all_levels():
    return [derive(w, m) for w in sorted(WORLDS) for m in missions_of(w)]


# ---------------------------------------------------------------- XML


def mission_node(level):
    money, lives, finish, supplies = level["numbers"]
    counts = wavedata.count_by_kind(level["waves"])
    world, name = level["world"], level["name"]
    mission = Node("mission", {
        "money_start": str(money), "lives": str(lives),
        "money_finish": " ".join(str(v) for v in finish),
        "supplies_start": " ".join(str(v) for v in supplies),
        "enemies_count_by_type": " ".join(str(v) for v in counts)})
    images = mission.add("mission_start_view_images")
    images.add("image", {"tag": "map", "deep": "3", "texture": f"missionselector/world_{world}.png",
                         "rect": "0,0,224,224", "hotspot": "112,112", "position": "720,292"})
    bx, by = level["base"]
    background = mission.add("background", {"mask": f"game/masks/{name}.mask", "box_exploding_pos": pt(level["base"])})
    background.add("background", {"texture": f"maps/{name}.png", "rect": f"0,0,{W},{H}", "position": "0 0"})
    palette = background.add("objectslist")
    for pic, w, h in level["palette"]:
        palette.add("object", {"texture": f"maps/{pic}.png", "rect": f"0,0,{w},{h}", "hotspot": f"{w // 2},{h // 2}"})
    objects = background.add("objects")
    for oid, pos in level["objects"]:
        objects.add("object", {"id": str(oid), "position": pt(pos)})
    base = background.add("base", {"count": "3", "timeout": "0.15"})
    base.add("box", {"texture": "maps/base.png", "rect": "0,0,112,112", "hotspot": "56,56", "position": pt((bx, by))})
    base.add("ruins", {"texture": "maps/base_ruins.png", "rect": "0,0,112,112", "hotspot": "56,56", "position": pt((bx, by))})
    paths = background.add("pathes")
    for pid, points in list(level["paths"].items()) + list(level["air"].items()):
        node = paths.add("path", {"id": str(pid)})
        for p in points:
            node.add("point", {"point": pt(p)})
    satellites = background.add("satellite_pathes")
    for pid, (owner, points) in level["satellites"].items():
        node = satellites.add("path", {"id": str(pid), "satellite_of": str(owner)})
        for p in points:
            node.add("point", {"point": pt(p)})
    bridges = background.add("bridges")
    for centre, enter, exit_ in level["bridges"]:
        bridges.add("bridge", {"texture": "maps/bridge.png", "rect": "0,0,136,72", "hotspot": "68,36",
                               "position": pt(centre), "enter_pos": pt(enter), "exit_pos": pt(exit_)})
    crossroads = background.add("crossroads")
    for pos, radius in level["crossroads"]:
        crossroads.add("crossroad", {"position": pt(pos), "radius": f"{radius:g}"})
    places = background.add("extra_tower_places")
    for pos in level["tower_places"]:
        places.add("place", {"position": pt(pos)})
    waves = mission.add("waves")
    for groups in level["waves"]:
        enemies = waves.add("wave").add("enemies")
        for order, (unit, path, start, count, delta, extra) in enumerate(groups):
            attrs = {"enemy_id": unit, "order": str(order), "path_id": str(path), "start_time": f"{start:g}",
                     "count": str(count), "delta_time": f"{delta:g}"}
            attrs.update(extra)
            enemies.add("group", attrs)
    return mission


def write_score_ranges(root):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Mission grades by the lives left at the end of a won mission: the",
             "     first range whose maximum reaches them gives the rank (0 lost, 1 won",
             "     with few lives, 2 to 4 one to three stars). The minimums size",
             "     the medals of the mission-over screen (see tools/campaign/waves.py).",
             "     Written by tools/campaign/gen_campaign.py. -->",
             "<mission_score_ranges>"]
    lines += [f'  <range value_min="{a}" value_max="{b}"/>' for a, b in wavedata.SCORE_RANGES]
    lines.append("</mission_score_ranges>")
    with open(os.path.join(root, "data", "game", "mission_score_ranges.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def check_catalogue(root):
    """The world catalogue is the one list of the campaign: it must name
    every world file written here."""
    with open(os.path.join(root, "data", "game", "worlds.xml"), encoding="utf-8") as f:
        catalogue = f.read()
    for world in WORLDS:
        assert f'world_number="{world}" path="game/world_{world}.xml"' in catalogue, \
            f"game/worlds.xml does not list world {world}"


def main(root):
    check_catalogue(root)
    write_score_ranges(root)
    levels = all_levels()
    masks = os.path.join(root, "data", "game", "masks")
    os.makedirs(masks, exist_ok=True)
    for world in sorted(WORLDS):
        doc = Node("root", {"missions_to_open_next_world": str(MISSIONS_TO_OPEN_NEXT_WORLD)})
        for level in (lv for lv in levels if lv["world"] == world):
            doc.children.append(mission_node(level))
            with open(os.path.join(masks, level["name"] + ".mask"), "wb") as f:
                f.write(level["mask"])
        with open(os.path.join(root, "data", "game", f"world_{world}.xml"), "w", encoding="utf-8") as f:
            f.write(document_text(doc))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
