"""The battle field: a muted table-cloth ground, its biscuit border,
obstacles, the enemies-only area and the marks on the ground.

Everything here is drawn for pixelsPerUnit 96, the battle camera's own
scale, so field pictures land 1:1 on screen pixels.

Tiles are made seamless by construction: patterns whose period divides the
tile, drawn at SS times the size and shrunk with a box filter (each output
pixel averages only its own block, so the left and right edges still
match). Strips with shading are drawn three tiles long and cut from the
middle for the same reason.
"""
import math
import random

from PIL import Image

from draw import PAL, SS, Canvas, lighter, mix, star_points, union, inter, minus

PPU = 96
TILE = 96
FIELD_W, FIELD_H = 540, 768  # 5.625 x 8 world units: the full width of the battle camera


def _pattern(w, h, rgba_at):
    """Evaluate rgba_at(x, y) on an SS grid (x, y in final pixels) and box
    filter it down."""
    big = Image.new("RGBA", (w * SS, h * SS))
    px = big.load()
    for j in range(h * SS):
        y = (j + 0.5) / SS
        for i in range(w * SS):
            px[i, j] = rgba_at((i + 0.5) / SS, y)
    return big.reduce(SS)


def ground_tile():
    """Sage gingham: two washed bands crossing, a faint weave and noise."""
    base, band, cross = PAL["cloth_light"], PAL["cloth"], PAL["cloth_dark"]
    period, width = 24, 12

    def at(x, y):
        vx = (x % period) < width
        vy = (y % period) < width
        col = cross if (vx and vy) else (band if (vx or vy) else base)
        # a weave of fine threads every 3 px
        if int(x) % 3 == 0 or int(y) % 3 == 0:
            col = mix(col, PAL["white"], 0.05)
        return col + (255,)

    img = _pattern(TILE, TILE, at)
    # per-pixel grain with a fixed seed: independent pixels keep the tile seamless
    rnd = random.Random(7)
    px = img.load()
    for y in range(TILE):
        for x in range(TILE):
            r, g, b, a = px[x, y]
            n = rnd.randint(-3, 3)
            px[x, y] = (r + n, g + n, b + n, a)
    return img


def ground_field(tile):
    img = Image.new("RGBA", (FIELD_W, FIELD_H))
    for y in range(0, FIELD_H, TILE):
        for x in range(0, FIELD_W, TILE):
            img.paste(tile, (x, y))
    return img


def _biscuit(c, x0, y0, x1, y1, horizontal, inner_side):
    """A band of biscuit with baked dots and cream scallops on inner_side
    (+1: below / right of the band, -1: above / left)."""
    band = c.rrect(x0, y0, x1, y1, 0)
    c.fill(band, PAL["caramel"])
    length = (x1 - x0) if horizontal else (y1 - y0)
    thick = (y1 - y0) if horizontal else (x1 - x0)
    # lighter top face and a darker lip so the band looks baked and raised
    if horizontal:
        c.fill(c.rrect(x0, y0, x1, y0 + thick * 0.35, 0), lighter(PAL["caramel"], 0.2))
    else:
        c.fill(c.rrect(x0, y0, x0 + thick * 0.35, y1, 0), lighter(PAL["caramel"], 0.2))
    step = 16
    n = int(length // step) + 1
    for k in range(n):
        t = k * step + step / 2
        if horizontal:
            cx, cy = x0 + t, (y0 + y1) / 2 - inner_side * 2
            sx, sy = x0 + t, (y1 if inner_side > 0 else y0)
        else:
            cx, cy = (x0 + x1) / 2 - inner_side * 2, y0 + t
            sx, sy = (x1 if inner_side > 0 else x0), y0 + t
        c.fill(c.circle(cx - 3, cy, 1.3), PAL["gold_dark"], 0.8)
        c.fill(c.circle(cx + 3, cy + 1, 1.3), PAL["gold_dark"], 0.8)
        c.shape(c.circle(sx, sy, 5.2), PAL["cream"], light=0.4, shade=0.2, rim=0.35)


def border_h():
    """A horizontal strip, tileable along x, scallops facing down (into the
    field for the top edge; flip it for the bottom)."""
    c = Canvas(TILE * 3, 24)
    _biscuit(c, 0, 2, TILE * 3, 15, True, 1)
    return c.result().crop((TILE, 0, TILE * 2, 24))


def border_v():
    """A vertical strip, tileable along y, scallops facing right (into the
    field for the left edge; flip it for the right)."""
    c = Canvas(24, TILE * 3)
    _biscuit(c, 2, 0, 15, TILE * 3, False, 1)
    return c.result().crop((0, TILE, 24, TILE * 2))


def border_corner():
    c = Canvas(24, 24)
    c.shape(c.circle(12, 12, 10), PAL["caramel"], light=0.5)
    c.shape(c.circle(12, 12, 5), PAL["cream"], light=0.4, rim=0.35)
    return c.result()


def field_frame(strip_h, strip_v, corner):
    """The whole border of a 5.625 x 8 unit field in one picture, drawn
    over the field's edges; the middle is transparent. Laid from the strips
    themselves, so it matches a border tiled by the game."""
    img = Image.new("RGBA", (FIELD_W, FIELD_H), (0, 0, 0, 0))
    bottom = strip_h.transpose(Image.FLIP_TOP_BOTTOM)
    right = strip_v.transpose(Image.FLIP_LEFT_RIGHT)
    for x in range(0, FIELD_W, TILE):
        img.alpha_composite(strip_h, (x, 0))
        img.alpha_composite(bottom, (x, FIELD_H - bottom.height))
    for y in range(0, FIELD_H, TILE):
        img.alpha_composite(strip_v, (0, y))
        img.alpha_composite(right, (FIELD_W - right.width, y))
    # corner knobs centred where the bands cross (the band runs 2..15 of the strip)
    half = corner.width / 2
    for cx, cy in ((8.5, 8.5), (FIELD_W - 8.5, 8.5), (8.5, FIELD_H - 8.5), (FIELD_W - 8.5, FIELD_H - 8.5)):
        x, y = int(round(cx - half)), int(round(cy - half))
        piece = corner.crop((max(0, -x), max(0, -y), corner.width - max(0, x + corner.width - FIELD_W),
                             corner.height - max(0, y + corner.height - FIELD_H)))
        img.alpha_composite(piece, (max(0, x), max(0, y)))
    return img


# ---------------------------------------------------------------- obstacles
def _obstacle_canvas():
    """Obstacles are 96x64 for a 1 x 0.5 unit collider: the footprint fills
    the lower part, the rest is the obstacle's height seen from the
    camera."""
    c = Canvas(96, 64)
    c.shadow(48, 50, 46, 11, 0.35)
    return c


def rock_candy():
    """Rock candy: a cluster of lilac and aqua sugar crystals."""
    c = _obstacle_canvas()
    c.shape(c.ellipse(48, 46, 44, 13), PAL["stone"], light=0.3)
    crystals = [(20, 46, 9, 24, -14, PAL["aqua"]), (76, 47, 9, 22, 14, PAL["grape"]),
                (34, 44, 11, 34, -6, PAL["grape"]), (62, 44, 11, 32, 8, PAL["aqua"]),
                (48, 48, 12, 40, 0, lighter(PAL["grape"], 0.3))]
    for x, y, w, h, lean, col in crystals:
        top = (x + lean * 0.5, y - h)
        pts = [(x - w, y), (x - w + lean * 0.4, y - h + 8), top, (x + w + lean * 0.4, y - h + 8), (x + w, y)]
        c.shape(c.poly(pts), col, light=0.6, rim=0.6)
        # a bright facet down the left side of each crystal
        c.fill(c.poly([(x - w * 0.6, y - 2), (x - w * 0.5 + lean * 0.4, y - h + 9), top, (x - w * 0.1, y - 2)]),
               PAL["white"], 0.35)
    return c


def choc_chunk():
    """A broken-off piece of a chocolate bar lying on the cloth: raised
    squares on top, a jagged break at the right."""
    c = _obstacle_canvas()
    # the break: a zigzag right edge shared by the top and the front
    zig = [(84, 12), (79, 19), (86, 26), (80, 32), (86, 38), (81, 47), (85, 56)]
    top = c.poly([(10, 12)] + zig[:5] + [(8, 38)])
    front = c.poly([(8, 38)] + zig[4:] + [(8, 56)])
    slab = union(c.rrect(6, 12, 60, 56, 5), top, front)
    c.fill(slab, PAL["choc_dark"])
    c.shape(inter(slab, c.rrect(0, 36, 96, 64, 0)), PAL["choc"], light=0, rim=0.5)
    c.shape(inter(slab, c.rrect(0, 0, 96, 38, 0)), PAL["choc_light"], light=0.0, shade=0.1, rim=0.5)
    for col in range(4):
        for row in range(2):
            x0, y0 = 12 + col * 18, 14.5 + row * 11.5
            if x0 + 15 > 84 - row * 3:
                continue  # broken off
            sq = c.rrect(x0, y0, x0 + 15, y0 + 9, 2.5)
            c.fill(sq, PAL["choc"])
            c.fill(c.rrect(x0 + 1.5, y0 + 1, x0 + 13.5, y0 + 3.5, 1.2), PAL["choc_light"], 0.9)
            c.fill(c.rrect(x0 + 2, y0 + 1.2, x0 + 8, y0 + 2.6, 0.8), PAL["white"], 0.35)
    return c


def sugar_cubes():
    """Three stacked sugar cubes."""
    c = _obstacle_canvas()

    def cube(x, y, s):
        h = s * 0.45
        top = [(x - s, y - s), (x, y - s - h), (x + s, y - s), (x, y - s + h)]
        left = [(x - s, y - s), (x, y - s + h), (x, y + h), (x - s, y)]
        right = [(x + s, y - s), (x, y - s + h), (x, y + h), (x + s, y)]
        c.shape(c.poly(left), mix(PAL["cream"], PAL["stone"], 0.25), light=0, rim=0.5)
        c.shape(c.poly(right), mix(PAL["cream"], PAL["stone"], 0.45), light=0, rim=0.5)
        c.shape(c.poly(top), PAL["white"], light=0, shade=0, rim=0.5, rim_color=PAL["stone"])
        rnd = random.Random(int(x * 10 + y))  # fixed seed: the same sugar grains each run
        for _ in range(6):
            gx, gy = x + rnd.uniform(-s * 0.6, s * 0.6), y - s + rnd.uniform(-h * 0.4, h * 0.4)
            c.fill(c.circle(gx, gy, 0.8), PAL["stone"], 0.6)

    cube(30, 50, 16)
    cube(66, 50, 16)
    cube(48, 34, 15)
    return c


# ---------------------------------------------------------------- areas and marks
def enemy_zone_tile():
    """Translucent red with diagonal hatching (period 24, which divides the
    tile, so it repeats seamlessly)."""
    def at(x, y):
        on = ((x + y) % 24) < 8
        return PAL["red"] + ((120,) if on else (56,))

    return _pattern(TILE, TILE, at)


def enemy_zone(w=369, h=96):
    """The enemies-only area of the first level (3.84 x 1 units), hatched,
    with a dashed rim."""
    tile = enemy_zone_tile()
    img = Image.new("RGBA", (w, h))
    for y in range(0, h, TILE):
        for x in range(0, w, TILE):
            img.paste(tile, (x, y))
    mask = Canvas(w, h)
    mask.fill(mask.rrect(1, 1, w - 1, h - 1, 10), PAL["white"])
    clip = mask.result().getchannel("A")
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(img, (0, 0), clip)
    rim = Canvas(w, h)
    dash = 14
    ring = minus(rim.rrect(1, 1, w - 1, h - 1, 10), rim.rrect(5, 5, w - 5, h - 5, 7))
    dashes = union(*[rim.poly([(x, 0), (x + dash, 0), (x + dash - h, h), (x - h, h)]) for x in range(0, w + h, dash * 2)])
    rim.fill(inter(ring, dashes), PAL["red_dark"], 0.85)
    rim.fill(minus(ring, dashes), PAL["red"], 0.6)
    out.alpha_composite(rim.result())
    return out


def respawn(team):
    """A round pad where killed units come back."""
    c = Canvas(96, 96)
    if team == "hero":
        col, light = PAL["blue"], PAL["blue_light"]
        c.fill(c.ellipse(48, 48, 44, 36), light, 0.35)
        c.fill(minus(c.ellipse(48, 48, 44, 36), c.ellipse(48, 48, 39, 31)), col, 0.9)
        # two curved arrows chasing each other: "back again"
        for a0 in (0, 180):
            arc = c.arc_band(48, 48, 29, 23, a0 + 20, a0 + 140)
            c.fill(arc, PAL["white"], 0.9)
            ang = math.radians(a0 + 140)
            hx, hy = 48 + 26 * math.cos(ang), 48 + 26 * math.sin(ang) * 0.8
            tang = ang + math.pi / 2
            c.fill(c.poly([(hx + 9 * math.cos(tang), hy + 9 * math.sin(tang)),
                           (hx + 7 * math.cos(ang), hy + 7 * math.sin(ang)),
                           (hx - 7 * math.cos(ang), hy - 7 * math.sin(ang))]), PAL["white"], 0.9)
        c.fill(c.poly(star_points(48, 49, 12, 5.5)), PAL["white"])
        c.squash(1.0, 0.82, (48, 48))
    else:
        col, dark = PAL["red"], PAL["plum"]
        c.fill(c.poly(star_points(48, 48, 46, 38, n=16)), col, 0.5)
        c.fill(minus(c.poly(star_points(48, 48, 46, 38, n=16)), c.circle(48, 48, 34)), PAL["red_dark"], 0.9)
        c.fill(c.circle(48, 48, 20), dark, 0.8)
        for side in (-1, 1):
            c.fill(c.poly([(48 + side * 4, 42), (48 + side * 12, 40), (48 + side * 14, 28)]), PAL["red_light"])
        c.fill(c.circle(48, 50, 6), PAL["red_light"])
        c.squash(1.0, 0.82, (48, 48))
    return c


def start_mark():
    """Where a hero starts: a dotted blue ring with an arrow pointing up
    (towards the enemy side)."""
    c = Canvas(96, 96)
    c.fill(c.ellipse(48, 48, 34, 34), PAL["blue_light"], 0.22)
    for k in range(16):
        a = math.radians(k * 22.5)
        c.fill(c.circle(48 + 34 * math.cos(a), 48 + 34 * math.sin(a), 2.6), PAL["white"], 0.85)
    c.fill(c.poly([(48, 30), (62, 47), (54, 47), (54, 64), (42, 64), (42, 47), (34, 47)]), PAL["blue"], 0.6)
    c.squash(1.0, 0.82, (48, 48))
    return c


def marker_select():
    """Ring under the selected hero (for a unit 0.8 units across)."""
    c = Canvas(112, 112)
    ring = minus(c.ellipse(56, 56, 50, 50), c.ellipse(56, 56, 42, 42))
    c.glow(ring, PAL["blue_light"], 3, 0.8)
    c.fill(ring, PAL["white"], 0.95)
    c.fill(minus(c.ellipse(56, 56, 48, 48), c.ellipse(56, 56, 44, 44)), PAL["blue"], 0.9)
    c.squash(1.0, 0.7, (56, 56))
    return c


def marker_walk():
    """Where the selected hero walks to: a blue pin on a small ring."""
    c = Canvas(64, 64)
    c.fill(minus(c.ellipse(32, 50, 16, 7), c.ellipse(32, 50, 11, 4.5)), PAL["blue"], 0.9)
    pin = union(c.circle(32, 22, 11), c.poly([(22, 26), (42, 26), (32, 48)]))
    c.shape(pin, PAL["blue"], light=0.6, rim=0.6, rim_color=PAL["white"])
    c.fill(c.circle(32, 22, 4.5), PAL["white"])
    return c


def marker_attack():
    """On the enemy under attack: a red reticle."""
    c = Canvas(96, 96)
    ring = minus(c.circle(48, 48, 40), c.circle(48, 48, 34))
    c.fill(ring, PAL["white"], 0.9)
    c.fill(minus(c.circle(48, 48, 38.5), c.circle(48, 48, 35.5)), PAL["red"])
    for a in (0, 90, 180, 270):
        r = math.radians(a)
        ux, uy = math.cos(r), math.sin(r)
        tick = c.line([(48 + ux * 28, 48 + uy * 28), (48 + ux * 46, 48 + uy * 46)], 6)
        c.fill(tick, PAL["white"])
        c.fill(c.line([(48 + ux * 29, 48 + uy * 29), (48 + ux * 45, 48 + uy * 45)], 3), PAL["red"])
    return c


def build():
    tile = ground_tile()
    yield "field/ground_tile.png", tile
    yield "field/ground_field.png", ground_field(tile)
    strip_h, strip_v, corner = border_h(), border_v(), border_corner()
    yield "field/border_h.png", strip_h
    yield "field/border_v.png", strip_v
    yield "field/border_corner.png", corner
    yield "field/field_frame.png", field_frame(strip_h, strip_v, corner)
    yield "field/rock_candy.png", rock_candy().result()
    yield "field/choc_chunk.png", choc_chunk().result()
    yield "field/sugar_cubes.png", sugar_cubes().result()
    yield "field/enemy_zone_tile.png", enemy_zone_tile()
    yield "field/enemy_zone.png", enemy_zone()
    yield "field/respawn_hero.png", respawn("hero").result()
    yield "field/respawn_enemy.png", respawn("enemy").result()
    yield "field/start_mark.png", start_mark().result()
    yield "field/marker_select.png", marker_select().result()
    yield "field/marker_walk.png", marker_walk().result()
    yield "field/marker_attack.png", marker_attack().result()
