"""Geometry shared by the campaign generator and the level pictures: the
game's path curve, distances to it, the tower-cell grid of the 1024 x 768
reference field, and where a road crosses a river."""

import math

W, H = 1024, 768
CELL, COLS, ROWS, X0, Y0 = 40, 26, 20, -8, -16


def bspline(points, step=0.02):
    """Samples of the game's path curve through the control points: a
    uniform cubic B-spline with one mirrored point added at each end."""
    p = list(points)
    p = [(2 * p[0][0] - p[1][0], 2 * p[0][1] - p[1][1])] + p + \
        [(2 * p[-1][0] - p[-2][0], 2 * p[-1][1] - p[-2][1])]
    out = []
    for i in range(len(p) - 3):
        a, b, cc, d = p[i:i + 4]
        t = 0.0
        while t <= 1.0 + 1e-9:
            t2, t3 = t * t, t * t * t
            w0 = (1 - 3 * t + 3 * t2 - t3) / 6
            w1 = (4 - 6 * t2 + 3 * t3) / 6
            w2 = (1 + 3 * t + 3 * t2 - 3 * t3) / 6
            w3 = t3 / 6
            out.append((w0 * a[0] + w1 * b[0] + w2 * cc[0] + w3 * d[0],
                        w0 * a[1] + w1 * b[1] + w2 * cc[1] + w3 * d[1]))
            t += step
    return out


def distance_to_polyline(px, py, pts):
    best = 1e18
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        l2 = dx * dx + dy * dy or 1.0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / l2))
        best = min(best, math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)))
    return best


def near_polyline(px, py, pts, dist):
    return distance_to_polyline(px, py, pts) < dist


def cell_centre(col, row):
    return X0 + col * CELL + CELL / 2, Y0 + row * CELL + CELL / 2


def offset_polyline(points, distance):
    """The control points moved sideways (to the right of the direction of
    travel) by `distance` units: a satellite lane beside a road."""
    out = []
    for i, (x, y) in enumerate(points):
        ax, ay = points[max(i - 1, 0)]
        bx, by = points[min(i + 1, len(points) - 1)]
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy) or 1.0
        out.append((round(x - dy / length * distance), round(y + dx / length * distance)))
    return out


def segment_crossing(p0, p1, q0, q1):
    """The point where segments p0-p1 and q0-q1 cross, or None."""
    rx, ry = p1[0] - p0[0], p1[1] - p0[1]
    sx, sy = q1[0] - q0[0], q1[1] - q0[1]
    den = rx * sy - ry * sx
    if abs(den) < 1e-9:
        return None
    qpx, qpy = q0[0] - p0[0], q0[1] - p0[1]
    t = (qpx * sy - qpy * sx) / den
    u = (qpx * ry - qpy * rx) / den
    if 0 <= t <= 1 and 0 <= u <= 1:
        return p0[0] + t * rx, p0[1] + t * ry
    return None


def crossings(road, river):
    """Where the sampled road crosses the sampled river: (point, index of the
    road sample just before it)."""
    out = []
    for i, (a, b) in enumerate(zip(road, road[1:])):
        for q0, q1 in zip(river, river[1:]):
            hit = segment_crossing(a, b, q0, q1)
            if hit:
                out.append((hit, i))
                break
    return out


def point_along(samples, index, hit, distance):
    """The point `distance` units along the sampled curve from `hit` (which
    lies after sample `index`); negative distances go backwards."""
    if distance >= 0:
        prev, i, left = hit, index + 1, distance
        while i < len(samples):
            seg = math.hypot(samples[i][0] - prev[0], samples[i][1] - prev[1])
            if seg >= left:
                t = left / seg if seg else 0
                return prev[0] + (samples[i][0] - prev[0]) * t, prev[1] + (samples[i][1] - prev[1]) * t
            left -= seg
            prev, i = samples[i], i + 1
        return samples[-1]
    prev, i, left = hit, index, -distance
    while i >= 0:
        seg = math.hypot(samples[i][0] - prev[0], samples[i][1] - prev[1])
        if seg >= left:
            t = left / seg if seg else 0
            return prev[0] + (samples[i][0] - prev[0]) * t, prev[1] + (samples[i][1] - prev[1]) * t
        left -= seg
        prev, i = samples[i], i - 1
    return samples[0]
