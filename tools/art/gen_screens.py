"""Full pictures of the shell's screens, each a texture of its own (never in
an atlas): the two splash cards and the comic pages told before the first
battle. Writes art/screens/*.svg and renders them to data/splash/*.png and
data/comics/*.png. The title card nests the game's emblem
(art/icons/logo.svg, made by gen_icons.py first).
"""

import os
import re
import subprocess
import sys

from svgkit import c, lin, stroke, svg, write

FONT = 'font-family="DejaVu Sans" font-weight="bold"'


def nested(path, x, y, size):
    """The body of another of our SVG files, placed as a nested picture."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S).strip()
    text = re.sub(r'width="\d+" height="\d+"', f'x="{x}" y="{y}" width="{size}" height="{size}"', text, count=1)
    return text


def studio_card():
    """The workshop's card: a spanner crossed over a drafting pencil inside a
    gear ring, the workshop's name under it; 512 x 256 on black."""
    w, h = 512, 256
    gear = "".join(
        f'<rect x="-9" y="-66" width="18" height="20" rx="3" fill="{c("khaki")}" {stroke(3)} '
        f'transform="translate(256,96) rotate({k * 30})"/>'
        for k in range(12))
    body = (
        gear
        + f'<circle cx="256" cy="96" r="52" fill="url(#steel)" {stroke(4)}/>'
        + f'<circle cx="256" cy="96" r="30" fill="{c("olive_dark")}" {stroke(3)}/>'
        + f'<g transform="translate(256,96) rotate(45)"><rect x="-6" y="-44" width="12" height="88" rx="4" '
          f'fill="{c("signal")}" {stroke(3)}/><path d="M-6,-44 L0,-56 L6,-44 Z" fill="{c("paper")}" {stroke(2)}/></g>'
        + f'<g transform="translate(256,96) rotate(-45)"><rect x="-6" y="-40" width="12" height="80" rx="4" '
          f'fill="{c("steel_light")}" {stroke(3)}/><circle cx="0" cy="-40" r="13" fill="{c("steel_light")}" {stroke(3)}/>'
          f'<rect x="-5" y="-56" width="10" height="16" fill="{c("olive_dark")}"/></g>'
        + f'<text x="256" y="206" text-anchor="middle" {FONT} font-size="34" letter-spacing="4" '
          f'fill="{c("paper")}">SANDBAG WORKS</text>'
        + f'<text x="256" y="236" text-anchor="middle" {FONT} font-size="15" letter-spacing="6" '
          f'fill="{c("khaki")}">PRESENTS</text>')
    defs = lin("steel", [(0, "steel_light"), (1, "steel_dark")], 0, 0, 1, 1)
    return svg(w, h, body, defs)


def title_card(root):
    """The game's title: the emblem over the name and its motto; 640 x 400."""
    w, h = 640, 400
    body = (
        nested(os.path.join(root, "art/icons/logo.svg"), 220, 0, 200)
        + f'<text x="320" y="276" text-anchor="middle" {FONT} font-size="64" letter-spacing="6" '
          f'fill="{c("ink")}" stroke="{c("ink")}" stroke-width="10" stroke-linejoin="round">BASTION LINE</text>'
        + f'<text x="320" y="276" text-anchor="middle" {FONT} font-size="64" letter-spacing="6" '
          f'fill="url(#brass)">BASTION LINE</text>'
        + f'<rect x="150" y="300" width="340" height="4" rx="2" fill="{c("signal")}"/>'
        + f'<text x="320" y="344" text-anchor="middle" {FONT} font-size="22" letter-spacing="8" '
          f'fill="{c("khaki_light")}">HOLD THE LINE</text>')
    defs = lin("brass", [(0, "signal_light"), (0.6, "signal"), (1, "signal_dark")])
    return svg(w, h, body, defs)


PAGE_W, PAGE_H = 768, 512


def tank(x, y, colour="steel", flip=False):
    """A side view of an enemy tank, 96 wide, its tracks on y."""
    t = f' transform="translate({x},{y}) scale({-1 if flip else 1},1)"'
    return (f'<g{t}><rect x="-48" y="-18" width="96" height="18" rx="9" fill="{c("steel_dark")}" {stroke(3)}/>'
            f'<rect x="-40" y="-38" width="80" height="22" rx="4" fill="{c(colour)}" {stroke(3)}/>'
            f'<rect x="-18" y="-54" width="40" height="18" rx="5" fill="{c(colour)}" {stroke(3)}/>'
            f'<rect x="20" y="-49" width="46" height="7" fill="{c(colour)}" {stroke(2)}/>'
            f'<circle cx="-8" cy="-45" r="4" fill="{c("alert")}"/></g>')


def turret(x, y, angle=-20):
    """The player's turret behind sandbags, its barrel turned by angle."""
    bags = "".join(f'<rect x="{x - 54 + k * 36}" y="{y - 22}" width="36" height="22" rx="9" '
                   f'fill="{c("khaki")}" {stroke(3)}/>' for k in range(3))
    return (f'<g transform="translate({x},{y - 30}) rotate({angle})"><rect x="0" y="-7" width="70" height="14" '
            f'fill="{c("olive_dark")}" {stroke(3)}/></g>'
            f'<circle cx="{x}" cy="{y - 30}" r="24" fill="{c("olive")}" {stroke(3)}/>' + bags)


def page(scene, caption, sky="sky"):
    """A comic page: a framed scene over a paper caption strip."""
    body = (f'<rect x="0" y="0" width="{PAGE_W}" height="{PAGE_H}" rx="10" fill="{c("paper")}" {stroke(6)}/>'
            f'<clipPath id="panel"><rect x="20" y="20" width="{PAGE_W - 40}" height="380" rx="6"/></clipPath>'
            f'<g clip-path="url(#panel)"><rect x="20" y="20" width="{PAGE_W - 40}" height="380" fill="url(#sky)"/>'
            f'<rect x="20" y="300" width="{PAGE_W - 40}" height="100" fill="{c("grass")}"/>'
            f'<path d="M20,372 C260,340 460,392 748,350 L748,400 L20,400 Z" fill="{c("sand")}" {stroke(3)}/>'
            + scene + '</g>'
            f'<rect x="20" y="20" width="{PAGE_W - 40}" height="380" rx="6" fill="none" {stroke(5)}/>'
            f'<text x="{PAGE_W // 2}" y="452" text-anchor="middle" {FONT} font-size="24" fill="{c("ink")}">'
            f'{caption[0]}</text>'
            f'<text x="{PAGE_W // 2}" y="484" text-anchor="middle" {FONT} font-size="24" fill="{c("ink")}">'
            f'{caption[1]}</text>')
    defs = lin("sky", [(0, sky), (1, "sky_dark" if sky == "sky" else "smoke_light")], 0, 1, 0, 0)
    return svg(PAGE_W, PAGE_H, body, defs)


def comic_pages():
    smoke = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c("smoke")}" opacity="0.7"/>'
                    for x, y, r in ((120, 220, 40), (170, 190, 50), (600, 230, 45), (650, 200, 35)))
    column = "".join(tank(200 + k * 150, 330, "steel", flip=True) for k in range(4))
    trucks = "".join(
        f'<g transform="translate({150 + k * 210},340)"><rect x="-60" y="-44" width="84" height="40" rx="4" '
        f'fill="{c("olive")}" {stroke(3)}/><rect x="24" y="-32" width="36" height="28" rx="4" fill="{c("olive_dark")}" '
        f'{stroke(3)}/><circle cx="-36" cy="-2" r="12" fill="{c("ink")}"/><circle cx="36" cy="-2" r="12" '
        f'fill="{c("ink")}"/></g>' for k in range(3))
    shot = (f'<path d="M262,302 L470,300" stroke="{c("fire_light")}" stroke-width="5" stroke-linecap="round"/>'
            f'<circle cx="520" cy="300" r="34" fill="{c("fire")}" opacity="0.85"/>'
            f'<circle cx="520" cy="300" r="18" fill="{c("fire_light")}"/>')
    flag = (f'<rect x="300" y="250" width="170" height="100" fill="{c("khaki_dark")}" {stroke(4)}/>'
            + "".join(f'<rect x="{300 + k * 44}" y="232" width="28" height="22" fill="{c("khaki_dark")}" {stroke(3)}/>'
                      for k in range(4))
            + f'<rect x="380" y="120" width="6" height="114" fill="{c("ink")}"/>'
            f'<path d="M386,124 L460,142 L386,162 Z" fill="{c("signal")}" {stroke(3)}/>')
    return {
        "page_1": page(smoke + column, ("The front has broken.", "Enemy columns roll toward the last road."),
                       sky="smoke"),
        "page_2": page(trucks, ("Command sends what it has left:", "one engineer company and its turrets.")),
        "page_3": page(turret(200, 330) + shot + tank(600, 330, "steel", flip=True),
                       ("Build at the bends of the road.", "Every turret there buys the line time.")),
        "page_4": page(flag + turret(180, 360, -10) + turret(600, 360, -160),
                       ("Hold the bastions until the last wave", "breaks against them. Good luck.")),
    }


def render(svg_path, png_path):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", png_path, svg_path], check=True)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", png_path], check=True)


def main(root):
    cards = {"splash_studio": studio_card(), "splash_title": title_card(root)}
    for name, text in cards.items():
        source = os.path.join(root, "art/screens", name + ".svg")
        write(source, text)
        render(source, os.path.join(root, "data/splash", name + ".png"))
    for name, text in comic_pages().items():
        source = os.path.join(root, "art/screens", "comics_" + name + ".svg")
        write(source, text)
        render(source, os.path.join(root, "data/comics", name + ".png"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
