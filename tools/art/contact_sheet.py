#!/usr/bin/env python3
"""Contact sheets for looking at the art the way a phone shows it.

    contact_sheet.py [--art DIR] [--out DIR]

Reads the pictures from DIR (default assets/art) and writes 540x960 pages
to --out (default /tmp/sugar-art-sheets): every picture at its on-screen
size (picture pixels x 96 / pixelsPerUnit for field pictures, 1:1 for UI)
on the ground tile, plus a mock battle and a mock menu. Not committed: the
pages are for eyes only.
"""
import sys

sys.dont_write_bytecode = True

import argparse
import os

from PIL import Image, ImageDraw

import draw

HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN_PPU = 96  # battle camera: 960 px for 10 world units
W, H = 540, 960
PPU = {"units": 100, "pickups": 120, "projectiles": 120, "fx": 120, "field": 96}
PPU_FILE = {"fx/explosion": 100}


def ppu_of(rel):
    for prefix, v in PPU_FILE.items():
        if rel.startswith(prefix):
            return v
    return PPU.get(rel.split("/")[0])


class Art:
    def __init__(self, root):
        self.root = root
        self.cache = {}

    def raw(self, rel):
        if rel not in self.cache:
            self.cache[rel] = Image.open(os.path.join(self.root, rel)).convert("RGBA")
        return self.cache[rel]

    def screen(self, rel, extra=1.0):
        """The picture at its on-screen size."""
        im = self.raw(rel)
        ppu = ppu_of(rel)
        k = (SCREEN_PPU / ppu if ppu else 1.0) * extra
        if abs(k - 1) < 1e-6:
            return im
        return im.resize((max(1, round(im.width * k)), max(1, round(im.height * k))), Image.LANCZOS)


def page(art):
    bg = Image.new("RGBA", (W, H))
    tile = art.raw("field/ground_tile.png")
    for y in range(0, H, tile.height):
        for x in range(0, W, tile.width):
            bg.paste(tile, (x, y))
    return bg


def put(canvas, im, cx, cy):
    """Composite centred, the way the game draws a sprite."""
    canvas.alpha_composite(im, (int(round(cx - im.width / 2)), int(round(cy - im.height / 2))))


def label(canvas, text, x, y, size=11, color=(40, 30, 40, 255)):
    font = draw.load_font(size, bold=False)
    ImageDraw.Draw(canvas).text((x, y), text, font=font, fill=color, anchor="mm")


def unit_pages(art):
    kinds = [f"hero{i}" for i in range(6)] + ["enemy100", "enemy101", "enemy102"]
    frames = [("idle", 2), ("walk", 4), ("attack", 4)]
    pages = []
    for d in ("down", "right", "up"):
        for part, group in enumerate((kinds[:5], kinds[5:])):
            pg = page(art)
            label(pg, f"units facing {d} ({part + 1}/2): idle x2, walk x4 / attack x4", W / 2, 10)
            y = 66
            for kind in group:
                label(pg, kind, 30, y - 42, 10)
                names = [f"{a}_{d}_{i}" for a, n in frames for i in range(n)]
                for row in (names[:6], names[6:]):
                    for k, n in enumerate(row):
                        put(pg, art.screen(f"units/{kind}/{n}.png"), 45 + k * 90, y)
                    y += 88
            pages.append((f"units_{d}_{part + 1}", pg))
    return pages


def flow_pages(art, name, title, rels):
    """Pictures in reading order, as many pages as they need."""
    pages = []
    pg = None
    x = y = row_h = 0
    for rel in rels:
        im = art.screen(rel)
        w, h = max(60, im.width), im.height
        if pg is not None and x + w > W - 8:
            x, y, row_h = 8, y + row_h + 20, 0
        if pg is None or y + h + 16 > H:
            pg = page(art)
            pages.append((f"{name}_{len(pages) + 1}", pg))
            label(pg, f"{title} ({len(pages)})", W / 2, 10)
            x, y, row_h = 8, 26, 0
        put(pg, im, x + w / 2, y + h / 2)
        label(pg, os.path.basename(rel)[:-4], x + w / 2, y + h + 8, 9)
        x += w + 10
        row_h = max(row_h, h)
    return pages


def battle_mock(art):
    """A first-level battle: field, border, obstacles, both teams, pickups,
    shots and the HUD, placed in world units like the scene does."""
    pg = Image.new("RGBA", (W, H), (24, 22, 30, 255))

    def world(x, y):  # world units -> screen px, camera centred at (0, 0.4)
        return W / 2 + x * SCREEN_PPU, H / 2 - (y - 0.4) * SCREEN_PPU

    fx_, fy_ = world(0, 0)
    put(pg, art.screen("field/ground_field.png"), fx_, fy_)
    put(pg, art.screen("field/field_frame.png"), fx_, fy_)
    put(pg, art.screen("field/enemy_zone.png"), *world(0, 3.3))
    put(pg, art.screen("field/respawn_enemy.png"), *world(1.6, 3.3))
    put(pg, art.screen("field/respawn_hero.png"), *world(-1.8, -3.3))
    for x in (-1, 0, 1):
        put(pg, art.screen("field/start_mark.png"), *world(x * 1.2, -2.4))
    put(pg, art.screen("field/rock_candy.png"), *world(-1.3, 0.7))
    put(pg, art.screen("field/choc_chunk.png"), *world(1.3, -0.7))
    put(pg, art.screen("field/sugar_cubes.png"), *world(-1.6, -1.4))
    put(pg, art.screen("pickups/sugar5.png"), *world(-1.9, 1.6))
    put(pg, art.screen("pickups/sugar10.png"), *world(0.4, 0.5))
    put(pg, art.screen("pickups/sugar20.png"), *world(1.9, 1.4))
    put(pg, art.screen("field/marker_select.png"), *world(-1.0, -1.6))
    put(pg, art.screen("field/marker_walk.png"), *world(0.2, -1.0))
    units_at = [("hero0", "walk_right_1", -1.0, -1.6), ("hero1", "attack_up_1", 0.9, -2.0),
                ("hero2", "idle_down_0", -0.1, -2.6), ("hero3", "walk_up_0", 2.0, -1.9),
                ("hero4", "idle_right_0", -2.1, -2.4), ("hero5", "attack_right_1", 0.0, 1.4),
                ("enemy100", "attack_down_1", 1.0, 1.0), ("enemy101", "walk_down_2", -0.6, 2.6),
                ("enemy102", "idle_down_0", 1.9, 2.7)]
    for kind, frame, x, y in sorted(units_at, key=lambda u: -u[3]):
        put(pg, art.screen(f"units/{kind}/{frame}.png"), *world(x, y))
        bx, by = world(x, y + 0.5)
        put(pg, art.screen("ui/health_bar_frame.png"), bx, by)
        fill = art.raw("ui/health_bar_fill.png")
        put(pg, fill.crop((0, 0, int(fill.width * 0.7), fill.height)), bx - fill.width * 0.15, by)
    put(pg, art.screen("field/marker_attack.png"), *world(1.0, 1.0))
    put(pg, art.screen("projectiles/bullet_hero.png"), *world(0.9, -1.2))
    put(pg, art.screen("projectiles/bullet_enemy.png"), *world(1.4, 2.1))
    put(pg, art.screen("projectiles/pellet.png"), *world(-0.4, 0.1))
    put(pg, art.screen("projectiles/pellet.png"), *world(-0.25, 0.3))
    put(pg, art.screen("projectiles/shell.png"), *world(-1.8, 0.2))
    put(pg, art.screen("fx/hit_spark_1.png"), *world(0.05, 1.75))
    put(pg, art.screen("fx/death_puff_1.png"), *world(2.2, 0.2))
    put(pg, art.screen("fx/explosion_2.png"), *world(-0.8, 3.6))
    # HUD: the tug-of-war score bar, pause, command points, hero icons
    put(pg, art.screen("ui/score_bar_frame.png"), 270, 79)
    put(pg, art.screen("ui/score_bar_enemy.png"), 270, 78)
    fill = art.raw("ui/score_bar_fill_losing.png")
    pg.alpha_composite(fill.crop((0, 0, int(fill.width * 0.4), fill.height)), (270 - fill.width // 2, 78 - fill.height // 2))
    put(pg, art.screen("ui/score_bar_middle.png"), 270, 78)
    put(pg, art.screen("ui/score_bar_marker.png"), 270 - 134 + 0.4 * 268, 78)
    put(pg, art.screen("ui/badge_player.png"), 114, 78)
    put(pg, art.screen("ui/badge_enemy.png"), 426, 78)
    put(pg, art.screen("ui/points_meter_plate.png"), 50, 905)
    put(pg, art.screen("ui/icons/bolt.png"), 25, 904)
    label(pg, "7", 63, 904, 32, (58, 36, 52, 255))
    put(pg, art.screen("ui/points_meter_track.png"), 50, 934)
    meter = art.raw("ui/points_meter_fill.png")
    pg.alpha_composite(meter.crop((0, 0, int(meter.width * 0.74), meter.height)), (50 - meter.width // 2, 934 - meter.height // 2))
    put(pg, art.screen("ui/button_round.png", 0.7), 494, 42)
    put(pg, art.screen("ui/icons/pause.png", 0.7), 494, 40)
    for k, s in enumerate(("s1", "s3", "s6")):
        x = 150 + k * 120
        put(pg, art.raw(f"ui/portraits/{s}.png").resize((80, 80), Image.LANCZOS), x, 904)
        put(pg, art.screen("ui/hero_icon_selected.png" if k == 0 else "ui/hero_icon_frame.png"), x, 904)
    return pg


def menu_mock(art):
    """Home menu and hero collection pieces at 1:1."""
    pg = page(art)
    put(pg, art.raw("ui/title_logo.png"), W / 2, 130)
    put(pg, art.raw("ui/panel_large.png").crop((0, 0, 500, 260)), W / 2, 370)
    # board: coins, level
    put(pg, art.raw("ui/icons/coin.png"), 90, 290)
    label(pg, "1250", 150, 290, 22)
    put(pg, art.raw("ui/icons/level_badge.png"), 300, 290)
    label(pg, "7", 300, 291, 22, (36, 84, 170, 255))
    for k, (name, locked, sel) in enumerate((("s1", False, True), ("s4", False, False), ("s5", True, False))):
        x = 110 + k * 160
        card = art.raw("ui/card_frame.png")
        port = art.raw(f"ui/portraits/{name}.png").resize((124, 124), Image.LANCZOS)
        tmp = card.copy()
        tmp.alpha_composite(port, (18, 18))
        if locked:  # the game's grey tint for a card not owned
            r, g, b, a = tmp.split()
            tint = lambda ch: ch.point(lambda v: v * 120 // 255)
            tmp = Image.merge("RGBA", (tint(r), tint(g), tint(b), a.point(lambda v: v * 105 // 255)))
        put(pg, tmp, x, 560)
        if sel:
            put(pg, art.raw("ui/card_selected.png"), x, 560)
        if locked:
            put(pg, art.raw("ui/icons/padlock.png"), x, 540)
        put(pg, art.raw(f"ui/icons/{'f1' if k != 1 else 'f2'}.png").resize((40, 40), Image.LANCZOS), x + 52, 468)
        label(pg, "Level 2", x, 640, 14)
    for k in range(3):
        put(pg, art.raw("ui/icons/star_filled.png" if k < 2 else "ui/icons/star_empty.png"), 200 + k * 70, 720)
    put(pg, art.raw("ui/button_wide.png"), 150, 820)
    label(pg, "Play", 150, 815, 28, (255, 255, 255, 255))
    put(pg, art.raw("ui/button_wide_pressed.png"), 390, 820)
    label(pg, "Again", 390, 820, 28, (255, 255, 255, 255))
    for k, icon in enumerate(("back", "play", "pause", "settings")):
        x = 90 + k * 120
        put(pg, art.raw("ui/button_round_pressed.png" if k == 3 else "ui/button_round.png"), x, 910)
        put(pg, art.raw(f"ui/icons/{icon}.png"), x, 908 if k != 3 else 910)
    put(pg, art.raw("ui/tutorial_hand.png"), 470, 760)
    return pg


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets", "art")))
    ap.add_argument("--out", default="/tmp/sugar-art-sheets")
    args = ap.parse_args()
    art = Art(args.art)
    os.makedirs(args.out, exist_ok=True)
    sheets = unit_pages(art)
    sheets.append(("battle", battle_mock(art)))
    sheets.append(("menu", menu_mock(art)))
    listing = lambda folder: sorted(os.path.relpath(os.path.join(dp, n), args.art)
                                    for dp, _, ns in os.walk(os.path.join(args.art, folder)) for n in ns)
    sheets += flow_pages(art, "pickups_fx", "pickups, projectiles, effects (on-screen size)",
                         listing("pickups") + listing("projectiles") + listing("fx"))
    sheets += flow_pages(art, "field", "field pieces (on-screen size; the two whole-field ones are in battle)",
                         [r for r in listing("field") if "ground_field" not in r and "field_frame" not in r])
    sheets += flow_pages(art, "ui", "UI pieces (1:1)", [r for r in listing("ui") if "panel_large" not in r])
    for name, img in sheets:
        path = os.path.join(args.out, f"{name}.png")
        img.convert("RGB").save(path)
        print(path)


if __name__ == "__main__":
    main()
