"""Perk pictures: one emblem per tower family on the 48 x 48 icon grid
(shown on the battle's tower panel, the hero slots and in the shop), and the
rank badge, a strip of three frames (one, two and three signal-amber
chevrons, one frame per sub-level) in three sizes. Writes art/icons/*.svg.
"""

import os

from svgkit import c, lin, stroke, svg, write, shadow_filter, UI_SHADOW_OFFSET, UI_SHADOW_OPACITY

S = 48
RANK_SIZES = {"small": 16, "medium": 24, "big": 32}


def plate(shapes, defs=""):
    """A round olive plate with the family's mark on it and the UI shadow."""
    dx, dy = UI_SHADOW_OFFSET
    defs += shadow_filter("sh", dx, dy - 1, UI_SHADOW_OPACITY + 0.1, 0.8)
    defs += lin("plate", [(0, "olive_light"), (0.55, "olive"), (1, "olive_dark")], 0, 0, 1, 1)
    defs += lin("metal", [(0, "steel_light"), (1, "steel")], 0, 0, 1, 1)
    body = (f'<circle cx="24" cy="23" r="19" fill="url(#plate)" {stroke()}/>'
            f'<circle cx="24" cy="23" r="15" fill="none" stroke="{c("olive_dark")}" stroke-width="1.5" opacity="0.7"/>'
            + shapes)
    return svg(S, S, f'<use href="#art" filter="url(#sh)"/><g id="art">{body}</g>', defs)


def machine_gun():
    return (f'<rect x="13" y="20" width="18" height="8" rx="2" fill="url(#metal)" {stroke(1.5)}/>'
            f'<rect x="30" y="21.5" width="8" height="2.5" fill="{c("steel_dark")}" {stroke(1)}/>'
            f'<rect x="30" y="24.5" width="8" height="2.5" fill="{c("steel_dark")}" {stroke(1)}/>'
            f'<rect x="17" y="27" width="4" height="6" fill="{c("steel")}" {stroke(1)}/>')


def cannon():
    return (f'<circle cx="20" cy="24" r="7" fill="url(#metal)" {stroke(1.5)}/>'
            f'<rect x="24" y="21" width="15" height="6" rx="1.5" fill="{c("steel_dark")}" {stroke(1.5)}/>'
            f'<rect x="36" y="20" width="3" height="8" fill="{c("steel")}" {stroke(1)}/>')


def rocket():
    return (f'<path d="M12,28 L30,16 L36,14 L34,20 L16,32 Z" fill="url(#metal)" {stroke(1.5)}/>'
            f'<path d="M30,16 L36,14 L34,20 Z" fill="{c("alert")}" {stroke(1)}/>'
            f'<path d="M12,28 L9,33 L16,32 Z" fill="{c("fire")}" {stroke(1)}/>')


def radar():
    return (f'<path d="M17,14 A9,15 0 0 1 17,32" fill="url(#metal)" {stroke(1.5)}/>'
            f'<path d="M17,23 H31" stroke="{c("ink")}" stroke-width="2"/>'
            f'<circle cx="32" cy="23" r="2.5" fill="{c("signal")}" {stroke(1)}/>'
            f'<path d="M14,34 H34" stroke="{c("olive_dark")}" stroke-width="3" stroke-linecap="round"/>')


def engineer():
    return (f'<path d="M14,32 L29,17" stroke="{c("earth")}" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M14,32 L29,17" fill="none" {stroke(1)} opacity="0.6"/>'
            f'<path d="M25,13 A7,7 0 1 0 35,23 L31,19 L29,17 Z" fill="url(#metal)" {stroke(1.5)}/>'
            f'<path d="M12,16 L18,22 M18,16 L12,22" stroke="{c("paper")}" stroke-width="2" stroke-linecap="round"/>')


def chevron(x, y, w):
    h = w * 0.45
    t = w * 0.22
    return (f'<path d="M{x},{y + h} L{x + w / 2},{y} L{x + w},{y + h} L{x + w},{y + h + t} '
            f'L{x + w / 2},{y + t} L{x},{y + h + t} Z" fill="url(#amber)" {stroke(max(1, w / 12))}/>')


def rank_strip(size):
    """Three frames in one row: one, two and three chevrons on a steel shield."""
    defs = lin("amber", [(0, "signal_light"), (1, "signal")], 0, 0, 0, 1)
    defs += lin("shield", [(0, "steel"), (1, "steel_dark")], 0, 0, 1, 1)
    body = ""
    for frame in range(3):
        x0 = frame * size
        m = size * 0.1
        body += (f'<path d="M{x0 + m},{m} H{x0 + size - m} V{size * 0.55} '
                 f'L{x0 + size / 2},{size - m} L{x0 + m},{size * 0.55} Z" fill="url(#shield)" '
                 f'{stroke(max(1, size / 16))}/>')
        w = size * 0.44
        for k in range(frame + 1):
            body += chevron(x0 + (size - w) / 2, size * 0.16 + k * size * 0.15, w)
    return svg(3 * size, size, body, defs, meta={"frames": 3})


def hero_frame():
    """The ring over a hero icon in its slot: 56 x 56, drawn 4 px up and left
    of the 48 x 48 icon so it closes round the icon's plate; steel with four
    amber studs, open in the middle."""
    defs = lin("ring", [(0, "steel_light"), (0.5, "steel"), (1, "steel_dark")], 0, 0, 1, 1)
    body = (f'<circle cx="28" cy="27" r="22" fill="none" stroke="{c("ink")}" stroke-width="7"/>'
            f'<circle cx="28" cy="27" r="22" fill="none" stroke="url(#ring)" stroke-width="4"/>')
    for x, y in ((28, 5), (50, 27), (28, 49), (6, 27)):
        body += f'<circle cx="{x}" cy="{y}" r="3" fill="{c("signal")}" {stroke(1)}/>'
    return svg(56, 56, body, defs)


def main(root):
    folder = os.path.join(root, "art", "icons")
    made = {
        "perk_machine_gun": plate(machine_gun()),
        "perk_cannon": plate(cannon()),
        "perk_rocket": plate(rocket()),
        "perk_engineer": plate(engineer()),
        "perk_radar": plate(radar()),
        "hero_frame": hero_frame(),
    }
    for name, size in RANK_SIZES.items():
        made["rank_" + name] = rank_strip(size)
    for name, text in made.items():
        write(os.path.join(folder, name + ".svg"), text)
    return made


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
