"""The battle HUD's score bar as a tug-of-war (the two sides' halves, the
marker where they meet, the middle mark and the flash of a change; its side
badges are the team marks of marks.py) and the command-point meter. Shown at
their own pixel size on the 540x960 screen, like the rest of ui/.
"""
from draw import PAL, Canvas, blur, darker, edge, grow, inter, lighter, minus, union

FRAME = PAL["choc"]
PLAYER, ENEMY = PAL["blue"], PAL["red"]

# The halves are as wide as the room between the two badges on the frame.
HALF_W, HALF_H = 268, 26


# ---------------------------------------------------------------- score bar
def score_bar_frame(w=340, h=42):
    """The rim the two halves sit in; its round ends are hidden by the badges."""
    c = Canvas(w, h)
    r = h / 2
    c.fill(c.rrect(0, 2, w, h, r), PAL["ink"], 0.25)
    c.shape(c.rrect(0, 0, w, h - 2, r), FRAME, light=0.35, shade=0.2, rim=0.5)
    c.fill(c.rrect(6, 6, w - 6, h - 8, r - 6), darker(FRAME, 0.35))
    return c


def score_bar_half(col, slant, w=HALF_W, h=HALF_H):
    """One side's candy-striped half. The player's is cut from the left by the
    fill amount; the enemy's lies whole beneath it, so the two meet where the
    score stands. The halves' stripes lean opposite ways (slant +1 or -1), so
    where they meet shows without their colours too."""
    c = Canvas(w, h)
    bar = c.rrect(0, 0, w, h, 6)
    c.fill(bar, col)
    lean = slant * h
    stripes = union(*[c.poly([(x, 0), (x + 10, 0), (x + 10 - lean, h), (x - lean, h)])
                      for x in range(-h, w + h, 22)])
    c.fill(inter(stripes, bar), lighter(col, 0.35), 0.8)
    c.fill(inter(bar, c.rrect(0, 0, w, h * 0.45, 0)), PAL["white"], 0.25)
    c.fill(c.rrect(6, 3, w - 6, 7, 2), PAL["white"], 0.45)
    c.fill(edge(bar, c.L(1)), darker(col, 0.35), 0.6)
    return c


def score_bar_marker(w=16, h=48):
    """The knot of the rope: a cream lozenge standing across the bar where
    the halves meet."""
    c = Canvas(w, h)
    knob = c.rrect(3, 2, w - 3, h - 2, (w - 6) / 2)
    c.fill(grow(knob, c.L(1.5)), PAL["ink"], 0.6)
    c.shape(knob, PAL["cream"], light=0.5, shade=0.3, rim=0.6, rim_color=PAL["choc"])
    for y in (h / 2 - 7, h / 2, h / 2 + 7):  # grip lines
        c.fill(c.rrect(6, y - 1, w - 6, y + 1, 1), PAL["choc_light"], 0.9)
    return c


def score_bar_middle(w=12, h=48):
    """The fixed middle: a notch above and below the bar joined by a thin
    dashed line across it."""
    c = Canvas(w, h)
    m = w / 2
    notches = union(c.poly([(m - 6, 0), (m + 6, 0), (m, 9)]), c.poly([(m - 6, h), (m + 6, h), (m, h - 9)]))
    dashes = union(*[c.rrect(m - 1.2, y, m + 1.2, y + 4, 1) for y in range(12, h - 12, 7)])
    c.fill(grow(notches, c.L(1.5)), PAL["ink"], 0.7)
    c.fill(notches, PAL["lemon"])
    c.fill(dashes, PAL["white"], 0.8)
    return c


def score_bar_flash(w=340, h=42):
    """A soft white glow over the whole bar; the game tints it with the colour
    of the side that gained and fades it out."""
    c = Canvas(w, h)
    bar = c.rrect(8, 6, w - 8, h - 8, (h - 14) / 2)
    c.fill(blur(grow(bar, c.L(3)), c.L(3)), PAL["white"], 0.9)
    c.fill(bar, PAL["white"], 0.6)
    return c


# ---------------------------------------------------------------- command-point meter
def bolt(c, cx, cy, k, color, rim_color):
    """A lightning bolt of height 30k centred on (cx, cy), on canvas c."""
    pts = [(3, -15), (-10, 3), (-1, 3), (-5, 15), (10, -4), (1, -4), (9, -15)]
    mask = c.poly([(cx + x * k, cy + y * k) for x, y in pts])
    c.fill(grow(mask, c.L(2 * k)), PAL["white"])
    c.shape(mask, color, light=0.6, rim=0.7, rim_color=rim_color)
    return mask


def icon_bolt(s=32):
    """The mark of command points, beside the meter's number and on the
    field's "No points" sign."""
    c = Canvas(s, s)
    bolt(c, s / 2, s / 2, s / 34, PAL["lemon"], PAL["gold_dark"])
    return c


def points_meter_plate(w=88, h=96):
    """The meter's cream plate with a golden rim, like the hero icons' plates
    beside it."""
    c = Canvas(w, h)
    c.fill(c.rrect(1, 3, w - 1, h - 1, 18), PAL["ink"], 0.35)
    c.fill(c.rrect(1, 1, w - 1, h - 3, 18), PAL["gold_dark"])
    c.fill(c.rrect(3, 3, w - 3, h - 5, 16), PAL["gold"])
    face = c.rrect(6, 6, w - 6, h - 8, 13)
    c.fill(face, PAL["cream"])
    c.fill(inter(face, c.rrect(0, h * 0.55, w, h, 0)), darker(PAL["cream"], 0.06))
    return c


def points_meter_track(w=68, h=14):
    c = Canvas(w, h)
    c.fill(c.rrect(0, 0, w, h, h / 2), PAL["choc_dark"])
    c.fill(c.rrect(1, 1, w - 1, 4, 2), PAL["ink"], 0.4)
    return c


def points_meter_fill(w=64, h=10):
    """Golden fill, cut from the left by the share of the pool that is there."""
    c = Canvas(w, h)
    bar = c.rrect(0, 0, w, h, h / 2)
    c.fill(bar, PAL["lemon"])
    c.fill(inter(bar, c.rrect(0, h * 0.55, w, h, 0)), PAL["gold"])
    c.fill(c.rrect(3, 1.5, w - 3, 3.5, 1), PAL["white"], 0.6)
    return c


def points_meter_flash(w=88, h=96):
    """The plate's shape in white, glowing; tinted red when an order finds the
    meter short."""
    c = Canvas(w, h)
    plate = c.rrect(4, 4, w - 4, h - 6, 16)
    c.fill(blur(grow(plate, c.L(2)), c.L(2)), PAL["white"], 0.8)
    c.fill(minus(plate, c.rrect(12, 12, w - 12, h - 14, 10)), PAL["white"], 0.9)
    c.fill(plate, PAL["white"], 0.35)
    return c


def icon_no_points(s=64):
    """Where an order could not be paid: the meter's bolt, greyed, on an
    orange warning badge."""
    c = Canvas(s, s)
    c.shadow(s / 2, s - 7, 20, 4)
    badge = c.circle(s / 2, s / 2 - 2, 24)
    c.fill(grow(badge, c.L(2)), PAL["cream"])
    c.shape(badge, PAL["orange"], light=0.5)
    bolt(c, s / 2, s / 2 - 2, 1.15, PAL["white"], PAL["steel"])
    slash = c.line([(s / 2 - 16, s / 2 + 12), (s / 2 + 16, s / 2 - 16)], 5)
    c.fill(grow(slash, c.L(1.5)), PAL["cream"])
    c.fill(slash, ENEMY)
    return c


def no_points_arrow(w=40, h=28):
    """Points right (+x) from the field's "No points" sign toward the meter;
    the game turns it."""
    c = Canvas(w, h)
    arrow = union(c.rrect(3, h / 2 - 5, w - 14, h / 2 + 5, 4), c.poly([(w - 20, 3), (w - 3, h / 2), (w - 20, h - 3)]))
    c.fill(grow(arrow, c.L(2.5)), PAL["cream"])
    c.shape(arrow, PAL["orange"], light=0.5, rim=0.7, rim_color=darker(PAL["orange"], 0.4))
    return c


def build():
    yield "ui/score_bar_frame.png", score_bar_frame().result()
    yield "ui/score_bar_fill.png", score_bar_half(PLAYER, 1).result()
    # the player's half while behind: the same side, a shade darker
    yield "ui/score_bar_fill_losing.png", score_bar_half(darker(PLAYER, 0.2), 1).result()
    yield "ui/score_bar_enemy.png", score_bar_half(ENEMY, -1).result()
    yield "ui/score_bar_marker.png", score_bar_marker().result()
    yield "ui/score_bar_middle.png", score_bar_middle().result()
    yield "ui/score_bar_flash.png", score_bar_flash().result()
    yield "ui/icons/bolt.png", icon_bolt().result()
    yield "ui/icons/no_points.png", icon_no_points().result()
    yield "ui/no_points_arrow.png", no_points_arrow().result()
    yield "ui/points_meter_plate.png", points_meter_plate().result()
    yield "ui/points_meter_track.png", points_meter_track().result()
    yield "ui/points_meter_fill.png", points_meter_fill().result()
    yield "ui/points_meter_flash.png", points_meter_flash().result()
