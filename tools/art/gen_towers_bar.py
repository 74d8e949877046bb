"""The towers bar: a slot button for every tower kind (the tower seen from
above on a square olive plate, in the button states), the panel backs and
the two panel buttons; the hero deck's empty slot and the buy-a-slot plate.
Writes art/hud/bar_*.svg.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))

from svgkit import c, rounded, stroke, svg, write  # noqa: E402
import gen_airwar  # noqa: E402
import gen_battle  # noqa: E402
import gen_ui  # noqa: E402

SLOT = 72
KINDS = ("mg", "radar", "rocket", "cannon", "engineer")
STATES = ("normal", "pressed", "disabled")


def inner(doc, prefix, x, y, size):
    """Nests a whole document at (x, y) scaled to size, its ids made unique."""
    doc = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', doc)
    doc = re.sub(r'#([A-Za-z][\w-]*)\)', lambda m: f'#{prefix}{m.group(1)})', doc)
    doc = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', doc)
    return doc.replace("<svg ", f'<svg x="{x}" y="{y}" ', 1).replace(
        'width="64" height="64"', f'width="{size}" height="{size}"', 1)


def engineer_top():
    """The engineer on his platform, the load in his hand."""
    sh = gen_airwar.shadow_filter("esh", 2, 3, gen_airwar.SHADOW_OPACITY, 1.0)
    body = f'<g transform="translate(8,8)">{gen_airwar.engineer_frame(0)}</g>'
    return svg(64, 64, f'<use href="#eu" filter="url(#esh)"/><g id="eu">{body}</g>',
               gen_airwar.beam_defs() + sh)


def tower_picture(kind):
    if kind == "engineer":
        return gen_battle.tower_base(1), engineer_top()
    top = gen_battle.radar_dish(1) if kind == "radar" else gen_battle.turret(kind, 1)
    return gen_battle.tower_base(1), top


def slot(kind, state):
    plate = gen_ui.button(SLOT, SLOT, "olive", state)
    base, top = tower_picture(kind)
    dy = 3 if state == "pressed" else 0
    body = inner(plate, "p_", 0, 0, SLOT).replace(f'width="{SLOT}" height="{SLOT}"', "", 0)
    body += inner(base, "b_", 8, 4 + dy, 56) + inner(top, "t_", 8, 4 + dy, 56)
    if state == "disabled":
        body += rounded(2, 2, SLOT - 4, SLOT - 6, 9, c("ink"), 'opacity="0.45"')
    return svg(SLOT, SLOT, body)


def back(width):
    """The dark strip the slots of one panel stand on."""
    body = rounded(2, 4, width - 4, 84, 10, c("ink"), 'opacity="0.55"')
    body += rounded(4, 6, width - 8, 80, 8, "none", stroke(1.5) + ' opacity="0.6"')
    return svg(width, 92, body)


def hero_slot_empty():
    """An empty deck slot: a sunken dashed socket the size of a slot."""
    body = rounded(4, 4, SLOT - 8, SLOT - 10, 9, c("ink"), 'opacity="0.45"')
    body += rounded(6, 6, SLOT - 12, SLOT - 14, 8, "none",
                    f'stroke="{c("khaki_light")}" stroke-width="2" stroke-dasharray="6,4" '
                    'opacity="0.7"')
    return svg(SLOT, SLOT, body)


def hero_slot_buy(state):
    """A slot on offer: a signal plate with a plus sign in its upper part (the
    price and its currency icon go over the lower part). A slot not on offer
    yet is locked: the kit's disabled plate alone, as the shop's and the
    briefing's locked slots are; the layout puts the lock over it."""
    if state == "disabled":
        return gen_ui.button(SLOT, SLOT, "olive", "disabled")
    plate = gen_ui.button(SLOT, SLOT, "signal", state)
    body = inner(plate, "p_", 0, 0, SLOT).replace(f'width="{SLOT}" height="{SLOT}"', "", 0)
    dy = 3 if state == "pressed" else 0
    ink = c("ink")
    body += (f'<path d="M36,{10 + dy} V{34 + dy} M24,{22 + dy} H48" stroke="{ink}" '
             f'stroke-width="7" stroke-linecap="round"/>')
    body += (f'<path d="M36,{10 + dy} V{34 + dy} M24,{22 + dy} H48" stroke="{c("paper")}" '
             f'stroke-width="3.5" stroke-linecap="round"/>')
    return svg(SLOT, SLOT, body)


def main(root):
    folder = os.path.join(root, "art", "hud")
    made = {}
    for kind in KINDS:
        for state in STATES:
            made[f"bar_slot_{kind}_{state}"] = slot(kind, state)
    made["bar_back_right"] = back(352)
    made["bar_back_left"] = back(96)
    made["bar_hero_slot_empty"] = hero_slot_empty()
    for state in STATES:
        made[f"bar_hero_slot_buy_{state}"] = hero_slot_buy(state)
    for name, text in made.items():
        write(os.path.join(folder, name + ".svg"), text)
    return made


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
