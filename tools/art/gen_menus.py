"""Pictures of the main menu and its pages, each a texture of its own (never
in an atlas): the menu's background, a dug-in position seen from above at
1024 x 768, and the covers of the more-games page (192 x 144 each; their
titles are text in the layout, not in the pictures). Writes
art/screens/*.svg and renders them to data/mainmenu/.
"""

import os
import subprocess
import sys

from svgkit import Rand, c, lin, mix, rad, stroke, svg, write

W, H = 1024, 768


def sandbags(x, y, n, vertical=False):
    """A row of n sandbags from (x, y)."""
    out = []
    for k in range(n):
        bx, by = (x, y + k * 22) if vertical else (x + k * 30, y)
        w, h = (22, 28) if vertical else (30, 20)
        out.append(f'<rect x="{bx}" y="{by}" width="{w}" height="{h}" rx="8" fill="url(#bag)" {stroke(2)}/>')
    return "".join(out)


def turret_top(x, y, angle):
    """A player's turret from above: a round base and its barrel."""
    return (f'<g transform="translate({x},{y})">'
            f'<circle cx="3" cy="4" r="26" fill="{c("ink")}" opacity="0.35"/>'
            f'<circle r="26" fill="url(#olive)" {stroke(3)}/>'
            f'<g transform="rotate({angle})"><rect x="-5" y="-46" width="10" height="40" rx="3" '
            f'fill="{c("olive_dark")}" {stroke(2)}/></g>'
            f'<circle r="14" fill="{c("olive_light")}" {stroke(2)}/></g>')


def background():
    r = Rand(29)
    patches = "".join(
        f'<ellipse cx="{r.uniform(0, W):.0f}" cy="{r.uniform(0, H):.0f}" rx="{r.uniform(40, 120):.0f}" '
        f'ry="{r.uniform(30, 80):.0f}" fill="{c("grass_dark" if k % 2 else "grass_light")}" opacity="0.35"/>'
        for k in range(60))
    craters = "".join(
        f'<g transform="translate({r.uniform(60, 560):.0f},{r.uniform(80, 700):.0f})">'
        f'<circle r="{s}" fill="{c("earth")}" {stroke(2)}/><circle r="{s * 0.6:.0f}" fill="{mix("earth", "ink", 0.4)}"/></g>'
        for s in (14, 18, 11, 16, 13))
    road = (f'<path d="M-20,610 C180,560 260,420 420,400 S700,300 1044,250" fill="none" '
            f'stroke="{c("ink")}" stroke-width="78"/>'
            f'<path d="M-20,610 C180,560 260,420 420,400 S700,300 1044,250" fill="none" '
            f'stroke="{c("sand_dark")}" stroke-width="72"/>'
            f'<path d="M-20,610 C180,560 260,420 420,400 S700,300 1044,250" fill="none" '
            f'stroke="{c("sand")}" stroke-width="58"/>'
            f'<path d="M-20,598 C180,548 260,408 420,388 S700,288 1044,238" fill="none" '
            f'stroke="{c("sand_dark")}" stroke-width="4" stroke-dasharray="10 8" opacity="0.6"/>'
            f'<path d="M-20,622 C180,572 260,432 420,412 S700,312 1044,262" fill="none" '
            f'stroke="{c("sand_dark")}" stroke-width="4" stroke-dasharray="10 8" opacity="0.6"/>')
    bastion = (sandbags(250, 470, 6) + sandbags(230, 492, 3, vertical=True) + turret_top(320, 540, -60)
               + sandbags(470, 300, 5) + turret_top(540, 250, 150) + sandbags(120, 690, 7)
               + turret_top(210, 640, -30))
    # The right third, behind the buttons, darkens for legibility.
    shade = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#shade)"/>'
    vignette = f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#vignette)"/>'
    body = (f'<rect x="0" y="0" width="{W}" height="{H}" fill="{c("grass")}"/>' + patches + road + craters
            + bastion + shade + vignette)
    defs = (lin("bag", [(0, "khaki_light"), (1, "khaki_dark")], 0, 0, 1, 1)
            + lin("olive", [(0, "olive_light"), (1, "olive_dark")], 0, 0, 1, 1)
            + f'<linearGradient id="shade" x1="0" y1="0" x2="1" y2="0">'
              f'<stop offset="0.55" stop-color="{c("ink")}" stop-opacity="0"/>'
              f'<stop offset="0.72" stop-color="{c("ink")}" stop-opacity="0.55"/>'
              f'<stop offset="1" stop-color="{c("ink")}" stop-opacity="0.7"/></linearGradient>'
            + f'<radialGradient id="vignette" cx="0.5" cy="0.5" r="0.75">'
              f'<stop offset="0.6" stop-color="{c("ink")}" stop-opacity="0"/>'
              f'<stop offset="1" stop-color="{c("ink")}" stop-opacity="0.6"/></radialGradient>')
    return svg(W, H, body, defs)


CW, CH = 192, 144

# Each cover: its sky, its ground and what stands on it.
COVERS = [
    ("sky", "grass", "plane"),
    ("sky_dark", "sand", "tank"),
    ("smoke_light", "grass_dark", "lighthouse"),
    ("sky", "khaki", "train"),
    ("signal_light", "sand_dark", "balloon"),
    ("steel_light", "steel", "ship"),
    ("sky_dark", "olive", "castle"),
]


def cover_subject(kind):
    if kind == "plane":
        return (f'<g transform="translate(96,60) rotate(-8)"><rect x="-50" y="-8" width="100" height="16" rx="8" '
                f'fill="{c("signal")}" {stroke(3)}/><rect x="-14" y="-34" width="24" height="68" rx="6" '
                f'fill="{c("signal_dark")}" {stroke(3)}/><circle cx="50" cy="0" r="6" fill="{c("steel")}" {stroke(2)}/></g>')
    if kind == "tank":
        return (f'<g transform="translate(96,100)"><rect x="-54" y="-18" width="108" height="22" rx="11" '
                f'fill="{c("steel_dark")}" {stroke(3)}/><rect x="-44" y="-40" width="88" height="24" rx="4" '
                f'fill="{c("olive")}" {stroke(3)}/><rect x="-16" y="-58" width="40" height="20" rx="5" '
                f'fill="{c("olive_light")}" {stroke(3)}/><rect x="22" y="-52" width="50" height="8" '
                f'fill="{c("olive")}" {stroke(2)}/></g>')
    if kind == "lighthouse":
        return (f'<path d="M84,118 L90,36 L102,36 L108,118 Z" fill="{c("paper")}" {stroke(3)}/>'
                f'<rect x="86" y="58" width="20" height="10" fill="{c("alert")}"/><rect x="87" y="86" width="18" '
                f'height="10" fill="{c("alert")}"/><rect x="86" y="22" width="20" height="16" fill="{c("signal_light")}" '
                f'{stroke(3)}/><path d="M106,28 L170,12 L170,46 Z" fill="{c("signal_light")}" opacity="0.5"/>')
    if kind == "train":
        return (f'<g transform="translate(40,100)"><rect x="0" y="-34" width="70" height="34" rx="4" '
                f'fill="{c("alert_dark")}" {stroke(3)}/><rect x="44" y="-56" width="26" height="24" '
                f'fill="{c("alert")}" {stroke(3)}/><rect x="8" y="-50" width="12" height="18" fill="{c("ink")}"/>'
                f'<rect x="76" y="-28" width="60" height="28" rx="4" fill="{c("khaki_dark")}" {stroke(3)}/>'
                + "".join(f'<circle cx="{x}" cy="2" r="8" fill="{c("ink")}"/>' for x in (14, 50, 90, 122))
                + '</g>')
    if kind == "balloon":
        return (f'<circle cx="96" cy="56" r="38" fill="url(#ball)" {stroke(3)}/>'
                f'<path d="M78,90 L88,112 L104,112 L114,90" fill="none" {stroke(2)}/>'
                f'<rect x="86" y="110" width="20" height="14" fill="{c("earth")}" {stroke(2)}/>')
    if kind == "ship":
        return (f'<path d="M34,96 L158,96 L142,120 L50,120 Z" fill="{c("steel_dark")}" {stroke(3)}/>'
                f'<rect x="70" y="70" width="50" height="26" fill="{c("steel_light")}" {stroke(3)}/>'
                f'<rect x="100" y="48" width="12" height="24" fill="{c("alert")}" {stroke(2)}/>')
    return (f'<rect x="56" y="50" width="80" height="70" fill="{c("khaki")}" {stroke(3)}/>'
            + "".join(f'<rect x="{56 + k * 20}" y="36" width="12" height="16" fill="{c("khaki")}" {stroke(2)}/>'
                      for k in range(5))
            + f'<rect x="86" y="88" width="20" height="32" rx="10" fill="{c("earth")}" {stroke(2)}/>'
            f'<rect x="94" y="10" width="4" height="28" fill="{c("ink")}"/>'
            f'<path d="M98,12 L124,20 L98,28 Z" fill="{c("go")}" {stroke(2)}/>')


def cover(sky, ground, kind):
    body = (f'<rect x="2" y="2" width="{CW - 4}" height="{CH - 4}" rx="10" fill="url(#sky)"/>'
            f'<path d="M2,112 Q96,96 190,110 L190,132 Q190,142 180,142 L12,142 Q2,142 2,132 Z" '
            f'fill="{c(ground)}"/>' + cover_subject(kind)
            + f'<rect x="2" y="2" width="{CW - 4}" height="{CH - 4}" rx="10" fill="none" {stroke(4)}/>')
    defs = (lin("sky", [(0, sky), (1, mix(sky, "paper", 0.5))])
            + rad("ball", [(0, "signal_light"), (1, "alert")]))
    return svg(CW, CH, body, defs)


RW, RH = 408, 40


def profile_row(selected):
    """A row of the profiles list: a sunk olive strip, or the amber band of the
    selected row drawn over it (translucent, so the row shows through)."""
    if selected:
        body = (f'<rect x="1" y="2" width="{RW - 2}" height="{RH - 4}" rx="6" fill="{c("signal")}" '
                f'opacity="0.55" {stroke(2, "signal_dark")}/>')
    else:
        body = (f'<rect x="1" y="2" width="{RW - 2}" height="{RH - 4}" rx="6" fill="{c("olive_dark")}" '
                f'opacity="0.6"/><rect x="8" y="{RH - 3}" width="{RW - 16}" height="1" fill="{c("olive_light")}" '
                f'opacity="0.5"/>')
    return svg(RW, RH, body)


def backdrop():
    """The more-games page: the menu's field under a dark olive veil."""
    body = (background().split(">", 1)[1].rsplit("</svg>", 1)[0]
            + f'<rect x="0" y="0" width="{W}" height="{H}" fill="{c("olive_dark")}" opacity="0.72"/>')
    return svg(W, H, body)


def card():
    """A game's card on the more-games page: paper with a khaki frame and a
    shadow straight down; the cover sits in its top, the title under it."""
    w, h = 224, 232
    body = (f'<rect x="4" y="7" width="{w - 8}" height="{h - 10}" rx="12" fill="{c("ink")}" opacity="0.3"/>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 10}" rx="12" fill="{c("paper")}" '
            f'{stroke(3)}/><rect x="10" y="10" width="{w - 20}" height="{h - 22}" rx="8" fill="none" '
            f'stroke="{c("khaki")}" stroke-width="2"/>')
    return svg(w, h, body)


def render(svg_path, png_path):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=True)


def main(root):
    source = os.path.join(root, "art/screens/mainmenu_background.svg")
    write(source, background())
    render(source, os.path.join(root, "data/mainmenu/background.png"))
    for name, text in (("backdrop", backdrop()), ("card", card())):
        source = os.path.join(root, f"art/screens/moregames_{name}.svg")
        write(source, text)
        render(source, os.path.join(root, f"data/mainmenu/moregames/{name}.png"))
    for name, selected in (("profile_row", False), ("profile_row_selected", True)):
        source = os.path.join(root, f"art/screens/mainmenu_{name}.svg")
        write(source, profile_row(selected))
        render(source, os.path.join(root, f"data/mainmenu/{name}.png"))
    for k, (sky, ground, kind) in enumerate(COVERS, start=1):
        source = os.path.join(root, f"art/screens/moregames_{k}.svg")
        write(source, cover(sky, ground, kind))
        render(source, os.path.join(root, f"data/mainmenu/moregames/game_{k}.png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
