"""Menus and HUD pictures. UI pictures are shown at their own pixel size on
the 540x960 screen (no pixelsPerUnit); panels and buttons are 9-slice
friendly: corners within the inset named in README.md, edges that stretch.
"""
import math

from PIL import ImageOps

from draw import PAL, Canvas, blur, darker, edge, font_is_bold, grow, inter, lighter, minus, mix, star_points, union
import units

FRAME = PAL["choc"]        # dark rim of panels and bars
PANEL = PAL["cream"]
BUTTON = PAL["pink"]


# ---------------------------------------------------------------- panels and buttons
def panel(w, h, r=22):
    """Cream panel with a strawberry-frosting rim."""
    c = Canvas(w, h)
    c.fill(c.rrect(1, 3, w - 1, h - 1, r), PAL["ink"], 0.25)          # drop shadow, bottom edge
    c.fill(c.rrect(1, 1, w - 1, h - 3, r), darker(PAL["pink"], 0.3))  # outer rim
    c.fill(c.rrect(4, 4, w - 4, h - 6, r - 3), PAL["pink"])
    c.fill(c.rrect(4, 4, w - 4, 4 + min(20, h * 0.2), r - 3), lighter(PAL["pink"], 0.35), 0.7)
    c.fill(c.rrect(10, 10, w - 10, h - 12, r - 9), PANEL)
    c.fill(minus(c.rrect(10, 10, w - 10, h - 12, r - 9), c.rrect(12, 13, w - 12, h - 12, r - 10)),
           darker(PANEL, 0.15))  # inner lip: the cream sits a little lower
    return c


def button_wide(pressed, w=200, h=76, color=BUTTON, shine=0.55):
    """A glossy candy pill; pressed: the face sinks onto its lip."""
    c = Canvas(w, h)
    r = (h - 8) / 2
    lip = 7 if not pressed else 2
    top = 1 + (7 - lip)
    face_col = color if not pressed else darker(color, 0.12)
    c.fill(c.rrect(1, top + 2, w - 1, h - 1, r), PAL["ink"], 0.25)
    c.fill(c.rrect(1, top, w - 1, h - 2, r), darker(color, 0.35))
    face = c.rrect(3, top + 1, w - 3, h - 2 - lip, r - 2)
    c.fill(face, face_col)
    c.fill(inter(face, c.rrect(3, top + 1, w - 3, top + (h - lip) * 0.42, r - 2)), lighter(face_col, 0.35), 0.8)
    c.fill(c.rrect(w * 0.12, top + 5, w * 0.45, top + 10, 3), PAL["white"], shine if not pressed else 0.3)
    return c


def button_wide_disabled():
    """The pill of a control that cannot act now: dull grey, no gloss."""
    return button_wide(False, color=lighter(PAL["stone"], 0.2), shine=0.12)


def button_round(pressed, s=96):
    c = Canvas(s, s)
    lip = 6 if not pressed else 2
    face_col = BUTTON if not pressed else darker(BUTTON, 0.12)
    cx = s / 2
    rr = s / 2 - 4
    c.fill(c.ellipse(cx, cx + 3, rr + 2, rr + 1), PAL["ink"], 0.25)
    c.fill(c.ellipse(cx, cx + 1 + (6 - lip) / 2, rr + 2, rr + 2), darker(BUTTON, 0.35))
    face = c.circle(cx, cx - lip / 2 + (6 - lip) / 2, rr - 1)
    c.fill(face, face_col)
    c.fill(inter(face, c.rrect(0, 0, s, cx - 4, 0)), lighter(face_col, 0.3), 0.7)
    c.fill(c.ellipse(cx - rr * 0.35, cx - rr * 0.55 + (6 - lip) / 2, rr * 0.3, rr * 0.14, angle=-25), PAL["white"],
           0.55 if not pressed else 0.3)
    return c


def card_frame(w=160, h=220):
    """A hero card: biscuit rim, a light window for the portrait at the
    top, a cream label area below (tinted grey by the game when locked)."""
    c = Canvas(w, h)
    c.fill(c.rrect(1, 3, w - 1, h - 1, 18), PAL["ink"], 0.25)
    c.fill(c.rrect(1, 1, w - 1, h - 3, 18), darker(PAL["caramel"], 0.3))
    c.fill(c.rrect(4, 4, w - 4, h - 6, 15), PAL["caramel"])
    c.fill(c.rrect(9, 9, w - 9, h - 11, 11), PANEL)
    win = c.rrect(14, 14, w - 14, 14 + (w - 28), 10)
    c.fill(win, lighter(PAL["blue_light"], 0.45))
    c.fill(edge(win, c.L(1.5)), PAL["blue_light"], 0.8)
    for k in range(4):
        x = 22 + k * (w - 44) / 3
        c.fill(c.circle(x, h - 20, 2.2), PAL["caramel"], 0.6)
    return c


def card_selected(w=160, h=220):
    """Overlay for the card being put into the deck: a glowing gold rim."""
    c = Canvas(w, h)
    ring = minus(c.rrect(2, 2, w - 2, h - 4, 18), c.rrect(9, 9, w - 9, h - 11, 12))
    c.glow(ring, PAL["lemon"], 3, 0.9)
    c.fill(ring, PAL["gold"])
    c.fill(minus(c.rrect(4, 4, w - 4, h - 6, 16), c.rrect(7, 7, w - 7, h - 9, 13)), PAL["lemon"])
    return c


def hero_icon_frame(selected, s=96):
    """Frame of a battle HUD hero icon (the portrait goes inside, 80x80)."""
    c = Canvas(s, s)
    rim = PAL["gold"] if selected else PAL["caramel"]
    ring = minus(c.rrect(2, 2, s - 2, s - 2, 16), c.rrect(8, 8, s - 8, s - 8, 11))
    if selected:
        c.glow(ring, PAL["lemon"], 2.5, 0.9)
    c.shape(ring, rim, light=0.4, shade=0.15, rim=0.6)
    return c


def hero_icon_plate(s=96):
    """Plate of a battle HUD hero icon, under its portrait (80x80 in the
    middle, so an 8 px rim shows). Nearly white: the game tints it with the
    icon's colour (selected, regular, not available)."""
    c = Canvas(s, s)
    c.fill(c.rrect(1, 3, s - 1, s - 1, 18), PAL["ink"], 0.35)
    plate = c.rrect(1, 1, s - 1, s - 3, 18)
    c.fill(plate, darker(PAL["white"], 0.22))
    face = c.rrect(3, 3, s - 3, s - 5, 16)
    c.fill(face, PAL["white"])
    c.fill(inter(face, c.rrect(0, s * 0.55, s, s, 0)), darker(PAL["white"], 0.1))
    c.fill(c.rrect(s * 0.14, 4, s * 0.6, 7, 2), PAL["white"], 0.9)
    return c


# ---------------------------------------------------------------- portraits
# per hero: the design-space square (centre x, centre y, side) that frames its face
PORTRAIT_VIEW = {
    "hero0": (44, 42, 56), "hero1": (48, 30, 62), "hero2": (49, 39, 54),
    "hero3": (48, 38, 56), "hero4": (48, 40, 54), "hero5": (52, 40, 54),
}
PORTRAIT_BG = {
    "hero0": PAL["blue_light"], "hero1": PAL["grape"], "hero2": PAL["lime"],
    "hero3": PAL["pink"], "hero4": PAL["aqua"], "hero5": PAL["caramel"],
}


def portrait(name, s=128, corner=18):
    c = Canvas(s, s)
    bg = c.rrect(0, 0, s, s, corner)
    c.fill(bg, lighter(PORTRAIT_BG[name], 0.55))
    c.fill(inter(bg, c.circle(s / 2, s * 0.6, s * 0.46)), lighter(PORTRAIT_BG[name], 0.25))
    for k in range(6):  # a sprinkle of sugar stars in the background
        a = math.radians(k * 60 + 15)
        c.fill(c.poly(star_points(s / 2 + math.cos(a) * s * 0.42, s / 2 + math.sin(a) * s * 0.42, s * 0.04, s * 0.015, 4, 0)),
               PAL["white"], 0.6)
    cx, cy, side = PORTRAIT_VIEW[name]
    zoom = s / side
    view = Canvas(s, s, (cx - side / 2, cy - side / 2, zoom))
    unit = units.render(name, "down", units.IDLE[0], canvas=view)
    c.img.alpha_composite(inter_rgba(unit.img, bg))
    c.fill(edge(bg, c.L(1.5)), PAL["white"], 0.6)
    return c


def inter_rgba(img, mask):
    """img with its alpha cut to mask."""
    out = img.copy()
    out.putalpha(inter(img.getchannel("A"), mask))
    return out


# ---------------------------------------------------------------- icons
def family_icon(kind, s=64):
    """Hero families: f1 the sword, f2 the star."""
    c = Canvas(s, s)
    m = s / 2
    col = PAL["pink"] if kind == "f1" else PAL["grape"]
    c.fill(c.circle(m, m, 30), PAL["white"])
    c.shape(c.circle(m, m, 27), col, light=0.55)
    if kind == "f1":
        units.sword(c, m - 7, m + 9, 45, length=26)
    else:
        c.shape(c.poly(star_points(m, m + 1, 17, 7.5)), PAL["lemon"], light=0.6, rim=0.6, rim_color=PAL["gold_dark"])
    return c


def star(filled, s=64):
    c = Canvas(s, s)
    m = s / 2
    pts = star_points(m, m + 2, 29, 13)
    c.fill(grow(c.poly(pts), c.L(2.5)), PAL["white"] if filled else PAL["stone"])
    if filled:
        c.shape(c.poly(pts), PAL["gold"], light=0.7, rim=0.6, rim_color=PAL["gold_dark"])
    else:
        c.shape(c.poly(pts), mix(PAL["stone"], PAL["ink"], 0.35), light=0.2, shade=0.1, rim=0.5)
        c.fill(c.poly(star_points(m, m + 2, 20, 9)), mix(PAL["stone"], PAL["ink"], 0.5), 0.5)
    return c


def padlock(s=64):
    c = Canvas(s, s)
    m = s / 2
    shackle = minus(c.rrect(m - 15, 6, m + 15, 40, 15), c.rrect(m - 9, 12, m + 9, 40, 9))
    c.fill(grow(shackle, c.L(2)), PAL["white"])
    c.shape(shackle, PAL["silver"], light=0.5, rim=0.6, rim_color=PAL["steel"])
    body = c.rrect(m - 22, 27, m + 22, 60, 8)
    c.fill(grow(body, c.L(2)), PAL["white"])
    c.shape(body, PAL["gold"], light=0.6, rim=0.6, rim_color=PAL["gold_dark"])
    c.fill(union(c.circle(m, 40, 5), c.poly([(m - 3, 42), (m + 3, 42), (m + 4, 52), (m - 4, 52)])), PAL["choc_dark"])
    return c


def coin(s=64):
    c = Canvas(s, s)
    m = s / 2
    c.fill(c.circle(m, m + 1.5, 29), PAL["gold_dark"])
    c.shape(c.circle(m, m, 29), PAL["gold"], light=0.6, rim=0.6, rim_color=PAL["gold_dark"])
    c.fill(minus(c.circle(m, m, 23), c.circle(m, m, 20.5)), PAL["gold_dark"], 0.6)
    # an embossed wrapped candy
    c.shape(c.ellipse(m, m, 9, 7), PAL["lemon"], light=0.5, rim=0.6, rim_color=PAL["gold_dark"])
    for side in (-1, 1):
        c.shape(c.poly([(m + side * 7, m), (m + side * 16, m - 6), (m + side * 16, m + 6)]), PAL["lemon"], light=0.3,
                rim=0.6, rim_color=PAL["gold_dark"])
    return c


def level_badge(s=64):
    """A blue rosette; the game writes the level number in the middle."""
    c = Canvas(s, s)
    m = s / 2
    c.fill(c.poly(star_points(m, m, 31, 27, n=14)), PAL["white"])
    c.shape(c.poly(star_points(m, m, 29, 25, n=14)), PAL["blue"], light=0.4, rim=0.6)
    c.fill(c.circle(m, m, 20), PAL["white"])
    c.shape(c.circle(m, m, 18), lighter(PAL["blue_light"], 0.5), light=0.2, shade=0.1, rim=0.5,
            rim_color=PAL["blue"])
    return c


def _glyph(c, mask):
    """White glyph with a soft dark edge so it reads on any button."""
    c.fill(blur(grow(mask, c.L(2)), c.L(1)), PAL["ink"], 0.45)
    c.fill(mask, PAL["white"])


def icon_pause(s=64):
    c = Canvas(s, s)
    _glyph(c, union(c.rrect(16, 12, 27, 52, 4), c.rrect(37, 12, 48, 52, 4)))
    return c



def label_pill(w=160, h=44):
    """A dark rounded backdrop for a short word over the field."""
    c = Canvas(w, h)
    r = h / 2 - 2
    c.fill(c.rrect(1, 1, w - 1, h - 1, r), PAL["cream"], 0.9)
    c.fill(c.rrect(3, 3, w - 3, h - 3, r - 2), PAL["ink"], 0.85)
    return c


def icon_play(s=64):
    c = Canvas(s, s)
    tri = c.poly([(20, 11), (52, 32), (20, 53)])
    _glyph(c, grow(tri, c.L(2.5)))
    return c


def icon_back(s=64):
    c = Canvas(s, s)
    arrow = union(c.poly([(8, 32), (30, 12), (30, 52)]), c.rrect(24, 24, 56, 40, 6))
    _glyph(c, grow(arrow, c.L(1)))
    return c


def icon_settings(s=64):
    c = Canvas(s, s)
    m = s / 2
    teeth = union(*[c.poly([(m + math.cos(math.radians(a - 13)) * 20, m + math.sin(math.radians(a - 13)) * 20),
                            (m + math.cos(math.radians(a - 8)) * 28, m + math.sin(math.radians(a - 8)) * 28),
                            (m + math.cos(math.radians(a + 8)) * 28, m + math.sin(math.radians(a + 8)) * 28),
                            (m + math.cos(math.radians(a + 13)) * 20, m + math.sin(math.radians(a + 13)) * 20)])
                    for a in range(0, 360, 45)])
    cog = minus(union(c.circle(m, m, 21), teeth), c.circle(m, m, 8.5))
    _glyph(c, cog)
    return c


# ---------------------------------------------------------------- bars
def health_bar_frame(w=64, h=12):
    c = Canvas(w, h)
    c.fill(c.rrect(0, 0, w, h, h / 2), PAL["cream"])
    c.fill(c.rrect(1.5, 1.5, w - 1.5, h - 1.5, h / 2 - 1.5), PAL["choc_dark"])
    return c


def health_bar_fill(w=60, h=8):
    c = Canvas(w, h)
    bar = c.rrect(0, 0, w, h, h / 2)
    c.fill(bar, PAL["lime"])
    c.fill(inter(bar, c.rrect(0, 0, w, h * 0.45, 0)), PAL["white"], 0.35)
    return c


# ---------------------------------------------------------------- tutorial
def tutorial_hand(s=96):
    """A pointing glove; the fingertip is at (30, 6)."""
    c = Canvas(s, s)
    glove, rimc = PAL["white"], PAL["steel"]
    palm = c.rrect(24, 40, 70, 84, 16)
    finger = c.rrect(22, 6, 38, 52, 8)
    curled = (c.rrect(36, 34, 50, 58, 7), c.rrect(48, 37, 61, 60, 6.5), c.rrect(59, 42, 71, 63, 6))
    thumb = c.line([(25, 60), (10, 51)], 11)
    cuff = c.rrect(30, 78, 72, 92, 5)
    hand = union(palm, finger, thumb, *curled)
    c.fill(grow(union(hand, cuff), c.L(2.5)), PAL["ink"], 0.85)
    c.shape(hand, glove, light=0.3, shade=0.35, rim=0.7, rim_color=rimc)
    for m in curled:  # a line round each curled finger
        c.fill(edge(m, c.L(0.75)), rimc, 0.7)
    c.shape(cuff, PAL["blue"], light=0.4, rim=0.6)
    return c


def tutorial_arrow(w=96, h=64):
    """A fat arrow pointing right (+x); rotate it for other directions."""
    c = Canvas(w, h)
    arrow = union(c.rrect(6, 22, 60, 42, 8), c.poly([(52, 6), (90, 32), (52, 58)]))
    c.fill(grow(arrow, c.L(3)), PAL["white"])
    c.shape(arrow, PAL["lemon"], light=0.6, rim=0.7, rim_color=PAL["gold_dark"])
    return c


# ---------------------------------------------------------------- title and app icon
def title_logo(w=500, h=240):
    """"Sugar Tactics" in fat candy letters for the opening scene."""
    c = Canvas(w, h)
    bold = font_is_bold()
    lines = (("Sugar", 104, 94, PAL["pink"]), ("Tactics", 180, 74, PAL["blue"]))
    for text, y, size, col in lines:
        base = c.text_mask((w / 2, y), text, size, stroke=0 if bold else 2.5)
        # thin enough strokes that the counters of a, e and g stay open
        c.fill(blur(grow(base, c.L(7.5)), c.L(2)), PAL["ink"], 0.35)
        c.fill(grow(base, c.L(6.5)), darker(col, 0.45))
        c.fill(grow(base, c.L(3.5)), PAL["white"])
        c.fill(base, col)
        stripes = union(*[c.poly([(x, y - 60), (x + 12, y - 60), (x + 12 - 120, y + 60), (x - 120, y + 60)])
                          for x in range(0, w + 120, 34)])
        c.fill(inter(stripes, base), lighter(col, 0.45), 0.65)
        c.shape(base, col, base=False, light=0, shade=0.35, rim=0.5)
        c.fill(inter(base, c.rrect(0, y - 40, w, y - 12, 0)), PAL["white"], 0.28)
    # a lollipop dotting the scene, and sugar sparkles
    for x, y, r in ((52, 56, 9), (452, 60, 7), (470, 200, 8), (34, 196, 6)):
        c.fill(c.poly(star_points(x, y, r * 1.6, r * 0.45, 4, 0)), PAL["white"])
        c.fill(c.poly(star_points(x, y, r * 1.2, r * 0.3, 4, 0)), PAL["lemon"])
    return c


def app_icon(s):
    """The knight's face on a pink, candy-striped tile."""
    c = Canvas(s, s)
    k = s / 256
    tile = c.rrect(0, 0, s, s, 56 * k)
    c.fill(tile, PAL["pink"])
    rays = union(*[c.poly([(s / 2, s * 0.55),
                           (s / 2 + math.cos(math.radians(a)) * s, s * 0.55 + math.sin(math.radians(a)) * s),
                           (s / 2 + math.cos(math.radians(a + 15)) * s, s * 0.55 + math.sin(math.radians(a + 15)) * s)])
                   for a in range(0, 360, 30)])
    c.fill(inter(rays, tile), lighter(PAL["pink"], 0.3), 0.8)
    c.fill(inter(tile, c.circle(s / 2, s * 0.58, s * 0.36)), lighter(PAL["pink"], 0.55), 0.9)
    cx, cy, side = 47, 44, 60
    view = Canvas(s, s, (cx - side / 2, cy - side / 2, s / side))
    unit = units.render("hero0", "down", units.IDLE[0], canvas=view)
    c.img.alpha_composite(inter_rgba(unit.img, tile))
    c.fill(edge(tile, c.L(max(1.0, 3 * k))), PAL["white"], 0.5)
    return c


def build():
    yield "ui/panel.png", panel(96, 96).result()
    yield "ui/panel_small.png", panel(240, 160).result()
    yield "ui/panel_medium.png", panel(400, 300).result()
    yield "ui/panel_large.png", panel(500, 720, 28).result()
    yield "ui/button_wide.png", button_wide(False).result()
    yield "ui/button_wide_pressed.png", button_wide(True).result()
    yield "ui/button_wide_disabled.png", button_wide_disabled().result()
    yield "ui/button_round.png", button_round(False).result()
    yield "ui/button_round_pressed.png", button_round(True).result()
    yield "ui/card_frame.png", card_frame().result()
    yield "ui/card_selected.png", card_selected().result()
    yield "ui/hero_icon_frame.png", hero_icon_frame(False).result()
    yield "ui/hero_icon_selected.png", hero_icon_frame(True).result()
    yield "ui/hero_icon_plate.png", hero_icon_plate().result()
    for i in range(6):
        yield f"ui/portraits/s{i + 1}.png", portrait(f"hero{i}").result()
    yield "ui/icons/f1.png", family_icon("f1").result()
    yield "ui/icons/f2.png", family_icon("f2").result()
    yield "ui/icons/star_filled.png", star(True).result()
    yield "ui/icons/star_empty.png", star(False).result()
    yield "ui/icons/padlock.png", padlock().result()
    yield "ui/icons/coin.png", coin().result()
    yield "ui/icons/level_badge.png", level_badge().result()
    yield "ui/icons/pause.png", icon_pause().result()
    yield "ui/icons/play.png", icon_play().result()
    yield "ui/label_pill.png", label_pill().result()
    yield "ui/icons/back.png", icon_back().result()
    yield "ui/icons/settings.png", icon_settings().result()
    yield "ui/health_bar_frame.png", health_bar_frame().result()
    yield "ui/health_bar_fill.png", health_bar_fill().result()
    yield "ui/tutorial_hand.png", tutorial_hand().result()
    yield "ui/tutorial_arrow.png", tutorial_arrow().result()
    # A unit's facing pointer sits on a child turned so that a picture
    # looking left (-x) looks where the unit faces.
    yield "units/facing_pointer.png", ImageOps.mirror(tutorial_arrow().result())
    yield "ui/title_logo.png", title_logo().result()
    yield "ui/app_icon_256.png", app_icon(256).result()
    yield "ui/app_icon_64.png", app_icon(64).result()
    # The sizes a browser asks an installed page for (the browser build's manifest).
    yield "ui/app_icon_192.png", app_icon(192).result()
    yield "ui/app_icon_512.png", app_icon(512).result()
