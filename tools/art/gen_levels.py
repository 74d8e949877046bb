"""The campaign's mission levels: for each level described here, the
background picture (art/levels/<name>.svg, rendered to data/maps/<name>.png),
the tower-cell mask (data/game/masks/<name>.mask) and the mission element of
its world file (data/game/world_<n>.xml), all from one description, so the
roads on the picture follow the enemy paths exactly.

Paths are uniform cubic B-splines through their control points with one
mirrored point added at each end, as the game builds them; the road is drawn
along that curve. Cells of 40 units cover the 1024 x 768 field in 26 x 20
cells starting at (-8, -16); a cell takes towers (1 small, 2 up to large)
only where the description marks it and no road, river or base is near.
"""

import math
import os
import subprocess
import sys

from gen_battle import grass_fill, sand_fill, TILE
from svgkit import c, mix, svg, write, Rand

W, H = 1024, 768
CELL, COLS, ROWS, X0, Y0 = 40, 26, 20, -8, -16

# ---------------------------------------------------------------- curves


def bspline(points, step=0.02):
    """Samples of the game's path curve through the control points."""
    p = list(points)
    p = [(2 * p[0][0] - p[1][0], 2 * p[0][1] - p[1][1])] + p + \
        [(2 * p[-1][0] - p[-2][0], 2 * p[-1][1] - p[-2][1])]
    out = []
    for i in range(len(p) - 3):
        a, b, cc, d = p[i:i + 4]
        t = 0.0
        while t <= 1.0 + 1e-9:
            t2, t3 = t * t, t * t * t
            w0 = (1 - 3 * t + 3 * t2 - t3) / 6
            w1 = (4 - 6 * t2 + 3 * t3) / 6
            w2 = (1 + 3 * t + 3 * t2 - 3 * t3) / 6
            w3 = t3 / 6
            out.append((w0 * a[0] + w1 * b[0] + w2 * cc[0] + w3 * d[0],
                        w0 * a[1] + w1 * b[1] + w2 * cc[1] + w3 * d[1]))
            t += step
    return out


def polyline(pts):
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)


def near_polyline(px, py, pts, dist):
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        l2 = dx * dx + dy * dy or 1.0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / l2))
        if math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) < dist:
            return True
    return False


# ---------------------------------------------------------------- levels

BORDER_FIELDS_1 = {
    "name": "world_1_mission_1",
    "world": 1,
    "attrs": 'money_start="250" lives="20" money_finish="20 15 10 8 4" '
             'supplies_start="0 0 0 0 0 0" enemies_count_by_type="46 8 2 4"',
    # The river runs down the middle; the roads cross it on two bridges.
    "river": [(600, -20), (585, 160), (560, 330), (572, 520), (590, 790)],
    "paths": {
        1: [(-40, 200), (120, 205), (260, 250), (420, 305), (560, 328), (690, 368), (800, 384), (905, 384)],
        2: [(170, 808), (200, 660), (300, 560), (430, 500), (570, 472), (700, 420), (800, 388), (905, 384)],
        3: [(-60, 70), (250, 110), (520, 200), (760, 300), (905, 384)],
    },
    "satellites": {
        11: (1, [(-40, 222), (120, 227), (258, 272), (416, 326), (556, 350), (686, 388), (800, 400), (905, 396)]),
        12: (2, [(192, 808), (222, 664), (318, 576), (444, 520), (574, 494), (706, 440), (802, 404), (905, 396)]),
    },
    "bridges": [  # centre, angle (degrees), enter, exit
        ((562, 336), 12, (506, 322), (620, 348)),
        ((572, 478), -14, (516, 492), (628, 462)),
    ],
    "crossroads": [((790, 386), 56)],
    "base": (936, 384),
    "tower_places": [(880, 300)],
    "objects": [  # palette: 0 tree_0, 1 tree_1, 2 bush, 3 rock_0, 4 crater, 5 sandbags
        (0, (60, 420)), (1, (110, 520)), (0, (40, 620)), (2, (230, 420)), (3, (470, 700)),
        (1, (430, 90)), (0, (700, 110)), (2, (720, 620)), (4, (420, 600)), (1, (860, 640)),
        (0, (960, 120)), (3, (670, 690)), (5, (880, 470)), (2, (60, 300)), (0, (990, 700)),
    ],
    # Cells that take towers: (column, row, capacity), by rectangles of cells.
    "cells": [
        (3, 7, 6, 8, 1), (7, 9, 9, 10, 2), (9, 3, 11, 4, 1), (11, 9, 12, 10, 1),
        (4, 12, 5, 13, 2), (8, 16, 10, 17, 1), (16, 5, 18, 6, 2), (16, 13, 18, 14, 1),
        (19, 11, 20, 12, 2), (19, 6, 20, 7, 1), (22, 12, 23, 14, 1),
    ],
    "waves": [
        [("soldier", 1, 0, 8, 1.2, ""), ("soldier", 2, 4, 6, 1.2, "")],
        [("soldier", 1, 0, 10, 1.0, ""), ("motorcycle", 2, 3, 4, 2.0, "")],
        [("tank_light", 1, 0, 3, 3.0, ""), ("soldier", 2, 2, 10, 1.0, ""),
         ("fighter", 3, 8, 2, 3.0, "")],
        [("soldier", 1, 0, 12, 0.8, ""), ("tank_light", 2, 4, 4, 2.5, ""),
         ("tank_heavy", 1, 12, 1, 0, 'boss="1" factor_health="2" factor_money="3"')],
    ],
}

LEVELS = [BORDER_FIELDS_1]


def river_svg(level):
    pts = bspline(level["river"])
    line = polyline(pts)
    return (f'<path d="{line}" fill="none" stroke="{c("sand_dark")}" stroke-width="92" stroke-linecap="round" opacity="0.55"/>'
            f'<path d="{line}" fill="none" stroke="{c("sky_dark")}" stroke-width="70" stroke-linecap="round"/>'
            f'<path d="{line}" fill="none" stroke="{c("sky")}" stroke-width="48" stroke-linecap="round" opacity="0.85"/>'
            f'<path d="{line}" fill="none" stroke="{mix("sky", "white", 0.5)}" stroke-width="3" '
            f'stroke-dasharray="18 40" opacity="0.6" transform="translate(-9,0)"/>'
            f'<path d="{line}" fill="none" stroke="{mix("sky", "white", 0.5)}" stroke-width="2" '
            f'stroke-dasharray="12 52" opacity="0.5" transform="translate(12,20)"/>')


def road_svg(curves):
    out = ""
    for width, colour, opacity in ((54, c("grass_dark"), 0.35), (46, c("sand_dark"), 1.0),
                                   (40, "url(#sand)", 1.0)):
        for pts in curves:
            out += (f'<path d="{polyline(pts)}" fill="none" stroke="{colour}" stroke-width="{width}" '
                    f'stroke-linecap="round" stroke-linejoin="round" opacity="{opacity}"/>')
    # Wheel ruts.
    for pts in curves:
        out += (f'<path d="{polyline(pts)}" fill="none" stroke="{c("earth")}" stroke-width="22" '
                f'stroke-dasharray="2 7" opacity="0.25"/>')
    return out


def background(level):
    defs = (f'<pattern id="grass" width="{TILE}" height="{TILE}" patternUnits="userSpaceOnUse">'
            f'{grass_fill(101)}</pattern>'
            f'<pattern id="sand" width="{TILE}" height="{TILE}" patternUnits="userSpaceOnUse">'
            f'{sand_fill(201)}</pattern>')
    body = f'<rect width="{W}" height="{H}" fill="url(#grass)"/>'
    rnd = Rand(77)
    for _ in range(26):  # large, faint tone changes over the field
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        col = c("grass_light") if rnd.next() < 0.5 else c("grass_dark")
        body += (f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rnd.uniform(60, 140):.0f}" '
                 f'ry="{rnd.uniform(40, 90):.0f}" fill="{col}" opacity="0.13"/>')
    body += river_svg(level)
    ground = [bspline(p) for i, p in level["paths"].items() if i != 3]
    body += road_svg(ground)
    bx, by = level["base"]
    body += (f'<circle cx="{bx}" cy="{by}" r="70" fill="{c("sand_dark")}" opacity="0.6"/>'
             f'<circle cx="{bx}" cy="{by}" r="62" fill="url(#sand)"/>')
    return svg(W, H, body, defs)


def mask(level):
    cells = bytearray(COLS * ROWS)
    for c0, r0, c1, r1, cap in level["cells"]:
        for r in range(r0, r1 + 1):
            for col in range(c0, c1 + 1):
                cells[r * COLS + col] = cap
    # No cell on a road, the river or the base.
    curves = [bspline(p) for p in level["paths"].values() if p is not level["paths"][3]]
    river = bspline(level["river"])
    for r in range(ROWS):
        for col in range(COLS):
            cx, cy = X0 + col * CELL + CELL / 2, Y0 + r * CELL + CELL / 2
            blocked = any(near_polyline(cx, cy, pts, 44) for pts in curves)
            blocked |= near_polyline(cx, cy, river, 60)
            blocked |= math.hypot(cx - level["base"][0], cy - level["base"][1]) < 90
            if blocked:
                cells[r * COLS + col] = 0
    return bytes(cells)


def mission_xml(level):
    name = level["name"]
    pt = lambda p: f"{p[0]},{p[1]}"
    lines = [f'  <mission {level["attrs"]}>']
    lines.append(f'    <background mask="game/masks/{name}.mask" box_exploding_pos="{pt(level["base"])}">')
    lines.append(f'      <background texture="maps/{name}.png" rect="0,0,{W},{H}" position="0,0"/>')
    palette = [("tree_0", 64, 64), ("tree_1", 64, 64), ("bush", 32, 32), ("rock_0", 32, 32),
               ("crater", 48, 48), ("sandbags", 64, 32)]
    lines.append("      <objectslist>")
    for pic, w, h in palette:
        lines.append(f'        <object texture="maps/{pic}.png" rect="0,0,{w},{h}" hotspot="{w // 2},{h // 2}"/>')
    lines.append("      </objectslist>")
    lines.append("      <objects>")
    for oid, pos in level["objects"]:
        lines.append(f'        <object id="{oid}" position="{pt(pos)}"/>')
    lines.append("      </objects>")
    lines.append('      <base count="3" timeout="0.15">')
    lines.append(f'        <box texture="maps/base.png" rect="0,0,112,112" hotspot="56,56" position="{pt(level["base"])}"/>')
    lines.append(f'        <ruins texture="maps/base_ruins.png" rect="0,0,112,112" hotspot="56,56" position="{pt(level["base"])}"/>')
    lines.append("      </base>")
    lines.append("      <pathes>")
    for pid, pts in level["paths"].items():
        lines.append(f'        <path id="{pid}">')
        lines += [f'          <point point="{pt(p)}"/>' for p in pts]
        lines.append("        </path>")
    lines.append("      </pathes>")
    lines.append("      <satellite_pathes>")
    for pid, (owner, pts) in level["satellites"].items():
        lines.append(f'        <path id="{pid}" satellite_of="{owner}">')
        lines += [f'          <point point="{pt(p)}"/>' for p in pts]
        lines.append("        </path>")
    lines.append("      </satellite_pathes>")
    lines.append("      <bridges>")
    for centre, angle, enter, exit_ in level["bridges"]:
        lines.append(f'        <bridge texture="maps/bridge.png" rect="0,0,136,72" hotspot="68,36" '
                     f'position="{pt(centre)}" enter_pos="{pt(enter)}" exit_pos="{pt(exit_)}"/>')
    lines.append("      </bridges>")
    lines.append("      <crossroads>")
    for pos, radius in level["crossroads"]:
        lines.append(f'        <crossroad position="{pt(pos)}" radius="{radius}"/>')
    lines.append("      </crossroads>")
    lines.append("      <extra_tower_places>")
    for pos in level["tower_places"]:
        lines.append(f'        <place position="{pt(pos)}"/>')
    lines.append("      </extra_tower_places>")
    lines.append("    </background>")
    lines.append("    <waves>")
    for groups in level["waves"]:
        lines.append("      <wave><enemies>")
        for order, (enemy, path, start, count, delta, extra) in enumerate(groups):
            extra = f" {extra}" if extra else ""
            lines.append(f'        <group enemy_id="{enemy}" order="{order}" path_id="{path}" '
                         f'start_time="{start}" count="{count}" delta_time="{delta}"{extra}/>')
        lines.append("      </enemies></wave>")
    lines.append("    </waves>")
    lines.append("  </mission>")
    return "\n".join(lines)


def replace_first_mission(world_file, element):
    """Puts the element in place of the file's first mission (a one-line
    mission or one that runs to its closing tag)."""
    with open(world_file, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("  <mission "))
    end = start
    if not lines[start].rstrip().endswith("/>"):
        end = next(i for i in range(start, len(lines)) if lines[i].strip() == "</mission>")
    lines[start:end + 1] = element.split("\n")
    with open(world_file, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main(root):
    for level in LEVELS:
        name = level["name"]
        source = os.path.join(root, "art", "levels", name + ".svg")
        write(source, background(level))
        png = os.path.join(root, "data", "maps", name + ".png")
        os.makedirs(os.path.dirname(png), exist_ok=True)
        subprocess.run(["rsvg-convert", "-o", png, source], check=True)
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png], check=True)
        masks = os.path.join(root, "data", "game", "masks")
        os.makedirs(masks, exist_ok=True)
        with open(os.path.join(masks, name + ".mask"), "wb") as f:
            f.write(mask(level))
        replace_first_mission(os.path.join(root, "data", "game", f"world_{level['world']}.xml"),
                              mission_xml(level))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
