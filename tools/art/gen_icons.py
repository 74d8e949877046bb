"""Icons on the 48 x 48 grid (4 pixels of margin, a 2-pixel ink outline, lit
from the upper left, a small drop shadow straight down), the game's emblem
(the logo, without lettering) and the window icon. Writes art/icons/*.svg.
"""

import math
import os

from svgkit import c, lin, mix, rad, stroke, svg, write, shadow_filter, UI_SHADOW_OFFSET, UI_SHADOW_OPACITY

S = 48


def icon(shapes, defs=""):
    """Draws the shapes with the UI drop shadow under them."""
    dx, dy = UI_SHADOW_OFFSET
    defs += shadow_filter("sh", dx, dy - 1, UI_SHADOW_OPACITY + 0.1, 0.8)
    return svg(S, S, f'<use href="#art" filter="url(#sh)"/><g id="art">{shapes}</g>', defs)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + k * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + "Z"


def coin(cx=24, cy=24, r=17):
    return (f'<circle cx="{cx}" cy="{cy + 2}" r="{r}" fill="{c("gold_dark")}" {stroke()}/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#gold)" {stroke()}/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r - 5}" fill="none" stroke="{c("gold_dark")}" stroke-width="2" opacity="0.7"/>'
            f'<path d="{star_points(cx, cy, r * 0.45, r * 0.2)}" fill="{c("gold_dark")}" opacity="0.8"/>'
            f'<path d="M{cx - r * 0.55},{cy - r * 0.55} A{r * 0.8},{r * 0.8} 0 0 1 {cx + r * 0.2},{cy - r * 0.78}" '
            f'fill="none" stroke="{c("gold_light")}" stroke-width="2.5" stroke-linecap="round"/>')


GOLD = rad("gold", [(0, "gold_light"), (0.55, "gold"), (1, mix("gold", "gold_dark", 0.6))])


def speaker(x=6):
    return (f'<path d="M{x},19 H{x + 7} L{x + 17},10 V38 L{x + 7},29 H{x} Z" fill="url(#steelg)" {stroke()}/>')


STEELG = lin("steelg", [(0, "steel_light"), (1, "steel")], 0, 0, 1, 1)
PAPER = lin("paperg", [(0, "white"), (1, "khaki_light")], 0, 0, 1, 1)


def icons():
    out = {}
    out["coin"] = icon(coin(), GOLD)
    out["coins"] = icon(coin(18, 28, 13) + coin(30, 20, 13), GOLD)
    star_d = star_points(24, 25, 20, 9)
    out["star"] = icon(f'<path d="{star_d}" fill="url(#gold)" {stroke()}/>'
                       f'<path d="M17,17 L22,11" stroke="{c("gold_light")}" stroke-width="2.5" stroke-linecap="round"/>', GOLD)
    out["star_empty"] = icon(f'<path d="{star_d}" fill="{mix("olive_dark", "ink", 0.4)}" {stroke()}/>'
                             f'<path d="{star_points(24, 25, 14, 6.5)}" fill="none" stroke="{c("olive")}" stroke-width="1.5"/>')
    heart = "M24,41 C10,31 5,24 5,16 C5,9 10,5 15.5,5 C19.5,5 22.5,7.5 24,11 C25.5,7.5 28.5,5 32.5,5 C38,5 43,9 43,16 C43,24 38,31 24,41 Z"
    out["heart"] = icon(f'<path d="{heart}" fill="url(#red)" {stroke()}/>'
                        f'<path d="M11,13 Q12,9 16,9" fill="none" stroke="{c("white")}" stroke-width="2.5" stroke-linecap="round" opacity="0.8"/>',
                        rad("red", [(0, mix("alert", "white", 0.4)), (0.6, "alert"), (1, "alert_dark")]))
    cross = "M18,5 H30 V18 H43 V30 H30 V43 H18 V30 H5 V18 H18 Z"
    out["health"] = icon(f'<path d="{cross}" fill="url(#grn)" {stroke()}/>'
                         f'<path d="M21,9 V21 H9" fill="none" stroke="{c("white")}" stroke-width="2" opacity="0.6"/>',
                         lin("grn", [(0, mix("go", "white", 0.3)), (1, "go_dark")], 0, 0, 1, 1))
    plate = lambda inner: icon(inner, STEELG + PAPER)
    out["pause"] = plate(f'<rect x="11" y="8" width="10" height="32" rx="2" fill="url(#paperg)" {stroke()}/>'
                         f'<rect x="27" y="8" width="10" height="32" rx="2" fill="url(#paperg)" {stroke()}/>')
    out["play"] = plate(f'<path d="M13,7 L40,24 L13,41 Z" fill="url(#paperg)" {stroke()}/>')
    out["speed_up"] = plate(f'<path d="M5,10 L24,24 L5,38 Z" fill="url(#paperg)" {stroke()}/>'
                            f'<path d="M22,10 L43,24 L22,38 Z" fill="url(#paperg)" {stroke()}/>')
    waves = (f'<path d="M28,17 Q32,24 28,31" fill="none" stroke="{c("ink")}" stroke-width="6" stroke-linecap="round"/>'
             f'<path d="M34,11 Q42,24 34,37" fill="none" stroke="{c("ink")}" stroke-width="6" stroke-linecap="round"/>'
             f'<path d="M28,17 Q32,24 28,31" fill="none" stroke="{c("paper")}" stroke-width="2.5" stroke-linecap="round"/>'
             f'<path d="M34,11 Q42,24 34,37" fill="none" stroke="{c("paper")}" stroke-width="2.5" stroke-linecap="round"/>')
    slash = (f'<path d="M30,15 L44,33 M44,15 L30,33" stroke="{c("ink")}" stroke-width="7" stroke-linecap="round"/>'
             f'<path d="M30,15 L44,33 M44,15 L30,33" stroke="{c("alert")}" stroke-width="3.5" stroke-linecap="round"/>')
    out["sound_on"] = plate(speaker() + waves)
    out["sound_off"] = plate(speaker() + slash)
    note = (f'<path d="M17,34 V9 L37,5 V30" fill="none" stroke="{c("ink")}" stroke-width="7" stroke-linejoin="round"/>'
            f'<path d="M17,34 V9 L37,5 V30" fill="none" stroke="{c("paper")}" stroke-width="3" stroke-linejoin="round"/>'
            f'<ellipse cx="12" cy="35" rx="7" ry="5.5" fill="url(#paperg)" {stroke()}/>'
            f'<ellipse cx="32" cy="31" rx="7" ry="5.5" fill="url(#paperg)" {stroke()}/>')
    out["music_on"] = plate(note)
    bar = "M9,41 L41,7"
    out["music_off"] = plate(note + f'<path d="{bar}" stroke="{c("ink")}" stroke-width="8" stroke-linecap="round"/>'
                             f'<path d="{bar}" stroke="{c("alert")}" stroke-width="4" stroke-linecap="round"/>')
    x_path = "M12,12 L36,36 M36,12 L12,36"
    out["close"] = icon(f'<path d="{x_path}" stroke="{c("ink")}" stroke-width="12" stroke-linecap="round"/>'
                        f'<path d="{x_path}" stroke="{c("alert")}" stroke-width="7" stroke-linecap="round"/>'
                        f'<path d="M13,12 L20,19" stroke="{mix("alert", "white", 0.5)}" stroke-width="2" stroke-linecap="round"/>')
    arrow = "M6,24 L22,8 V17 H41 V31 H22 V40 Z"
    out["back"] = plate(f'<path d="{arrow}" fill="url(#paperg)" {stroke()}/>')
    for name, angle in (("arrow_left", 0), ("arrow_up", 90), ("arrow_right", 180), ("arrow_down", 270)):
        out[name] = plate(f'<g transform="rotate({angle} 24 24)"><path d="M10,24 L30,8 V40 Z" fill="url(#paperg)" {stroke()}/></g>')
    out["lock"] = icon(f'<path d="M14,22 V15 A10,10 0 0 1 34,15 V22" fill="none" stroke="{c("ink")}" stroke-width="8"/>'
                       f'<path d="M14,22 V15 A10,10 0 0 1 34,15 V22" fill="none" stroke="{c("steel_light")}" stroke-width="4"/>'
                       f'<rect x="8" y="21" width="32" height="22" rx="4" fill="url(#gold)" {stroke()}/>'
                       f'<circle cx="24" cy="30" r="3.5" fill="{c("ink")}"/><rect x="22.5" y="31" width="3" height="7" fill="{c("ink")}"/>',
                       GOLD)
    for name, light, base, dark, ribbon in (("medal_gold", "gold_light", "gold", "gold_dark", "alert"),
                                            ("medal_silver", "white", "silver", "silver_dark", "sky"),
                                            ("medal_bronze", mix("bronze", "white", 0.5), "bronze", "bronze_dark", "go")):
        d = rad("m", [(0, light), (0.55, base), (1, dark)])
        out[name] = icon(f'<path d="M14,3 H22 L27,18 H19 Z" fill="{c(ribbon)}" {stroke(1.5)}/>'
                         f'<path d="M34,3 H26 L21,18 H29 Z" fill="{mix(c(ribbon), "ink", 0.3)}" {stroke(1.5)}/>'
                         f'<circle cx="24" cy="30" r="14" fill="url(#m)" {stroke()}/>'
                         f'<path d="{star_points(24, 30.5, 8, 3.6)}" fill="{c(dark)}" opacity="0.75"/>', d)
    # A participant whose picture has not arrived: a head and shoulders on paper.
    out["avatar_placeholder"] = icon(f'<rect x="4" y="4" width="40" height="40" rx="4" fill="url(#paperg)" {stroke()}/>'
                                     f'<circle cx="24" cy="19" r="8" fill="{c("olive")}"/>'
                                     f'<path d="M9,42 Q10,29 24,29 Q38,29 39,42 Z" fill="{c("olive")}"/>', PAPER)
    out["check"] = icon(f'<path d="M9,25 L19,35 L39,12" fill="none" stroke="{c("ink")}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
                        f'<path d="M9,25 L19,35 L39,12" fill="none" stroke="{c("go")}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    plus = "M19,6 H29 V19 H42 V29 H29 V42 H19 V29 H6 V19 H19 Z"
    out["plus"] = icon(f'<path d="{plus}" fill="url(#sig)" {stroke()}/>',
                       lin("sig", [(0, "signal_light"), (1, "signal_dark")], 0, 0, 1, 1))
    chevron = "M24,6 L42,24 H31 V42 H17 V24 H6 Z"
    out["upgrade"] = icon(f'<path d="{chevron}" fill="url(#grn)" {stroke()}/>'
                          f'<path d="M24,11 L12,23" stroke="{c("white")}" stroke-width="2" stroke-linecap="round" opacity="0.6"/>',
                          lin("grn", [(0, mix("go", "white", 0.3)), (1, "go_dark")], 0, 0, 1, 1))
    out["sell"] = icon(coin(22, 26, 15) +
                       f'<path d="M30,4 H44 V18" fill="none" stroke="{c("ink")}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
                       f'<path d="M30,4 H44 V18 M44,4 L32,16" fill="none" stroke="{c("go")}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>',
                       GOLD)
    wrench = ("M33,5 A10,10 0 0 0 24,18 L7,35 A4,4 0 0 0 13,41 L30,24 A10,10 0 0 0 43,15 "
              "L37,19 L31,17 L29,11 L35,7 Z")
    out["repair"] = icon(f'<path d="{wrench}" fill="url(#steelg)" {stroke()}/>', STEELG)
    gear = []
    for k in range(16):
        a = math.radians(k * 22.5)
        r = 20 if k % 2 == 0 else 15
        gear.append(f"{24 + r * math.cos(a - 0.16):.2f},{24 + r * math.sin(a - 0.16):.2f}")
        gear.append(f"{24 + r * math.cos(a + 0.16):.2f},{24 + r * math.sin(a + 0.16):.2f}")
    out["settings"] = icon(f'<path d="M{" L".join(gear)}Z" fill="url(#steelg)" {stroke()}/>'
                           f'<circle cx="24" cy="24" r="6" fill="{c("olive_dark")}" {stroke()}/>', STEELG)
    out["timer"] = icon(f'<rect x="19" y="2" width="10" height="6" rx="1.5" fill="url(#steelg)" {stroke(1.5)}/>'
                        f'<circle cx="25" cy="27" r="17" fill="url(#paperg)" {stroke()}/>'
                        f'<path d="M25,27 V15 M25,27 L33,31" stroke="{c("ink")}" stroke-width="3" stroke-linecap="round"/>',
                        STEELG + PAPER)
    flag = "M10,44 V6 M12,7 Q20,3 26,7 T40,7 V25 Q33,21 26,25 T12,25"
    out["wave"] = icon(f'<path d="{flag}" fill="url(#red)" {stroke()}/>'
                       f'<path d="M10,44 V5" stroke="{c("ink")}" stroke-width="5" stroke-linecap="round"/>'
                       f'<path d="M10,44 V5" stroke="{c("steel_light")}" stroke-width="2" stroke-linecap="round"/>',
                       rad("red", [(0, mix("alert", "white", 0.4)), (0.6, "alert"), (1, "alert_dark")]))
    out["enemy_air"] = icon(f'<path d="M24,4 L28,18 L44,26 V30 L28,27 L27,38 L33,43 V45 L24,43 L15,45 V43 L21,38 L20,27 L4,30 V26 L20,18 Z" '
                            f'fill="url(#steelg)" {stroke()}/>', STEELG)
    out["enemy_ground"] = icon(f'<rect x="6" y="12" width="36" height="26" rx="4" fill="url(#steelg)" {stroke()}/>'
                               f'<circle cx="24" cy="25" r="8" fill="{c("steel")}" {stroke()}/>'
                               f'<path d="M24,25 V2" stroke="{c("ink")}" stroke-width="6" stroke-linecap="round"/>'
                               f'<path d="M24,25 V3" stroke="{c("steel_light")}" stroke-width="2.5" stroke-linecap="round"/>', STEELG)
    return out


def prize_places():
    """The tournament's prize cells: gold, silver and bronze medals side by
    side in cells of 48 x 48, for places 1, 2 and 3 (a row shows one cell, so
    the picture is a texture of its own, not packed into an atlas)."""
    cells, cell_defs = [], ""
    for k, (light, base, dark, ribbon) in enumerate((("gold_light", "gold", "gold_dark", "alert"),
                                                      ("white", "silver", "silver_dark", "sky"),
                                                      (mix("bronze", "white", 0.5), "bronze", "bronze_dark", "go"))):
        cell_defs += rad(f"p{k}", [(0, light), (0.55, base), (1, dark)])
        cells.append(f'<g transform="translate({48 * k} 0)">'
                     f'<path d="M14,3 H22 L27,18 H19 Z" fill="{c(ribbon)}" {stroke(1.5)}/>'
                     f'<path d="M34,3 H26 L21,18 H29 Z" fill="{mix(c(ribbon), "ink", 0.3)}" {stroke(1.5)}/>'
                     f'<circle cx="24" cy="30" r="14" fill="url(#p{k})" {stroke()}/>'
                     + "".join(f'<path d="{star_points(24 + dx, 30.5, 4.2, 1.9)}" fill="{c(dark)}"/>'
                               for dx in ((0,), (-5, 5), (-8, 0, 8))[k]) + '</g>')
    dx, dy = UI_SHADOW_OFFSET
    cell_defs += shadow_filter("sh", dx, dy - 1, UI_SHADOW_OPACITY + 0.1, 0.8)
    return svg(3 * S, S, f'<use href="#art" filter="url(#sh)"/><g id="art">{"".join(cells)}</g>', cell_defs)


def emblem(size):
    """The game's emblem: a bastion on a shield with an amber star. Drawn on a
    512 x 512 grid and scaled to `size`."""
    k = size / 512
    defs = (lin("shield", [(0, "olive_light"), (0.5, "olive"), (1, "olive_dark")], 0, 0, 1, 1) +
            lin("rim", [(0, "steel_light"), (0.6, "steel"), (1, "steel_dark")], 0, 0, 1, 1) +
            lin("wall", [(0, "khaki_light"), (0.6, "khaki"), (1, "khaki_dark")], 0, 0, 1, 1) +
            rad("gold", [(0, "gold_light"), (0.55, "gold"), (1, "gold_dark")]) +
            shadow_filter("sh", 0, 10, 0.35, 6))
    shield = "M256,24 L460,86 V236 C460,360 370,440 256,490 C142,440 52,360 52,236 V86 Z"
    inner = "M256,58 L428,110 V238 C428,344 352,412 256,456 C160,412 84,344 84,238 V110 Z"
    bastion = ("M142,372 V230 H170 V206 H202 V230 H234 V206 H278 V230 H310 V206 H342 V230 H370 V372 Z")
    tower = "M214,230 V132 H232 V116 H252 V132 H260 V116 H280 V132 H298 V230 Z"
    gate = "M236,372 V318 A20,20 0 0 1 276,318 V372 Z"
    body = (f'<path d="{shield}" fill="url(#rim)" stroke="{c("ink")}" stroke-width="10" stroke-linejoin="round"/>'
            f'<path d="{inner}" fill="url(#shield)" stroke="{c("ink")}" stroke-width="6" stroke-linejoin="round"/>'
            f'<path d="M100,120 L256,72 L412,120" fill="none" stroke="{c("olive_light")}" stroke-width="6" opacity="0.6"/>'
            f'<path d="{tower}" fill="url(#wall)" stroke="{c("ink")}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="{bastion}" fill="url(#wall)" stroke="{c("ink")}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="M150,300 H362 M150,336 H362" stroke="{c("khaki_dark")}" stroke-width="5" opacity="0.8"/>'
            f'<path d="{gate}" fill="{c("olive_dark")}" stroke="{c("ink")}" stroke-width="7" stroke-linejoin="round"/>'
            f'<rect x="247" y="160" width="18" height="34" rx="3" fill="{c("ink")}"/>'
            f'<path d="M256,116 V62" stroke="{c("ink")}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M259,64 L306,76 L259,90 Z" fill="{c("signal")}" stroke="{c("ink")}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="{star_points(256, 415, 34, 15)}" fill="url(#gold)" stroke="{c("ink")}" stroke-width="6" stroke-linejoin="round"/>')
    whole = (f'<g transform="scale({k})"><use href="#e" filter="url(#sh)"/><g id="e">{body}</g></g>')
    return svg(size, size, whole, defs)


def main(root):
    folder = os.path.join(root, "art", "icons")
    made = icons()
    made["logo"] = emblem(320)
    for name, text in made.items():
        write(os.path.join(folder, name + ".svg"), text)
    # The window icon is drawn from the same emblem and built into the
    # executable, not packed into an atlas.
    write(os.path.join(folder, "window_icon.svg"),
          emblem(256).replace("<svg ", '<svg data-pack="none" ', 1))
    return made


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
