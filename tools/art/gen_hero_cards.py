"""The shop's hero-tower pictures (art/shop/heroes, rendered straight to
data/shop_extended/heroes as single pictures): for each world and each of
the four hero tower types a card in two button states (the tower seen from
above on a plate in the world's colours, a gold star marking a hero) and the
floating copy that follows the pointer while a card is dragged; the empty
deck slot, the paper back of a collection card, the ring of a selected card, the floating copy's empty
look, the plate of an extra deck slot for sale and the move button's arrows.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))

from svgkit import blur_filter, c, lin, mix, rad, rounded, stroke, svg, write  # noqa: E402
import gen_battle  # noqa: E402
import gen_ui  # noqa: E402
from gen_icons import star_points  # noqa: E402
from gen_towers_bar import inner  # noqa: E402

CARD = 80
# The tower kind of each hero type, by world number: a hero of a type is a
# tower of that type kept after a mission, so the kinds follow the world's
# tower lines in type order (data/game/towers_hierarchy.xml). A world with
# fewer than four lines still gets a card for each type: world 1 has no
# type-3 line, and its fourth card shows a rocket launcher.
KINDS = {
    "1": ("mg", "radar", "cannon", "rocket"),
    "2": ("mg", "radar", "rocket", "cannon"),
    "3": ("mg", "radar", "rocket", "cannon"),
}
# Plate colours per world: light face, face, lip.
PLATES = {
    "1": ("olive_light", "olive", "olive_dark"),
    "2": ("sand_light", "sand_dark", "earth"),
    "3": ("steel_light", "steel", "steel_dark"),
}


def plate(world, pressed):
    light, base, lip = (c(n) for n in PLATES[world])
    if pressed:
        light, base = mix(light, base, 0.5), mix(base, lip, 0.25)
    top = 5 if pressed else 2
    lip_h = 2 if pressed else 5
    bottom = CARD - 4
    defs = lin("face", [(0, light), (0.5, base), (1, base)]) + blur_filter("soft", 1.5)
    body = ""
    if not pressed:
        body += rounded(3, top + 3, CARD - 6, bottom - top, 10, c("ink"), 'opacity="0.30" filter="url(#soft)"')
    body += rounded(2, top, CARD - 4, bottom - top, 10, lip, stroke())
    body += rounded(2, top, CARD - 4, bottom - top - lip_h, 10, "url(#face)", stroke())
    body += (f'<path d="M13,{top + 3.5} H{CARD - 13}" stroke="{mix(light, "white", 0.5)}" '
             f'stroke-width="2" stroke-linecap="round" opacity="0.8"/>')
    return body, defs


def tower(kind, x, y, size, prefix):
    top = gen_battle.radar_dish(1) if kind == "radar" else gen_battle.turret(kind, 1)
    return inner(gen_battle.tower_base(1), prefix + "b_", x, y, size) + inner(top, prefix + "t_", x, y, size)


def hero_star(cx, cy):
    return (f'<path d="{star_points(cx, cy, 9, 4)}" fill="{c("gold")}" {stroke(1.5)}/>'
            f'<path d="{star_points(cx - 0.5, cy - 0.5, 4, 2)}" fill="{c("gold_light")}" opacity="0.8"/>')


def card(world, kind, state):
    pressed = state == "pressed"
    body, defs = plate(world, pressed)
    dy = 3 if pressed else 0
    body += tower(kind, 10, 6 + dy, 60, "k_")
    body += hero_star(64, 16 + dy)
    return svg(CARD, CARD, body, defs)


def floating(kind):
    defs = rad("halo", [(0.45, "signal_light", 0.55), (1, "signal", 0)], 0.5, 0.5, 0.5)
    body = f'<circle cx="40" cy="40" r="39" fill="url(#halo)"/>' + tower(kind, 6, 6, 68, "f_")
    body += hero_star(66, 14)
    return svg(CARD, CARD, body, defs)


def empty_slot():
    body = rounded(3, 3, CARD - 6, CARD - 6, 10, c("ink"), 'opacity="0.45"')
    body += rounded(6, 6, CARD - 12, CARD - 12, 8, "none",
                    f'stroke="{c("khaki")}" stroke-width="2" stroke-dasharray="7 5" opacity="0.8"')
    return svg(CARD, CARD, body)


def card_back():
    w, h = 80, 96
    defs = lin("paper", [(0, "paper"), (1, "khaki_light")]) + blur_filter("soft", 1.5)
    body = rounded(4, 7, w - 8, h - 9, 9, c("ink"), 'opacity="0.30" filter="url(#soft)"')
    body += rounded(2, 2, w - 4, h - 6, 9, "url(#paper)", stroke())
    body += f'<path d="M12,{h - 14} H{w - 12}" stroke="{c("khaki_dark")}" stroke-width="2" opacity="0.6"/>'
    return svg(w, h, body, defs)


def card_selected():
    s = 88
    defs = blur_filter("glow", 2.0)
    body = (f'<rect x="4" y="4" width="{s - 8}" height="{s - 8}" rx="12" fill="none" stroke="{c("signal_light")}" '
            f'stroke-width="5" opacity="0.7" filter="url(#glow)"/>'
            f'<rect x="4" y="4" width="{s - 8}" height="{s - 8}" rx="12" fill="none" {stroke(5)}/>'
            f'<rect x="4" y="4" width="{s - 8}" height="{s - 8}" rx="12" fill="none" stroke="{c("signal")}" '
            f'stroke-width="3"/>')
    return svg(s, s, body, defs)


def floating_empty():
    body = (f'<circle cx="40" cy="40" r="30" fill="{c("ink")}" opacity="0.35"/>'
            f'<circle cx="40" cy="40" r="30" fill="none" stroke="{c("signal_light")}" stroke-width="3" '
            f'stroke-dasharray="8 6"/>')
    return svg(CARD, CARD, body)


def extra_plate(state):
    scheme = "olive" if state != "disabled" else "olive"
    body = gen_ui.button(CARD, CARD, scheme, state)
    return body


def arrow(direction):
    d = "M16,4 L28,18 H21 V28 H11 V18 H4 Z" if direction == "up" else "M16,28 L28,14 H21 V4 H11 V14 H4 Z"
    return svg(32, 32, f'<path d="{d}" fill="{c("paper")}" {stroke(2)}/>')


def render(svg_path, png_path):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=True)


def pictures():
    out = {}
    for world, kinds in KINDS.items():
        for t, kind in enumerate(kinds):
            for state in ("normal", "pressed"):
                out[f"card_w{world}_t{t}_{state}"] = card(world, kind, state)
            out[f"float_w{world}_t{t}"] = floating(kind)
    out["slot_empty"] = empty_slot()
    out["card_back"] = card_back()
    out["card_selected"] = card_selected()
    out["float_empty"] = floating_empty()
    for state in ("normal", "pressed", "disabled"):
        out[f"extra_slot_{state}"] = extra_plate(state)
    out["arrow_up"] = arrow("up")
    out["arrow_down"] = arrow("down")
    return out


def main(root):
    for name, text in pictures().items():
        source = os.path.join(root, "art", "shop", "heroes", name + ".svg")
        write(source, text)
        render(source, os.path.join(root, "data", "shop_extended", "heroes", name + ".png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
