"""The tutorial's hand pointer (art/ui/tutorial_hand.svg): a gloved hand
pointing with its index finger, as a strip of four frames from hovering
over a point to pressing it. Played forward it presses, played backward it
lets go. The fingertip lies on the same pixel of every frame (the layout's
hotspot, 22,8); the hand comes down onto it and its shadow closes in, and
the last frame shows an amber ring where the finger touches.
"""

import os

from svgkit import blur_filter, c, lit, mix, stroke, svg, write

CELL_W, CELL_H = 80, 96
TIP = (22, 8)
FRAMES = 4


def hand(colour_id):
    """The glove with its fingertip at (0, 0), pointing up and a little left."""
    body = (
        # The curled fingers and the palm.
        f'<path d="M6,34 C6,28 12,26 16,29 C17,24 24,23 27,28 C29,24 36,24 37,30 '
        f'L38,50 C38,64 30,72 18,72 L8,72 C0,70 -6,62 -8,54 L-16,40 C-19,35 -14,30 -9,33 '
        f'L-4,38 L-4,6 C-4,-2 4,-2 4,6 L4,30 Z" fill="url(#{colour_id})" {stroke()}/>'
        # Knuckle lines and the cuff.
        f'<path d="M16,29 L16,40 M27,28 L27,41" fill="none" {stroke(1.2)}/>'
        f'<path d="M4,72 L32,72 L30,84 L6,84 Z" fill="{c("olive")}" {stroke()}/>'
        f'<path d="M8,77 L28,77" stroke="{c("olive_light")}" stroke-width="1.5"/>'
        # Light on the finger.
        f'<path d="M-1.5,4 L-1.5,26" stroke="{c("white")}" stroke-width="1.6" opacity="0.5" '
        f'stroke-linecap="round"/>'
    )
    return f'<g transform="rotate(-12)">{body}</g>'


def frame(i):
    """Frame i of 0..3: 0 hovers above the point, 3 presses it."""
    lift = (FRAMES - 1 - i) / (FRAMES - 1)  # 1 hovering .. 0 pressing
    dx, dy = 5 * lift, 6 * lift
    scale = 1.0 + 0.08 * lift
    sx, sy = 3 + 7 * lift, 4 + 9 * lift
    x0 = i * CELL_W + TIP[0]
    y0 = TIP[1]
    out = ""
    if i == FRAMES - 1:
        out += (f'<circle cx="{x0}" cy="{y0}" r="7" fill="{c("signal_light")}" opacity="0.55"/>'
                f'<circle cx="{x0}" cy="{y0}" r="7" fill="none" stroke="{c("signal")}" stroke-width="2.5"/>')
    out += (f'<g transform="translate({x0 + sx},{y0 + sy}) scale({scale})" filter="url(#soft)" '
            f'opacity="0.35"><g fill="{c("ink")}">{hand("glove")}</g></g>')
    out += f'<g transform="translate({x0 + dx},{y0 + dy}) scale({scale})">{hand("glove")}</g>'
    return out


def tutorial_hand():
    defs = lit("glove", c("paper"), c("khaki_light"), c("khaki")) + blur_filter("soft", 1.6)
    body = "".join(frame(i) for i in range(FRAMES))
    return svg(CELL_W * FRAMES, CELL_H, body, defs, {"frames": FRAMES})


def main(root):
    made = {"tutorial_hand": tutorial_hand()}
    for name, text in made.items():
        write(os.path.join(root, "art", "ui", name + ".svg"), text)
    return made


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
