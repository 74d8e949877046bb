"""The shop's own pictures (art/shop, rendered straight to data/shop_extended
as single pictures): the paper behind an upgrade tree with the lines from a
level to its two branches, the selection ring of a level, the level
button's frame (the square olive button with a round window through which
the level's icon shows: the shop draws the icon first, then the frame), the
fork arrow under a level (frame 0 bought out and lit, frame 1 still closed)
and the two hit-kind icons the icon atlas lacks (tanks and motorcycles).
"""

import os
import subprocess

from svgkit import c, lin, mix, rad, stroke, svg, write
from gen_battle import motorcycle, tank_hull, tank_turret, unit_defs
from gen_hud import _embedded

# The tree's places inside the paper (see tools/art/gen_shop_layout.py): the
# centres of the root and of its two branches.
ROOT = (220, 84)
BRANCHES = ((110, 324), (330, 324))


def tree_back():
    w, h = 440, 480
    grid = "".join(f'<path d="M{x},12 V{h - 12}" stroke="{c("khaki")}" stroke-width="1" opacity="0.45"/>'
                   for x in range(28, w - 12, 32))
    grid += "".join(f'<path d="M12,{y} H{w - 12}" stroke="{c("khaki")}" stroke-width="1" opacity="0.45"/>'
                    for y in range(28, h - 12, 32))
    lines = ""
    for bx, by in BRANCHES:
        mid = (ROOT[1] + by) // 2
        path = f"M{ROOT[0]},{ROOT[1] + 40} V{mid} H{bx} V{by - 44}"
        lines += (f'<path d="{path}" fill="none" stroke="{c("ink")}" stroke-width="7" opacity="0.55"/>'
                  f'<path d="{path}" fill="none" stroke="{c("khaki_dark")}" stroke-width="3" '
                  f'stroke-dasharray="10 6"/>')
    body = (f'<rect x="3" y="6" width="{w - 6}" height="{h - 8}" rx="10" fill="{c("ink")}" opacity="0.3"/>'
            f'<rect x="3" y="3" width="{w - 6}" height="{h - 8}" rx="10" fill="url(#paper)" {stroke(3)}/>'
            f'{grid}'
            f'<rect x="10" y="10" width="{w - 20}" height="{h - 22}" rx="6" fill="none" '
            f'stroke="{c("khaki_dark")}" stroke-width="2"/>{lines}')
    defs = lin("paper", [(0, "paper"), (1, "khaki_light")])
    return svg(w, h, body, defs)


def level_selection():
    s = 80
    glow = rad("halo", [(0.55, "signal_light", 0), (0.72, "signal_light", 0.75), (1, "signal", 0)],
               0.5, 0.5, 0.5)
    body = (f'<circle cx="40" cy="40" r="39" fill="url(#halo)"/>'
            f'<rect x="9" y="9" width="62" height="62" rx="10" fill="none" {stroke(5)}/>'
            f'<rect x="9" y="9" width="62" height="62" rx="10" fill="none" '
            f'stroke="{c("signal")}" stroke-width="3"/>')
    return svg(s, s, body, glow)


def level_frame(root, state):
    """A level button's picture, 56 x 56 like the other square buttons, drawn
    4 px up and left of the level's icon (48 x 48, its round plate of radius
    20 about (24, 23)): the square button's face with a round window over the
    plate, closed by an ink ring over the plate's own rim. Pressed, the face
    drops and the window stays where the icon is; the locked picture is the
    greyed face, its window veiled so that the grey icon shows dimmed."""
    cx, cy, r = 28, 27, 20
    look = {"normal": "normal", "pressed": "pressed", "locked": "disabled"}[state]
    base = os.path.join(root, "art", "ui", f"button_square_olive_{look}.svg")
    defs = (f'<mask id="window"><rect width="56" height="56" fill="#fff"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#000"/></mask>')
    body = f'<g mask="url(#window)">{_embedded(base, 0, 0, 56, 56)}</g>'
    if state == "locked":
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#8a8a80" opacity="0.5"/>'
    body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{c("ink")}" stroke-width="3"/>'
    return svg(56, 56, body, defs)


def fork_arrow(lit_up):
    fill = c("signal") if lit_up else mix("khaki_dark", "ink", 0.2)
    light = c("signal_light") if lit_up else c("khaki")
    shape = ("M20,2 H28 V14 L40,26 L44,22 L46,36 L32,34 L36,30 L24,18 L12,30 L16,34 "
             "L2,36 L4,22 L8,26 L20,14 Z")
    return (f'<path d="{shape}" fill="{fill}" {stroke(2)}/>'
            f'<path d="M22,4 H26 V13" fill="none" stroke="{light}" stroke-width="1.5" opacity="0.8"/>')


def branch_arrow():
    body = fork_arrow(True) + f'<g transform="translate(48 0)">{fork_arrow(False)}</g>'
    return svg(96, 48, body)


def target_icon(drawing, defs, scale, dx, dy):
    back = (f'<circle cx="24" cy="24" r="22" fill="{c("steel_dark")}" {stroke(2)}/>'
            f'<circle cx="24" cy="24" r="17" fill="none" stroke="{c("steel_light")}" stroke-width="1.5" '
            f'opacity="0.6"/>')
    return svg(48, 48, back + f'<g transform="translate({dx} {dy}) scale({scale})">{drawing}</g>', defs)


def render(svg_path, png_path):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=True)


def main(root):
    defs = unit_defs("desert")
    pictures = {
        "tree_back": tree_back(),
        "level_selection": level_selection(),
        "branch_arrow": branch_arrow(),
        "level_frame_normal": level_frame(root, "normal"),
        "level_frame_pressed": level_frame(root, "pressed"),
        "level_frame_locked": level_frame(root, "locked"),
        "target_tank": target_icon(tank_hull("desert") + tank_turret("desert"), defs, 0.56, 6, 6),
        "target_motorcycle": target_icon(motorcycle("desert"), defs, 0.72, 7, 7),
    }
    for name, text in pictures.items():
        source = os.path.join(root, "art", "shop", name + ".svg")
        write(source, text)
        render(source, os.path.join(root, "data", "shop_extended", name + ".png"))


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
