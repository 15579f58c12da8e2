"""Sugar pickups: the bigger the value, the bigger the sweet. All three are
drawn for pixelsPerUnit 120 and sit on a soft golden glow so they read as
"take me" against the cloth.
"""
from draw import PAL, Canvas, darker, star_points, swirl_disk, union, inter


def _glow(c, cx, cy, r):
    c.glow(c.circle(cx, cy, r), PAL["lemon"], r * 0.45, 0.55)


def candy(size=64):
    """Value 5: a small wrapped candy."""
    c = Canvas(size, size)
    m = size / 2
    _glow(c, m, m, 15)
    c.shadow(m, m + 11, 14, 3.5, 0.25)
    for side in (-1, 1):
        tw = c.poly([(m + side * 8, m), (m + side * 21, m - 9), (m + side * 19, m), (m + side * 21, m + 9)])
        c.shape(tw, PAL["pink_light"], light=0.2, rim=0.5)
        c.fill(c.line([(m + side * 12, m - 3), (m + side * 18, m - 6)], 1.0), PAL["white"], 0.8)
        c.fill(c.line([(m + side * 12, m + 3), (m + side * 18, m + 6)], 1.0), PAL["white"], 0.8)
    body = c.ellipse(m, m, 12, 9.5)
    c.fill(body, PAL["pink"])
    stripes = union(*[c.poly([(m + k - 3, m - 11), (m + k + 1, m - 11), (m + k - 5, m + 11), (m - 9 + k, m + 11)])
                      for k in (-6, 2, 10)])
    c.fill(inter(stripes, body), PAL["white"], 0.85)
    c.shape(body, PAL["pink"], base=False, light=0.7)
    return c


def lollipop(size=80):
    """Value 10: a bigger lollipop on a stick."""
    c = Canvas(size, size)
    m = size / 2
    _glow(c, m, m - 4, 22)
    c.shadow(m + 2, m + 24, 16, 4, 0.25)
    c.shape(c.line([(m + 1, m + 6), (m + 5, m + 26)], 4.0), PAL["cream"], light=0, rim=0.6)
    disk = c.circle(m, m - 5, 17)
    swirl_disk(c, m, m - 5, 17, PAL["white"], PAL["pink"], n=3, twist=200, shade=False)
    swirl_disk(c, m, m - 5, 17, None, PAL["mint"], n=3, twist=200, shade=False, offset=60)
    c.shape(disk, PAL["white"], base=False, light=0.7, rim=0.5, rim_color=darker(PAL["pink"], 0.3))
    # a ribbon bow on the stick
    for side in (-1, 1):
        c.shape(c.poly([(m + 2, m + 13), (m + 2 + side * 9, m + 8), (m + 2 + side * 8, m + 18)]), PAL["blue"], light=0.3)
    c.shape(c.circle(m + 2, m + 13, 2.6), PAL["blue_light"], light=0, rim=0.5)
    return c


def cake(size=96):
    """Value 20: a big slice of layer cake."""
    c = Canvas(size, size)
    m = size / 2
    _glow(c, m, m, 30)
    c.shadow(m + 2, m + 24, 30, 5.5, 0.28)
    tip, back_r, front_r = (m - 32, m + 4), (m + 24, m - 19), (m + 32, m - 3)
    depth = 22
    # front face with sponge and cream layers
    front = c.poly([tip, front_r, (front_r[0], front_r[1] + depth), (tip[0], tip[1] + depth)])
    c.fill(front, PAL["lemon"])
    for k, col in ((0.33, PAL["pink_light"]), (0.66, PAL["cream"])):
        y0 = k * depth
        band = c.poly([(tip[0], tip[1] + y0 - 1.8), (front_r[0], front_r[1] + y0 - 1.8),
                       (front_r[0], front_r[1] + y0 + 1.8), (tip[0], tip[1] + y0 + 1.8)])
        c.fill(band, col)
    c.shape(front, PAL["lemon"], base=False, light=0.25, rim=0.5, rim_color=PAL["gold_dark"])
    # the crust side at the right
    side = c.poly([front_r, back_r, (back_r[0], back_r[1] + depth), (front_r[0], front_r[1] + depth)])
    c.shape(side, PAL["caramel"], light=0.1, rim=0.5)
    # frosting top with drips over the front edge
    top = c.poly([tip, back_r, front_r])
    drips = union(*[c.ellipse(tip[0] + (front_r[0] - tip[0]) * t, tip[1] + (front_r[1] - tip[1]) * t + 3, 3.2, 4.5)
                    for t in (0.12, 0.38, 0.62, 0.86)])
    c.shape(union(top, drips), PAL["pink"], light=0.6, rim=0.5)
    for sx, sy, col in ((-16, 1, "lemon"), (-4, -5, "mint"), (6, -9, "white"), (18, -9, "aqua"), (-9, -2, "white")):
        c.fill(c.rrect(m + sx - 2, m + sy - 0.9, m + sx + 2, m + sy + 0.9, 0.9), PAL[col])
    # cream dollop with a golden star on top
    c.shape(union(c.ellipse(m + 14, m - 12, 8, 4.5), c.circle(m + 14, m - 16, 5)), PAL["cream"], light=0.5)
    c.shape(c.poly(star_points(m + 14, m - 24, 7.5, 3.4)), PAL["gold"], light=0.5, rim=0.5)
    return c


def build():
    yield "pickups/sugar5.png", candy().result()
    yield "pickups/sugar10.png", lollipop().result()
    yield "pickups/sugar20.png", cake().result()
