"""Forms to light: tubes along curves, lit spheres, faceted rocks."""

import math

from canvas import COLUMNS


def bezier(points, steps=200):
    """Points along a Bezier curve of any degree."""
    out = []
    for i in range(steps + 1):
        t = i / steps
        pts = list(points)
        while len(pts) > 1:
            pts = [((1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1]) for a, b in zip(pts, pts[1:])]
        out.append(pts[0])
    return out


def tube(canvas, path, radius, shade):
    """A limb of varying radius along `path` (pixel points).

    radius(t) in pixel rows; shade(u, t, x, y) -> colour, where u runs from -1
    on the left (lit) side across to 1 on the right, t from 0 to 1 along the
    path. Distances are in screen proportions."""
    a = canvas.aspect
    n = len(path)
    cache = {}
    ys = [p[1] for p in path]
    xs = [p[0] for p in path]
    rmax = max(radius(i / (n - 1)) for i in range(n))
    for y in range(max(0, int(min(ys) - rmax - 1)), min(canvas.height, int(max(ys) + rmax + 2))):
        for x in range(max(0, int(min(xs) - rmax / a - 1)), min(COLUMNS, int(max(xs) + rmax / a + 2))):
            cx, cy = x + 0.5, y + 0.5
            best = None
            for i in range(0, n):
                px, py = path[i]
                d = ((cx - px) * a) ** 2 + (cy - py) ** 2
                if best is None or d < best[0]:
                    best = (d, i)
            d, i = best
            t = i / (n - 1)
            r = radius(t)
            if d > r * r:
                continue
            j0, j1 = max(0, i - 1), min(n - 1, i + 1)
            tx, ty = (path[j1][0] - path[j0][0]) * a, path[j1][1] - path[j0][1]
            norm = math.hypot(tx, ty) or 1.0
            tx, ty = tx / norm, ty / norm
            # Across the limb: u < 0 on the side facing the upper-left light.
            nx_, ny_ = ty, -tx
            if nx_ * -0.6 + ny_ * -0.8 < 0:
                nx_, ny_ = -nx_, -ny_
            dx, dy = (cx - path[i][0]) * a, cy - path[i][1]
            u = max(-1.0, min(1.0, -(dx * nx_ + dy * ny_) / r))
            colour = shade(u, t, x, y)
            if colour is not None:
                canvas.set(x, y, colour)
            cache[(x, y)] = (u, t)
    return cache


def sphere_light(canvas, cx, cy, ry, x, y, light=(-0.55, -0.65, 0.52)):
    """Lambert light on a sphere in screen proportions; None outside."""
    rx = ry / canvas.aspect
    nx = (x + 0.5 - cx) / rx
    ny = (y + 0.5 - cy) / ry
    r2 = nx * nx + ny * ny
    if r2 > 1.0:
        return None
    nz = math.sqrt(1.0 - r2)
    lx, ly, lz = light
    norm = math.sqrt(lx * lx + ly * ly + lz * lz)
    return max(0.0, (nx * lx + ny * ly + nz * lz) / norm)


def rock_polygon(rng, cx, cy, ry, aspect, sides=7, jitter=0.25, flat_bottom=True):
    rx = ry / aspect
    pts = []
    start = rng.random() * math.pi
    for k in range(sides):
        ang = start + 2 * math.pi * k / sides
        r = 1.0 + (rng.random() - 0.5) * 2 * jitter
        y = cy + math.sin(ang) * ry * r
        if flat_bottom and y > cy + ry * 0.55:
            y = cy + ry * 0.55
        pts.append((cx + math.cos(ang) * rx * r, y))
    return pts


def facets(points, peak):
    """Triangles from a peak point to each edge of the polygon."""
    n = len(points)
    return [(peak, points[i], points[(i + 1) % n]) for i in range(n)]


def facet_light(tri, light=(-0.6, -0.8)):
    """How much a facet faces the light: its centroid's direction from the peak."""
    (px, py), a, b = tri
    mx, my = (a[0] + b[0]) / 2 - px, (a[1] + b[1]) / 2 - py
    norm = math.hypot(mx, my) or 1.0
    return (mx * light[0] + my * light[1]) / norm
