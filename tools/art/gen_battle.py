"""The battle art: terrain tiles and decorations (art/maps), the player's
towers with separate bases and turrets in three levels (art/towers), the
enemy units in two colour schemes with their shadows (art/units), and
bullets, explosion and smoke frames (art/effects).

Everything is seen from straight above, lit from the upper left; turrets,
vehicles and projectiles point to the right (angle 0), rotating about the
picture's centre.
"""

import math
import os

from svgkit import (Rand, c, lin, mix, rad, shadow_filter, stroke, svg, write, SHADOW_OFFSET,
                    SHADOW_OPACITY)

TILE = 64


# ---------------------------------------------------------------- terrain

def tufts(rnd, count, colours, area=TILE, avoid=None):
    """Grass tufts placed on a wrapping tile: one drawn near an edge is
    drawn again on the far side, so tiles join without seams."""
    out = ""
    for i in range(count):
        x, y = rnd.uniform(0, area), rnd.uniform(0, area)
        col = colours[i % len(colours)]
        blades = ""
        for k in range(3):
            a = math.radians(-120 + k * 30 + rnd.uniform(-10, 10))
            l = rnd.uniform(3, 5.5)
            blades += f"M0,0 L{l * math.cos(a):.1f},{l * math.sin(a):.1f} "
        for ox in (-area, 0, area):
            for oy in (-area, 0, area):
                out += (f'<path d="{blades}" transform="translate({x + ox:.1f},{y + oy:.1f})" '
                        f'stroke="{col}" stroke-width="1.3" stroke-linecap="round" fill="none"/>')
    return out


def patches(rnd, count, colour, opacity, rmin, rmax, area=TILE):
    out = ""
    for _ in range(count):
        x, y = rnd.uniform(0, area), rnd.uniform(0, area)
        rx, ry = rnd.uniform(rmin, rmax), rnd.uniform(rmin, rmax) * 0.7
        for ox in (-area, 0, area):
            for oy in (-area, 0, area):
                out += (f'<ellipse cx="{x + ox:.1f}" cy="{y + oy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
                        f'fill="{colour}" opacity="{opacity}"/>')
    return out


def grass_fill(seed):
    rnd = Rand(seed)
    body = f'<rect width="{TILE}" height="{TILE}" fill="{c("grass")}"/>'
    # Many faint patches rather than a few strong ones, so every variant has
    # the same overall tone and a field of mixed tiles shows no grid.
    body += patches(rnd, 9, c("grass_dark"), 0.16, 5, 11)
    body += patches(rnd, 8, c("grass_light"), 0.14, 4, 9)
    body += tufts(rnd, 14, [c("grass_dark"), c("grass_light"), mix("grass_dark", "ink", 0.3)])
    return body


def sand_fill(seed):
    rnd = Rand(seed)
    body = f'<rect width="{TILE}" height="{TILE}" fill="{c("sand")}"/>'
    body += patches(rnd, 8, c("sand_light"), 0.25, 5, 11)
    body += patches(rnd, 6, c("sand_dark"), 0.15, 4, 9)
    for _ in range(9):
        x, y = rnd.uniform(0, TILE), rnd.uniform(0, TILE)
        r = rnd.uniform(0.8, 1.8)
        for ox in (-TILE, 0, TILE):
            for oy in (-TILE, 0, TILE):
                body += (f'<circle cx="{x + ox:.1f}" cy="{y + oy:.1f}" r="{r:.1f}" fill="{c("sand_dark")}"/>'
                         f'<circle cx="{x + ox - r * 0.3:.1f}" cy="{y + oy - r * 0.3:.1f}" r="{r * 0.4:.1f}" fill="{c("sand_light")}"/>')
    return body


def wave_line(x0, y0, x1, y1, amp=3.0, waves=2, steps=24):
    """Points of a gently waving line whose ends stay put."""
    pts = []
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length, (x1 - x0) / length
    for i in range(steps + 1):
        t = i / steps
        d = amp * math.sin(t * math.pi * waves) * math.sin(t * math.pi)
        pts.append((x0 + (x1 - x0) * t + nx * d, y0 + (y1 - y0) * t + ny * d))
    return pts


def arc_line(cx, cy, r, a0, a1, amp=2.0, steps=24):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a = math.radians(a0 + (a1 - a0) * t)
        rr = r + amp * math.sin(t * math.pi * 2) * math.sin(t * math.pi)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def path_of(pts):
    return "M" + " L".join(f"{x:.2f},{y:.2f}" for x, y in pts)


def transition(boundary, region_tail):
    """A grass tile with sand inside the region closed by the boundary line
    and the tile corners of region_tail; the boundary gets a soft rim."""
    region = path_of(boundary) + " " + " ".join(f"L{x},{y}" for x, y in region_tail) + " Z"
    line = path_of(boundary)
    defs = f'<clipPath id="sandclip"><path d="{region}"/></clipPath>'
    body = grass_fill(11)
    body += f'<g clip-path="url(#sandclip)">{sand_fill(21)}</g>'
    body += f'<path d="{line}" fill="none" stroke="{c("grass_dark")}" stroke-width="4" opacity="0.45" stroke-linecap="round"/>'
    body += f'<path d="{line}" fill="none" stroke="{c("sand_dark")}" stroke-width="1.5" opacity="0.9" stroke-linecap="round"/>'
    return svg(TILE, TILE, body, defs)


def terrain():
    out = {}
    for i in range(4):
        out[f"grass_{i}"] = svg(TILE, TILE, grass_fill(100 + i))
    for i in range(3):
        out[f"sand_{i}"] = svg(TILE, TILE, sand_fill(200 + i))
    h = TILE / 2
    T = TILE
    # Straight edges: sand on the named side.
    out["grass_sand_n"] = transition(wave_line(0, h, T, h), [(T, 0), (0, 0)])
    out["grass_sand_s"] = transition(wave_line(0, h, T, h), [(T, T), (0, T)])
    out["grass_sand_w"] = transition(wave_line(h, 0, h, T), [(0, T), (0, 0)])
    out["grass_sand_e"] = transition(wave_line(h, 0, h, T), [(T, T), (T, 0)])
    # Outer corners: sand in that corner only.
    out["grass_sand_ne_out"] = transition(arc_line(T, 0, h, 180, 90), [(T, 0)])
    out["grass_sand_nw_out"] = transition(arc_line(0, 0, h, 0, 90), [(0, 0)])
    out["grass_sand_se_out"] = transition(arc_line(T, T, h, 270, 180), [(T, T)])
    out["grass_sand_sw_out"] = transition(arc_line(0, T, h, 0, -90), [(0, T)])
    # Inner corners: sand everywhere but the opposite corner.
    out["grass_sand_ne_in"] = transition(arc_line(0, T, h, -90, 0), [(T, T), (T, 0), (0, 0)])
    out["grass_sand_nw_in"] = transition(arc_line(T, T, h, 180, 270), [(T, 0), (0, 0), (0, T)])
    out["grass_sand_se_in"] = transition(arc_line(0, 0, h, 90, 0), [(T, 0), (T, T), (0, T)])
    out["grass_sand_sw_in"] = transition(arc_line(T, 0, h, 90, 180), [(0, 0), (0, T), (T, T)])
    return out


def decorations():
    out = {}
    sh = shadow_filter("sh", blur=1.5)
    # Trees: clusters of lit canopy balls.
    for i, (seed, n) in enumerate(((7, 5), (9, 7))):
        rnd = Rand(seed)
        balls = ""
        for k in range(n):
            a = 2 * math.pi * k / n + rnd.uniform(-0.3, 0.3)
            r = rnd.uniform(9, 12)
            d = 12 if k else 0
            x, y = 31 + d * math.cos(a), 31 + d * math.sin(a)
            balls += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="url(#leaf)" {stroke(1.5)}/>'
        balls += f'<circle cx="31" cy="31" r="11" fill="url(#leaf)" {stroke(1.5)}/>'
        defs = sh + rad("leaf", [(0, c("grass_light")), (0.6, c("grass")), (1, c("grass_dark"))], 0.35, 0.3, 0.8)
        out[f"tree_{i}"] = svg(TILE, TILE, f'<use href="#t" filter="url(#sh)"/><g id="t">{balls}</g>', defs)
    defs = sh + rad("leaf", [(0, c("grass_light")), (0.6, c("grass")), (1, c("grass_dark"))])
    out["bush"] = svg(32, 32, '<use href="#t" filter="url(#sh)"/><g id="t">' +
                      "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#leaf)" {stroke(1.5)}/>'
                              for x, y, r in ((12, 15, 7), (20, 13, 7), (16, 19, 7))) + "</g>", defs)
    rock_g = lin("rock", [(0, c("steel_light")), (0.6, c("steel")), (1, c("steel_dark"))], 0, 0, 1, 1)
    out["rock_0"] = svg(32, 32, '<use href="#t" filter="url(#sh)"/><g id="t">'
                        f'<path d="M6,18 L10,8 L20,5 L27,12 L26,23 L15,27 Z" fill="url(#rock)" {stroke(1.5)}/>'
                        f'<path d="M10,9 L20,6 L17,14 Z" fill="{c("white")}" opacity="0.25"/></g>', sh + rock_g)
    out["rock_1"] = svg(32, 32, '<use href="#t" filter="url(#sh)"/><g id="t">'
                        f'<path d="M5,15 L12,7 L22,9 L25,19 L17,25 L8,23 Z" fill="url(#rock)" {stroke(1.5)}/>'
                        f'<path d="M20,12 L26,8 L29,16 L25,19 Z" fill="url(#rock)" {stroke(1.2)}/></g>', sh + rock_g)
    out["crater"] = svg(48, 48, f'<ellipse cx="24" cy="24" rx="21" ry="19" fill="{c("earth")}" opacity="0.55"/>'
                        f'<ellipse cx="24" cy="25" rx="14" ry="12" fill="{mix("earth", "ink", 0.45)}" opacity="0.8"/>'
                        f'<path d="M12,18 A14,12 0 0 1 34,14" fill="none" stroke="{c("ink")}" stroke-width="2" opacity="0.4"/>'
                        f'<path d="M14,33 A14,12 0 0 0 37,29" fill="none" stroke="{c("sand_light")}" stroke-width="2" opacity="0.5"/>')
    bag = lin("bag", [(0, c("khaki_light")), (1, c("khaki_dark"))], 0, 0, 0, 1)
    bags = "".join(f'<rect x="{3 + k * 12}" y="{4 + (k % 2)}" width="13" height="10" rx="4" fill="url(#bag)" {stroke(1.5)}/>'
                   for k in range(5))
    bags += "".join(f'<rect x="{9 + k * 12}" y="{14 + (k % 2)}" width="13" height="10" rx="4" fill="url(#bag)" {stroke(1.5)}/>'
                    for k in range(4))
    out["sandbags"] = svg(64, 32, f'<use href="#t" filter="url(#sh)"/><g id="t">{bags}</g>', sh + bag)
    # A free building cell: a dashed amber square the player can build on.
    out["tower_cell"] = svg(TILE, TILE, f'<rect x="4" y="4" width="56" height="56" rx="8" fill="{c("khaki_light")}" opacity="0.18"/>'
                            f'<rect x="4" y="4" width="56" height="56" rx="8" fill="none" stroke="{c("signal")}" '
                            f'stroke-width="2.5" stroke-dasharray="9 5" opacity="0.85"/>')
    return out


def level_parts():
    """What a mission draws over its background: the tower-cell marker strip,
    the path dot, the wave-trail chevrons, the base and its ruins, a bridge."""
    out = {}
    # Cell marker: five 40 x 40 frames. 0 blocked (red), 1 small tower fits,
    # 2 large tower fits (while a tower is dragged); 3 and 4 the quiet marks
    # of small and large cells in play: drawn all battle long, so only a faint
    # patch of ground with no outline.
    frames = ""
    looks = [("alert", 0.28, "alert", "none"), ("signal", 0.22, "signal", "none"),
             ("go", 0.30, "go", "none"), ("khaki_light", 0.06, "signal", "9 5"),
             ("khaki_light", 0.08, "go", "9 5")]
    for k, (fill, opacity, edge, dash) in enumerate(looks):
        x = k * 40
        frames += f'<rect x="{x + 3}" y="3" width="34" height="34" rx="6" fill="{c(fill)}" opacity="{opacity}"/>'
        if k >= 3:
            continue
        frames += (f'<rect x="{x + 3}" y="3" width="34" height="34" rx="6" fill="none" stroke="{c(edge)}" '
                   f'stroke-width="{1.5 if k == 0 else 2}" stroke-dasharray="{dash}" '
                   f'opacity="{0.6 if k == 0 else 0.95}"/>')
        if k == 2:  # a large-platform cell shows a second, inner frame
            frames += (f'<rect x="{x + 10}" y="10" width="20" height="20" rx="3" fill="none" stroke="{c(edge)}" '
                       f'stroke-width="1.5" opacity="{0.5 if k == 4 else 0.9}"/>')
    # The world shows each frame 2 units narrower and lower than the atlas
    # cell (W / 5 = 42), and steps through the strip by that narrower width:
    # the frames lie 40 apart and the strip ends in 10 spare pixels.
    out["cell_marker"] = svg(210, 42, frames, meta={"frames": 5})
    # Drawn on every curve sample (half a unit apart): a faint, thin trace.
    out["path_point"] = svg(4, 4, f'<circle cx="2" cy="2" r="1" fill="{c("ink")}"/>')
    chevron = "M4,5 L14,12 L4,19 L8,12 Z M11,5 L21,12 L11,19 L15,12 Z"
    for name, colour in (("trail_air", "sky"), ("trail_ground", "signal")):
        out[name] = svg(24, 24, f'<path d="{chevron}" fill="{c(colour + "_light") if colour == "signal" else mix(colour, "white", 0.4)}" '
                                f'{stroke(1.2)}/>')
        out[name + "_dim"] = svg(24, 24, f'<path d="{chevron}" fill="{c(colour)}" opacity="0.35"/>')
    sh = shadow_filter("sh", blur=2)
    conc = lin("conc", [(0, c("khaki_light")), (0.6, c("khaki")), (1, c("khaki_dark"))], 0, 0, 1, 1)
    roof = lin("roof", [(0, c("olive_light")), (0.6, c("olive")), (1, c("olive_dark"))], 0, 0, 1, 1)
    bags = "".join(f'<rect x="{14 + k * 14}" y="8" width="15" height="10" rx="4" fill="url(#conc)" {stroke(1.2)}/>'
                   f'<rect x="{14 + k * 14}" y="94" width="15" height="10" rx="4" fill="url(#conc)" {stroke(1.2)}/>'
                   for k in range(6))
    bags += "".join(f'<rect x="6" y="{20 + k * 14}" width="10" height="15" rx="4" fill="url(#conc)" {stroke(1.2)}/>'
                    for k in range(6))
    bunker = (f'<rect x="24" y="26" width="64" height="60" rx="8" fill="url(#conc)" {stroke()}/>'
              f'<rect x="32" y="34" width="48" height="44" rx="5" fill="url(#roof)" {stroke(1.5)}/>'
              f'<rect x="40" y="50" width="32" height="12" rx="2" fill="{c("ink")}" opacity="0.8"/>'
              f'<path d="M56,20 V34 M50,20 H62" stroke="{c("steel_dark")}" stroke-width="3"/>'
              f'<rect x="44" y="12" width="24" height="10" rx="2" fill="{c("alert")}" {stroke(1.2)}/>'
              f'<circle cx="92" cy="56" r="6" fill="{c("signal")}" {stroke(1.2)}/>')
    out["base"] = svg(112, 112, f'<use href="#b" filter="url(#sh)"/><g id="b">{bags}{bunker}</g>', sh + conc + roof)
    rubble = "".join(f'<path d="M{x},{y} l{a},{-b} l{b},{a // 2} l{-a // 2},{b} Z" fill="url(#conc)" {stroke(1.2)}/>'
                     for x, y, a, b in ((26, 40, 14, 10), (50, 30, 18, 12), (70, 60, 12, 16), (36, 70, 16, 10),
                                        (60, 80, 14, 12), (80, 40, 10, 8)))
    ruins = (f'<ellipse cx="56" cy="58" rx="42" ry="36" fill="{c("ink")}" opacity="0.55"/>'
             f'<ellipse cx="56" cy="58" rx="28" ry="22" fill="{mix("earth", "ink", 0.4)}"/>{rubble}'
             f'<path d="M40,50 L52,44 L60,52 L72,46" stroke="{c("steel_dark")}" stroke-width="3" fill="none"/>')
    out["base_ruins"] = svg(112, 112, f'<use href="#b" filter="url(#sh)"/><g id="b">{ruins}</g>', sh + conc)
    wood = lin("wood", [(0, mix("earth", "khaki", 0.45)), (1, c("earth"))], 0, 0, 0, 1)
    planks = "".join(f'<rect x="{8 + k * 12}" y="14" width="11" height="44" fill="url(#wood)" stroke="{c("ink")}" stroke-width="1"/>'
                     for k in range(10))
    rails = (f'<rect x="4" y="8" width="128" height="7" rx="2" fill="url(#steelb)" {stroke(1.5)}/>'
             f'<rect x="4" y="57" width="128" height="7" rx="2" fill="url(#steelb)" {stroke(1.5)}/>')
    steelb = lin("steelb", [(0, c("steel_light")), (1, c("steel_dark"))], 0, 0, 0, 1)
    out["bridge"] = svg(136, 72, f'<use href="#b" filter="url(#sh)"/><g id="b">{planks}{rails}</g>', sh + wood + steelb)
    return out


# ---------------------------------------------------------------- towers

def tower_base(level):
    """A concrete emplacement; more armour and amber level marks per level."""
    defs = (shadow_filter("sh", blur=1.5) +
            lin("conc", [(0, c("khaki_light")), (0.6, c("khaki")), (1, c("khaki_dark"))], 0, 0, 1, 1) +
            lin("steelp", [(0, c("steel_light")), (0.6, c("steel")), (1, c("steel_dark"))], 0, 0, 1, 1))
    r = 26 + level
    pts = []
    for k in range(8):
        a = math.radians(22.5 + k * 45)
        pts.append(f"{32 + r * math.cos(a):.2f},{32 + r * math.sin(a):.2f}")
    octagon = "M" + " L".join(pts) + "Z"
    body = f'<path d="{octagon}" fill="url(#conc)" {stroke()}/>'
    if level >= 2:
        ri = r - 6
        pts2 = [f"{32 + ri * math.cos(math.radians(22.5 + k * 45)):.2f},{32 + ri * math.sin(math.radians(22.5 + k * 45)):.2f}"
                for k in range(8)]
        body += f'<path d="M{" L".join(pts2)}Z" fill="url(#steelp)" {stroke(1.5)}/>'
    if level >= 3:
        for k in range(8):
            a = math.radians(22.5 + k * 45)
            body += (f'<circle cx="{32 + (r - 3) * math.cos(a):.1f}" cy="{32 + (r - 3) * math.sin(a):.1f}" r="1.8" '
                     f'fill="{c("steel_light")}" stroke="{c("ink")}" stroke-width="0.8"/>')
    body += f'<circle cx="32" cy="32" r="14" fill="{mix("khaki_dark", "ink", 0.35)}" {stroke(1.5)}/>'
    # Level marks: amber chevrons on the lower edge.
    for k in range(level):
        x = 32 + (k - (level - 1) / 2) * 8
        body += (f'<path d="M{x - 3},{57 - 2} L{x},{57 + 1} L{x + 3},{57 - 2}" fill="none" stroke="{c("ink")}" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'
                 f'<path d="M{x - 3},{57 - 2} L{x},{57 + 1} L{x + 3},{57 - 2}" fill="none" stroke="{c("signal")}" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(64, 64, f'<use href="#b" filter="url(#sh)"/><g id="b">{body}</g>', defs)


def barrel(x0, y, length, width, colour="url(#metal)"):
    return (f'<rect x="{x0}" y="{y - width / 2}" width="{length}" height="{width}" rx="{width / 3}" fill="{colour}" {stroke(1.5)}/>'
            f'<path d="M{x0 + 2},{y - width / 2 + 1.5} H{x0 + length - 2}" stroke="{c("white")}" stroke-width="1" opacity="0.35"/>')


TURRET_DEFS = (lin("olv", [(0, c("olive_light")), (0.6, c("olive")), (1, c("olive_dark"))], 0, 0, 1, 1) +
               lin("metal", [(0, c("steel_light")), (1, c("steel_dark"))], 0, 0, 0, 1))


def turret(kind, level):
    defs = shadow_filter("sh", 2, 3, SHADOW_OPACITY, 1.2) + TURRET_DEFS
    body = ""
    if kind == "cannon":
        length, width = 20 + 3 * level, 5 + level
        body += barrel(36, 32, length - 4, width)
        if level == 3:
            body += f'<rect x="{62 - 6}" y="{32 - width / 2 - 1.5}" width="5" height="{width + 3}" rx="1" fill="url(#metal)" {stroke(1.2)}/>'
        r = 12 + level
        if level >= 2:
            body += f'<rect x="{32 - r + 2}" y="{32 - r - 2}" width="{2 * r - 6}" height="{2 * r + 4}" rx="4" fill="{c("olive_dark")}" {stroke(1.5)}/>'
        body += f'<circle cx="32" cy="32" r="{r}" fill="url(#olv)" {stroke()}/>'
        body += f'<rect x="26" y="28" width="8" height="8" rx="2" fill="{c("olive_dark")}" {stroke(1.2)}/>'
        body += f'<path d="M24,26 A{r - 4},{r - 4} 0 0 1 34,{32 - r + 4}" fill="none" stroke="{c("olive_light")}" stroke-width="2" opacity="0.8"/>'
    elif kind == "mg":
        barrels = {1: [32], 2: [29, 35], 3: [27, 31, 35, 39]}[level]
        if level == 3:
            barrels = [27.5, 31, 33, 36.5]
        for y in barrels:
            body += barrel(36, y, 20 + 2 * level, 2.6)
        # Ammunition box on the left side.
        body += f'<rect x="24" y="{42}" width="12" height="8" rx="1.5" fill="{c("olive_dark")}" {stroke(1.2)}/>'
        w = 18 + 2 * level
        body += f'<rect x="{32 - w / 2}" y="{32 - w / 2}" width="{w}" height="{w}" rx="5" fill="url(#olv)" {stroke()}/>'
        body += f'<rect x="{32 - w / 2 + 4}" y="{32 - 4}" width="{w - 8}" height="8" rx="2" fill="{c("olive_dark")}" opacity="0.8"/>'
        body += f'<circle cx="28" cy="32" r="3" fill="{c("steel")}" {stroke(1.2)}/>'
        if level >= 2:
            # A curved gun shield in front of the gunner.
            sx = 32 + w / 2 + 1
            body += f'<path d="M{sx - 3},{32 - w / 2 - 3} Q{sx + 2},32 {sx - 3},{32 + w / 2 + 3}" fill="none" stroke="{c("ink")}" stroke-width="4.5" stroke-linecap="round"/>'
            body += f'<path d="M{sx - 3},{32 - w / 2 - 3} Q{sx + 2},32 {sx - 3},{32 + w / 2 + 3}" fill="none" stroke="{c("steel_light")}" stroke-width="2.2" stroke-linecap="round"/>'
    else:  # rocket
        tubes = {1: 2, 2: 4, 3: 6}[level]
        rows = 2 if tubes > 2 else 1
        per_row = tubes // rows
        box_w, box_h = 30, 8 + 8 * per_row
        x0, y0 = 32 - box_w / 2 + 2, 32 - box_h / 2
        body += f'<rect x="{x0 - 6}" y="{32 - 5}" width="10" height="10" rx="2" fill="{c("olive_dark")}" {stroke(1.5)}/>'
        body += f'<rect x="{x0}" y="{y0}" width="{box_w}" height="{box_h}" rx="3" fill="url(#olv)" {stroke()}/>'
        for k in range(per_row):
            y = y0 + 8 + k * 8
            for r_ in range(rows):
                xr = x0 + 4 + r_ * 12
                body += (f'<rect x="{xr}" y="{y - 3}" width="{box_w - 4 - r_ * 12}" height="6" rx="3" fill="{mix("olive_dark", "ink", 0.3)}" {stroke(1)}/>')
            body += (f'<path d="M{x0 + box_w - 2},{y - 3} L{x0 + box_w + 6},{y} L{x0 + box_w - 2},{y + 3} Z" '
                     f'fill="{c("alert")}" {stroke(1.2)}/>')
        body += f'<path d="M{x0 + 3},{y0 + 2.5} H{x0 + box_w - 3}" stroke="{c("olive_light")}" stroke-width="1.5" opacity="0.8"/>'
        if level >= 2:
            body += f'<rect x="{x0 - 8}" y="{32 - 9}" width="6" height="18" rx="2" fill="url(#metal)" {stroke(1.2)}/>'
    return svg(64, 64, f'<use href="#b" filter="url(#sh)"/><g id="b">{body}</g>', defs)


def radar_dish(level):
    """The control tower's radar: a dish on a mast, wider with each level."""
    defs = shadow_filter("sh", 2, 3, SHADOW_OPACITY, 1.2) + TURRET_DEFS
    r = 11 + 3 * level
    body = f'<rect x="24" y="28" width="16" height="8" rx="2" fill="url(#olv)" {stroke()}/>'
    body += (f'<path d="M{36},{32 - r} A{r * 0.55},{r} 0 0 1 {36},{32 + r}" fill="url(#metal)" {stroke()}/>'
             f'<path d="M{36},{32 - r + 3} A{r * 0.4},{r - 3} 0 0 1 {36},{32 + r - 3}" fill="none" '
             f'stroke="{c("steel_light")}" stroke-width="1.5" opacity="0.8"/>')
    body += f'<path d="M36,32 H{44 + level * 2}" stroke="{c("ink")}" stroke-width="2.5"/>'
    body += f'<circle cx="{45 + level * 2}" cy="32" r="2.5" fill="{c("signal")}" {stroke(1)}/>'
    for k in range(level - 1):
        body += f'<rect x="{22 - 4 * k}" y="26" width="3" height="12" rx="1" fill="{c("olive_dark")}" {stroke(1)}/>'
    return svg(64, 64, f'<use href="#b" filter="url(#sh)"/><g id="b">{body}</g>', defs)


def flag_strip(frames=4):
    """The control tower's signal flag waving on its pole: a strip of frames."""
    w, h = 24, 32
    body = ""
    for i in range(frames):
        x0 = i * w
        ph = i * math.pi / 2
        body += f'<rect x="{x0 + 3}" y="4" width="2" height="26" fill="{c("steel_dark")}" {stroke(0.8)}/>'
        pts = []
        for k in range(9):
            t = k / 8
            pts.append((x0 + 5 + 16 * t, 5 + 2.2 * math.sin(ph + t * 2 * math.pi)))
        top = " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)
        bottom = " L".join(f"{x:.1f},{y + 10:.1f}" for x, y in reversed(pts))
        body += f'<path d="M{top} L{bottom} Z" fill="{c("signal")}" {stroke(1)}/>'
    return svg(frames * w, h, body, meta={"frames": frames})


def wreck_obstacles():
    """What a wreck may leave on a path: a steel hedgehog and a coil of wire."""
    defs = TURRET_DEFS
    beams = ""
    for a in (0, 60, 120):
        beams += (f'<rect x="6" y="14" width="20" height="4" rx="1" fill="url(#metal)" {stroke(1.2)} '
                  f'transform="rotate({a} 16 16)"/>')
    hedgehog = svg(32, 32, beams + f'<circle cx="16" cy="16" r="3" fill="{c("steel_dark")}" {stroke(1)}/>', defs)
    coil = ""
    for k in range(6):
        x = 6 + k * 8
        coil += f'<ellipse cx="{x}" cy="10" rx="6" ry="7" fill="none" stroke="{c("ink")}" stroke-width="3"/>'
        coil += f'<ellipse cx="{x}" cy="10" rx="6" ry="7" fill="none" stroke="{c("steel_light")}" stroke-width="1.4"/>'
    wire = svg(52, 20, coil)
    return {"wreck_hedgehog": hedgehog, "wreck_wire": wire}


def towers():
    out = {}
    for level in (1, 2, 3):
        out[f"base_{level}"] = tower_base(level)
        for kind in ("cannon", "mg", "rocket"):
            out[f"{kind}_turret_{level}"] = turret(kind, level)
        out[f"radar_{level}"] = radar_dish(level)
    out["flag"] = flag_strip()
    out.update(wreck_obstacles())
    return out


# ---------------------------------------------------------------- units

SCHEMES = {
    # body light, body, body dark, markings
    "grey": ("steel_light", "steel", "steel_dark", "alert"),
    "desert": ("sand_light", "khaki_dark", mix("khaki_dark", "ink", 0.35), "alert_dark"),
}


def unit_defs(scheme):
    light, base, dark, _ = SCHEMES[scheme]
    return (lin("hull", [(0, light if light.startswith("#") else c(light)), (0.55, c(base) if not base.startswith("#") else base),
                         (1, c(dark) if not dark.startswith("#") else dark)], 0, 0, 1, 1) +
            lin("metal", [(0, c("steel_light")), (1, c("steel_dark"))], 0, 0, 0, 1))


def col(name):
    return name if name.startswith("#") else c(name)


def tank_hull(scheme):
    mark = col(SCHEMES[scheme][3])
    body = ""
    for y in (10, 46):
        body += f'<rect x="5" y="{y}" width="54" height="9" rx="3" fill="{mix("steel_dark", "ink", 0.5)}" {stroke(1.5)}/>'
        body += "".join(f'<path d="M{x},{y + 1} V{y + 8}" stroke="{c("ink")}" stroke-width="1" opacity="0.6"/>' for x in range(9, 58, 5))
    body += f'<path d="M8,16 H50 L58,22 V42 L50,48 H8 Z" fill="url(#hull)" {stroke()}/>'
    body += f'<path d="M11,22 H17 V42 H11 Z" fill="{c("ink")}" opacity="0.35"/>'
    body += "".join(f'<path d="M12,{y} H16" stroke="{c("ink")}" stroke-width="1" opacity="0.7"/>' for y in range(24, 42, 3))
    body += f'<path d="M50,18 L56,23 V41 L50,46" fill="none" stroke="{c("ink")}" stroke-width="1" opacity="0.5"/>'
    body += f'<path d="M10,19 H48" stroke="{c("white")}" stroke-width="1.5" opacity="0.35"/>'
    body += f'<rect x="20" y="43" width="14" height="3" fill="{mark}"/>'
    return body


def tank_turret(scheme):
    mark = col(SCHEMES[scheme][3])
    body = barrel(38, 32, 24, 5, "url(#metal)")
    body += f'<path d="M22,22 H36 L44,27 V37 L36,42 H22 Q17,32 22,22 Z" fill="url(#hull)" {stroke()}/>'
    body += f'<circle cx="28" cy="27" r="3.5" fill="{mix("steel_dark", "ink", 0.3)}" {stroke(1)}/>'
    body += f'<path d="M22,36 H34" stroke="{mark}" stroke-width="2.5"/>'
    return body


def trooper(scheme, frame):
    """A soldier seen from above, walking right; four frames of a stride."""
    light, base, dark, mark = SCHEMES[scheme]
    swing = [5, 0, -5, 0][frame]
    body = ""
    # Legs (under the body): one forward, one back.
    swing = [6, 0, -6, 0][frame]
    body += f'<ellipse cx="{15 + swing}" cy="12" rx="4.5" ry="2.6" fill="{mix(col(dark), "ink", 0.3)}" {stroke(1)}/>'
    body += f'<ellipse cx="{15 - swing}" cy="20" rx="4.5" ry="2.6" fill="{mix(col(dark), "ink", 0.3)}" {stroke(1)}/>'
    # Shoulders and pack.
    body += f'<ellipse cx="14" cy="16" rx="6" ry="9" fill="url(#hull)" {stroke(1.5)}/>'
    body += f'<rect x="7" y="12" width="5" height="8" rx="1.5" fill="{col(dark)}" {stroke(1)}/>'
    # Rifle held forward.
    body += f'<path d="M16,20 L29,17" stroke="{c("ink")}" stroke-width="3.2" stroke-linecap="round"/>'
    body += f'<path d="M16,20 L29,17" stroke="{c("earth")}" stroke-width="1.6" stroke-linecap="round"/>'
    body += f'<circle cx="21" cy="19" r="2" fill="{col(base)}" {stroke(1)}/>'
    # Helmet.
    body += f'<circle cx="16" cy="16" r="4.8" fill="{mix(col(base), "ink", 0.15)}" {stroke(1.5)}/>'
    body += f'<circle cx="14.8" cy="14.8" r="1.5" fill="{c("white")}" opacity="0.35"/>'
    return body


def motorcycle(scheme):
    light, base, dark, mark = SCHEMES[scheme]
    body = ""
    body += f'<rect x="6" y="21" width="12" height="6" rx="3" fill="{c("ink")}"/>'
    body += f'<rect x="31" y="21" width="12" height="6" rx="3" fill="{c("ink")}"/>'
    body += f'<path d="M10,19 H36 L41,22 V26 L36,29 H10 Q7,24 10,19 Z" fill="url(#hull)" {stroke(1.5)}/>'
    body += f'<path d="M35,15 V33" fill="none" stroke="{c("ink")}" stroke-width="3.5" stroke-linecap="round"/>'
    body += f'<path d="M35,15 V33" fill="none" stroke="{c("steel_light")}" stroke-width="1.5" stroke-linecap="round"/>'
    # Rider: shoulders, arms to the bars, helmet.
    body += f'<ellipse cx="22" cy="24" rx="5" ry="8" fill="{col(dark)}" {stroke(1.5)}/>'
    body += f'<path d="M23,18 L34,15 M23,30 L34,33" stroke="{c("ink")}" stroke-width="3.5" stroke-linecap="round"/>'
    body += f'<path d="M23,18 L34,15 M23,30 L34,33" stroke="{col(dark)}" stroke-width="2" stroke-linecap="round"/>'
    body += f'<circle cx="24" cy="24" r="4.5" fill="{col(mark)}" {stroke(1.5)}/>'
    body += f'<circle cx="23" cy="22.8" r="1.4" fill="{c("white")}" opacity="0.4"/>'
    return body


def aircraft(scheme):
    light, base, dark, mark = SCHEMES[scheme]
    fuselage = "M88,48 Q84,42 72,41 L26,40 L12,44 L8,48 L12,52 L26,56 L72,55 Q84,54 88,48 Z"
    wings = "M56,41 L44,8 L36,8 L38,41 Z M56,55 L44,88 L36,88 L38,55 Z"
    tail = "M20,42 L10,26 L5,26 L9,44 Z M20,54 L10,70 L5,70 L9,52 Z"
    body = (f'<path d="{wings}" fill="url(#hull)" {stroke()}/>'
            f'<path d="{tail}" fill="url(#hull)" {stroke(1.5)}/>'
            f'<path d="{fuselage}" fill="url(#hull)" {stroke()}/>'
            f'<path d="M78,45 Q72,44 66,45 V51 Q72,52 78,51 Q81,48 78,45 Z" fill="{c("sky_dark")}" {stroke(1.2)}/>'
            f'<path d="M75,46 Q72,46 69,46.5" stroke="{c("white")}" stroke-width="1.2" opacity="0.6"/>'
            f'<path d="M40,12 L44,12 M40,84 L44,84" stroke="{col(mark)}" stroke-width="4"/>'
            f'<circle cx="45" cy="22" r="3.5" fill="{col(mark)}" {stroke(1)}/>'
            f'<circle cx="45" cy="74" r="3.5" fill="{col(mark)}" {stroke(1)}/>'
            f'<path d="M28,44 H70" stroke="{c("white")}" stroke-width="1.2" opacity="0.35"/>')
    return body


def heavy_tank_hull(scheme):
    """A wider, longer hull with skirts over the tracks: the heavy armour class."""
    mark = col(SCHEMES[scheme][3])
    body = ""
    for y in (8, 58):
        body += f'<rect x="4" y="{y}" width="70" height="14" rx="3" fill="{mix("steel_dark", "ink", 0.5)}" {stroke(1.5)}/>'
        body += f'<rect x="6" y="{y + 2}" width="66" height="10" rx="2" fill="url(#hull)" {stroke(1)}/>'
        body += "".join(f'<circle cx="{x}" cy="{y + 7}" r="1.6" fill="{c("ink")}" opacity="0.55"/>' for x in range(12, 70, 9))
    body += f'<path d="M8,20 H62 L74,28 V52 L62,60 H8 Z" fill="url(#hull)" {stroke()}/>'
    body += f'<path d="M12,26 H20 V54 H12 Z" fill="{c("ink")}" opacity="0.35"/>'
    body += f'<path d="M62,22 L72,29 V51 L62,58" fill="none" stroke="{c("ink")}" stroke-width="1.2" opacity="0.5"/>'
    body += f'<path d="M10,23 H60" stroke="{c("white")}" stroke-width="1.5" opacity="0.35"/>'
    # A big square turret with a long, thick gun.
    body += barrel(48, 40, 32, 7, "url(#metal)")
    body += f'<rect x="26" y="27" width="26" height="26" rx="4" fill="url(#hull)" {stroke()}/>'
    body += f'<circle cx="33" cy="34" r="4" fill="{mix("steel_dark", "ink", 0.3)}" {stroke(1)}/>'
    body += f'<rect x="28" y="48" width="18" height="3" fill="{mark}"/>'
    return body


def spg(scheme):
    """A self-propelled gun: a low open casemate with a very long fixed gun."""
    mark = col(SCHEMES[scheme][3])
    body = ""
    for y in (12, 44):
        body += f'<rect x="4" y="{y}" width="50" height="8" rx="3" fill="{mix("steel_dark", "ink", 0.5)}" {stroke(1.5)}/>'
        body += "".join(f'<path d="M{x},{y + 1} V{y + 7}" stroke="{c("ink")}" stroke-width="1" opacity="0.6"/>' for x in range(8, 54, 5))
    body += f'<path d="M6,18 H44 L52,24 V40 L44,46 H6 Z" fill="url(#hull)" {stroke()}/>'
    body += barrel(40, 32, 34, 5, "url(#metal)")
    body += f'<path d="M20,20 H42 L48,26 V38 L42,44 H20 Z" fill="{mix(col(SCHEMES[scheme][2]), "ink", 0.15)}" {stroke(1.5)}/>'
    body += f'<path d="M24,24 H38 V40 H24 Z" fill="{c("ink")}" opacity="0.35"/>'
    body += f'<rect x="36" y="30" width="10" height="4" fill="{c("steel_light")}" {stroke(1)}/>'
    body += f'<path d="M8,22 H18 M8,42 H18" stroke="{mark}" stroke-width="3"/>'
    return body


def truck(scheme):
    """A troop truck: cab at the front, canvas-covered bed behind."""
    light, base, dark, mark = SCHEMES[scheme]
    body = ""
    for x in (10, 24, 48):
        for y in (9, 39):
            body += f'<rect x="{x}" y="{y}" width="9" height="6" rx="2" fill="{c("ink")}"/>'
    body += f'<rect x="6" y="13" width="38" height="28" rx="3" fill="{mix(col(base), "earth", 0.35)}" {stroke()}/>'
    body += "".join(f'<path d="M{x},14 V40" stroke="{c("ink")}" stroke-width="1.2" opacity="0.45"/>' for x in range(12, 44, 7))
    body += f'<path d="M8,16 H42" stroke="{c("white")}" stroke-width="1.4" opacity="0.3"/>'
    body += f'<path d="M46,15 H58 Q62,15 62,20 V34 Q62,39 58,39 H46 Z" fill="url(#hull)" {stroke()}/>'
    body += f'<path d="M55,18 H59 V36 H55 Z" fill="{c("sky_dark")}" {stroke(1)}/>'
    body += f'<rect x="16" y="24" width="14" height="6" fill="{col(mark)}" opacity="0.85"/>'
    return body


def bomber(scheme):
    """A heavy bomber: long wings with four engines, twin tail."""
    light, base, dark, mark = SCHEMES[scheme]
    fuselage = "M118,64 Q114,56 98,55 L30,54 L14,58 L10,64 L14,70 L30,74 L98,73 Q114,72 118,64 Z"
    wings = "M78,55 L64,6 L52,6 L52,55 Z M78,73 L64,122 L52,122 L52,73 Z"
    tail = "M26,56 L14,36 L7,36 L11,58 Z M26,72 L14,92 L7,92 L11,70 Z"
    body = (f'<path d="{wings}" fill="url(#hull)" {stroke()}/>')
    for y in (22, 40, 88, 106):
        body += f'<rect x="60" y="{y - 5}" width="20" height="10" rx="4" fill="{mix(col(dark), "ink", 0.2)}" {stroke(1.2)}/>'
        body += f'<path d="M81,{y - 7} V{y + 7}" stroke="{c("ink")}" stroke-width="2" opacity="0.7"/>'
    body += (f'<path d="{tail}" fill="url(#hull)" {stroke(1.5)}/>'
             f'<path d="{fuselage}" fill="url(#hull)" {stroke()}/>'
             f'<path d="M110,60 Q104,59 98,60 V68 Q104,69 110,68 Q113,64 110,60 Z" fill="{c("sky_dark")}" {stroke(1.2)}/>'
             f'<path d="M30,60 H94" stroke="{c("white")}" stroke-width="1.2" opacity="0.35"/>'
             f'<circle cx="58" cy="14" r="4" fill="{col(mark)}" {stroke(1)}/>'
             f'<circle cx="58" cy="114" r="4" fill="{col(mark)}" {stroke(1)}/>')
    return body


def unit_picture(size, body, defs, shadow=True):
    sh = shadow_filter("sh", 2, 3, SHADOW_OPACITY, 1.0)
    if shadow:
        return svg(size[0], size[1], f'<use href="#u" filter="url(#sh)"/><g id="u">{body}</g>', defs + sh)
    return svg(size[0], size[1], body, defs)


def shadow_picture(size, body, defs, offset=True):
    """The unit's shadow alone: its silhouette in soft ink. Ground units have
    the battle shadow offset built in (draw it at the unit's position);
    aircraft shadows are centred (the game places them on the ground)."""
    dx, dy = SHADOW_OFFSET if offset else (0, 0)
    f = shadow_filter("sh", dx, dy, SHADOW_OPACITY + 0.1, 1.5)
    return svg(size[0], size[1], f'<g filter="url(#sh)">{body}</g>', defs + f)


def units():
    out = {}
    for scheme in SCHEMES:
        defs = unit_defs(scheme)
        out[f"tank_{scheme}"] = unit_picture((64, 64), tank_hull(scheme), defs, shadow=False)
        out[f"tank_turret_{scheme}"] = unit_picture((64, 64), tank_turret(scheme), defs)
        frames = ""
        for f in range(4):
            frames += f'<g transform="translate({f * 32},0)">{trooper(scheme, f)}</g>'
        out[f"trooper_{scheme}"] = svg(128, 32, frames, defs, meta={"frames": 4})
        out[f"motorcycle_{scheme}"] = unit_picture((48, 48), motorcycle(scheme), defs, shadow=False)
        out[f"aircraft_{scheme}"] = unit_picture((96, 96), aircraft(scheme), defs, shadow=False)
        out[f"tank_heavy_{scheme}"] = unit_picture((80, 80), heavy_tank_hull(scheme), defs, shadow=False)
        out[f"spg_{scheme}"] = unit_picture((80, 64), spg(scheme), defs, shadow=False)
        out[f"truck_{scheme}"] = unit_picture((64, 56), truck(scheme), defs, shadow=False)
        out[f"bomber_{scheme}"] = unit_picture((128, 128), bomber(scheme), defs, shadow=False)
    defs = unit_defs("grey")
    out["tank_shadow"] = shadow_picture((64, 64), tank_hull("grey"), defs)
    out["trooper_shadow"] = shadow_picture((32, 32), trooper("grey", 1), defs)
    out["motorcycle_shadow"] = shadow_picture((48, 48), motorcycle("grey"), defs)
    out["aircraft_shadow"] = shadow_picture((96, 96), aircraft("grey"), defs, offset=False)
    out["tank_heavy_shadow"] = shadow_picture((80, 80), heavy_tank_hull("grey"), defs)
    out["spg_shadow"] = shadow_picture((80, 64), spg("grey"), defs)
    out["truck_shadow"] = shadow_picture((64, 56), truck("grey"), defs)
    out["bomber_shadow"] = shadow_picture((128, 128), bomber("grey"), defs, offset=False)
    return out


# ---------------------------------------------------------------- effects

def explosion_frame(i, n, size=96):
    t = i / (n - 1)
    rnd = Rand(77)
    cx = cy = size / 2
    body = ""
    grow = 18 + 24 * math.sqrt(t)
    fire_a = 1.0 if t < 0.4 else max(0.0, 1 - (t - 0.4) / 0.45)
    smoke_a = min(0.9, t * 3) * (1 - t * t * 0.8)
    lobes = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.35, 0.7), rnd.uniform(0.45, 0.7)) for _ in range(7)]
    # Smoke: grey lobes that grow and thin out.
    for a, d, r in lobes:
        x, y = cx + math.cos(a) * d * grow, cy + math.sin(a) * d * grow
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * grow:.1f}" fill="url(#smk)" opacity="{smoke_a:.2f}"/>'
    # Fire: hot centre, orange rim, shrinking as it cools.
    fr = grow * (1.0 - 0.3 * t)
    for a, d, r in lobes[:6]:
        x, y = cx + math.cos(a) * d * fr * 0.7, cy + math.sin(a) * d * fr * 0.7
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * fr:.1f}" fill="url(#fire)" opacity="{fire_a:.2f}"/>'
    body += f'<circle cx="{cx}" cy="{cy}" r="{fr * 0.55:.1f}" fill="url(#core)" opacity="{max(0, 1 - t * 2):.2f}"/>'
    # Sparks flung out early.
    if t < 0.6:
        for k in range(8):
            a = 2 * math.pi * k / 8 + 0.3
            r0, r1 = grow * 0.9, grow * 1.25
            body += (f'<path d="M{cx + math.cos(a) * r0:.1f},{cy + math.sin(a) * r0:.1f} L{cx + math.cos(a) * r1:.1f},{cy + math.sin(a) * r1:.1f}" '
                     f'stroke="{c("fire_light")}" stroke-width="2" stroke-linecap="round" opacity="{1 - t / 0.6:.2f}"/>')
    return body


def strip(n, size, frame_fn, defs):
    body = "".join(f'<g transform="translate({i * size},0)">{frame_fn(i, n)}</g>' for i in range(n))
    return svg(n * size, size, body, defs, meta={"frames": n})


def effects():
    out = {}
    fire_defs = (rad("fire", [(0, c("fire_light")), (0.5, c("fire")), (1, c("alert"), 0.0)], 0.5, 0.5, 0.5) +
                 rad("core", [(0, c("white")), (0.6, c("fire_light")), (1, c("fire"), 0)], 0.5, 0.5, 0.5) +
                 rad("smk", [(0, c("smoke_light"), 0.9), (0.7, c("smoke"), 0.8), (1, c("smoke"), 0)], 0.4, 0.4, 0.6))
    out["explosion"] = strip(8, 96, explosion_frame, fire_defs)

    def smoke_frame(i, n):
        t = i / (n - 1)
        rnd = Rand(31)
        body = ""
        for k in range(5):
            a = rnd.uniform(0, 2 * math.pi)
            d = rnd.uniform(2, 8) * (1 + t)
            r = (8 + 12 * t) * rnd.uniform(0.7, 1.0)
            body += (f'<circle cx="{32 + math.cos(a) * d:.1f}" cy="{32 + math.sin(a) * d - 6 * t:.1f}" r="{r:.1f}" '
                     f'fill="url(#smk)" opacity="{0.85 * (1 - t) ** 0.8:.2f}"/>')
        return body
    out["smoke"] = strip(8, 64, smoke_frame, fire_defs)

    def spark_frame(i, n):
        t = i / (n - 1)
        body = f'<circle cx="16" cy="16" r="{4 + 6 * t:.1f}" fill="url(#core)" opacity="{1 - t:.2f}"/>'
        for k in range(6):
            a = 2 * math.pi * k / 6
            r0, r1 = 3 + 8 * t, 6 + 9 * t
            body += (f'<path d="M{16 + math.cos(a) * r0:.1f},{16 + math.sin(a) * r0:.1f} L{16 + math.cos(a) * r1:.1f},{16 + math.sin(a) * r1:.1f}" '
                     f'stroke="{c("fire_light")}" stroke-width="1.6" stroke-linecap="round" opacity="{1 - t:.2f}"/>')
        return body
    out["hit_spark"] = strip(4, 32, spark_frame, fire_defs)

    glow = rad("glow", [(0, c("white")), (0.4, c("fire_light")), (1, c("fire"), 0)], 0.5, 0.5, 0.5)
    out["bullet"] = svg(16, 8, f'<ellipse cx="8" cy="4" rx="8" ry="3.5" fill="url(#glow)"/>'
                        f'<rect x="4" y="2.8" width="10" height="2.4" rx="1.2" fill="{c("fire_light")}"/>', glow)
    metal = rad("m", [(0, c("steel_light")), (0.6, c("steel")), (1, c("steel_dark"))])
    out["shell"] = svg(16, 16, f'<ellipse cx="8" cy="8" rx="6" ry="4.5" fill="url(#m)" {stroke(1.5)}/>'
                       f'<ellipse cx="6.5" cy="6.5" rx="2" ry="1.2" fill="{c("white")}" opacity="0.5"/>', metal)
    rocket_defs = lin("rb", [(0, c("steel_light")), (1, c("steel_dark"))], 0, 0, 0, 1) + glow
    out["rocket"] = svg(40, 16, f'<ellipse cx="6" cy="8" rx="6" ry="4" fill="url(#glow)"/>'
                        f'<path d="M8,3 L4,1 L6,8 L4,15 L8,13 Z" fill="{c("steel_dark")}" {stroke(1)}/>'
                        f'<rect x="7" y="5" width="24" height="6" rx="2" fill="url(#rb)" {stroke(1.5)}/>'
                        f'<path d="M31,5 L38,8 L31,11 Z" fill="{c("alert")}" {stroke(1.5)}/>'
                        f'<path d="M12,6.5 H28" stroke="{c("white")}" stroke-width="1" opacity="0.4"/>', rocket_defs)
    out["muzzle_flash"] = svg(32, 32, f'<path d="M2,16 L14,9 L30,16 L14,23 Z" fill="url(#glow)"/>'
                              f'<path d="M6,16 L14,12 L24,16 L14,20 Z" fill="{c("white")}" opacity="0.85"/>'
                              f'<path d="M10,16 L16,4 M10,16 L16,28" stroke="{c("fire_light")}" stroke-width="2" stroke-linecap="round" opacity="0.8"/>',
                              glow)
    return out


def main(root):
    sets = {"maps": {**terrain(), **decorations(), **level_parts()}, "towers": towers(), "units": units(), "effects": effects()}
    for kind, made in sets.items():
        for name, text in made.items():
            write(os.path.join(root, "art", kind, name + ".svg"), text)
    return sets


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
