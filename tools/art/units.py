"""Unit frames: six heroes and three enemy kinds, each with idle, walk and
attack in four facings; down, right and up are drawn, left is the right
frame mirrored along x, written as a picture of its own so that a frame
animation can name it like the others.

Frames are 96x96 for pixelsPerUnit 100 (0.96 world units): the body is
about 0.6 units wide, the size of the unit's body circle, and weapons
swing into the margin. The picture centre is the unit's position; feet
rest at y = 74 so the body's mass sits on the centre and the soft shadow
just below it.

Each kind is one function draw(c, d, p, X, Y, G): c is the canvas, d the
facing, p the pose, (X, Y) the body anchor after bob and lunge, G the
ground line under the feet.
"""
import math
from dataclasses import dataclass

from PIL import ImageOps

from draw import PAL, Canvas, darker, lighter, star_points, swirl_disk, union, inter

SIZE = 96
CX = 48
GROUND = 74
DIRS = ("down", "right", "up")


@dataclass
class Pose:
    bob: float = 0.0      # body lift in px (negative is up)
    squash: float = 0.0   # > 0: wider and shorter (breath, wobble)
    step: float = 0.0     # -1..1: which foot is lifted / forward
    swing: float = 0.0    # attack phase: -1 wind-up, 1 strike, 0 rest
    lunge: float = 0.0    # px moved towards the facing
    strike: bool = False  # the frame that shows the hit (swoosh, flash)


IDLE = [Pose(), Pose(bob=0.8, squash=0.035)]
WALK = [Pose(step=1.0), Pose(step=0.0, bob=-2.5), Pose(step=-1.0), Pose(step=0.0, bob=-2.5)]
ATTACK = [Pose(swing=-1.0, lunge=-2.0, squash=0.04),
          Pose(swing=1.0, lunge=5.0, strike=True, squash=-0.03),
          Pose(swing=1.15, lunge=3.0, squash=-0.01),
          Pose(swing=0.3, lunge=0.5)]
ANIMS = {"idle": IDLE, "walk": WALK, "attack": ATTACK}

FACING = {"down": (0, 1), "right": (1, 0), "up": (0, -1)}


# ---------------------------------------------------------------- parts
def feet(c, d, p, X, G, spread, color, rx=5.5, ry=3.6):
    """Two stubby feet; the lifted one alternates with p.step."""
    if d == "right":
        back_x, front_x = X - 5 - 5 * p.step, X + 5 + 5 * p.step
        lift_b, lift_f = 2.5 * max(-p.step, 0), 2.5 * max(p.step, 0)
        c.shape(c.ellipse(back_x, G - 2 - lift_b, rx + 0.5, ry), darker(color, 0.18), light=0.3)
        c.shape(c.ellipse(front_x + 1, G - 1.5 - lift_f, rx + 1, ry), color, light=0.3)
    else:
        lift_l, lift_r = 3.5 * max(p.step, 0), 3.5 * max(-p.step, 0)
        c.shape(c.ellipse(X - spread, G - 2 - lift_l, rx, ry), color, light=0.3)
        c.shape(c.ellipse(X + spread, G - 2 - lift_r, rx, ry), color, light=0.3)


def eyes(c, d, x, y, s=1.0, angry=False, sclera=None):
    """Face features: two eyes looking at the viewer, one eye in profile,
    none from the back."""
    ink = PAL["ink"]
    if d == "up":
        return
    spots = [(x - 6.5 * s, y), (x + 6.5 * s, y)] if d == "down" else [(x + 7.5 * s, y)]
    for ex, ey in spots:
        if sclera:
            c.fill(c.ellipse(ex, ey, 4.2 * s, 3.8 * s), sclera)
            c.fill(c.ellipse(ex + (1.2 * s if d == "right" else 0), ey + 0.6 * s, 2.2 * s, 2.6 * s), ink)
        else:
            c.fill(c.ellipse(ex, ey, 2.7 * s, 3.5 * s), ink)
        c.glint(ex - 0.9 * s, ey - 1.3 * s, 1.05 * s)
        if angry:
            # brows slanting down towards the nose
            nose = 1 if (d == "right" or ex < x) else -1
            c.fill(c.line([(ex - 4 * s * nose, ey - 7.2 * s), (ex + 3.6 * s * nose, ey - 4.4 * s)], 2.2 * s), ink)


def mouth(c, d, x, y, s=1.0, kind="smile", open_=0.0):
    ink = PAL["ink"]
    if d == "up":
        return
    mx = x if d == "down" else x + 11 * s
    if kind == "smile":
        if open_ > 0:
            c.fill(c.ellipse(mx, y + 0.5 * s, 3.0 * s, (1.6 + 2.2 * open_) * s), ink)
            c.fill(c.ellipse(mx, y + (1.2 + open_) * s, 1.8 * s, 1.0 * s), PAL["blush"])
        else:
            w = 3.2 * s if d == "down" else 2.2 * s
            c.fill(c.line([(mx - w, y), (mx - w * 0.4, y + 1.6 * s), (mx + w * 0.4, y + 1.6 * s), (mx + w, y)], 1.5 * s), ink)
    else:  # grumpy: a wide frown with a fang
        w = 4.2 * s if d == "down" else 2.8 * s
        if open_ > 0:
            c.fill(c.ellipse(mx, y + 0.8 * s, w, (1.8 + 2.4 * open_) * s), ink)
        else:
            c.fill(c.line([(mx - w, y + 1.8 * s), (mx, y), (mx + w, y + 1.8 * s)], 1.7 * s), ink)
        fx = mx + (w * 0.45 if d == "down" else -w * 0.1)
        c.fill(c.poly([(fx - 1.4 * s, y + 0.6 * s), (fx + 1.4 * s, y + 0.6 * s), (fx, y + 3.6 * s)]), PAL["cream"])


def blush(c, d, x, y, s=1.0):
    if d == "down":
        for bx in (x - 10.5 * s, x + 10.5 * s):
            c.fill(c.ellipse(bx, y, 3.0 * s, 1.8 * s), PAL["blush"], 0.55)
    elif d == "right":
        c.fill(c.ellipse(x + 3.5 * s, y, 2.8 * s, 1.8 * s), PAL["blush"], 0.55)


def badge(c, team, x, y, r=6.5):
    """Team badge: heroes wear a round blue one with a white star, enemies
    a dark spiky one with a red core."""
    if team == "hero":
        c.fill(c.circle(x, y, r + 1.3), PAL["white"])
        c.shape(c.circle(x, y, r), PAL["blue"], light=0.5, rim=0.4)
        c.fill(c.poly(star_points(x, y + 0.3, r * 0.68, r * 0.3)), PAL["white"])
    else:
        c.fill(c.poly(star_points(x, y, r * 1.45, r * 0.85, n=8)), PAL["cream"])
        c.shape(c.poly(star_points(x, y, r * 1.2, r * 0.7, n=8)), PAL["plum"], light=0.25, rim=0)
        c.shape(c.circle(x, y, r * 0.42), PAL["red"], light=0.4, rim=0)


def blade_points(hx, hy, theta, length, width):
    """A sword blade from hilt (hx, hy) pointing theta degrees clockwise
    from up."""
    a = math.radians(theta)
    ux, uy = math.sin(a), -math.cos(a)
    nx, ny = -uy, ux
    w = width / 2
    return [(hx + nx * w, hy + ny * w),
            (hx + ux * length * 0.82 + nx * w, hy + uy * length * 0.82 + ny * w),
            (hx + ux * length, hy + uy * length),
            (hx + ux * length * 0.82 - nx * w, hy + uy * length * 0.82 - ny * w),
            (hx - nx * w, hy - ny * w)]


def swing_angle(p, rest, wind, hit):
    """Weapon angle for a pose: from rest back to the wind-up, then through
    rest to the hit."""
    if p.swing < 0:
        return rest + (wind - rest) * -p.swing
    return rest + (hit - rest) * p.swing


def along(x, y, theta, dist):
    a = math.radians(theta)
    return x + math.sin(a) * dist, y - math.cos(a) * dist


def sword(c, hx, hy, theta, length=26, blade=None, guard=None):
    blade = blade or PAL["silver"]
    guard = guard or PAL["blue"]
    c.shape(c.poly(blade_points(hx, hy, theta, length, 5.5)), blade, light=0.6)
    a = math.radians(theta)
    nx, ny = math.cos(a), math.sin(a)
    c.shape(c.line([(hx - nx * 6, hy - ny * 6), (hx + nx * 6, hy + ny * 6)], 3.2), guard, light=0.3)
    gx, gy = along(hx, hy, theta, -5)
    c.fill(c.line([(hx, hy), (gx, gy)], 2.8), PAL["choc"])
    px, py = along(hx, hy, theta, -6.5)
    c.shape(c.circle(px, py, 2.4), guard, light=0.3)


def swoosh(c, cx, cy, r, a0, a1, color=None, width=7.0):
    """A fading arc behind a swing: brightest at the leading edge a1."""
    color = color or PAL["white"]
    steps = 6
    for i in range(steps):
        t0 = i / steps
        t1 = (i + 1) / steps
        b0 = a0 + (a1 - a0) * t0
        b1 = a0 + (a1 - a0) * t1
        w = width * (0.35 + 0.65 * t1)
        c.fill(c.arc_band(cx, cy, r + w / 2, r - w / 2, b0, b1, 8), color, 0.15 + 0.6 * t1)


def sparkle(c, x, y, r, color=None, alpha=1.0):
    color = color or PAL["white"]
    c.fill(c.poly(star_points(x, y, r, r * 0.28, n=4, angle=0)), color, alpha)


def hand(c, x, y, color, r=3.6):
    c.shape(c.circle(x, y, r), color, light=0.35, rim=0.5)


# ---------------------------------------------------------------- heroes
def knight(c, d, p, X, Y, G):
    """Hero 0: a round peppermint candy in a silver helmet, with a sword."""
    body_c, stripe = PAL["cream"], PAL["blue_light"]
    bx, by = X, Y + 4
    feet(c, d, p, X, G, 9, PAL["steel"])
    # sword angle by facing: rest, wind-up and strike
    rest, wind, hit = {"down": (20, -35, 130), "right": (25, -45, 115), "up": (15, 70, -5)}[d]
    th = swing_angle(p, rest, wind, hit)
    hx, hy = {"down": (bx + 19, by + 6), "right": (bx + 17, by + 11), "up": (bx + 18, by + 4)}[d]
    if d == "up" and p.swing > 0:
        hx, hy = hx - 6 * p.swing, hy - 16 * p.swing   # raised over the helmet
    # wrapper twists as little arms
    for side in ((-1, 1) if d != "right" else (-1,)):
        tx = bx + side * 19
        tw = [(tx, by), (tx + side * 9, by - 7), (tx + side * 10, by + 7)]
        c.shape(c.poly(tw), PAL["blue_light"], light=0.3)
    swirl_disk(c, bx, by, 19, body_c, stripe, n=5, twist=60 if d != "up" else -60)
    if d != "up":
        face_x = bx if d == "down" else bx + 7
        c.fill(c.ellipse(face_x, by + 3, 14 if d == "down" else 10, 10), body_c, 0.85)
    # helmet: a dome over the top of the candy, visor slit towards the facing
    helm = inter(c.circle(bx, by - 1, 21), c.rrect(bx - 24, by - 26, bx + 24, by - 7, 2))
    c.shape(helm, PAL["silver"], light=0.65)
    if d == "down":
        c.fill(c.rrect(bx - 19, by - 10, bx + 19, by - 6.5, 1.5), PAL["steel"])
    elif d == "right":
        c.fill(c.rrect(bx - 6, by - 10, bx + 20, by - 6.5, 1.5), PAL["steel"])
    # plume
    plume_x = {"down": bx, "right": bx - 4, "up": bx}[d]
    c.shape(c.ellipse(plume_x, by - 25, 5, 7, angle=-20 if d == "right" else 0), PAL["blue"], light=0.5)
    # face on the candy under the helmet rim
    if d != "up":
        fx = bx if d == "down" else bx + 1
        eyes(c, d, fx, by + 1, 1.05)
        blush(c, d, fx, by + 7, 0.95)
        mouth(c, d, fx, by + 8, 1.0, open_=0.7 if p.strike else 0)
    badge(c, "hero", bx - 11 if d == "down" else (bx - 3 if d == "right" else bx + 9), by + 11)
    if p.strike:
        swoosh(c, hx, hy, 20, th - 90 - 100, th - 90)
    sword(c, hx, hy, th)
    hand(c, hx, hy, PAL["blue_light"])


def mage(c, d, p, X, Y, G):
    """Hero 1: a tall lollipop mage: grape robe, tall hat, swirl staff."""
    robe, hat, skin = PAL["grape"], PAL["grape_dark"], PAL["pink_light"]
    feet(c, d, p, X, G, 7, PAL["grape_dark"], rx=5, ry=3.2)
    rest, wind, hit = {"down": (8, -25, 38), "right": (10, -30, 45), "up": (-8, 25, -35)}[d]
    th = swing_angle(p, rest, wind, hit)
    hx, hy = {"down": (X + 16, Y + 14), "right": (X + 10, Y + 12), "up": (X - 16, Y + 12)}[d]
    tip = along(hx, hy, th, 30)

    def staff():
        c.shape(c.line([along(hx, hy, th, -8), tip], 3.0), PAL["cream"], light=0, rim=0.6)
        if p.swing > 0.5:
            c.glow(c.circle(tip[0], tip[1], 8), PAL["pink"], 3.5, 0.9)
        swirl_disk(c, tip[0], tip[1], 8.5, PAL["white"], PAL["pink"], n=4, twist=120)
        if p.strike:
            for i, (sx, sy) in enumerate(((6, -10), (-9, -8), (2, 11), (-8, 7))):
                sparkle(c, tip[0] + sx, tip[1] + sy, 3.8 - i * 0.4, PAL["lemon"])

    if d == "up":
        staff()
    # robe: a bell from the shoulders to the ground
    lean = 2 if d == "right" else 0
    robe_pts = [(X - 9 + lean, Y - 4), (X + 9 + lean, Y - 4), (X + 16, G - 4), (X + 13, G - 1),
                (X - 13, G - 1), (X - 16, G - 4)]
    c.shape(union(c.poly(robe_pts), c.ellipse(X, G - 3, 16, 4)), robe, light=0.45)
    # a cream sash with the badge
    c.fill(c.poly([(X - 12, Y + 12), (X + 12, Y + 8), (X + 12, Y + 12), (X - 12, Y + 16)]), PAL["lemon"], 0.9)
    badge(c, "hero", X - 8 if d == "down" else (X - 2 if d == "right" else X + 6), Y + 20)
    # head
    hdx = X + (2 if d == "right" else 0)
    c.shape(c.circle(hdx, Y - 11, 11), skin, light=0.55)
    eyes(c, d, hdx, Y - 10, 1.0)
    blush(c, d, hdx, Y - 6, 0.8)
    mouth(c, d, hdx - (1 if d == "right" else 0), Y - 5, 0.8, open_=0.6 if p.strike else 0)
    # the tall hat, its tip blown back in profile
    brim = c.ellipse(hdx, Y - 18, 16, 4.5)
    if d == "right":
        cone = c.poly([(hdx - 10, Y - 19), (hdx + 9, Y - 19), (hdx - 2, Y - 38), (hdx - 12, Y - 44), (hdx - 6, Y - 34)])
    else:
        cone = c.poly([(hdx - 10, Y - 19), (hdx + 10, Y - 19), (hdx + 3, Y - 36), (hdx - 1, Y - 45), (hdx - 4, Y - 36)])
    c.shape(union(cone, brim), hat, light=0.45)
    c.fill(c.poly(star_points(hdx - (3 if d == "right" else 0), Y - 27, 4.2, 1.8)), PAL["lemon"])
    if d == "down":
        c.fill(c.rrect(hdx - 13, Y - 19, hdx + 13, Y - 16, 1.5), PAL["pink"])
    if d != "up":
        staff()
    hand(c, hx, hy, skin)


def bear(c, d, p, X, Y, G):
    """Hero 2: a lime gummy bear brawler in blue boxing gloves."""
    gummy, glove = PAL["lime"], PAL["blue"]
    feet(c, d, p, X, G, 9, PAL["lime_dark"], rx=6.5, ry=4)
    # punch: the right glove travels towards the facing
    reach = 0.0 if p.swing == 0 else (-0.5 if p.swing < 0 else p.swing)
    if d == "down":
        g1 = (X + 19 - 7 * reach, Y + 8 + 14 * reach, 6.5 + 2.5 * reach)
        g2 = (X - 19, Y + 8, 6.5)
    elif d == "right":
        g1 = (X + 12 + 18 * reach, Y + 6 - 2 * reach, 7 + 0.5 * reach)
        g2 = (X - 10, Y + 10, 6.0)
    else:
        g1 = (X + 19 - 10 * reach, Y + 6 - 30 * reach, 6.5 - 0.8 * reach)
        g2 = (X - 19, Y + 6, 6.5)

    def glove_at(g):
        c.shape(c.circle(g[0], g[1], g[2]), glove, light=0.55)
        c.fill(c.rrect(g[0] - g[2] * 0.7, g[1] + g[2] * 0.45, g[0] + g[2] * 0.7, g[1] + g[2] * 0.85, 1), PAL["white"], 0.9)

    if d == "right":
        glove_at(g2)
    # body and head
    c.shape(c.ellipse(X, Y + 9, 18, 15), gummy, light=0.5)
    c.fill(c.ellipse(X + (3 if d == "right" else 0), Y + 11, 10, 9), lighter(gummy, 0.35), 0.55 if d != "up" else 0.0)
    hx = X + (3 if d == "right" else 0)
    ears = [(hx - 11, Y - 20), (hx + 11, Y - 20)] if d != "right" else [(hx - 5, Y - 22)]
    for ex, ey in ears:
        c.shape(c.circle(ex, ey, 5.5), gummy, light=0.3)
        if d != "up":
            c.fill(c.circle(ex, ey + 0.5, 2.8), darker(gummy, 0.15))
    c.shape(c.circle(hx, Y - 9, 14), gummy, light=0.6)
    if d == "down":
        c.shape(c.ellipse(hx, Y - 3, 6.5, 4.5), lighter(gummy, 0.4), light=0.2, rim=0.3)
        c.fill(c.ellipse(hx, Y - 5.5, 2.4, 1.6), PAL["ink"])
        eyes(c, d, hx, Y - 11, 1.0)
        mouth(c, d, hx, Y - 1.5, 0.7, open_=0.8 if p.strike else 0)
    elif d == "right":
        c.shape(c.ellipse(hx + 11, Y - 5, 5.5, 4.2), lighter(gummy, 0.4), light=0.2, rim=0.3)
        c.fill(c.ellipse(hx + 15, Y - 7, 1.8, 1.5), PAL["ink"])
        eyes(c, d, hx - 1, Y - 12, 1.0)
        mouth(c, d, hx + 1, Y - 2, 0.6, open_=0.8 if p.strike else 0)
    else:
        c.fill(c.ellipse(X, Y + 14, 3, 2.5), darker(gummy, 0.12))  # a little tail
    badge(c, "hero", X - 9 if d == "down" else (X - 4 if d == "right" else X + 9), Y + 14)
    if d == "down" and p.strike:
        swoosh(c, g1[0], g1[1] - 8, 8, -150, -30, width=4)
    if d == "right" and p.strike:
        for k in (-5, 0, 5):
            c.fill(c.line([(g1[0] - 16, g1[1] + k), (g1[0] - 9, g1[1] + k)], 1.6), PAL["white"], 0.8)
    if d == "down":
        glove_at(g2)
        glove_at(g1)
    elif d == "right":
        glove_at(g1)
    else:
        glove_at(g2)
        glove_at(g1)


def cupcake(c, d, p, X, Y, G):
    """Hero 3: a cupcake archer: lemon wrapper, pink frosting, blueberry."""
    wrap, frost = PAL["lemon"], PAL["pink"]
    feet(c, d, p, X, G, 8, PAL["gold_dark"], rx=5, ry=3.4)
    draw = 0.0 if p.swing == 0 else (1.0 if p.swing < 0 else max(0.0, 1.0 - p.swing) * 0.2)
    loosed = p.swing > 0.5

    def bow(bx, by, vertical=True, facing=1):
        # a curved bow; facing is the side the arrow flies to
        pts = []
        for k in range(13):
            t = -1 + 2 * k / 12
            if vertical:
                pts.append((bx + facing * 5 * (1 - t * t), by + 13 * t))
            else:
                pts.append((bx + 13 * t, by - facing * 5 * (1 - t * t)))
        c.shape(c.line(pts, 2.8), PAL["choc_light"], light=0, rim=0.6)
        nock = (bx - facing * 5 * draw, by) if vertical else (bx, by + facing * 5 * draw)
        c.fill(c.line([pts[0], nock, pts[-1]], 0.9), PAL["white"])
        if not loosed:
            if vertical:
                c.fill(c.line([nock, (nock[0] + facing * 15, nock[1])], 1.6), PAL["choc"])
                c.fill(c.poly([(nock[0] + facing * 18, nock[1]), (nock[0] + facing * 14, nock[1] - 2.5),
                               (nock[0] + facing * 14, nock[1] + 2.5)]), PAL["silver"])
            else:
                c.fill(c.line([nock, (nock[0], nock[1] - facing * 15)], 1.6), PAL["choc"])
                c.fill(c.poly([(nock[0], nock[1] - facing * 18), (nock[0] - 2.5, nock[1] - facing * 14),
                               (nock[0] + 2.5, nock[1] - facing * 14)]), PAL["silver"])

    def flying_arrow(x0, y0, dx, dy):
        c.fill(c.line([(x0, y0), (x0 + dx * 14, y0 + dy * 14)], 1.6), PAL["choc"])
        c.fill(c.line([(x0 - dx * 9, y0 - dy * 9), (x0 - dx * 2, y0 - dy * 2)], 2.5), PAL["white"], 0.6)

    if d == "up":
        bow(X + 17, Y - 14, vertical=False, facing=1)
        if loosed and p.strike:
            flying_arrow(X + 17, Y - 34, 0, -1)
    # wrapper with flutes
    top_w, bot_w = 18, 13
    wrapper = c.poly([(X - top_w, Y + 2), (X + top_w, Y + 2), (X + bot_w, G - 1), (X - bot_w, G - 1)])
    c.shape(wrapper, wrap, light=0.35)
    for k in range(-3, 4):
        t = k / 3.5
        c.fill(c.line([(X + top_w * t, Y + 4), (X + bot_w * t, G - 3)], 1.3), PAL["gold"], 0.9)
    # frosting: a cloud of puffs over the wrapper rim
    puffs = [(X - 13, Y + 1, 8), (X + 13, Y + 1, 8), (X - 6, Y - 6, 10), (X + 6, Y - 6, 10), (X, Y - 14, 9)]
    c.shape(union(*[c.circle(x, y, r) for x, y, r in puffs]), frost, light=0.6)
    for sx, sy, col in ((-8, -10, "lemon"), (7, -2, "mint"), (2, -16, "white"), (-12, -1, "aqua"), (11, -11, "lemon")):
        c.fill(c.rrect(X + sx - 1.6, Y + sy - 0.8, X + sx + 1.6, Y + sy + 0.8, 0.8), PAL[col])
    # blueberry on top
    c.shape(c.circle(X + (2 if d == "right" else 0), Y - 23, 5.5), PAL["blue_dark"], light=0.6)
    c.fill(c.line([(X + 1, Y - 28), (X + 4, Y - 31)], 1.5), PAL["lime_dark"])
    # face on the frosting
    if d != "up":
        fx = X if d == "down" else X + 1
        eyes(c, d, fx, Y - 3, 1.0)
        blush(c, d, fx, Y + 2, 0.8)
        mouth(c, d, fx, Y + 3, 0.8, open_=0.5 if p.strike else 0)
    badge(c, "hero", X - 8 if d == "down" else (X - 4 if d == "right" else X + 7), Y + 15)
    if d == "down":
        bow(X + 18, Y + 8, vertical=False, facing=-1)
        if loosed and p.strike:
            flying_arrow(X + 18, Y + 26, 0, 1)
    elif d == "right":
        bow(X + 18, Y + 4, vertical=True, facing=1)
        if loosed and p.strike:
            flying_arrow(X + 32, Y + 4, 1, 0)
    hand(c, X + 18 if d != "right" else X + 18 - 5 * draw, Y + (8 if d == "down" else (4 if d == "right" else -14)), PAL["lemon"], 3.0)


def jelly(c, d, p, X, Y, G):
    """Hero 4: an aqua jelly healer with a heart wand."""
    gel = PAL["aqua"]
    feet(c, d, p, X, G, 9, PAL["aqua_dark"], rx=5, ry=3)
    rest, wind, hit = {"down": (30, -10, 80), "right": (35, -20, 80), "up": (30, 60, -15)}[d]
    th = swing_angle(p, rest, wind, hit)
    hx, hy = {"down": (X + 19, Y + 12), "right": (X + 14, Y + 10), "up": (X - 19, Y + 10)}[d]
    tip = along(hx, hy, th, 17)

    def wand():
        c.fill(c.line([(hx, hy), tip], 2.4), PAL["cream"])
        if p.swing > 0.5:
            c.glow(c.circle(tip[0], tip[1], 6), PAL["pink_light"], 5, 0.9)
        heart(c, tip[0], tip[1], 6.5, PAL["pink"])
        if p.strike:
            for i, (sx, sy) in enumerate(((9, -5), (-8, -7), (6, 8))):
                heart(c, tip[0] + sx, tip[1] + sy, 3.2, PAL["pink_light"], shade=False)

    if d == "up":
        wand()
    # dome with a wobbly hem
    dome = union(c.ellipse(X, Y + 3, 20, 20), c.rrect(X - 20, Y + 3, X + 20, G - 3, 4))
    hem = union(*[c.circle(X + k * 8, G - 4, 4.6) for k in (-2, -1, 0, 1, 2)])
    dm = union(inter(dome, c.rrect(X - 30, Y - 30, X + 30, G - 4, 0)), hem)
    c.fill(dm, gel, 0.92)
    c.shape(dm, gel, base=False, light=0.7)
    # bubbles inside the jelly
    for bx, by, r in ((-9, 12, 2.2), (8, 16, 1.6), (11, 4, 1.2), (-3, 19, 1.2)):
        c.fill(c.circle(X + bx, Y + by, r), PAL["white"], 0.55)
    # cream dollop with a blue heart on top
    c.shape(union(c.ellipse(X, Y - 16, 10, 5), c.circle(X, Y - 20, 5)), PAL["cream"], light=0.5)
    heart(c, X + (2 if d == "right" else 0), Y - 23, 4.2, PAL["blue"])
    if d != "up":
        fx = X if d == "down" else X + 1
        eyes(c, d, fx, Y + 2, 1.05)
        blush(c, d, fx, Y + 7, 0.9)
        mouth(c, d, fx, Y + 8, 0.9, open_=0.6 if p.strike else 0)
    badge(c, "hero", X - 10 if d == "down" else (X - 6 if d == "right" else X + 10), Y + 17)
    if d != "up":
        wand()
    hand(c, hx, hy, PAL["aqua_dark"], 3.2)


def heart(c, x, y, r, color, shade=True):
    m = union(c.circle(x - r * 0.5, y - r * 0.2, r * 0.58), c.circle(x + r * 0.5, y - r * 0.2, r * 0.58),
              c.poly([(x - r * 1.05, y), (x + r * 1.05, y), (x, y + r * 1.05)]))
    if shade:
        c.shape(m, color, light=0.5, rim=0.4)
    else:
        c.fill(m, color)


def choco(c, d, p, X, Y, G):
    """Hero 5: a chocolate bar tank with a blue candy shield."""
    choc = PAL["choc"]
    feet(c, d, p, X, G, 11, PAL["choc_dark"], rx=6.5, ry=4)
    push = 0.0 if p.swing == 0 else (-0.4 if p.swing < 0 else p.swing)

    def shield(sx, sy, rx, ry):
        # a kite shield, so it never reads as a second team badge
        def kite(gx, gy):
            return union(c.rrect(sx - gx, sy - gy, sx + gx, sy + gy * 0.2, min(gx, gy) * 0.45),
                         c.poly([(sx - gx, sy), (sx + gx, sy), (sx, sy + gy)]))
        c.shape(kite(rx + 1.8, ry + 1.8), PAL["silver"], light=0.3)
        c.shape(kite(rx, ry), PAL["blue_dark"], light=0.6)
        if rx > 6:
            c.fill(c.rrect(sx - rx * 0.18, sy - ry * 0.8, sx + rx * 0.18, sy + ry * 0.75, 1), PAL["lemon"])
            c.fill(c.rrect(sx - rx * 0.8, sy - ry * 0.35, sx + rx * 0.8, sy - ry * 0.05, 1), PAL["lemon"])
        else:
            c.fill(c.rrect(sx - rx * 0.25, sy - ry * 0.7, sx + rx * 0.25, sy + ry * 0.6, 1), PAL["lemon"])

    if d == "up":
        shield(X - 20 + 2 * push, Y + 2 - 12 * push, 9, 10)
    bw, top, bot = 21, Y - 17, G - 3
    body = c.rrect(X - bw, top, X + bw, bot, 8)
    c.shape(body, choc, light=0.45)
    if d == "up":
        # gold foil wrapped round the back
        c.shape(inter(body, c.rrect(X - bw, Y + 6, X + bw, bot, 0)), PAL["gold"], light=0.3, rim=0.4)
        c.fill(c.rrect(X - bw, Y + 6, X + bw, Y + 8, 0), PAL["gold_dark"], 0.8)
    # the bar's grooves, with a light bevel under each one
    low = Y + 6 if d == "up" else bot - 2
    for gx in (X - bw / 3, X + bw / 3):
        c.fill(c.line([(gx, top + 2), (gx, low)], 1.6, cap=False), PAL["choc_dark"], 0.75)
        c.fill(c.line([(gx + 1.4, top + 2), (gx + 1.4, low)], 0.9, cap=False), PAL["choc_light"], 0.6)
    for gy in (top + (bot - top) / 3, top + 2 * (bot - top) / 3):
        if gy < low:
            c.fill(c.line([(X - bw + 1, gy), (X + bw - 1, gy)], 1.6, cap=False), PAL["choc_dark"], 0.75)
            c.fill(c.line([(X - bw + 1, gy + 1.4), (X + bw - 1, gy + 1.4)], 0.9, cap=False), PAL["choc_light"], 0.6)
    if d != "up":
        fx = X if d == "down" else X + 4
        eyes(c, d, fx, Y - 4, 1.05)
        blush(c, d, fx, Y + 1, 0.9)
        mouth(c, d, fx, Y + 2, 0.9, open_=0.6 if p.strike else 0)
    badge(c, "hero", X + 11 if d == "down" else (X - 9 if d == "right" else X + 10), Y + 13)
    if d == "down":
        shield(X - 17 + 3 * push, Y + 10 + 6 * push, 9.5 + 1.5 * push, 11 + 1.5 * push)
    elif d == "right":
        if p.strike:
            for k in (-8, 0, 8):
                c.fill(c.line([(X + 30 + 10 * push, Y + 6 + k), (X + 36 + 10 * push, Y + 6 + k * 1.3)], 1.8), PAL["white"], 0.85)
        shield(X + 21 + 8 * push, Y + 6, 5, 14)


# ---------------------------------------------------------------- enemies
def imp(c, d, p, X, Y, G):
    """Enemy 100: a small sour imp: spiky red sugar ball, horns, claws."""
    body = PAL["red"]
    feet(c, d, p, X, G, 8, PAL["red_dark"], rx=5, ry=3.4)
    reach = 0.0 if p.swing == 0 else (-0.5 if p.swing < 0 else p.swing)
    if d == "down":
        claw = (X + 17 - 4 * reach, Y + 10 + 10 * reach)
    elif d == "right":
        claw = (X + 15 + 12 * reach, Y + 6)
    else:
        claw = (X + 16 - 4 * reach, Y + 4 - 30 * reach)

    def claws(cx, cy):
        c.shape(c.circle(cx, cy, 4.5), PAL["red_dark"], light=0.3)
        for k in (-1, 0, 1):
            a = {"down": 180, "right": 90, "up": 0}[d] + k * 28
            tip = along(cx, cy, a, 8)
            c.fill(c.line([along(cx, cy, a, 3), tip], 2.2), PAL["cream"])

    cy = Y + 5
    ball = c.poly(star_points(X, cy, 20, 16.5, n=14, angle=-90))
    c.shape(ball, body, light=0.55)
    # sugar crystals
    for sx, sy in ((-10, -6), (8, -10), (12, 6), (-6, 11), (2, 2)):
        c.fill(c.rrect(X + sx - 1.3, cy + sy - 1.3, X + sx + 1.3, cy + sy + 1.3, 0.4), PAL["white"], 0.7)
    # horns
    hx = X + (3 if d == "right" else 0)
    for side in ((-1, 1) if d != "right" else (-1, 1)):
        base = hx + side * (9 if d != "right" else 6)
        horn = c.poly([(base - side * 4, cy - 13), (base + side * 4, cy - 15), (base + side * 7, cy - 29)])
        c.shape(horn, PAL["plum"], light=0.4, rim=0.3)
    if d != "up":
        fx = X if d == "down" else X + 1
        eyes(c, d, fx, cy - 3, 1.05, angry=True, sclera=PAL["lemon"])
        mouth(c, d, fx, cy + 6, 0.9, kind="grumpy", open_=0.7 if p.strike else 0)
    badge(c, "enemy", X - 10 if d == "down" else (X - 6 if d == "right" else X + 10), cy + 12, 5.5)
    if p.strike:
        sw = {"down": (claw[0] - 4, claw[1] - 4, 12, 30, 150), "right": (claw[0] - 6, claw[1], 12, -70, 70),
              "up": (claw[0], claw[1] + 6, 12, -150, -30)}[d]
        swoosh(c, sw[0], sw[1], sw[2], sw[3], sw[4], PAL["red_light"], 5)
    claws(*claw)


def brute(c, d, p, X, Y, G):
    """Enemy 101: a tall licorice brute with horns and a spiky candy club."""
    body, stripe = PAL["red_dark"], PAL["red"]
    feet(c, d, p, X, G, 9, PAL["plum"], rx=6.5, ry=4)
    rest, wind, hit = {"down": (-20, -60, 140), "right": (-15, -60, 120), "up": (25, 70, -10)}[d]
    th = swing_angle(p, rest, wind, hit)
    hx, hy = {"down": (X - 18, Y + 8), "right": (X + 12, Y + 8), "up": (X + 18, Y + 6)}[d]
    if d == "up" and p.swing > 0:
        hx, hy = hx - 4 * p.swing, hy - 14 * p.swing

    def club():
        head = along(hx, hy, th, 22)
        c.shape(c.line([along(hx, hy, th, -4), head], 4.0), PAL["plum"], light=0.2)
        c.shape(c.poly(star_points(head[0], head[1], 10.5, 6, n=7, angle=th)), PAL["cream"], light=0.2, rim=0.5,
                rim_color=PAL["caramel"])
        c.shape(c.circle(head[0], head[1], 6.5), PAL["plum"], light=0.5, rim=0)
        if p.strike:
            swoosh(c, hx, hy, 22, th - 90 - 110, th - 90, PAL["red_light"], 7)

    # twisted rope body, taller than it is wide
    tw = c.rrect(X - 16, Y - 22, X + 16, G - 3, 14)
    c.fill(tw, body)
    bands = []
    for k in range(-4, 6):
        y0 = Y - 22 + k * 9
        bands.append(c.poly([(X - 20, y0 + 6), (X + 20, y0 - 4), (X + 20, y0), (X - 20, y0 + 10)]))
    c.fill(inter(union(*bands), tw), stripe)
    c.shape(tw, body, base=False, light=0.55)
    # horns: cream, curving outwards
    for side in (-1, 1):
        bx = X + side * 9 + (2 if d == "right" else 0)
        horn = c.poly([(bx - side * 4, Y - 18), (bx + side * 2, Y - 29), (bx + side * 11, Y - 37),
                       (bx + side * 9, Y - 27), (bx + side * 5, Y - 20)])
        c.shape(horn, PAL["caramel"], light=0.4, rim=0.6)
    if d != "up":
        fx = X if d == "down" else X + 2
        eyes(c, d, fx, Y - 9, 1.05, angry=True, sclera=PAL["lemon"])
        mouth(c, d, fx, Y + 1, 1.0, kind="grumpy", open_=0.8 if p.strike else 0)
    badge(c, "enemy", X + 8 if d == "down" else (X - 6 if d == "right" else X - 8), Y + 15, 5.5)
    club()
    c.shape(c.circle(hx, hy, 4.5), body, light=0.3)


def gumdrop(c, d, p, X, Y, G):
    """Enemy 102: a hot gumdrop spitter with a crown of sugar spikes."""
    body = PAL["red_light"]
    feet(c, d, p, X, G, 8, PAL["red_dark"], rx=5, ry=3.4)
    puff = 0.0 if p.swing == 0 else (0.6 if p.swing < 0 else -0.3)
    # gumdrop: a rounded cone
    dome = union(c.ellipse(X, Y + 8, 19 + 2 * puff, 16), c.poly([(X - 19, Y + 12), (X + 19, Y + 12), (X + 8, Y - 16), (X - 8, Y - 16)]),
                 c.circle(X, Y - 12, 9))
    flat = c.rrect(X - 30, Y - 40, X + 30, G - 3, 0)
    c.shape(inter(dome, flat), body, light=0.6)
    for sx, sy in ((-10, 4), (9, -2), (12, 12), (-4, 16), (-2, -8), (5, 6)):
        c.fill(c.rrect(X + sx - 1.2, Y + sy - 1.2, X + sx + 1.2, Y + sy + 1.2, 0.4), PAL["white"], 0.7)
    # spiky crown and a chili stalk
    for k in (-2, -1, 0, 1, 2):
        bx = X + k * 5
        c.shape(c.poly([(bx - 3, Y - 15 + abs(k)), (bx + 3, Y - 15 + abs(k)), (bx + k * 1.5, Y - 27 + abs(k) * 2)]),
                PAL["red_dark"], light=0.2, rim=0.2)
    c.shape(c.line([(X, Y - 20), (X + 4, Y - 30), (X + 9, Y - 32)], 3.2), PAL["lime_dark"], light=0)
    if d != "up":
        fx = X if d == "down" else X + 1
        eyes(c, d, fx, Y - 1, 1.05, angry=True, sclera=PAL["lemon"])
        mouth(c, d, fx, Y + 9, 0.9, kind="grumpy", open_=1.0 if p.swing > 0.5 else (0.3 if p.swing < 0 else 0))
    badge(c, "enemy", X - 11 if d == "down" else (X - 7 if d == "right" else X + 10), Y + 14, 5.5)
    if p.strike:
        # a spat glob leaving the mouth
        gx, gy = {"down": (X, Y + 26), "right": (X + 28, Y + 9), "up": (X, Y - 36)}[d]
        c.glow(c.circle(gx, gy, 4), PAL["red_light"], 3, 0.8)
        c.shape(c.circle(gx, gy, 4), PAL["red"], light=0.6)


KINDS = {
    "hero0": ("hero", knight),
    "hero1": ("hero", mage),
    "hero2": ("hero", bear),
    "hero3": ("hero", cupcake),
    "hero4": ("hero", jelly),
    "hero5": ("hero", choco),
    "enemy100": ("enemy", imp),
    "enemy101": ("enemy", brute),
    "enemy102": ("enemy", gumdrop),
}


def render(name, d, pose, canvas=None):
    """One frame of a unit; pass a canvas with another view to reuse the
    drawing elsewhere (portraits)."""
    _, fn = KINDS[name]
    fx, fy = FACING[d]
    X = CX + fx * pose.lunge
    Y = 48 + pose.bob + fy * pose.lunge
    G = GROUND + fy * pose.lunge
    view = (canvas.x0, canvas.y0, canvas.zoom) if canvas else (0.0, 0.0, 1.0)
    w, h = (canvas.w, canvas.h) if canvas else (SIZE, SIZE)
    base = Canvas(w, h, view)
    lift = max(0.0, -pose.bob)
    base.shadow(X, G + 0.5, 21 - lift, 6.5 - lift * 0.3)
    fig = Canvas(w, h, view)
    fn(fig, d, pose, X, Y, G)
    if pose.squash:
        fig.squash(1 + pose.squash, 1 - pose.squash, (X, G))
    fig.outline(2.3, PAL["cream"])
    base.paste(fig)
    return base


def build():
    for name in KINDS:
        for anim, poses in ANIMS.items():
            for d in DIRS:
                for i, pose in enumerate(poses):
                    frame = render(name, d, pose).result()
                    yield f"units/{name}/{anim}_{d}_{i}.png", frame
                    if d == "right":
                        yield f"units/{name}/{anim}_left_{i}.png", ImageOps.mirror(frame)
