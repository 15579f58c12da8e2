"""The two team marks, one shape per side, so that the teams are told apart
without their colours: the player's side wears a round badge with a star,
the enemies a badge of sharp spikes with a dark core. The outlines differ
(a circle against a spiked burst) and so do the insides in lightness (a
white star on mid blue against a dark core on red), which keeps them apart
in greyscale and for every kind of colour vision.

The same two drawings are the units' marks (on the unit and at the end of
its health bar) and the score bar's side badges, each at its own size.
"""
from draw import PAL, Canvas, grow, star_points

SPIKES = 8  # few enough to stay sharp at the size of a unit's mark


def player_mark(c, m, r):
    """The round badge centred on (m, m), radius r: a cream ring, a blue disk
    with a white star."""
    disk = c.circle(m, m, r * 0.86)
    c.fill(grow(disk, c.L(r * 0.14)), PAL["cream"])
    c.shape(disk, PAL["blue"], light=0.45, rim=0.7, rim_color=PAL["blue_dark"])
    c.fill(c.poly(star_points(m, m + r * 0.04, r * 0.62, r * 0.27)), PAL["white"])


def enemy_mark(c, m, r):
    """The spiked badge centred on (m, m), radius r to the spikes' tips: a
    cream edge, red spikes, a dark core with two slanted eyes."""
    spikes = c.poly(star_points(m, m, r * 0.92, r * 0.56, n=SPIKES, angle=-90 + 180 / SPIKES))
    c.fill(grow(spikes, c.L(r * 0.12)), PAL["cream"])
    c.shape(spikes, PAL["red"], light=0.35, rim=0.7, rim_color=PAL["red_dark"])
    c.fill(c.circle(m, m, r * 0.44), PAL["plum"])
    for side in (-1, 1):
        c.fill(c.poly([(m + side * r * 0.06, m - r * 0.08), (m + side * r * 0.3, m - r * 0.2),
                       (m + side * r * 0.28, m + r * 0.06)]), PAL["lemon"])


def team_mark(draw_mark, s):
    """A mark filling an s x s picture, less half a pixel for its edge."""
    c = Canvas(s, s)
    draw_mark(c, s / 2, s / 2 - 0.5)
    return c


def build():
    # a unit's, shown 1:1 at pixelsPerUnit 96 (0.3125 world units), on the unit and
    # at its health bar's end
    yield "units/mark_player.png", team_mark(player_mark, 30).result()
    yield "units/mark_enemy.png", team_mark(enemy_mark, 30).result()
    # the score bar's side badges, at the size the bar shows them
    yield "ui/badge_player.png", team_mark(player_mark, 48).result()
    yield "ui/badge_enemy.png", team_mark(enemy_mark, 48).result()
