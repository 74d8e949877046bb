"""Shared drawing kit of the art generators: the palette, the outline, the
light and the shadow of art/STYLE.md, and a few SVG helpers.

Every generator draws through these names, so a change of the style (a
colour, the outline width, the shadow offset) is made here once and
`tools/make_data` redraws the whole set.
"""

import os

# The palette. Names, not hex codes, are used everywhere else.
PALETTE = {
    # outlines and deepest shade
    "ink": "#1e2318",
    # olive drab: the player's side, panels
    "olive_dark": "#3b4527",
    "olive": "#5b6b36",
    "olive_light": "#869a52",
    # khaki and sand: paper, concrete, desert
    "khaki_dark": "#8a7a50",
    "khaki": "#c2b280",
    "khaki_light": "#e4d8ae",
    "paper": "#f1ead2",
    # steel: frames, metal parts, the enemy's vehicles
    "steel_dark": "#39434f",
    "steel": "#66737f",
    "steel_light": "#a7b2bc",
    # terrain
    "grass_dark": "#4b6a2c",
    "grass": "#6a8a3a",
    "grass_light": "#8eab52",
    "sand_dark": "#b39a60",
    "sand": "#d6c08a",
    "sand_light": "#e8d7a8",
    "earth": "#7a5c3a",
    # the bright accent: amber signal colour for what the player can act on
    "signal": "#f5a623",
    "signal_light": "#ffd27a",
    "signal_dark": "#b8701a",
    # state colours
    "alert": "#d8432b",
    "alert_dark": "#8e2616",
    "go": "#79bf3f",
    "go_dark": "#44761e",
    "sky": "#4ea3d8",
    "sky_dark": "#25628c",
    # rewards
    "gold": "#f7c948",
    "gold_light": "#fff0a8",
    "gold_dark": "#a87412",
    "silver": "#c9d1d8",
    "silver_dark": "#7c8791",
    "bronze": "#d08a4a",
    "bronze_dark": "#8a5224",
    # effects
    "fire": "#ff8a1e",
    "fire_light": "#fff0a0",
    "smoke": "#5d5d57",
    "smoke_light": "#9a9a90",
    "white": "#ffffff",
}

# Outline width in pixels at the picture's own size (UI and battle alike).
OUTLINE = 2
# Battle shadows fall to the lower right (light from the upper left).
SHADOW_OFFSET = (3, 4)
SHADOW_OPACITY = 0.35
# UI drop shadows fall straight down.
UI_SHADOW_OFFSET = (0, 3)
UI_SHADOW_OPACITY = 0.30


def c(name):
    """A palette colour by name."""
    return PALETTE[name]


def svg(width, height, body, defs="", meta=None):
    """A whole SVG document of the given pixel size. `meta` adds data-*
    attributes to the root (read by the atlas packer, e.g. frames)."""
    extra = ""
    for key, value in (meta or {}).items():
        extra += f' data-{key}="{value}"'
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}"{extra}>\n'
        f"<defs>{defs}</defs>\n{body}\n</svg>\n"
    )


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1):
    """A linear gradient in object bounding-box units; stops are
    (offset, colour name or hex, opacity)."""
    s = ""
    for stop in stops:
        off, col = stop[0], stop[1]
        op = stop[2] if len(stop) > 2 else 1
        col = PALETTE.get(col, col)
        s += f'<stop offset="{off}" stop-color="{col}" stop-opacity="{op}"/>'
    return f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(gid, stops, cx=0.35, cy=0.3, r=0.75):
    """A radial gradient lit from the upper left by default."""
    s = ""
    for stop in stops:
        off, col = stop[0], stop[1]
        op = stop[2] if len(stop) > 2 else 1
        col = PALETTE.get(col, col)
        s += f'<stop offset="{off}" stop-color="{col}" stop-opacity="{op}"/>'
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def lit(gid, light, base, dark=None):
    """The standard light: a diagonal gradient from the upper left."""
    stops = [(0, light), (0.55, base), (1, dark or base)]
    return lin(gid, stops, 0, 0, 1, 1)


def blur_filter(fid, deviation):
    return (
        f'<filter id="{fid}" x="-30%" y="-30%" width="160%" height="160%">'
        f'<feGaussianBlur stdDeviation="{deviation}"/></filter>'
    )


def stroke(width=OUTLINE, colour="ink"):
    return f'stroke="{PALETTE.get(colour, colour)}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


def rounded(x, y, w, h, r, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}" {extra}/>'


def shadow_filter(fid, dx=None, dy=None, opacity=None, blur=1.0):
    """A filter that turns any shapes into their soft ink shadow, offset by
    the battle shadow unless told otherwise. Use it on a <use> of the body
    drawn before the body itself, or alone for a separate shadow picture."""
    dx = SHADOW_OFFSET[0] if dx is None else dx
    dy = SHADOW_OFFSET[1] if dy is None else dy
    opacity = SHADOW_OPACITY if opacity is None else opacity
    return (
        f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
        f'<feFlood flood-color="{c("ink")}" flood-opacity="{opacity}"/>'
        f'<feComposite in2="SourceAlpha" operator="in"/>'
        f'<feGaussianBlur stdDeviation="{blur}"/>'
        f'<feOffset dx="{dx}" dy="{dy}"/></filter>'
    )


def write(path, text):
    """Writes the file only when it changed, so timestamps stay put."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    header = "<!-- Generated by tools/art; edit the generator, not this file. -->\n"
    text = header + text
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class Rand:
    """A tiny deterministic generator, so every run draws the same art."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF or 1

    def next(self):
        # xorshift32
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x & 0xFFFFFFFF
        return self.state / 0xFFFFFFFF

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def mix(a, b, t):
    """Colour a moved towards b by t (0..1); names or hex codes."""
    a = PALETTE.get(a, a).lstrip("#")
    b = PALETTE.get(b, b).lstrip("#")
    ca = [int(a[i : i + 2], 16) for i in (0, 2, 4)]
    cb = [int(b[i : i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


def grey(a, amount=1.0):
    """The colour with its saturation taken away (disabled looks)."""
    h = PALETTE.get(a, a).lstrip("#")
    r, g, b = (int(h[i : i + 2], 16) for i in (0, 2, 4))
    y = round(0.3 * r + 0.59 * g + 0.11 * b)
    return mix(PALETTE.get(a, a), f"#{y:02x}{y:02x}{y:02x}", amount)
