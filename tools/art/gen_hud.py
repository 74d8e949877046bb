"""The battle HUD's pictures (art/hud): the big wave-number digits, the dot
of the dot-matrix announcements, the victory banner, the tower range circle,
the enemy-kind markers of the wave-entry markers and their blinking pointer.
Also writes the dot-matrix letter mask of the announcements
(data/game/infostring.mask), which is data rather than a picture.

Digits are pictures, not a font: each is drawn once, as one thick stroke
along its centre line, and the game builds the number from them.
"""

import math
import os

from svgkit import c, lin, mix, rad, shadow_filter, stroke, svg, write, UI_SHADOW_OFFSET

# ------------------------------------------------------------------ digits

DIGIT_H = 120
DIGIT_W = 80       # every digit but the 1
DIGIT_1_W = 60     # the 1 is narrower, so "11" or "10" do not gape
DIGIT_CORE = 16    # width of the amber stroke
DIGIT_EDGE = 4     # ink on each side of it


def _arc_point(cx, cy, r, degrees):
    a = math.radians(degrees)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def _tangent_point(px, py, cx, cy, r, side):
    """Where a line from (px, py) touches the circle; side +1 or -1 picks one
    of the two touching points."""
    dx, dy = px - cx, py - cy
    a = math.atan2(dy, dx) + side * math.acos(r / math.hypot(dx, dy))
    return cx + r * math.cos(a), cy + r * math.sin(a)


def _n(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def _circle(cx, cy, r):
    return f"M{_n(cx - r)},{_n(cy)} a{_n(r)},{_n(r)} 0 1 1 {_n(2 * r)},0 a{_n(r)},{_n(r)} 0 1 1 {_n(-2 * r)},0 Z"


def _digit_strokes():
    """The centre line of each digit (its width and an SVG path), drawn as one
    thick stroke so that every digit is a single solid figure. Lines and arcs
    on an 88 px tall frame from y 14 to 102, 44 px wide."""
    a0, a1 = _arc_point(40, 36, 22, 158), _arc_point(40, 36, 22, -28)
    t0, t1 = _arc_point(40, 34, 20, 155), _arc_point(40, 78, 24, -155)
    f1 = _arc_point(39, 78, 24, -155)
    six = _tangent_point(54, 14, 40, 78, 24, -1)
    nine = _tangent_point(26, 102, 40, 38, 24, -1)
    return {
        0: (DIGIT_W, "M18,36 A22,22 0 0 1 62,36 V80 A22,22 0 0 1 18,80 Z"),
        1: (DIGIT_1_W, "M20,31 L37,14 V102"),
        2: (DIGIT_W, f"M{_n(a0[0])},{_n(a0[1])} A22,22 0 1 1 {_n(a1[0])},{_n(a1[1])} L18,102 H62"),
        3: (DIGIT_W, f"M{_n(t0[0])},{_n(t0[1])} A20,20 0 1 1 40,54 A24,24 0 1 1 {_n(t1[0])},{_n(t1[1])} M30,54 H40"),
        4: (DIGIT_W, "M49,102 V14 L18,76 H63"),
        5: (DIGIT_W, f"M60,14 H23 L21,58 C27,55 33,54 39,54 A24,24 0 1 1 {_n(f1[0])},{_n(f1[1])}"),
        6: (DIGIT_W, f"{_circle(40, 78, 24)} M54,14 L{_n(six[0])},{_n(six[1])}"),
        7: (DIGIT_W, "M18,14 H62 L31,102"),
        8: (DIGIT_W, f"{_circle(40, 34, 20)} {_circle(40, 78, 24)}"),
        9: (DIGIT_W, f"{_circle(40, 38, 24)} M26,102 L{_n(nine[0])},{_n(nine[1])}"),
    }


def digits():
    """The wave number's digits: solid amber figures with a thick ink edge and
    a drop shadow, so that they read over grass, road and water alike: the
    ink stands out from light ground, the amber from dark ground (the amber
    stays light to the bottom for that)."""
    defs = (f'<linearGradient id="amber" gradientUnits="userSpaceOnUse" x1="0" y1="6" x2="0" y2="110">'
            f'<stop offset="0" stop-color="{c("signal_light")}"/>'
            f'<stop offset="1" stop-color="{mix("signal", "signal_light", 0.3)}"/></linearGradient>'
            + shadow_filter("sh", UI_SHADOW_OFFSET[0], UI_SHADOW_OFFSET[1], 0.5, 1.5))
    line = 'fill="none" stroke-linejoin="round" stroke-linecap="round"'
    edge = f'{line} stroke="{c("ink")}" stroke-width="{DIGIT_CORE + 2 * DIGIT_EDGE}"'
    out = {}
    for n, (width, d) in _digit_strokes().items():
        body = (f'<path d="{d}" {edge} filter="url(#sh)"/><path d="{d}" {edge}/>'
                f'<path d="{d}" {line} stroke="url(#amber)" stroke-width="{DIGIT_CORE}"/>')
        out[f"digit_{n}"] = svg(width, DIGIT_H, body, defs)
    return out


# ------------------------------------------------------------ small parts

def dot():
    defs = rad("g", [(0, "signal_light"), (0.7, "signal"), (1, "signal_dark")])
    return svg(12, 12, f'<circle cx="6" cy="6" r="4.6" fill="url(#g)" {stroke(1.2)}/>', defs)


def banner():
    w, h = 640, 128
    defs = (lit("field", "olive_light", "olive", "olive_dark")
            + lin("band", [(0, "signal_light"), (1, "signal_dark")], 0, 0, 0, 1)
            + shadow_filter("sh", 0, 4, 0.4, 2))
    tail = lambda x, d: (f'<path d="M{x},{28} L{x + d * 72},{28} L{x + d * 52},{64} L{x + d * 72},{100} L{x},{100} Z" '
                         f'fill="{c("olive_dark")}" {stroke()}/>')
    body = (tail(64, -1) + tail(w - 64, 1)
            + f'<rect x="56" y="12" width="{w - 112}" height="{h - 24}" rx="6" fill="url(#field)" {stroke()}/>'
            + f'<rect x="56" y="18" width="{w - 112}" height="8" fill="url(#band)"/>'
            + f'<rect x="56" y="{h - 26}" width="{w - 112}" height="8" fill="url(#band)"/>'
            + f'<rect x="56" y="12" width="{w - 112}" height="{h - 24}" rx="6" fill="none" {stroke()}/>')
    return svg(w, h, f'<use href="#b" filter="url(#sh)"/><g id="b">{body}</g>', defs)


def lit(gid, light, base, dark):
    return lin(gid, [(0, light), (0.55, base), (1, dark)], 0, 0, 1, 1)


def range_circle():
    # White, so the game tints it (allowed or not); a soft fill and a firm rim.
    s = 256
    return svg(s, s, f'<circle cx="128" cy="128" r="124" fill="{c("white")}" fill-opacity="0.16" '
                     f'stroke="{c("white")}" stroke-width="4" stroke-opacity="0.85"/>'
                     f'<circle cx="128" cy="128" r="118" fill="none" stroke="{c("white")}" '
                     f'stroke-width="2" stroke-opacity="0.35" stroke-dasharray="10,8"/>')


def pointer():
    defs = lin("p", [(0, "alert"), (1, "alert_dark")], 0, 0, 0, 1)
    return svg(40, 32, f'<path d="M4,8 L22,8 L22,2 L37,16 L22,30 L22,24 L4,24 Z" fill="url(#p)" {stroke()}/>', defs)


# ----------------------------------------------------------- kind markers

def _badge(inner):
    defs = (rad("rim", [(0, "steel_light"), (0.6, "steel"), (1, "steel_dark")])
            + rad("face", [(0, mix("alert", "white", 0.25)), (0.7, "alert"), (1, "alert_dark")])
            + shadow_filter("sh", UI_SHADOW_OFFSET[0], UI_SHADOW_OFFSET[1], 0.35, 0.8))
    body = (f'<circle cx="24" cy="23" r="21" fill="url(#rim)" {stroke()}/>'
            f'<circle cx="24" cy="23" r="16" fill="url(#face)" {stroke(1.5)}/>' + inner)
    return svg(48, 48, f'<use href="#m" filter="url(#sh)"/><g id="m">{body}</g>', defs)


def markers():
    paper = c("paper")
    ink = stroke(1.5)
    infantry = (f'<circle cx="24" cy="14.5" r="4" fill="{paper}" {ink}/>'
                f'<path d="M17,33 L19,20 L29,20 L31,33 L27,33 L26,26 L22,26 L21,33 Z" fill="{paper}" {ink}/>')
    tank = (f'<rect x="12" y="19" width="24" height="13" rx="2" fill="{paper}" {ink}/>'
            f'<circle cx="22" cy="25.5" r="5" fill="{paper}" {ink}/>'
            f'<path d="M26,24 H38 V27 H26 Z" fill="{paper}" {ink}/>')
    aircraft = (f'<path d="M24,10 L26.5,17 L38,22 L38,25 L26.5,24 L25.5,31 L29,34 L29,36 L24,35 L19,36 L19,34 '
                f'L22.5,31 L21.5,24 L10,25 L10,22 L21.5,17 Z" fill="{paper}" {ink}/>')
    moto = (f'<circle cx="16" cy="29" r="5" fill="none" stroke="{c("ink")}" stroke-width="4"/>'
            f'<circle cx="16" cy="29" r="5" fill="none" stroke="{paper}" stroke-width="2"/>'
            f'<circle cx="32" cy="29" r="5" fill="none" stroke="{c("ink")}" stroke-width="4"/>'
            f'<circle cx="32" cy="29" r="5" fill="none" stroke="{paper}" stroke-width="2"/>'
            f'<path d="M16,29 L22,20 L30,20 L32,29 M26,20 L27,14 L31,14" fill="none" stroke="{c("ink")}" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M16,29 L22,20 L30,20 L32,29 M26,20 L27,14 L31,14" fill="none" stroke="{paper}" stroke-width="2" stroke-linecap="round"/>')
    return {"marker_infantry": _badge(infantry), "marker_tank": _badge(tank),
            "marker_aircraft": _badge(aircraft), "marker_motorcycle": _badge(moto)}


# ------------------------------------------------------- dot-matrix mask

# 5 x 7 letters, one string per row; '#' is a lit dot.
MASK_FONT = {
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#### ", "    #", "    #", " ### ", "    #", "    #", "#### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "6": [" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "],
    "7": ["#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    "9": [" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "],
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "B": ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "F": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    "G": [" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ### "],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "I": [" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "K": ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    "L": ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "P": ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "V": ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    "Y": ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    "!": ["  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "],
    " ": ["     "] * 7,
}
# The order of "symbols" in game/infostring.xml (letters, digits, '!' and a
# blank column group for spaces).
MASK_SYMBOLS = "0123456789ABCDEFGHIKLMNOPRSTUVWY! "


def infostring_mask():
    """Row by row, the columns of every symbol side by side; 0 = lit dot."""
    rows = []
    for r in range(7):
        for ch in MASK_SYMBOLS:
            for col in MASK_FONT[ch][r]:
                rows.append(0 if col == "#" else 1)
    return bytes(rows)


# ------------------------------------------------- panel buttons with icons

def _embedded(path, x, y, w, h):
    import base64
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return f'<image x="{x}" y="{y}" width="{w}" height="{h}" href="data:image/svg+xml;base64,{data}"/>'


def icon_buttons(root):
    """The tower panel's square buttons with their icon on the face, in the
    three states a button shows (the icon drops with the pressed face and is
    greyed on the disabled one)."""
    out = {}
    for name, style, icon in (("repair", "olive", "repair"), ("sell", "olive", "sell"),
                              ("respawn", "signal", "health"), ("level_up", "signal", "upgrade")):
        for state in ("normal", "pressed", "disabled"):
            base = os.path.join(root, "art", "ui", f"button_square_{style}_{state}.svg")
            pic = os.path.join(root, "art", "icons", f"{icon}.svg")
            drop = 3 if state == "pressed" else 0
            body = _embedded(base, 0, 0, 56, 56) + _embedded(pic, 10, 7 + drop, 36, 36)
            if state == "disabled":
                body += '<rect x="6" y="4" width="44" height="44" rx="6" fill="#8a8a80" opacity="0.45"/>'
            out[f"button_{name}_{state}"] = svg(56, 56, body)
    return out


def upgrade_frames(root):
    """The tower panel's upgrade buttons: the square button with a round
    window in its face, through which the perk badge of the offered level
    shows (the panel draws the badge first, then the button over it). The
    signal face offers the next level; the olive one waits for the player's
    branch choice. The disabled face veils the window."""
    out = {}
    cx, cy, r = 28, 26, 19
    for name, style in (("upgrade", "signal"), ("upgrade_choice", "olive")):
        for state in ("normal", "pressed", "disabled"):
            base = os.path.join(root, "art", "ui", f"button_square_{style}_{state}.svg")
            defs = (f'<mask id="window"><rect width="56" height="56" fill="#fff"/>'
                    f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#000"/></mask>')
            body = f'<g mask="url(#window)">{_embedded(base, 0, 0, 56, 56)}</g>'
            if state == "disabled":
                body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#8a8a80" opacity="0.55"/>'
            # A heavy ink ring: the lesson's glow adds a light green that
            # bleaches the amber face, and the dark ring is what still draws
            # the button's round window at the glow's peak.
            body += (f'<circle cx="{cx}" cy="{cy}" r="{r + 1}" fill="none" '
                     f'stroke="{c("ink")}" stroke-width="4"/>')
            out[f"button_{name}_{state}"] = svg(56, 56, body, defs)
    return out
# ------------------------------------------------------ battle counters

COUNTERS_W, COUNTERS_H = 400, 56
# Each pocket of the counters' plate: its left edge, width and icon.
COUNTER_POCKETS = ((0, 160, "coin"), (160, 112, "heart"), (272, 128, "wave"))


# The pocket whose number the battle hides at times (the lives, while the
# mission-over screen shows): its well and icon are a picture of their own,
# drawn over the plate only while the number shows.
LIVES_POCKET = 1


def _pocket(root, x, width, icon):
    """A dark well for a number, bevelled like a slot in the plate, with its
    icon at the left."""
    h = COUNTERS_H
    body = (f'<rect x="{x + 48}" y="10" width="{width - 56}" height="{h - 24}" rx="6" '
            f'fill="url(#well)" fill-opacity="0.85" {stroke(1.5)}/>')
    return body, _embedded(os.path.join(root, "art", "icons", f"{icon}.svg"), x + 8, 7, 36, 36)


def counters(root):
    """The plate behind the battle's money, lives and wave counters: one
    olive field split into three pockets, the icon of each pocket at its
    left, the number written by the game to the right of it. The lives
    pocket is left empty here (see counters_lives)."""
    defs = (lit("field", "olive_light", "olive", "olive_dark")
            + lin("well", [(0, "ink"), (1, "olive_dark")], 0, 0, 0, 1)
            + shadow_filter("sh", UI_SHADOW_OFFSET[0], UI_SHADOW_OFFSET[1], 0.30, 1.5))
    w, h = COUNTERS_W, COUNTERS_H
    body = f'<rect x="2" y="2" width="{w - 4}" height="{h - 8}" rx="10" fill="url(#field)" {stroke()}/>'
    icons = ""
    for index, (x, width, icon) in enumerate(COUNTER_POCKETS):
        if index != LIVES_POCKET:
            well, picture = _pocket(root, x, width, icon)
            body += well
            icons += picture
        if x:
            body += f'<path d="M{x},6 V{h - 10}" stroke="{c("olive_dark")}" stroke-width="2"/>'
    return svg(w, h, f'<use href="#p" filter="url(#sh)"/><g id="p">{body}{icons}</g>', defs)


def counters_lives(root):
    """The lives pocket's well and heart, laid over the plate's empty lives
    pocket (its top-left corner on the pocket's)."""
    x, width, icon = COUNTER_POCKETS[LIVES_POCKET]
    defs = lin("well", [(0, "ink"), (1, "olive_dark")], 0, 0, 0, 1)
    well, picture = _pocket(root, 0, width, icon)
    return svg(width, COUNTERS_H, well + picture, defs)


def main(root):
    folder = os.path.join(root, "art", "hud")
    made = {}
    made.update(digits())
    made["dot"] = dot()
    made["banner"] = banner()
    made["range"] = range_circle()
    made["pointer"] = pointer()
    made.update(markers())
    made.update(icon_buttons(root))
    made.update(upgrade_frames(root))
    made["counters"] = counters(root)
    made["counters_lives"] = counters_lives(root)
    for name, text in made.items():
        write(os.path.join(folder, name + ".svg"), text)
    mask = infostring_mask()
    path = os.path.join(root, "data", "game", "infostring.mask")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(mask)
    return made


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
