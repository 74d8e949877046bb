"""The supplies of the shop's supplies column (art/shop/supplies, rendered
straight to data/shop_extended/supplies as single pictures): the six battle
supplies on a round plate of their own colour and the four chests (64 x 64),
each in a coloured look (owned) and a grey look (still locked: the same
drawing without colour, dimmed), and the paper card behind each supply
(208 x 224; light, so that the lesson's green tint shows on it).
"""

import math
import os
import subprocess

from svgkit import c, lin, mix, stroke, svg, shadow_filter, write, UI_SHADOW_OFFSET, UI_SHADOW_OPACITY

S = 64

# Supply names in type order (they are the pictures' file names too).
SUPPLIES = ["auto_repair", "resurrection", "security_strike", "god_hand", "freeze",
            "level_up_to_max", "newby_chest", "warrior_chest", "veteran_chest", "elite_chest"]


def plate(light, dark):
    """The round plate behind a battle supply, lit from the upper left."""
    return (f'<circle cx="32" cy="32" r="27" fill="url(#plate)" {stroke()}/>'
            f'<circle cx="32" cy="32" r="22" fill="none" stroke="{c("ink")}" stroke-width="1" opacity="0.35"/>',
            lin("plate", [(0, light), (1, dark)], 0, 0, 1, 1))


def wrench():
    path = ("M42,12 A11,11 0 0 0 32,26 L15,43 A4.5,4.5 0 0 0 21,49 L38,32 A11,11 0 0 0 52,22 "
            "L45,26 L39,24 L37,18 L44,14 Z")
    return f'<path d="{path}" fill="url(#metal)" {stroke()}/>'


def heart_plus():
    heart = ("M32,50 C18,40 13,33 13,25 C13,18 18,14 23.5,14 C27.5,14 30.5,16.5 32,20 "
             "C33.5,16.5 36.5,14 40.5,14 C46,14 51,18 51,25 C51,33 46,40 32,50 Z")
    cross = "M29,22 H35 V28 H41 V34 H35 V40 H29 V34 H23 V28 H29 Z"
    return (f'<path d="{heart}" fill="url(#red)" {stroke()}/>'
            f'<path d="{cross}" fill="{c("paper")}" {stroke(1.5)}/>')


def bomb():
    body = "M32,52 C24,44 23,32 26,22 H38 C41,32 40,44 32,52 Z"
    fins = "M26,22 L21,12 H43 L38,22 Z"
    return (f'<path d="{fins}" fill="{c("steel_dark")}" {stroke()}/>'
            f'<path d="{body}" fill="url(#metal)" {stroke()}/>'
            f'<path d="M26,30 H38" stroke="{c("alert")}" stroke-width="3"/>'
            f'<path d="M29,26 Q28,36 31,44" fill="none" stroke="{c("white")}" stroke-width="2" opacity="0.5" stroke-linecap="round"/>')


def bolt():
    path = "M36,8 L18,36 H30 L25,56 L46,26 H34 L40,8 Z"
    return (f'<path d="{path}" fill="url(#amber)" {stroke()}/>'
            f'<path d="M35,12 L24,31" stroke="{c("white")}" stroke-width="2" opacity="0.6" stroke-linecap="round"/>')


def snowflake():
    arms = ""
    for k in range(6):
        a = math.radians(k * 60 - 90)
        x, y = 32 + 21 * math.cos(a), 32 + 21 * math.sin(a)
        bx, by = 32 + 13 * math.cos(a), 32 + 13 * math.sin(a)
        side = ""
        for turn in (-0.7, 0.7):
            sx, sy = bx + 7 * math.cos(a + turn), by + 7 * math.sin(a + turn)
            side += f" M{bx:.1f},{by:.1f} L{sx:.1f},{sy:.1f}"
        arms += f"M32,32 L{x:.1f},{y:.1f}{side} "
    return (f'<path d="{arms}" fill="none" stroke="{c("ink")}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="{arms}" fill="none" stroke="{c("white")}" stroke-width="3.5" stroke-linecap="round"/>'
            f'<circle cx="32" cy="32" r="5" fill="{mix("sky", "white", 0.7)}" {stroke(1.5)}/>')


def chevrons():
    out = ""
    for k, y in enumerate((40, 29, 18)):
        path = f"M16,{y + 10} L32,{y - 4} L48,{y + 10} L48,{y + 17} L32,{y + 3} L16,{y + 17} Z"
        out += f'<path d="{path}" fill="url(#amber)" {stroke(1.8)}/>'
    return out


def chest(band, band_dark, lock):
    """A wooden chest with metal bands; the lock plate shows its rank."""
    lid = "M9,28 V20 Q9,11 18,11 H46 Q55,11 55,20 V28 Z"
    return (f'<rect x="9" y="28" width="46" height="26" rx="3" fill="url(#wood)" {stroke()}/>'
            f'<path d="{lid}" fill="url(#wood)" {stroke()}/>'
            f'<path d="M12,16 Q14,13 20,13" fill="none" stroke="{mix("earth", "white", 0.45)}" stroke-width="2" stroke-linecap="round"/>'
            f'<rect x="15" y="11" width="6" height="43" fill="{band}" {stroke(1.5)}/>'
            f'<rect x="43" y="11" width="6" height="43" fill="{band}" {stroke(1.5)}/>'
            f'<path d="M9,28 H55" stroke="{c("ink")}" stroke-width="2"/>'
            f'<rect x="26" y="23" width="12" height="15" rx="2" fill="{band}" {stroke(1.5)}/>'
            f'<rect x="29" y="30" width="6" height="5" rx="1" fill="{band_dark}"/>'
            f'{lock}')


def gem():
    return (f'<path d="M32,40 L27,45 L32,51 L37,45 Z" fill="{c("sky")}" {stroke(1.2)}/>'
            f'<path d="M30,44 L32,42" stroke="{c("white")}" stroke-width="1.2" opacity="0.8"/>')


def star(cx, cy, r):
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        a = math.radians(-90 + k * 36)
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<path d="M{" L".join(pts)} Z" fill="{c("gold")}" {stroke(1.2)}/>'


def defs():
    return (lin("metal", [(0, "steel_light"), (1, "steel")], 0, 0, 1, 1)
            + lin("red", [(0, mix("alert", "white", 0.3)), (1, "alert_dark")], 0, 0, 1, 1)
            + lin("amber", [(0, "signal_light"), (1, "signal_dark")], 0, 0, 1, 1)
            + lin("wood", [(0, mix("earth", "white", 0.25)), (1, mix("earth", "ink", 0.3))], 0, 0, 1, 1))


def drawing(name):
    """The supply's shapes and the gradients they use."""
    plates = {
        "auto_repair": ("go", "go_dark", wrench()),
        "resurrection": ("sky", "sky_dark", heart_plus()),
        "security_strike": ("alert", "alert_dark", bomb()),
        "god_hand": ("steel", "steel_dark", bolt()),
        "freeze": ("sky", "sky_dark", snowflake()),
        "level_up_to_max": ("olive_light", "olive_dark", chevrons()),
    }
    if name in plates:
        light, dark, symbol = plates[name]
        back, back_defs = plate(light, dark)
        return back + symbol, defs() + back_defs
    chests = {
        "newby_chest": (c("steel"), c("steel_dark"), ""),
        "warrior_chest": (c("bronze"), c("bronze_dark"), ""),
        "veteran_chest": (c("silver"), c("silver_dark"), star(32, 46, 5)),
        "elite_chest": (c("gold"), c("gold_dark"), gem()),
    }
    band, band_dark, extra = chests[name]
    return chest(band, band_dark, extra), defs()


def picture(name, locked):
    shapes, gradients = drawing(name)
    dx, dy = UI_SHADOW_OFFSET
    gradients += shadow_filter("sh", dx, dy - 1, UI_SHADOW_OPACITY + 0.1, 0.8)
    body = f'<use href="#art" filter="url(#sh)"/><g id="art">{shapes}</g>'
    if locked:
        # No colour, and a shade darker, so an owned supply stands out.
        gradients += ('<filter id="grey"><feColorMatrix type="saturate" values="0"/>'
                      '<feComponentTransfer><feFuncR type="linear" slope="0.72"/>'
                      '<feFuncG type="linear" slope="0.72"/><feFuncB type="linear" slope="0.72"/>'
                      '</feComponentTransfer></filter>')
        body = f'<g filter="url(#grey)">{body}</g>'
    return svg(S, S, body, gradients)


CARD = (208, 224)


def card_back():
    w, h = CARD
    body = (f'<rect x="3" y="5" width="{w - 6}" height="{h - 8}" rx="8" fill="{c("ink")}" opacity="0.3"/>'
            f'<rect x="3" y="3" width="{w - 6}" height="{h - 8}" rx="8" fill="url(#card)" {stroke()}/>'
            f'<rect x="9" y="9" width="{w - 18}" height="{h - 20}" rx="5" fill="none" '
            f'stroke="{c("khaki_dark")}" stroke-width="1.5" opacity="0.8"/>'
            f'<path d="M16,40 H{w - 16}" stroke="{c("khaki")}" stroke-width="2"/>')
    return svg(w, h, body, lin("card", [(0, "paper"), (1, "khaki_light")], 0, 0, 1, 1))


def render(svg_path, png_path):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=True)


def main(root):
    source = os.path.join(root, "art", "shop", "supplies", "card_back.svg")
    write(source, card_back())
    render(source, os.path.join(root, "data", "shop_extended", "supplies", "card_back.png"))
    for name in SUPPLIES:
        for locked, suffix in ((False, ""), (True, "_gray")):
            source = os.path.join(root, "art", "shop", "supplies", name + suffix + ".svg")
            write(source, picture(name, locked))
            render(source, os.path.join(root, "data", "shop_extended", "supplies", name + suffix + ".png"))


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
