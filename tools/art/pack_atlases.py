"""Packs the SVG pictures of art/<kind>/ into one atlas per kind.

For each kind the pictures are placed on shelves (tallest first) with a
gutter around each, then drawn in one pass by rsvg-convert from an SVG page
that embeds every source; each picture's outer pixels are repeated into its
gutter so that filtered drawing never picks up a neighbour. The tool writes

  data/atlases/<kind>.png   the atlas texture (compacted by optipng)
  data/atlases/<kind>.xml   its map: Name, Pos, Size of every picture
  data/atlases.xml          the list of atlases (Path, Map)
  data/textures.xml         one substitution per picture: its own name ->
                            the atlas and its rectangle there, which is how
                            layouts reach a picture by name

Picture names are "<kind>/<file name>.png". An SVG whose root carries
data-frames="N" is a strip of N equal frames in one row; its substitution
rectangle is the first frame (frame animations step to the right).
An SVG with data-pack="none" is not packed (the window icon).
"""

import base64
import os
import re
import subprocess
import sys
import tempfile

KINDS = ("ui", "icons", "maps", "towers", "units", "effects", "remains", "medals", "hud")
GUTTER = 2  # pixels of repeated edge around every picture
MAX_SIDE = 2048


def read_svg(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    root = re.search(r"<svg\b[^>]*>", text)
    if not root:
        raise SystemExit(f"{path}: no <svg> element")
    tag = root.group(0)

    def attr(name, default=None):
        m = re.search(r'\s' + name + r'="([^"]*)"', tag)
        return m.group(1) if m else default

    w, h = attr("width"), attr("height")
    if not w or not h or not w.isdigit() or not h.isdigit():
        raise SystemExit(f"{path}: width and height must be whole pixels")
    return {
        "text": text,
        "w": int(w),
        "h": int(h),
        "frames": int(attr("data-frames", "1")),
        "pack": attr("data-pack", "atlas"),
    }


def pow2(v):
    p = 1
    while p < v:
        p *= 2
    return p


def shelf_pack(items, width):
    """Places items (name, w, h) on shelves; returns positions and height."""
    x = y = shelf = 0
    places = {}
    for name, w, h in items:
        cw, ch = w + 2 * GUTTER, h + 2 * GUTTER
        if x + cw > width:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + GUTTER, y + GUTTER)
        x += cw
        shelf = max(shelf, ch)
    return places, y + shelf


def best_layout(items):
    widest = max(w for _, w, _ in items) + 2 * GUTTER
    best = None
    for width in (256, 512, 1024, 2048):
        if width < widest:
            continue
        places, height = shelf_pack(items, width)
        height = pow2(height)
        if height > MAX_SIDE:
            continue
        area = width * height
        # Prefer the squarer of two equal areas.
        key = (area, abs(width - height))
        if best is None or key < best[0]:
            best = (key, width, height, places)
    if best is None:
        raise SystemExit("pictures do not fit one atlas; split the kind")
    return best[1], best[2], best[3]


def atlas_page(pictures, places, width, height):
    """One SVG page that draws every picture at its place, with its edges
    repeated into the gutter (copies shifted by the gutter, clipped to it)."""
    defs, body = [], []
    for i, (name, pic) in enumerate(sorted(pictures.items())):
        x, y = places[name]
        w, h = pic["w"], pic["h"]
        data = base64.b64encode(pic["text"].encode("utf-8")).decode("ascii")
        defs.append(f'<image id="p{i}" width="{w}" height="{h}" href="data:image/svg+xml;base64,{data}"/>')
        g = GUTTER
        ring = (f"M{x - g},{y - g}H{x + w + g}V{y + h + g}H{x - g}Z "
                f"M{x},{y}H{x + w}V{y + h}H{x}Z")
        defs.append(f'<clipPath id="c{i}"><path clip-rule="evenodd" d="{ring}"/></clipPath>')
        copies = "".join(f'<use href="#p{i}" x="{x + dx}" y="{y + dy}"/>'
                         for dx in (-g, 0, g) for dy in (-g, 0, g) if dx or dy)
        body.append(f'<g clip-path="url(#c{i})">{copies}</g><use href="#p{i}" x="{x}" y="{y}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
            f'<defs>{"".join(defs)}</defs>{"".join(body)}</svg>')


def render(svg_text, out_png):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg_text)
        page = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", out_png, page], check=True)
    finally:
        os.unlink(page)
    subprocess.run(["optipng", "-quiet", "-o2", "-strip", "all", out_png], check=True)


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def main(root):
    data = os.path.join(root, "data")
    os.makedirs(os.path.join(data, "atlases"), exist_ok=True)
    atlas_entries, substitutions = [], []
    for kind in KINDS:
        folder = os.path.join(root, "art", kind)
        pictures = {}
        if not os.path.isdir(folder):
            continue
        for file in sorted(os.listdir(folder)):
            if not file.endswith(".svg"):
                continue
            pic = read_svg(os.path.join(folder, file))
            if pic["pack"] == "none":
                continue
            pictures[f"{kind}/{file[:-4]}.png"] = pic
        if not pictures:
            continue
        items = sorted(((n, p["w"], p["h"]) for n, p in pictures.items()),
                       key=lambda t: (-t[2], -t[1], t[0]))
        width, height, places = best_layout(items)
        png = f"atlases/{kind}.png"
        render(atlas_page(pictures, places, width, height), os.path.join(data, png))
        lines = ['<?xml version="1.0" encoding="utf-8"?>',
                 f"<!-- Made by tools/make_data from art/{kind}; do not edit. -->", "<Map>"]
        for name in sorted(pictures):
            pic = pictures[name]
            x, y = places[name]
            lines.append(f"  <Image><Name>{xml_escape(name)}</Name><Pos>{x},{y}</Pos>"
                         f"<Size>{pic['w']},{pic['h']}</Size></Image>")
            cell_w = pic["w"] // pic["frames"]
            substitutions.append(
                f'  <Texture name="{xml_escape(name)}" texture1="{png}" rect1="{x},{y},{cell_w},{pic["h"]}"/>')
        lines.append("</Map>")
        with open(os.path.join(data, f"atlases/{kind}.xml"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        atlas_entries.append(f"  <Atlas><Path>{png}</Path><Map>atlases/{kind}.xml</Map></Atlas>")
        print(f"atlas {kind}: {len(pictures)} pictures, {width}x{height}")
    with open(os.path.join(data, "atlases.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n'
                "<!-- Made by tools/make_data; do not edit. -->\n<Atlases>\n" +
                "\n".join(atlas_entries) + "\n</Atlases>\n")
    with open(os.path.join(data, "textures.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n'
                "<!-- Made by tools/make_data: every atlas picture by its own name. -->\n<Textures>\n" +
                "\n".join(substitutions) + "\n</Textures>\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
