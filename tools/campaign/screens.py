"""What the battle's screens show of the 1024 x 768 field, and where their
panels and wave markers cover it.

The logical screen is 768 high and as wide as the player's screen shape
(a 1024 x 768 window; fullscreen 960 on 5:4, 1228 on 16:10, 1365 on 16:9);
the camera (cPanZoom) covers it with the field, centred, so a wider screen
cuts the field's top and bottom and a narrower one its sides. The panels
stand at the screen's corners and edges whatever its shape: the counters
(gold, lives, waves) at the top left, the speed-up, pause and settings
buttons at the top right, the wave markers' kind panel at the top's middle,
the hero deck (at its widest, the hero phase's six slots and its done
button) at the bottom left, the open towers bar at the bottom right. The
wave-entry markers stack on the border of the central 4:3 frame where the
line from a path's start to the field's centre crosses it (the game's
placement, "borders" and "pointer_borders" of game/main_wave_marker.xml).

The numbers are those of game/statistic.xml, game/game.xml,
game/towers_bar_v1.xml and game/main_wave_marker.xml, a few pixels wider;
the game's roads check (App.Screens/CampaignRoads) measures the real ones
on each screen and fails where they moved past these.
"""

from geometry import W as FIELD_W, H as FIELD_H

SCREEN_H = 768
# Logical widths of the shapes the game runs on, and the ones between (the
# panels of a shape between two others fall between theirs, but their union
# does not cover it: each is checked).
SCREEN_WIDTHS = (960, 1024, 1088, 1152, 1228, 1296, 1365)

PANEL_MARGIN = 4


def panels(width):
    """The panels' rectangles (x0, y0, x1, y1) on a screen of that width."""
    h, m = SCREEN_H, PANEL_MARGIN
    mid = width / 2
    return [
        (0, 0, 408 + m, 64 + m),                  # counters: money, lives, waves
        (width - 200 - m, 0, width, 64 + m),       # speed-up, pause, settings
        (mid - 108 - m, 72 - m, mid + 108 + m, 120 + m),  # the wave's kinds
        (0, h - 92 - m, 624 + m, h),               # hero deck, hero phase's six slots and done
        (width - 416 - m, h - 92 - m, width, h),   # open towers bar and its arrow
    ]


def view(width):
    """The camera on a screen of that width: zoom and the field's point at
    the screen's top-left corner."""
    zoom = max(width / FIELD_W, SCREEN_H / FIELD_H)
    return zoom, ((FIELD_W - width / zoom) / 2, (FIELD_H - SCREEN_H / zoom) / 2)


def to_field(width, rect):
    zoom, (ox, oy) = view(width)
    x0, y0, x1, y1 = rect
    return (ox + x0 / zoom, oy + y0 / zoom, ox + x1 / zoom, oy + y1 / zoom)


def visible(width):
    """The field's part the screen shows."""
    return to_field(width, (0, 0, width, SCREEN_H))


# game/main_wave_marker.xml
MARKER_BORDERS = 72
POINTER_BORDERS = 22
MARKER_SIZE = 48          # a marker's big size, world units along the edge
MARKERS_SHOWN = 3


def _border_point(width, start, inset):
    """Where the line from a path's start to the field's centre crosses the
    border rectangle (its edges tried top, bottom, left, right), and which
    edge: the game's wave-marker placement."""
    zoom, (ox, oy) = view(width)
    w, h = width / zoom, SCREEN_H / zoom
    g = (w - h * 4 / 3) * 0.5
    left, right = inset + g + ox, w - inset - g + ox
    top, bottom = inset + oy, h - inset + oy
    mx, my = w * 0.5 + ox, h * 0.5 + oy

    def cross(sx, sy):
        for edge, (ax, ay, bx, by) in (("top", (left, top, right, top)),
                                       ("bottom", (left, bottom, right, bottom)),
                                       ("left", (left, top, left, bottom)),
                                       ("right", (right, top, right, bottom))):
            rx, ry, qx, qy = mx - sx, my - sy, bx - ax, by - ay
            den = rx * qy - ry * qx
            if abs(den) < 1e-9:
                continue
            t = ((ax - sx) * qy - (ay - sy) * qx) / den
            u = ((ax - sx) * ry - (ay - sy) * rx) / den
            if 0 <= t <= 1 and 0 <= u <= 1:
                return edge, (sx + t * rx, sy + t * ry)
        return None

    hit = cross(*start)
    if hit is None:
        length = (mx * mx + my * my) ** 0.5
        dx, dy = start[0] - mx, start[1] - my
        d = (dx * dx + dy * dy) ** 0.5 or 1.0
        hit = cross(mx + dx / d * length, my + dy / d * length)
    return hit


def entry_markers(width, start):
    """The field rectangles that a path's entry markers cover on a screen of
    that width: the stack (a full one of three big markers reaches one
    marker further towards its tail) and the pointer."""
    zoom, _ = view(width)
    out = []
    hit = _border_point(width, start, MARKER_BORDERS)
    if hit:
        edge, (px, py) = hit
        half = MARKER_SIZE / 2 / zoom + PANEL_MARGIN
        lo, hi = -MARKER_SIZE - PANEL_MARGIN, MARKER_SIZE * (MARKERS_SHOWN - 1) + PANEL_MARGIN
        if edge in ("top", "bottom"):
            out.append((px + lo, py - half, px + hi, py + half))
        else:
            out.append((px - half, py + lo, px + half, py + hi))
    hit = _border_point(width, start, POINTER_BORDERS)
    if hit:
        _, (px, py) = hit
        half = 20 / zoom + PANEL_MARGIN
        out.append((px - half, py - half, px + half, py + half))
    return out


def covered(width, starts):
    """Every field rectangle a panel or an entry marker covers on a screen of
    that width, for paths starting at `starts`."""
    out = [to_field(width, r) for r in panels(width)]
    for s in starts:
        out += entry_markers(width, s)
    return out


def square_clear(x, y, half, starts, widths=SCREEN_WIDTHS):
    """Whether the square of half size `half` around (x, y) lies whole on
    every screen and clear of every panel and entry marker there."""
    for width in widths:
        vx0, vy0, vx1, vy1 = visible(width)
        if x - half < vx0 or y - half < vy0 or x + half > vx1 or y + half > vy1:
            return False
        for x0, y0, x1, y1 in covered(width, starts):
            if x + half > x0 and x - half < x1 and y + half > y0 and y - half < y1:
                return False
    return True
