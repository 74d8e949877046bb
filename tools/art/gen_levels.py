"""The pictures of the campaign's mission levels: for each level that
tools/campaign describes, the background (art/levels/<name>.svg, rendered to
data/maps/<name>.png), drawn from the same description as the world file so
the roads on the picture follow the enemy paths exactly. Each world has its
own look: green border fields, the dry steppe of the river line, the grey
rock and snow of the mountain pass.

The world files and tower-cell masks are written by
tools/campaign/gen_campaign.py, which this script runs first.
"""

import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "campaign"))

from gen_battle import grass_fill, sand_fill, tufts, patches, TILE
from svgkit import c, mix, svg, write, Rand

import gen_campaign
from geometry import CELL, W, H, bspline, distance_to_polyline


def polyline(pts):
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)


# ---------------------------------------------------------------- looks

def steppe_fill(seed):
    rnd = Rand(seed)
    body = f'<rect width="{TILE}" height="{TILE}" fill="{mix("khaki", "olive", 0.3)}"/>'
    body += patches(rnd, 8, c("sand_light"), 0.22, 5, 11)
    body += patches(rnd, 7, c("olive_light"), 0.18, 4, 10)
    body += tufts(rnd, 7, [c("olive"), c("olive_light"), c("khaki_dark")])
    return body


def rock_fill(seed):
    rnd = Rand(seed)
    body = f'<rect width="{TILE}" height="{TILE}" fill="{mix("steel_light", "khaki", 0.35)}"/>'
    body += patches(rnd, 9, c("steel"), 0.16, 5, 12)
    body += patches(rnd, 7, c("white"), 0.18, 4, 9)
    body += patches(rnd, 6, c("khaki_dark"), 0.12, 3, 7)
    return body


def gravel_fill(seed):
    rnd = Rand(seed)
    body = f'<rect width="{TILE}" height="{TILE}" fill="{mix("khaki_light", "steel_light", 0.3)}"/>'
    body += patches(rnd, 10, c("steel"), 0.18, 2, 5)
    body += patches(rnd, 6, c("white"), 0.25, 2, 5)
    return body


LOOKS = {
    # ground, road fill, road edge, road border, river colours, tone spots
    "fields": {"ground": lambda: grass_fill(101), "road": lambda: sand_fill(201),
               "edge": c("sand_dark"), "border": c("grass_dark"), "ruts": c("earth"),
               "water": (c("sky_dark"), c("sky")), "bank": c("sand_dark"),
               "spots": (c("grass_light"), c("grass_dark"))},
    "steppe": {"ground": lambda: steppe_fill(301), "road": lambda: sand_fill(202),
               "edge": c("earth"), "border": c("khaki_dark"), "ruts": c("earth"),
               "water": (c("sky_dark"), mix("sky", "olive", 0.2)), "bank": c("olive"),
               "spots": (c("olive_light"), c("khaki_dark"))},
    "mountain": {"ground": lambda: rock_fill(401), "road": lambda: gravel_fill(402),
                 "edge": c("steel_dark"), "border": c("steel"), "ruts": c("steel_dark"),
                 "water": (c("sky_dark"), mix("sky", "white", 0.35)), "bank": c("steel_light"),
                 "spots": (c("white"), c("steel"))},
}


def river_svg(points, look):
    line = polyline(bspline(points))
    deep, shallow = look["water"]
    return (f'<path d="{line}" fill="none" stroke="{look["bank"]}" stroke-width="92" stroke-linecap="round" opacity="0.55"/>'
            f'<path d="{line}" fill="none" stroke="{deep}" stroke-width="70" stroke-linecap="round"/>'
            f'<path d="{line}" fill="none" stroke="{shallow}" stroke-width="48" stroke-linecap="round" opacity="0.85"/>'
            f'<path d="{line}" fill="none" stroke="{mix("sky", "white", 0.5)}" stroke-width="3" '
            f'stroke-dasharray="18 40" opacity="0.6" transform="translate(-9,0)"/>'
            f'<path d="{line}" fill="none" stroke="{mix("sky", "white", 0.5)}" stroke-width="2" '
            f'stroke-dasharray="12 52" opacity="0.5" transform="translate(12,20)"/>')


def road_svg(curves, look):
    out = ""
    for width, colour, opacity in ((54, look["border"], 0.35), (46, look["edge"], 1.0), (40, "url(#road)", 1.0)):
        for pts in curves:
            out += (f'<path d="{polyline(pts)}" fill="none" stroke="{colour}" stroke-width="{width}" '
                    f'stroke-linecap="round" stroke-linejoin="round" opacity="{opacity}"/>')
    for pts in curves:  # wheel ruts
        out += (f'<path d="{polyline(pts)}" fill="none" stroke="{look["ruts"]}" stroke-width="22" '
                f'stroke-dasharray="2 7" opacity="0.25"/>')
    return out


def ridges_svg(level, curves, seed):
    """Mountain looks: dark rock outcrops and snow caps where no road,
    river, cell, base or decoration object of the world file is near."""
    rnd = Rand(seed)
    river = bspline(level["river"]) if level["river"] else None
    out = ""
    outcrops = []
    placed = 0
    for _ in range(400):
        if placed >= 9:
            break
        x, y = rnd.uniform(30, W - 30), rnd.uniform(30, H - 30)
        if min(distance_to_polyline(x, y, cv) for cv in curves) < 110:
            continue
        if river and distance_to_polyline(x, y, river) < 80:
            continue
        if math.hypot(x - level["base"][0], y - level["base"][1]) < 130:
            continue
        r = rnd.uniform(26, 44)
        if not gen_campaign.clear_of_cells(x, y, r, level["mask"]) or \
                any(abs(x - px) < r + CELL / 2 and abs(y - py) < r + CELL / 2
                    for px, py in level["tower_places"]):
            continue
        # The objects (up to 64 px) are drawn over the picture; outcrops
        # stand apart and out from under the battle's buttons and bar.
        if any(math.hypot(x - ox, y - oy) < r + 40 for _, (ox, oy) in level["objects"]):
            continue
        if any(x0 - r <= x <= x1 + r and y0 - r <= y <= y1 + r
               for x0, y0, x1, y1 in gen_campaign.HUD_AREAS):
            continue
        if any(math.hypot(x - px, y - py) < r + pr + 12 for px, py, pr in outcrops):
            continue
        outcrops.append((x, y, r))
        pts = []
        for k in range(7):
            a = 2 * math.pi * k / 7 + rnd.uniform(-0.2, 0.2)
            rr = r * rnd.uniform(0.7, 1.1)
            pts.append((x + rr * math.cos(a), y + rr * 0.7 * math.sin(a)))
        d = "M" + " L".join(f"{px:.1f},{py:.1f}" for px, py in pts) + " Z"
        out += (f'<path d="{d}" fill="{c("steel_dark")}" opacity="0.35" transform="translate(4,5)"/>'
                f'<path d="{d}" fill="{c("steel")}" stroke="{c("ink")}" stroke-width="2" stroke-linejoin="round"/>'
                f'<path d="M{x - r * 0.6:.1f},{y - r * 0.1:.1f} L{x - r * 0.2:.1f},{y - r * 0.55:.1f} '
                f'L{x + r * 0.3:.1f},{y - r * 0.5:.1f} L{x + r * 0.55:.1f},{y - r * 0.05:.1f} '
                f'L{x + r * 0.1:.1f},{y - r * 0.2:.1f} Z" fill="{c("white")}" opacity="0.85"/>')
        placed += 1
    return out


def background(level):
    look = LOOKS[level["look"]]
    defs = (f'<pattern id="ground" width="{TILE}" height="{TILE}" patternUnits="userSpaceOnUse">'
            f'{look["ground"]()}</pattern>'
            f'<pattern id="road" width="{TILE}" height="{TILE}" patternUnits="userSpaceOnUse">'
            f'{look["road"]()}</pattern>')
    body = f'<rect width="{W}" height="{H}" fill="url(#ground)"/>'
    rnd = Rand(77 + (level["world"] - 1) * 10 + level["mission"])
    light, dark = look["spots"]
    for _ in range(26):  # large, faint tone changes over the field
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        col = light if rnd.next() < 0.5 else dark
        body += (f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rnd.uniform(60, 140):.0f}" '
                 f'ry="{rnd.uniform(40, 90):.0f}" fill="{col}" opacity="0.13"/>')
    curves = [bspline(p) for p in level["paths"].values()]
    if level["look"] == "mountain":
        body += ridges_svg(level, curves, 500 + level["mission"])
    if level["river"]:
        body += river_svg(level["river"], look)
    body += road_svg(curves, look)
    bx, by = level["base"]
    body += (f'<circle cx="{bx}" cy="{by}" r="70" fill="{look["edge"]}" opacity="0.6"/>'
             f'<circle cx="{bx}" cy="{by}" r="62" fill="url(#road)"/>')
    return svg(W, H, body, defs)


def main(root):
    gen_campaign.main(root)
    for level in gen_campaign.all_levels():
        name = level["name"]
        source = os.path.join(root, "art", "levels", name + ".svg")
        text = background(level)
        png = os.path.join(root, "data", "maps", name + ".png")
        old = open(source, encoding="utf-8").read() if os.path.exists(source) else None
        write(source, text)
        if old == text and os.path.exists(png):
            continue
        os.makedirs(os.path.dirname(png), exist_ok=True)
        subprocess.run(["rsvg-convert", "-o", png, source], check=True)
        subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png], check=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
