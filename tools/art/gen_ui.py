"""The UI kit: panels and frames cut as nine-slices, buttons in every state,
check boxes, slider, progress bars, tabs, list rows, edit box, tooltip and
the camouflage background tile. Writes art/ui/*.svg.

Sizes and slices are listed in art/STYLE.md; keep the two in step.
"""

import os

from svgkit import (OUTLINE, PALETTE, c, grey, lin, mix, rad, rounded, stroke, svg, write,
                    blur_filter, Rand)

BUTTON_SIZES = {"large": (224, 64), "medium": (160, 48), "square": (56, 56)}
BUTTON_SCHEMES = {
    # light, base, lip (the darker lower edge that makes the button stand)
    "signal": ("signal_light", "signal", "signal_dark"),
    "olive": ("olive_light", "olive", "olive_dark"),
    # Only the price back: a dark steel tag under a price, dark enough for
    # paper text to read at 4.5:1 or better.
    "steel": ("steel", "steel_dark", "ink"),
}
STATES = ("normal", "hover", "pressed", "disabled")


def scheme_colours(scheme, state):
    light, base, lip = (c(n) for n in BUTTON_SCHEMES[scheme])
    if state == "hover":
        light, base, lip = mix(light, "white", 0.35), mix(base, "white", 0.18), mix(lip, "white", 0.1)
    elif state == "pressed":
        light, base = mix(light, base, 0.5), mix(base, lip, 0.25)
    elif state == "disabled":
        light, base, lip = grey(light, 0.85), grey(base, 0.85), grey(lip, 0.85)
    return light, base, lip


def button(w, h, scheme, state):
    """A raised plate: a darker lip below a lit face. Pressed moves the face
    down onto the lip; the picture size never changes, so all four states
    line up in a layout."""
    light, base, lip = scheme_colours(scheme, state)
    pressed = state == "pressed"
    r = 9
    top = 2 + (3 if pressed else 0)
    bottom = h - 4
    lip_h = 2 if pressed else 5
    defs = lin("face", [(0, light), (0.5, base), (1, base)]) + blur_filter("soft", 1.5)
    body = ""
    if not pressed:
        body += rounded(3, top + 3, w - 6, bottom - top, r, c("ink"),
                        'opacity="0.30" filter="url(#soft)"')
    body += rounded(2, top, w - 4, bottom - top, r, lip, stroke())
    body += rounded(2, top, w - 4, bottom - top - lip_h, r, "url(#face)", stroke())
    hl = mix(light, "white", 0.5)
    body += (f'<path d="M{r + 3},{top + 3.5} H{w - r - 3}" stroke="{hl}" stroke-width="2" '
             f'stroke-linecap="round" opacity="{0.35 if state == "disabled" else 0.8}"/>')
    return svg(w, h, body, defs)


def panel(name, size, corner, frame_colours, inner, rivets=True, inner_radius=4):
    """A nine-slice frame: corners of `corner` pixels, edges and centre of one
    tile (size - 2 * corner); edges are uniform along their length so they
    repeat without seams."""
    light, base, dark = frame_colours
    band = corner * 0.36
    # Flat fills only: a gradient across the whole picture would band when
    # the edges and the centre repeat. Light and shade come from the bevel.
    defs = ""
    body = rounded(1, 1, size - 2, size - 2, corner * 0.33, base, stroke())
    # Bevel: light on the top and left inside the band, dark on the right and bottom.
    body += (f'<path d="M{band * 0.35 + 2},{size - corner * 0.4} V{band * 0.35 + 2} H{size - corner * 0.4}" '
             f'fill="none" stroke="{mix(light, "white", 0.2)}" stroke-width="2.5" opacity="0.9"/>')
    body += (f'<path d="M{corner * 0.4},{size - band * 0.35 - 2} H{size - band * 0.35 - 2} V{corner * 0.4}" '
             f'fill="none" stroke="{dark}" stroke-width="2.5" opacity="0.9"/>')
    body += rounded(band, band, size - 2 * band, size - 2 * band, inner_radius, inner, stroke())
    # A recessed look: a dark line along the inner top and left.
    body += (f'<path d="M{band + 1.5},{size - band - inner_radius} V{band + 1.5} H{size - band - inner_radius}" '
             f'fill="none" stroke="{c("ink")}" stroke-width="2" opacity="0.35"/>')
    if rivets:
        for cx in (band / 2 + 0.5, size - band / 2 - 0.5):
            for cy in (band / 2 + 0.5, size - band / 2 - 0.5):
                body += rivet(cx, cy, max(2.0, band * 0.28))
    return body, defs


def rivet(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{c("steel_light")}" stroke="{c("ink")}" stroke-width="1"/>'
            f'<circle cx="{cx - r * 0.3}" cy="{cy - r * 0.3}" r="{r * 0.35}" fill="{c("white")}" opacity="0.7"/>')


def frames():
    out = {}
    steel = (c("steel_light"), c("steel"), c("steel_dark"))
    khaki = (c("khaki_light"), c("khaki"), c("khaki_dark"))
    # Dialog panel: steel frame round an olive field. 96 x 96, corners 32, tile 32.
    body, defs = panel("panel", 96, 32, steel, c("olive_dark"))
    out["panel"] = svg(96, 96, body, defs)
    # Paper panel for briefings and long texts (dark text on it).
    body, defs = panel("panel_paper", 96, 32, khaki, c("paper"))
    out["panel_paper"] = svg(96, 96, body, defs)
    # Inset frame for lists, edit boxes and slots: 48 x 48, corners 16, tile 16.
    body = rounded(1, 1, 46, 46, 6, mix("olive_dark", "ink", 0.45), stroke())
    body += (f'<path d="M3,40 V3 H40" fill="none" stroke="{c("ink")}" stroke-width="3" opacity="0.5"/>'
             f'<path d="M7,45 H45 V7" fill="none" stroke="{c("olive_light")}" stroke-width="1.5" opacity="0.45"/>')
    out["inset"] = svg(48, 48, body)
    # Tooltip: light paper with an ink rim, 48 x 48, corners 16, tile 16.
    defs = ""
    body = rounded(1, 1, 46, 46, 7, c("paper"), stroke())
    body += f'<path d="M8,4 H40" stroke="{c("white")}" stroke-width="1.5" opacity="0.8"/>'
    out["tooltip"] = svg(48, 48, body, defs)
    # The hint balloon in three slices of 16 x 48 (left cap, middle tile,
    # right cap), so that its body can be tiled to any text width.
    out["tooltip_left"] = svg(16, 48, f'<path d="M16,1 H8 A7,7 0 0 0 1,8 V40 A7,7 0 0 0 8,47 H16" fill="{c("paper")}" {stroke()}/>'
                              f'<path d="M8,4 H16" stroke="{c("white")}" stroke-width="1.5" opacity="0.8"/>')
    out["tooltip_middle"] = svg(16, 48, f'<rect x="0" y="1" width="16" height="46" fill="{c("paper")}"/>'
                                f'<path d="M0,1 H16 M0,47 H16" {stroke()}/>'
                                f'<path d="M0,4 H16" stroke="{c("white")}" stroke-width="1.5" opacity="0.8"/>')
    out["tooltip_right"] = svg(16, 48, f'<path d="M0,1 H8 A7,7 0 0 1 15,8 V40 A7,7 0 0 1 8,47 H0" fill="{c("paper")}" {stroke()}/>'
                               f'<path d="M0,4 H8" stroke="{c("white")}" stroke-width="1.5" opacity="0.8"/>')
    # The tooltip's pointer, set under its lower edge: 20 x 12.
    out["tooltip_arrow"] = svg(20, 12, f'<path d="M1,0 L10,10 L19,0" fill="{c("paper")}" {stroke()}/>'
                               f'<rect x="0" y="-2" width="20" height="3" fill="{c("paper")}"/>')
    # The same pointer turned up, for a balloon below its point: 20 x 12.
    out["tooltip_arrow_up"] = svg(20, 12, f'<path d="M1,12 L10,2 L19,12" fill="{c("paper")}" {stroke()}/>'
                                  f'<rect x="0" y="11" width="20" height="3" fill="{c("paper")}"/>')
    # Title ribbon for dialog headings: 96 x 48, three-slice (corners 32, tile 32 x 48).
    defs = lin("rib", [(0, "signal_light"), (0.5, "signal"), (1, "signal_dark")])
    body = (f'<path d="M2,8 L14,8 L14,40 L2,40 L9,24 Z" fill="{c("signal_dark")}" {stroke()}/>'
            f'<path d="M94,8 L82,8 L82,40 L94,40 L87,24 Z" fill="{c("signal_dark")}" {stroke()}/>'
            f'<rect x="10" y="4" width="76" height="36" rx="3" fill="url(#rib)" {stroke()}/>'
            f'<path d="M12,9 H84" stroke="{c("signal_light")}" stroke-width="2" opacity="0.8"/>'
            f'<path d="M12,35 H84" stroke="{c("signal_dark")}" stroke-width="2" opacity="0.8"/>')
    out["title_ribbon"] = svg(96, 48, body, defs)
    # A thin divider, three-slice: 48 x 8 (corners 16, tile 16 x 8).
    body = (f'<path d="M4,4 H44" stroke="{c("ink")}" stroke-width="3" stroke-linecap="round" opacity="0.55"/>'
            f'<path d="M4,5.5 H44" stroke="{c("olive_light")}" stroke-width="1" stroke-linecap="round" opacity="0.6"/>')
    out["divider"] = svg(48, 8, body)
    # List rows, three-slice 48 x 40 (corners 16, tile 16 x 40).
    for name, fill, edge in (("list_row", mix("olive_dark", "olive", 0.35), c("olive")),
                             ("list_row_hover", c("olive"), c("olive_light")),
                             ("list_row_selected", c("signal_dark"), c("signal"))):
        body = rounded(1, 2, 46, 36, 5, fill, stroke(1.5))
        body += f'<path d="M6,5 H42" stroke="{edge}" stroke-width="1.5" opacity="0.8"/>'
        out[name] = svg(48, 40, body)
    return out


def buttons():
    out = {}
    for size, (w, h) in BUTTON_SIZES.items():
        for scheme in ("signal", "olive"):
            for state in STATES:
                out[f"button_{size}_{scheme}_{state}"] = button(w, h, scheme, state)
    return out


def price_parts():
    """The dark steel tag behind a price on the tower panel and the towers bar
    (96 x 32, four states, paper text on it) and the round counter badge of an owned supply (28 x 28,
    ink text on amber)."""
    out = {f"price_back_{state}": button(96, 32, "steel", state) for state in STATES}
    defs = lin("badge", [(0, "signal_light"), (1, "signal")], 0, 0, 1, 1) + blur_filter("soft", 1.0)
    body = (f'<circle cx="14" cy="16" r="11" fill="{c("ink")}" opacity="0.30" filter="url(#soft)"/>'
            f'<circle cx="14" cy="13.5" r="11.5" fill="url(#badge)" {stroke()}/>'
            f'<path d="M7,9 A8,8 0 0 1 17,5" fill="none" stroke="white" stroke-width="1.5" '
            f'stroke-linecap="round" opacity="0.6"/>')
    out["counter_back"] = svg(28, 28, body, defs)
    return out


def check_boxes():
    """40 x 40 boxes, unchecked and checked, in every state."""
    out = {}
    for checked in (False, True):
        for state in STATES:
            pressed = state == "pressed"
            frame = {"normal": c("steel"), "hover": c("steel_light"), "pressed": c("steel"),
                     "disabled": grey(c("steel"))}[state]
            inner = mix("olive_dark", "ink", 0.45 if not pressed else 0.6)
            defs = lin("f", [(0, mix(frame, "white", 0.3)), (1, mix(frame, "ink", 0.3))], 0, 0, 1, 1)
            body = rounded(3, 5, 34, 34, 7, c("ink"), 'opacity="0.3"') if not pressed else ""
            body += rounded(2, 2, 34, 34, 7, "url(#f)", stroke())
            body += rounded(8, 8, 22, 22, 3, inner, stroke(1.5))
            if checked:
                tick = c("signal") if state != "disabled" else grey(c("signal"))
                body += (f'<path d="M11,19 L17,25 L29,10" fill="none" stroke="{c("ink")}" stroke-width="7" '
                         f'stroke-linecap="round" stroke-linejoin="round"/>'
                         f'<path d="M11,19 L17,25 L29,10" fill="none" stroke="{tick}" stroke-width="4" '
                         f'stroke-linecap="round" stroke-linejoin="round"/>')
            out[f"check_{'on' if checked else 'off'}_{state}"] = svg(40, 40, body, defs)
    return out


def slider_parts():
    out = {}
    # Track and fill: three-slice 48 x 16 (corners 16, tile 16 x 16).
    body = rounded(1, 2, 46, 12, 6, mix("olive_dark", "ink", 0.5), stroke())
    body += f'<path d="M6,5 H42" stroke="{c("ink")}" stroke-width="2" opacity="0.5"/>'
    out["slider_track"] = svg(48, 16, body)
    defs = lin("g", [(0, "signal_light"), (1, "signal_dark")])
    body = rounded(3, 4, 42, 8, 4, "url(#g)")
    out["slider_fill"] = svg(48, 16, body, defs)
    # Thumb: a round knob, 32 x 32.
    for state in STATES:
        ring = {"normal": c("steel_light"), "hover": mix("steel_light", "white", 0.4),
                "pressed": c("steel"), "disabled": grey(c("steel_light"))}[state]
        core = c("signal") if state != "disabled" else grey(c("signal"))
        if state == "hover":
            core = c("signal_light")
        defs = rad("k", [(0, mix(ring, "white", 0.5)), (0.6, ring), (1, mix(ring, "ink", 0.4))])
        body = ""
        if state != "pressed":
            body += f'<circle cx="17" cy="18.5" r="13" fill="{c("ink")}" opacity="0.3"/>'
        off = 1 if state == "pressed" else 0
        body += f'<circle cx="16" cy="{15 + off}" r="13" fill="url(#k)" {stroke()}/>'
        body += f'<circle cx="16" cy="{15 + off}" r="5.5" fill="{core}" {stroke(1.5)}/>'
        out[f"slider_thumb_{state}"] = svg(32, 32, body, defs)
    return out


def progress_parts():
    """Bars for loading, health and experience: a 256 x 28 frame drawn first,
    then a fill of the same size cut to the shown share. Unit health bars are
    48 x 8."""
    out = {}
    body = rounded(1, 1, 254, 26, 8, mix("olive_dark", "ink", 0.55), stroke())
    body += f'<path d="M8,5 H248" stroke="{c("ink")}" stroke-width="2" opacity="0.5"/>'
    out["progress_frame"] = svg(256, 28, body)
    for name, (light, base, dark) in {"green": ("go", "go", "go_dark"),
                                      "amber": ("signal_light", "signal", "signal_dark"),
                                      "red": ("alert", "alert", "alert_dark")}.items():
        defs = lin("b", [(0, mix(c(light), "white", 0.35)), (0.45, c(base)), (1, c(dark))])
        body = rounded(4, 4, 248, 20, 6, "url(#b)")
        body += f'<path d="M9,8 H243" stroke="{c("white")}" stroke-width="2" opacity="0.35"/>'
        out[f"progress_fill_{name}"] = svg(256, 28, body, defs)
    out["health_back"] = svg(48, 8, rounded(0.5, 0.5, 47, 7, 2, c("ink"), 'opacity="0.75"'))
    for name, col in (("green", "go"), ("amber", "signal"), ("red", "alert")):
        out[f"health_fill_{name}"] = svg(48, 8, rounded(1.5, 1.5, 45, 5, 1.5, c(col)) +
                                         f'<path d="M3,2.5 H45" stroke="{c("white")}" stroke-width="1" opacity="0.45"/>')
    return out


def pager_parts():
    """Page dots and the sweeping disc of timed offers. The dot is a strip of
    two 24 x 24 frames: frame 0 marks the current page (amber), frame 1 every
    other page (a smaller khaki dot). The disc (64 x 64) is cut into a sector
    by the radial progress bar, so it fills its square's inscribed circle."""
    out = {}
    body = f'<circle cx="12.5" cy="14" r="8" fill="{c("ink")}" opacity="0.3"/>'
    defs = rad("cur", [(0, c("signal_light")), (0.7, c("signal")), (1, c("signal_dark"))])
    body += f'<circle cx="12" cy="12" r="8" fill="url(#cur)" {stroke()}/>'
    body += f'<circle cx="36.5" cy="13.5" r="5" fill="{c("ink")}" opacity="0.3"/>'
    body += f'<circle cx="36" cy="12" r="5" fill="{c("khaki_light")}" {stroke(1.5)}/>'
    out["page_dot"] = svg(48, 24, body, defs, meta={"frames": 2})
    defs = rad("disc", [(0, mix("signal_light", "white", 0.2)), (0.75, c("signal")),
                        (1, c("signal_dark"))], 0.5, 0.5, 0.5)
    body = f'<circle cx="32" cy="32" r="32" fill="url(#disc)" opacity="0.8"/>'
    body += f'<circle cx="32" cy="32" r="29" fill="none" stroke="{c("ink")}" stroke-width="2" opacity="0.35"/>'
    out["progress_disc"] = svg(64, 64, body, defs)
    return out


def tabs():
    """Tabs 144 x 44, open at the bottom so they sit on a panel's top edge."""
    out = {}
    for state in STATES:
        active = state == "pressed"
        fill = {"normal": mix("olive_dark", "ink", 0.2), "hover": c("olive"),
                "pressed": c("olive_dark"), "disabled": grey(mix("olive_dark", "ink", 0.2))}[state]
        top = 2 if active else 7
        body = (f'<path d="M2,44 V{top + 8} Q2,{top} 10,{top} H134 Q142,{top} 142,{top + 8} V44" '
                f'fill="{fill}" {stroke()}/>')
        edge = c("signal") if active else c("olive_light")
        if state == "disabled":
            edge = grey(c("olive_light"))
        body += f'<path d="M12,{top + 3} H132" stroke="{edge}" stroke-width="{3 if active else 1.5}" opacity="0.9"/>'
        out[f"tab_{'active' if active else state}"] = svg(144, 44, body)
    return out


def edit_parts():
    out = {}
    out["edit_cursor"] = svg(4, 24, rounded(0.5, 0, 3, 24, 1, c("signal")))
    # The selection band of lists and edit boxes, three-slice 48 x 32.
    out["selection"] = svg(48, 32, rounded(1, 1, 46, 30, 4, c("signal"), 'opacity="0.45"'))
    return out


def camo_tile():
    """A seamless 128 x 128 woodland camouflage for screen backgrounds.
    Blobs that cross an edge are drawn again on the other side."""
    rnd = Rand(1234)
    colours = [mix("olive_dark", "ink", 0.15), mix("olive", "olive_dark", 0.4),
               mix("khaki_dark", "olive_dark", 0.5), mix("ink", "olive_dark", 0.4)]
    body = f'<rect width="128" height="128" fill="{mix("olive_dark", "olive", 0.25)}"/>'
    for i in range(22):
        col = colours[i % len(colours)]
        cx, cy = rnd.uniform(0, 128), rnd.uniform(0, 128)
        pts = []
        n = 7
        for k in range(n):
            import math
            a = 2 * math.pi * k / n + rnd.uniform(-0.3, 0.3)
            rr = rnd.uniform(8, 20)
            pts.append((math.cos(a) * rr * 1.5, math.sin(a) * rr))
        d = "M" + " ".join(f"{x:.1f},{y:.1f}" for x, y in pts) + "Z"
        for ox in (-128, 0, 128):
            for oy in (-128, 0, 128):
                body += (f'<path d="{d}" transform="translate({cx + ox:.1f},{cy + oy:.1f})" fill="{col}" '
                         f'stroke="{col}" stroke-width="6" stroke-linejoin="round"/>')
    return {"camo_tile": svg(128, 128, body)}


def balloon():
    """The notification balloon, a three-slice strip 88 px high: a steel
    frame round an olive field with an amber band along its bottom edge. The
    left and right pieces (32 wide) hold the rounded ends; the middle piece
    (32 wide) is uniform along its length so it repeats without seams."""
    h = 88
    frame, field, band = c("steel"), c("olive_dark"), c("signal")
    ink = c("ink")
    out = {}
    # Middle: the frame's top and bottom runs with the field between.
    body = (f'<rect x="0" y="1" width="32" height="{h - 6}" fill="{frame}"/>'
            f'<rect x="0" y="7" width="32" height="{h - 20}" fill="{field}"/>'
            f'<rect x="0" y="{h - 13}" width="32" height="5" fill="{band}"/>'
            f'<path d="M0,2 H32" stroke="{ink}" stroke-width="2"/>'
            f'<path d="M0,{h - 5} H32" stroke="{ink}" stroke-width="2"/>'
            f'<path d="M0,4.5 H32" stroke="{c("steel_light")}" stroke-width="1.5" opacity="0.8"/>'
            f'<path d="M0,7.5 H32" stroke="{ink}" stroke-width="1.5" opacity="0.4"/>'
            f'<rect x="0" y="{h - 4}" width="32" height="3" fill="{ink}" opacity="0.3"/>')
    out["balloon_middle"] = svg(32, h, body)
    for side in ("left", "right"):
        # Drawn as the left end; the right end is its mirror image.
        body = (rounded(1, 1, 62, h - 6, 12, frame, stroke())
                + rounded(7, 7, 56, h - 20, 6, field, "")
                + f'<rect x="7" y="{h - 13}" width="56" height="5" fill="{band}"/>'
                + f'<path d="M8,4.5 H40" stroke="{c("steel_light")}" stroke-width="1.5" opacity="0.8"/>'
                + f'<path d="M8.5,{h - 16} V8.5 H40" fill="none" stroke="{ink}" stroke-width="1.5" opacity="0.4"/>'
                + rivet(4.5, h / 2 - 3, 2.0)
                + f'<rect x="3" y="{h - 4}" width="60" height="3" rx="1.5" fill="{ink}" opacity="0.3"/>')
        if side == "right":
            body = f'<g transform="translate(32,0) scale(-1,1)">{body}</g>'
        out["balloon_" + side] = svg(32, h, f'<svg width="32" height="{h}" overflow="hidden">{body}</svg>')
    return out


def main(root):
    folder = os.path.join(root, "art", "ui")
    made = {}
    for part in (frames, buttons, price_parts, check_boxes, slider_parts, progress_parts, pager_parts, tabs, edit_parts, camo_tile, balloon):
        made.update(part())
    for name, text in made.items():
        write(os.path.join(folder, name + ".svg"), text)
    return made


if __name__ == "__main__":
    import sys
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
