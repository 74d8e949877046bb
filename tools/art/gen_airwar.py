"""The engineering constructions and the air war: the hedgehog and the
barbed hedgehog (art/towers), the engineer's throw animation (a strip of
four frames, art/towers), and the player's interceptor with its ground
shadow (art/units).

Seen from straight above, lit from the upper left; the interceptor points to
the right (angle 0) like every flyer, rotating about the picture's centre.
"""

import math
import os

from svgkit import c, lin, mix, shadow_filter, stroke, svg, write, SHADOW_OPACITY


def beam_defs():
    return (lin("beam", [(0, "steel_light"), (0.5, "steel"), (1, "steel_dark")], 0, 0, 1, 1) +
            lin("rust", [(0, "bronze"), (1, "bronze_dark")], 0, 0, 1, 1))


def beams(cx, cy, length, width):
    """Three girders crossed at their middles: the anti-tank hedgehog."""
    out = ""
    for k, angle in enumerate((15, 75, 135)):
        fill = "url(#beam)" if k != 1 else "url(#rust)"
        out += (f'<g transform="translate({cx},{cy}) rotate({angle})">'
                f'<rect x="{-length / 2}" y="{-width / 2}" width="{length}" height="{width}" rx="1.5" '
                f'fill="{fill}" {stroke(1.4)}/>'
                f'<path d="M{-length / 2 + 3},{-width / 2 + 1.5} H{length / 2 - 3}" stroke="{c("white")}" '
                f'stroke-width="1" opacity="0.35"/></g>')
    out += f'<circle cx="{cx}" cy="{cy}" r="{width * 0.7}" fill="{c("steel_dark")}" {stroke(1.2)}/>'
    return out


def hedgehog():
    sh = shadow_filter("sh", 2, 3, SHADOW_OPACITY, 1.0)
    body = beams(24, 24, 38, 7)
    return svg(48, 48, f'<use href="#u" filter="url(#sh)"/><g id="u">{body}</g>', beam_defs() + sh)


def wire_coil(cx, cy, r, turns=7):
    """A coil of barbed wire around a point, with its barbs."""
    pts = []
    for i in range(turns * 12 + 1):
        a = i / 12 * 2 * math.pi
        rr = r + 2.2 * math.sin(a * 1.5)
        pts.append((cx + rr * math.cos(a), cy + rr * 0.8 * math.sin(a)))
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    barbs = ""
    for i in range(0, len(pts), 5):
        x, y = pts[i]
        barbs += f'<path d="M{x - 1.6:.1f},{y - 1.6:.1f} L{x + 1.6:.1f},{y + 1.6:.1f}" {stroke(0.9, "steel_dark")}/>'
    return (f'<path d="{d}" fill="none" stroke="{c("steel_dark")}" stroke-width="1.6"/>'
            f'<path d="{d}" fill="none" stroke="{c("steel_light")}" stroke-width="0.6" opacity="0.8"/>' + barbs)


def barb_hedgehog():
    sh = shadow_filter("sh", 2, 3, SHADOW_OPACITY, 1.0)
    body = beams(32, 24, 36, 6.5) + wire_coil(32, 24, 20)
    return svg(64, 48, f'<use href="#u" filter="url(#sh)"/><g id="u">{body}</g>', beam_defs() + sh)


def engineer_frame(i):
    """The engineer seen from above, swinging his arm back and throwing to
    the right: frames 0..3, the obstacle leaves at frame 2."""
    swing = (-140, -100, 20, 50)[i]
    reach = (8, 10, 14, 11)[i]
    a = math.radians(swing)
    hx, hy = 24 + reach * math.cos(a), 24 + reach * math.sin(a)
    body = (f'<ellipse cx="24" cy="24" rx="9" ry="12" fill="{c("olive")}" {stroke(1.5)}/>'
            f'<path d="M24,24 L{hx:.1f},{hy:.1f}" stroke="{c("olive_dark")}" stroke-width="4.5" stroke-linecap="round"/>'
            f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="2.6" fill="{c("khaki_light")}" {stroke(1)}/>'
            f'<path d="M24,24 L20,35" stroke="{c("olive_dark")}" stroke-width="4.5" stroke-linecap="round"/>'
            f'<circle cx="24" cy="24" r="6" fill="{c("olive_light")}" {stroke(1.5)}/>'
            f'<path d="M20,21 Q24,17 28,21" stroke="{c("olive_dark")}" stroke-width="1.5" fill="none"/>')
    if i < 2:  # the load in his hand before it leaves
        body += f'<g transform="translate({hx - 24:.1f},{hy - 24:.1f}) scale(0.3) translate(56,56)">{beams(0, 0, 30, 7)}</g>'
    return body


def engineer_throw():
    sh = shadow_filter("sh", 2, 3, SHADOW_OPACITY, 1.0)
    frames = ""
    for i in range(4):
        frames += (f'<g transform="translate({i * 48},0)"><use href="#f{i}" filter="url(#sh)"/>'
                   f'<g id="f{i}">{engineer_frame(i)}</g></g>')
    return svg(192, 48, frames, beam_defs() + sh, meta={"frames": 4})


def interceptor_body():
    fuselage = "M60,32 Q57,28 48,27.5 L16,27 L8,29.5 L5,32 L8,34.5 L16,37 L48,36.5 Q57,36 60,32 Z"
    wings = "M36,28 L28,5 L22,5 L23,28 Z M36,36 L28,59 L22,59 L23,36 Z"
    tail = "M13,28.5 L6,18 L3,18 L5,30 Z M13,35.5 L6,46 L3,46 L5,34 Z"
    return (f'<path d="{wings}" fill="url(#own)" {stroke(1.5)}/>'
            f'<path d="{tail}" fill="url(#own)" {stroke(1.2)}/>'
            f'<path d="{fuselage}" fill="url(#own)" {stroke(1.5)}/>'
            f'<path d="M52,30 Q48,29.5 44,30 V34 Q48,34.5 52,34 Q54,32 52,30 Z" fill="{c("sky")}" {stroke(1)}/>'
            f'<circle cx="27" cy="14" r="3.4" fill="{c("white")}" {stroke(0.8)}/>'
            f'<circle cx="27" cy="14" r="1.8" fill="{c("sky_dark")}"/>'
            f'<circle cx="27" cy="50" r="3.4" fill="{c("white")}" {stroke(0.8)}/>'
            f'<circle cx="27" cy="50" r="1.8" fill="{c("sky_dark")}"/>'
            f'<path d="M18,30 H46" stroke="{c("white")}" stroke-width="1" opacity="0.35"/>'
            f'<path d="M60,26 V38" stroke="{c("ink")}" stroke-width="1.2" opacity="0.6"/>')


def interceptor_defs():
    return lin("own", [(0, "olive_light"), (0.55, "olive"), (1, "olive_dark")], 0, 0, 1, 1)


def interceptor():
    return svg(64, 64, interceptor_body(), interceptor_defs())


def interceptor_shadow():
    f = shadow_filter("sh", 0, 0, SHADOW_OPACITY + 0.1, 1.5)
    return svg(64, 64, f'<g filter="url(#sh)">{interceptor_body()}</g>', interceptor_defs() + f)


def main(root):
    sets = {
        "towers": {"hedgehog": hedgehog(), "barb_hedgehog": barb_hedgehog(),
                   "engineer_throw": engineer_throw()},
        "units": {"interceptor": interceptor(), "interceptor_shadow": interceptor_shadow()},
    }
    for kind, made in sets.items():
        for name, text in made.items():
            write(os.path.join(root, "art", kind, name + ".svg"), text)
    return sets


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
