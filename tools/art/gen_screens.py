"""Full pictures of the shell's screens, each a texture of its own (never in
an atlas): the two splash cards. Writes art/screens/*.svg and renders them
to data/splash/*.png. The title card nests the game's emblem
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


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
