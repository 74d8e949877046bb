"""What a battle leaves behind and what it earns: the fading remains of
destroyed and moving units (art/remains: wrecks and track marks, seen from
above and pointing right like the units) and the medals of the mission-over
screen (art/medals: the three medals, the empty place of a medal and the
glow that fills it from the bottom).
"""

import os

from svgkit import c, lin, mix, rad, stroke, svg, write
from gen_battle import aircraft, motorcycle, tank_hull, tank_turret, unit_defs
from gen_icons import star_points

# Charred: the unit's own drawing, desaturated and darkened towards ink.
CHAR = ('<filter id="char" x="-10%" y="-10%" width="120%" height="120%">'
        '<feColorMatrix type="matrix" values="0.16 0.16 0.06 0 0.04  0.15 0.16 0.06 0 0.04  '
        '0.12 0.13 0.08 0 0.03  0 0 0 1 0"/></filter>')
SOOT = rad("soot", [(0, c("ink"), 0.7), (0.6, c("ink"), 0.35), (1, c("ink"), 0)], 0.5, 0.5, 0.5)
EMBER = rad("ember", [(0, c("fire_light"), 0.9), (0.5, c("fire"), 0.6), (1, c("alert"), 0)], 0.5, 0.5, 0.5)


def scorch(cx, cy, rx, ry):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#soot)"/>'


def remains():
    out = {}
    defs = unit_defs("grey") + CHAR + SOOT + EMBER
    tank = (scorch(32, 32, 31, 27) +
            f'<g filter="url(#char)">{tank_hull("grey")}'
            f'<g transform="rotate(-28 30 32)">{tank_turret("grey")}</g></g>' +
            scorch(40, 30, 9, 7) + scorch(20, 38, 7, 5) +
            f'<circle cx="27" cy="27" r="3" fill="url(#ember)"/>'
            f'<circle cx="44" cy="38" r="2.2" fill="url(#ember)"/>')
    out["tank_wreck"] = svg(64, 64, tank, defs)
    moto = (scorch(24, 24, 22, 16) +
            f'<g filter="url(#char)" transform="rotate(24 24 24)">{motorcycle("grey")}</g>' +
            f'<circle cx="30" cy="22" r="2" fill="url(#ember)"/>')
    out["motorcycle_wreck"] = svg(48, 48, moto, defs)
    plane = (scorch(48, 48, 46, 40) +
             f'<g filter="url(#char)" transform="rotate(-12 48 48)">{aircraft("grey")}</g>' +
             scorch(56, 30, 12, 8) + scorch(40, 64, 10, 7) +
             f'<circle cx="62" cy="47" r="3" fill="url(#ember)"/>'
             f'<circle cx="38" cy="30" r="2.4" fill="url(#ember)"/>')
    out["aircraft_wreck"] = svg(96, 96, plane, defs)
    # A fallen soldier is shown only by what he left: helmet and rifle.
    kit = (scorch(16, 16, 13, 9) +
           f'<path d="M6,22 L26,12" stroke="{c("ink")}" stroke-width="3.4" stroke-linecap="round"/>'
           f'<path d="M6,22 L26,12" stroke="{c("earth")}" stroke-width="1.6" stroke-linecap="round"/>'
           f'<circle cx="14" cy="12" r="5" fill="{mix("steel", "ink", 0.35)}" {stroke(1.5)}/>'
           f'<circle cx="12.6" cy="10.6" r="1.4" fill="{c("white")}" opacity="0.25"/>')
    out["trooper_wreck"] = svg(32, 32, kit, SOOT)
    # Track marks: one step of the tread, under the tank's two tracks (the
    # hull's tracks lie at y 10..19 and 46..55) and under the motorcycle's
    # wheel; drawn one after another they make a trail.
    tread = mix("earth", "ink", 0.25)
    marks = ""
    for y in (10, 46):
        marks += f'<rect x="0" y="{y}" width="16" height="9" fill="{tread}" opacity="0.45"/>'
        marks += "".join(f'<path d="M{x},{y + 1} V{y + 8}" stroke="{c("ink")}" stroke-width="1.5" opacity="0.35"/>'
                         for x in (2, 7, 12))
    out["tank_track"] = svg(16, 64, marks)
    out["motorcycle_track"] = svg(16, 48, f'<rect x="0" y="22" width="16" height="4" rx="2" fill="{tread}" opacity="0.45"/>')
    return out


MEDAL_W, MEDAL_H = 112, 136
RIBBON = "M30,0 H52 L64,60 H42 Z"
RIBBON_R = "M82,0 H60 L48,60 H70 Z"
DISC = (56, 86, 44)


def medal_outline():
    """The medal's silhouette: both straps and the disc."""
    cx, cy, r = DISC
    return (f'<path d="{RIBBON}"/><path d="{RIBBON_R}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}"/>')


def medal(light, base, dark, ribbon):
    cx, cy, r = DISC
    defs = (rad("m", [(0, light), (0.55, base), (1, dark)]) +
            lin("rb", [(0, mix(ribbon, "white", 0.25)), (1, mix(ribbon, "ink", 0.2))], 0, 0, 1, 1))
    body = (f'<path d="{RIBBON}" fill="url(#rb)" {stroke()}/>'
            f'<path d="{RIBBON_R}" fill="{mix(ribbon, "ink", 0.3)}" {stroke()}/>'
            f'<path d="M36,2 L46,52 M76,2 L66,52" stroke="{c("paper")}" stroke-width="3" opacity="0.6"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#m)" {stroke()}/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r - 7}" fill="none" stroke="{dark}" stroke-width="2.5" opacity="0.8"/>'
            f'<path d="{star_points(cx, cy + 1, 24, 10)}" fill="{dark}" opacity="0.8" {stroke(1.5)}/>'
            f'<path d="{star_points(cx - 1.5, cy - 0.5, 21, 8.5)}" fill="{light}" opacity="0.55"/>'
            f'<path d="M{cx - 30},{cy - 18} A{r - 4},{r - 4} 0 0 1 {cx - 8},{cy - 38}" fill="none" '
            f'stroke="{c("white")}" stroke-width="3" stroke-linecap="round" opacity="0.6"/>')
    return svg(MEDAL_W, MEDAL_H, body, defs)


def medals():
    out = {}
    out["medal_bronze"] = medal(mix("bronze", "white", 0.45), c("bronze"), c("bronze_dark"), c("go"))
    out["medal_silver"] = medal(c("white"), c("silver"), c("silver_dark"), c("sky"))
    out["medal_gold"] = medal(c("gold_light"), c("gold"), c("gold_dark"), c("alert"))
    # The empty place: a sunk silhouette on the panel.
    out["medal_slot"] = svg(MEDAL_W, MEDAL_H,
                            f'<g fill="{mix("olive_dark", "ink", 0.45)}" {stroke(2, mix("olive_dark", "ink", 0.7))}>'
                            f'{medal_outline()}</g>'
                            f'<circle cx="{DISC[0]}" cy="{DISC[1]}" r="{DISC[2] - 7}" fill="none" '
                            f'stroke="{c("olive")}" stroke-width="2" stroke-dasharray="6 5" opacity="0.8"/>')
    # The glow that rises in the place as hearts are counted into it.
    glow = lin("glow", [(0, c("signal_light")), (0.6, c("signal")), (1, c("signal_dark"))], 0, 0, 0, 1)
    out["medal_fill"] = svg(MEDAL_W, MEDAL_H,
                            f'<g fill="url(#glow)" opacity="0.9" {stroke(2, "signal_dark")}>{medal_outline()}</g>',
                            glow)
    return out


def main(root):
    sets = {"remains": remains(), "medals": medals()}
    for kind, made in sets.items():
        for name, text in made.items():
            write(os.path.join(root, "art", kind, name + ".svg"), text)
    return sets


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
