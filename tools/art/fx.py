"""Projectiles and short effect animations.

Projectiles are drawn for pixelsPerUnit 120 and point up (+y, the facing of
rotation 0) where they have a direction. Effects: hit spark and death puff
for pixelsPerUnit 120, the explosion for 100 (1.6 world units across, the
size of an explosion shell's blast).
"""
import math
import random

from draw import PAL, Canvas, blur, lighter, mix, star_points, swirl_disk, union, inter, minus


# ---------------------------------------------------------------- projectiles
def bullet(team):
    """A glassy sugar ball in team colours; the enemy's one is spiky."""
    c = Canvas(40, 40)
    col, light = (PAL["blue"], PAL["blue_light"]) if team == "hero" else (PAL["red"], PAL["red_light"])
    c.glow(c.circle(20, 20, 10), light, 4.5, 0.9)
    if team == "hero":
        body = c.circle(20, 20, 10)
    else:
        body = c.poly(star_points(20, 20, 12.5, 8, n=8, angle=-90))
    c.shape(body, col, light=0.8, rim=0.7, rim_color=PAL["white"])
    c.fill(c.circle(20, 20, 4), lighter(light, 0.5), 0.9)
    return c


def swipe(team):
    """A melee slash: a crescent bulging towards +y, brightest at its middle."""
    c = Canvas(96, 64)
    edge = PAL["blue_light"] if team == "hero" else PAL["red_light"]
    outer = c.ellipse(48, 46, 42, 36)
    inner = c.ellipse(48, 56, 38, 36)
    moon = inter(minus(outer, inner), c.rrect(0, 0, 96, 40, 0))
    c.glow(moon, edge, 3, 0.9)
    c.fill(moon, PAL["white"], 0.95)
    core = inter(minus(c.ellipse(48, 46, 36, 31), c.ellipse(48, 53, 33, 31)), c.rrect(14, 0, 82, 40, 0))
    c.fill(core, edge, 0.8)
    return c


def pellet():
    """A multi-shot pellet: a small lemon gumball."""
    c = Canvas(20, 20)
    c.glow(c.circle(10, 10, 5), PAL["lemon"], 2.5, 0.8)
    c.shape(c.circle(10, 10, 5.5), PAL["lemon"], light=0.8, rim=0.6)
    return c


def shell():
    """An explosion shell: a gobstopper bomb with a lit fuse."""
    c = Canvas(48, 48)
    c.fill(c.line([(30, 14), (33, 8), (38, 7)], 2.2), PAL["choc_light"])
    c.glow(c.circle(39, 7, 3), PAL["orange"], 2.5, 1.0)
    c.fill(c.poly(star_points(39, 7, 5.5, 2, n=5)), PAL["lemon"])
    body = c.circle(23, 27, 15)
    swirl_disk(c, 23, 27, 15, PAL["grape_dark"], PAL["pink"], n=4, twist=140, shade=False)
    c.shape(body, PAL["grape_dark"], base=False, light=0.7, rim=0.6)
    c.shape(c.rrect(24, 10, 33, 16, 2), PAL["steel"], light=0.3, rim=0.5)
    return c


# ---------------------------------------------------------------- effects
def hit_spark(i, n=4):
    """A white-gold burst that flashes and shrinks."""
    c = Canvas(64, 64)
    t = i / (n - 1)
    r_out = 20 + 9 * t
    r_in = 5 + 6 * t
    a = 1.0 - 0.6 * t
    c.glow(c.circle(32, 32, 8 + 6 * t), PAL["lemon"], 5, 0.8 * a)
    burst = c.poly(star_points(32, 32, r_out, r_in, n=8, angle=-90 + 12 * i))
    c.fill(burst, PAL["gold"], a)
    c.fill(c.poly(star_points(32, 32, r_out * 0.7, r_in * 0.6, n=8, angle=-90 + 12 * i)), PAL["white"], a)
    if t < 0.8:
        c.fill(c.circle(32, 32, 8 * (1 - t)), PAL["white"])
    # small flying crumbs
    for k in range(6):
        ang = math.radians(30 + k * 60)
        d = 10 + 18 * t
        c.fill(c.circle(32 + math.cos(ang) * d, 32 + math.sin(ang) * d, 2.2 * (1 - t * 0.6)),
               (PAL["pink"], PAL["aqua"], PAL["lemon"])[k % 3], a)
    return c


def explosion(i, n=6):
    """A sugary blast: a flash, a ring of candy fire, then smoke and
    sprinkles."""
    c = Canvas(160, 160)
    t = i / (n - 1)
    m = 80
    rnd = random.Random(20 + i)  # fixed seed: puffs jitter the same way every run
    if i == 0:
        c.glow(c.circle(m, m, 22), PAL["lemon"], 10, 1.0)
        c.fill(c.poly(star_points(m, m, 34, 14, n=10)), PAL["white"])
        c.fill(c.circle(m, m, 14), PAL["white"])
        return c
    # shock ring
    ring_r = 30 + 45 * t
    c.fill(minus(c.circle(m, m, ring_r + 3), c.circle(m, m, ring_r - 3)), PAL["white"], 0.7 * (1 - t))
    # fireball puffs, drifting outwards and cooling from lemon to pink to smoke
    alpha = 1.0 if t < 0.6 else 1.0 - (t - 0.6) / 0.5
    outer_col = mix(PAL["orange"], PAL["pink"], min(1, t * 1.2))
    outer_col = mix(outer_col, PAL["stone"], max(0, t - 0.5) * 1.5)
    inner_col = mix(PAL["lemon"], PAL["orange"], min(1, t * 1.3))
    inner_col = mix(inner_col, PAL["cream"], max(0, t - 0.5) * 1.5)

    def cloud(spread, size, count):
        puffs = []
        for k in range(count):
            ang = math.radians(k * 360 / count + rnd.uniform(-12, 12))
            d = spread * rnd.uniform(0.75, 1.1)
            r = size * rnd.uniform(0.85, 1.1)
            puffs.append(c.circle(m + math.cos(ang) * d, m + math.sin(ang) * d, r))
        return union(*puffs)

    outer = cloud(16 + 26 * t, 23 + 6 * t, 10)
    c.glow(outer, PAL["orange"], 8, 0.45 * alpha)
    c.fill(outer, outer_col, alpha)
    c.shape(outer, outer_col, base=False, light=0.35 * alpha, shade=0.35 * alpha, rim=0)
    if t < 0.9:
        # the hot core: soft-edged, so it glows instead of forming a second cloud
        inner = blur(cloud(6 + 14 * t, 20 * (1 - 0.4 * t), 7), c.L(5))
        c.fill(inner, inner_col, alpha * (1 - 0.5 * t))
    if t < 0.5:
        c.fill(c.circle(m, m, 20 * (1 - t * 1.6)), PAL["white"], 0.9)
    # candy sprinkles flying out
    for k in range(10):
        ang = math.radians(k * 36 + 18)
        d = 34 + 40 * t
        x, y = m + math.cos(ang) * d, m + math.sin(ang) * d
        col = (PAL["pink"], PAL["mint"], PAL["lemon"], PAL["aqua"], PAL["grape"])[k % 5]
        c.fill(c.line([(x - 4 * math.cos(ang + 1), y - 4 * math.sin(ang + 1)),
                       (x + 4 * math.cos(ang + 1), y + 4 * math.sin(ang + 1))], 4), col, alpha)
    return c


def death_puff(i, n=5):
    """Sugar dust: pastel puffs that swell and fade with a few sparkles."""
    c = Canvas(96, 96)
    t = i / (n - 1)
    m = 48
    alpha = 1.0 - 0.85 * t
    rnd = random.Random(40 + i)
    cols = (PAL["cream"], PAL["pink_light"], lighter(PAL["aqua"], 0.4), lighter(PAL["lemon"], 0.4))
    for k in range(7):
        ang = math.radians(k * 360 / 7 + 20)
        d = 6 + 18 * t
        r = (11 + 8 * t) * rnd.uniform(0.85, 1.1)
        puff = c.circle(m + math.cos(ang) * d, m + 4 + math.sin(ang) * d * 0.8 - 6 * t, r)
        c.fill(puff, cols[k % 4], alpha)
        c.shape(puff, cols[k % 4], base=False, shade=0.2 * alpha, light=0.5 * alpha, rim=0)
    c.fill(c.circle(m, m - 4 * t, 10 * (1 - t) + 2), PAL["white"], alpha)
    for k in range(5):
        ang = math.radians(k * 72 + 50)
        d = 14 + 24 * t
        x, y = m + math.cos(ang) * d, m + math.sin(ang) * d - 8 * t
        c.fill(c.poly(star_points(x, y, 5 * (1 - 0.5 * t), 1.5, n=4, angle=0)), PAL["white"], min(1, alpha + 0.2))
    return c


def build():
    yield "projectiles/bullet_hero.png", bullet("hero").result()
    yield "projectiles/bullet_enemy.png", bullet("enemy").result()
    yield "projectiles/swipe_hero.png", swipe("hero").result()
    yield "projectiles/swipe_enemy.png", swipe("enemy").result()
    yield "projectiles/pellet.png", pellet().result()
    yield "projectiles/shell.png", shell().result()
    for i in range(4):
        yield f"fx/hit_spark_{i}.png", hit_spark(i).result()
    for i in range(6):
        yield f"fx/explosion_{i}.png", explosion(i).result()
    for i in range(5):
        yield f"fx/death_puff_{i}.png", death_puff(i).result()
