"""Pictures of the mission-selection screen, each a texture of its own: the
map-table background, one badge per world (fields, river, mountains) and
the mission marker strip (one 96 x 96 frame per mission state: locked, open,
completed, completed with honours). Writes art/selection/*.svg and renders
them to data/missionselector/*.png.
"""

import math
import os
import subprocess
import sys

from svgkit import c, lin, rad, stroke, svg, write
from gen_icons import prize_places


def background():
    """A campaign map spread on a table: olive cloth, a khaki map with grid
    lines, contour rings and a route; 1024 x 768."""
    w, h = 1024, 768
    grid = "".join(f'<line x1="{x}" y1="60" x2="{x}" y2="708" stroke="{c("khaki_dark")}" '
                   f'stroke-opacity="0.35" stroke-width="1"/>' for x in range(92, 940, 64))
    grid += "".join(f'<line x1="60" y1="{y}" x2="964" y2="{y}" stroke="{c("khaki_dark")}" '
                    f'stroke-opacity="0.35" stroke-width="1"/>' for y in range(92, 700, 64))
    rings = "".join(f'<ellipse cx="{cx}" cy="{cy}" rx="{r}" ry="{r * 0.7:.0f}" fill="none" '
                    f'stroke="{c("earth")}" stroke-opacity="0.25" stroke-width="2"/>'
                    for cx, cy, base in ((250, 250, 30), (780, 520, 26)) for r in (base, base + 26, base + 52))
    body = (
        f'<rect width="{w}" height="{h}" fill="url(#cloth)"/>'
        + f'<rect x="60" y="60" width="904" height="648" rx="6" fill="url(#map)" {stroke(3)}/>'
        + grid + rings
        + f'<path d="M120,640 C260,560 330,420 480,400 S760,260 900,150" fill="none" '
          f'stroke="{c("alert_dark")}" stroke-opacity="0.35" stroke-width="5" stroke-dasharray="14 10"/>'
        + f'<rect x="60" y="60" width="904" height="648" rx="6" fill="url(#vignette)"/>')
    defs = (lin("cloth", [(0, "olive"), (1, "olive_dark")], 0, 0, 1, 1)
            + lin("map", [(0, "khaki_light"), (1, "khaki")], 0, 0, 1, 1)
            + rad("vignette", [(0.6, "ink", 0), (1, "ink", 0.35)], 0.5, 0.5, 0.75))
    return svg(w, h, body, defs)


def world_badge(kind):
    """A round badge of the world's land seen from above; 224 x 224."""
    s = 224
    ground = {"fields": ("grass_light", "grass", "grass_dark"),
              "river": ("grass_light", "grass", "grass_dark"),
              "mountains": ("steel_light", "steel", "steel_dark")}[kind]
    if kind == "fields":
        detail = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c("grass_dark")}" {stroke(1.5)}/>'
                         for x, y, r in ((70, 80, 14), (92, 70, 10), (150, 140, 16), (132, 156, 11)))
        detail += f'<path d="M30,150 C80,120 120,170 194,110" fill="none" stroke="{c("sand")}" stroke-width="10"/>'
    elif kind == "river":
        detail = (f'<path d="M20,60 C90,90 80,150 150,160 S200,210 210,230" fill="none" '
                  f'stroke="{c("sky_dark")}" stroke-width="30"/>'
                  f'<path d="M20,60 C90,90 80,150 150,160 S200,210 210,230" fill="none" '
                  f'stroke="{c("sky")}" stroke-width="22"/>'
                  f'<rect x="86" y="112" width="44" height="12" fill="{c("earth")}" {stroke(1.5)} '
                  f'transform="rotate(40 108 118)"/>')
    else:
        detail = "".join(f'<path d="M{x},{y} l34,-56 l34,56 z" fill="{c("steel_light")}" {stroke(2)}/>'
                         f'<path d="M{x + 22},{y - 36} l12,-20 l12,20 z" fill="{c("paper")}"/>'
                         for x, y in ((40, 140), (100, 120), (120, 176)))
    body = (
        f'<circle cx="112" cy="115" r="100" fill="{c("ink")}" fill-opacity="0.3"/>'
        + f'<circle cx="112" cy="112" r="100" fill="url(#ring)" {stroke(3)}/>'
        + f'<clipPath id="inside"><circle cx="112" cy="112" r="84"/></clipPath>'
        + f'<g clip-path="url(#inside)"><rect width="{s}" height="{s}" fill="url(#land)"/>{detail}</g>'
        + f'<circle cx="112" cy="112" r="84" fill="none" {stroke(3)}/>')
    defs = (lin("ring", [(0, "signal_light"), (0.55, "signal"), (1, "signal_dark")], 0, 0, 1, 1)
            + lin("land", [(0, ground[0]), (0.55, ground[1]), (1, ground[2])], 0, 0, 1, 1))
    return svg(s, s, body, defs)


def star(cx, cy, outer=9, inner=4):
    pts = " ".join(f"{cx + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5):.1f},"
                   f"{cy - (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5):.1f}" for i in range(10))
    return f'<polygon points="{pts}" fill="{c("gold_light")}" {stroke(1.5)}/>'


def mission_strip():
    """Six 96 x 96 frames side by side, one per mission state: locked (grey
    with a padlock), open (amber, the target), won with one, two and three
    medals (olive with one or two stars, gold with three, the stars on the
    ring above the number), finished without a medal (olive, no star)."""
    frames = []
    looks = [("steel_light", "steel", "steel_dark"), ("signal_light", "signal", "signal_dark"),
             ("olive_light", "olive", "olive_dark"), ("olive_light", "olive", "olive_dark"),
             ("gold_light", "gold", "gold_dark"), ("olive_light", "olive", "olive_dark")]
    # The stars sit on the ring's top arc, clear of the number.
    def on_ring(*degrees):
        return [(48 + 31 * math.sin(math.radians(d)), 48 - 31 * math.cos(math.radians(d))) for d in degrees]
    stars = {2: on_ring(0), 3: on_ring(-16, 16), 4: on_ring(-32, 0, 32)}
    for k, (light, base, dark) in enumerate(looks):
        x = 96 * k
        frames.append(
            f'<g transform="translate({x},0)">'
            f'<circle cx="48" cy="51" r="38" fill="{c("ink")}" fill-opacity="0.3"/>'
            f'<circle cx="48" cy="48" r="38" fill="url(#f{k})" {stroke(3)}/>'
            f'<circle cx="48" cy="48" r="28" fill="none" stroke="{c(dark)}" stroke-width="3"/>')
        if k == 0:
            frames.append(f'<rect x="34" y="46" width="28" height="22" rx="3" fill="{c("steel_dark")}" {stroke(2)}/>'
                          f'<path d="M39,46 v-8 a9,9 0 0 1 18,0 v8" fill="none" {stroke(4)}/>')
        frames.extend(star(sx, sy, 7, 3) for sx, sy in stars.get(k, []))
        frames.append('</g>')
    defs = "".join(lin(f"f{k}", [(0, l), (0.55, b), (1, d)], 0, 0, 1, 1) for k, (l, b, d) in enumerate(looks))
    return svg(96 * len(looks), 96, "".join(frames), defs, {"frames": len(looks)})


def map_schemes():
    """Six 224 x 160 sketches side by side, one per tournament mission: a
    sand map on a paper sheet with the enemy roads (red dashes) running to
    the base (an olive star) and the tower places (olive dots)."""
    roads = [
        ["M8,40 C70,30 90,120 150,100 S200,80 200,80"],
        ["M8,130 C60,130 70,30 130,40 S200,80 200,80"],
        ["M30,8 C40,70 120,40 130,90 S200,80 200,80", "M8,150 C80,140 120,120 200,80"],
        ["M8,80 H60 V30 H130 V120 H200 V80"],
        ["M100,8 C90,60 40,60 60,110 S160,140 200,80", "M8,20 C40,60 150,30 200,80"],
        ["M8,70 C50,10 80,150 120,80 S170,20 200,80", "M60,152 C80,110 150,120 200,80"],
    ]
    cells = []
    for k, paths in enumerate(roads):
        spots = "".join(f'<circle cx="{30 + (k * 37 + i * 53) % 150}" cy="{24 + (k * 29 + i * 41) % 110}" r="5" '
                        f'fill="{c("olive")}" {stroke(1.5)}/>' for i in range(5))
        ink = "".join(f'<path d="{d}" fill="none" stroke="{c("alert")}" stroke-width="4" '
                      f'stroke-dasharray="10 6" stroke-linecap="round"/>' for d in paths)
        cells.append(
            f'<g transform="translate({224 * k},0)">'
            f'<rect x="4" y="4" width="216" height="152" rx="6" fill="url(#sheet)" {stroke(3)}/>'
            f'<g transform="translate(8,0)">{ink}{spots}'
            f'<circle cx="200" cy="80" r="11" fill="{c("olive")}" {stroke(2)}/>'
            f'<path d="M200,72 L202.5,78 L208,78 L203.5,81.5 L205,87 L200,83.5 L195,87 L196.5,81.5 L192,78 L197.5,78 Z" '
            f'fill="{c("gold_light")}"/></g></g>')
    defs = lin("sheet", [(0, "khaki_light"), (1, "sand")], 0, 0, 1, 1)
    return svg(224 * 6, 160, "".join(cells), defs, {"frames": 6})


def render(svg_path, png_path):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=True)


def main(root):
    pictures = {"background": background(), "mission_icons": mission_strip(),
                "world_1": world_badge("fields"), "world_2": world_badge("river"),
                "world_3": world_badge("mountains"), "map_schemes": map_schemes(),
                "prize_places": prize_places()}
    for name, text in pictures.items():
        source = os.path.join(root, "art/selection", name + ".svg")
        write(source, text)
        render(source, os.path.join(root, "data/missionselector", name + ".png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
