"""Hazards and props that levels place on the field: the conveyor belt of a
push pad, the pinwheel, the falling tomato and what it leaves, the minion
hive, and the small props (leaf, drain, ant, crumb, candy-cane log).

Sizes follow the templates of assets/templates/hazards/ at the
pixelsPerUnit given with each function; the battle camera shows 96 screen
pixels per world unit.
"""
import math
import random

from draw import PAL, Canvas, darker, lighter, mix, minus, inter, star_points, swirl_disk, union


def belt():
    """A push pad's belt, 1 x 3 units at pixelsPerUnit 96 (96 x 288): a
    striped band between two rails, with chevrons pointing up (+y, the way
    the pad pushes when it is not turned)."""
    c = Canvas(96, 288)
    c.shadow(48, 146, 46, 142, 0.3)
    # muted, so that units and sweets on the belt stay easy to read
    band = c.rrect(10, 4, 86, 284, 10)
    c.fill(band, mix(PAL["stone"], PAL["cream"], 0.35))
    stripes = union(*[c.poly([(0, y), (96, y - 30), (96, y - 12), (0, y + 18)]) for y in range(-24, 330, 36)])
    c.fill(inter(stripes, band), PAL["stone"], 0.8)
    c.shape(band, PAL["stone"], base=False, light=0.2, shade=0.2, rim=0.5, rim_color=PAL["steel"])
    for x0 in (4, 80):
        rail = c.rrect(x0, 2, x0 + 12, 286, 6)
        c.shape(rail, PAL["silver"], light=0.5, rim=0.6, rim_color=PAL["steel"])
        for y in range(18, 288, 36):
            c.fill(c.circle(x0 + 6, y, 2.2), PAL["steel"])
    for y in (66, 144, 222):
        chevron = c.line([(28, y + 14), (48, y - 6), (68, y + 14)], 9)
        c.fill(chevron, PAL["white"], 0.85)
        c.fill(c.line([(30, y + 14), (48, y - 3), (66, y + 14)], 3.5), PAL["lemon"], 0.6)
    return c


def pinwheel():
    """A candy pinwheel, 160 x 160 at pixelsPerUnit 100: four folded blades
    in the sweets' colours round a peppermint hub. It turns with its entity."""
    c = Canvas(160, 160)
    colours = (PAL["pink"], PAL["lemon"], PAL["mint"], PAL["aqua"])

    def at(r, deg):
        return (80 + r * math.cos(math.radians(deg)), 80 + r * math.sin(math.radians(deg)))

    for k, col in enumerate(colours):
        a = 90 * k - 45
        blade = c.poly([at(6, a - 40), at(76, a), at(54, a + 48), at(10, a + 40)])
        c.shape(blade, col, light=0.5, rim=0.9)
        # the folded half catches less light
        c.fill(c.poly([at(6, a), at(76, a), at(54, a + 48)]), darker(col, 0.18), 0.7)
    swirl_disk(c, 80, 80, 15, PAL["white"], PAL["red"], n=5, twist=90)
    c.glint(75, 75, 3)
    # a cream outline like the units', so the pastel blades stand off the cloth
    c.outline(2, PAL["cream"])
    return c


def tomato():
    """The falling tomato, 48 x 48 at pixelsPerUnit 110: round and shiny
    with a green calyx."""
    c = Canvas(48, 48)
    body = c.ellipse(24, 27, 20, 18)
    c.shape(body, PAL["red"], light=0.7, rim=0.6)
    c.fill(c.ellipse(16, 20, 5, 3, -30), PAL["white"], 0.55)
    calyx = c.poly(star_points(24, 11, 11, 4, n=5))
    c.shape(calyx, PAL["lime"], light=0.3, rim=0.7, rim_color=PAL["lime_dark"])
    c.fill(c.line([(24, 10), (26, 3)], 3), PAL["lime_dark"])
    return c


def _splat(c, cx, cy, r, seed):
    """A splash of tomato: an uneven blob with droplets round it."""
    rnd = random.Random(seed)  # fixed seed: the same splash each run
    pts = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        rr = r * (0.75 + 0.35 * rnd.random()) * (1.25 if i % 6 == 0 else 1.0)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.8))
    drops = [c.circle(cx + math.cos(a) * r * 1.45, cy + math.sin(a) * r * 1.15, rnd.uniform(2, 4.5))
             for a in [rnd.uniform(0, 2 * math.pi) for _ in range(7)]]
    return union(c.poly(pts), *drops)


def tomato_splat():
    """What a tomato does when it lands, 96 x 96 at pixelsPerUnit 80: a wet
    red burst with seeds (the animation tints and fades it)."""
    c = Canvas(96, 96)
    splat = _splat(c, 48, 50, 26, 11)
    c.shape(splat, PAL["red"], light=0.5, shade=0.2, rim=0.4)
    rnd = random.Random(12)
    for _ in range(8):
        c.fill(c.ellipse(48 + rnd.uniform(-14, 14), 50 + rnd.uniform(-10, 10), 2.4, 1.4, rnd.uniform(0, 180)),
               PAL["lemon"], 0.8)
    return c


def tomato_stain():
    """The stain a tomato leaves for a few seconds, 96 x 96 at pixelsPerUnit
    90: flat, darker and translucent, so units and sweets stay readable on it."""
    c = Canvas(96, 96)
    splat = _splat(c, 48, 50, 28, 21)
    c.fill(splat, PAL["red_dark"], 0.45)
    c.fill(_splat(c, 48, 50, 17, 22), PAL["red"], 0.35)
    return c


def hive():
    """The minion hive, 96 x 96 at pixelsPerUnit 110: a sour-candy dome in
    the enemies' red and plum, banded, with a dark door imps come out of."""
    c = Canvas(96, 96)
    c.shadow(48, 80, 40, 10, 0.4)
    dome = union(c.ellipse(48, 52, 38, 34), c.rrect(12, 52, 84, 82, 12))
    c.shape(dome, PAL["red"], light=0.5, rim=0.6)
    for y in (38, 54, 70):
        band = inter(dome, c.rrect(0, y - 3, 96, y + 3, 2))
        c.fill(band, PAL["red_dark"], 0.7)
    for x in (26, 48, 70):
        c.fill(c.poly([(x - 5, 20 + abs(x - 48) * 0.35), (x, 6 + abs(x - 48) * 0.45),
                       (x + 5, 20 + abs(x - 48) * 0.35)]), PAL["plum"])
    door = union(c.ellipse(48, 68, 13, 12), c.rrect(35, 68, 61, 82, 2))
    c.fill(door, PAL["plum"])
    c.fill(c.ellipse(48, 69, 9, 8), mix(PAL["plum"], PAL["ink"], 0.6))
    for side in (-1, 1):
        c.fill(c.ellipse(48 + side * 6, 66, 2.4, 1.6), PAL["lemon"])
    return c


def leaf():
    """A drifting mint leaf, 48 x 48 at pixelsPerUnit 200."""
    c = Canvas(48, 48)
    blade = c.poly([(6, 38), (14, 16), (30, 6), (42, 8), (40, 24), (26, 38)])
    c.shape(blade, PAL["mint"], light=0.5, rim=0.6, rim_color=PAL["mint_dark"])
    c.fill(c.line([(8, 40), (24, 24), (38, 10)], 2), PAL["mint_dark"], 0.8)
    return c


def drain():
    """A drain in the cloth, 96 x 96 at pixelsPerUnit 64 (scaled by its
    entity): dark syrup behind a silver grate."""
    c = Canvas(96, 96)
    hole = c.rrect(6, 6, 90, 90, 16)
    c.fill(hole, PAL["aqua_dark"])
    c.fill(c.rrect(14, 14, 82, 82, 12), darker(PAL["aqua_dark"], 0.45))
    grate = union(*[c.rrect(x, 10, x + 6, 86, 3) for x in range(18, 80, 14)])
    c.shape(inter(grate, hole), PAL["silver"], light=0.4, rim=0.6, rim_color=PAL["steel"])
    c.fill(minus(hole, c.rrect(11, 11, 85, 85, 13)), PAL["steel"])
    return c


def ant():
    """A small ant seen from above, 32 x 32 at pixelsPerUnit 200, walking
    right (+x)."""
    c = Canvas(32, 32)
    for x in (11, 16, 21):
        c.fill(c.line([(x, 8), (x - 1, 24)], 1.4), PAL["ink"])
    for x, r in ((8, 4.5), (16, 3.5), (24, 4)):
        c.shape(c.ellipse(x, 16, r, r * 0.85), PAL["choc_dark"], light=0.5, rim=0.3)
    c.fill(c.line([(26, 13), (30, 9)], 1), PAL["ink"])
    c.fill(c.line([(26, 19), (30, 23)], 1), PAL["ink"])
    return c


def crumb():
    """A biscuit crumb, 24 x 24 at pixelsPerUnit 320."""
    c = Canvas(24, 24)
    c.shape(c.poly([(4, 14), (8, 5), (17, 4), (21, 12), (16, 20), (7, 20)]), PAL["caramel"], light=0.5, rim=0.6)
    c.fill(c.circle(10, 11, 1.2), PAL["gold_dark"])
    c.fill(c.circle(15, 14, 1.2), PAL["gold_dark"])
    return c


def candy_cane_log():
    """A candy-cane log that swings to and fro, 115 x 29 at pixelsPerUnit 96
    (1.2 x 0.3 units)."""
    c = Canvas(115, 29)
    log = c.rrect(2, 3, 113, 26, 11)
    c.fill(log, PAL["white"])
    stripes = union(*[c.poly([(x, 0), (x + 9, 0), (x - 3, 29), (x - 12, 29)]) for x in range(-10, 130, 18)])
    c.fill(inter(stripes, log), PAL["red"])
    c.shape(log, PAL["white"], base=False, light=0.5, shade=0.3, rim=0.6, rim_color=PAL["red_dark"])
    return c


def build():
    yield "hazards/belt.png", belt().result()
    yield "hazards/pinwheel.png", pinwheel().result()
    yield "hazards/tomato.png", tomato().result()
    yield "hazards/tomato_splat.png", tomato_splat().result()
    yield "hazards/tomato_stain.png", tomato_stain().result()
    yield "hazards/hive.png", hive().result()
    yield "hazards/leaf.png", leaf().result()
    yield "hazards/drain.png", drain().result()
    yield "hazards/ant.png", ant().result()
    yield "hazards/crumb.png", crumb().result()
    yield "hazards/candy_cane_log.png", candy_cane_log().result()
