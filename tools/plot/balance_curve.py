#!/usr/bin/env python3
"""Draw the difficulty curve of docs/balance.md from `simulate --json` tables.

    balance_curve.py OUT.png LABEL=TABLE.json [LABEL=TABLE.json ...]

Each table gives one line: the win rate of its first strategy on each of its
levels, with the 95 % interval as a bar. The same tables give the same
picture, byte for byte (Pillow and the DejaVu font of Debian).
"""
import sys

sys.dont_write_bytecode = True

import json

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 960, 560
LEFT, RIGHT, TOP, BOTTOM = 80, 250, 50, 70
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
COLOURS = [(214, 39, 40), (31, 119, 180), (44, 160, 44), (127, 127, 127), (148, 103, 189)]


def series(path):
    """(level, win rate, low, high) of the first strategy of each level, in %."""
    with open(path) as f:
        table = json.load(f)
    points = []
    for level in table["levels"]:
        row = level["strategies"][0]
        low, high = row["win_rate_95"]
        points.append((level["level"], 100 * row["win_rate"], 100 * low, 100 * high))
    return points


def main(out, tables):
    font = ImageFont.truetype(FONT, 16)
    small = ImageFont.truetype(FONT, 13)
    image = Image.new("RGB", (WIDTH, HEIGHT), "white")
    pen = ImageDraw.Draw(image)
    plot_w, plot_h = WIDTH - LEFT - RIGHT, HEIGHT - TOP - BOTTOM

    def x_of(level):
        return LEFT + (level - 1) * plot_w / 9

    def y_of(rate):
        return TOP + (100 - rate) * plot_h / 100

    # The aims: at least 90 % on Level1, 35 to 60 % on Level10.
    pen.rectangle([x_of(10) - 12, y_of(60), x_of(10) + 12, y_of(35)], fill=(255, 236, 200))
    pen.line([x_of(1), y_of(90), x_of(10), y_of(90)], fill=(255, 190, 120), width=1)
    for rate in range(0, 101, 10):
        pen.line([LEFT, y_of(rate), LEFT + plot_w, y_of(rate)], fill=(232, 232, 232))
        pen.text((LEFT - 10, y_of(rate)), f"{rate}%", font=small, fill="black", anchor="rm")
    for level in range(1, 11):
        pen.text((x_of(level), TOP + plot_h + 10), str(level), font=small, fill="black", anchor="mt")
    pen.rectangle([LEFT, TOP, LEFT + plot_w, TOP + plot_h], outline="black")
    pen.text((LEFT + plot_w / 2, HEIGHT - 25), "level", font=font, fill="black", anchor="mm")
    pen.text((LEFT, 20), "Battles won, with the 95 % interval", font=font, fill="black", anchor="lm")

    for n, table in enumerate(tables):
        label, path = table.split("=", 1)
        colour = COLOURS[n % len(COLOURS)]
        points = series(path)
        pen.line([(x_of(l), y_of(r)) for l, r, _, _ in points], fill=colour, width=3)
        for l, r, low, high in points:
            pen.line([x_of(l), y_of(low), x_of(l), y_of(high)], fill=colour, width=1)
            pen.ellipse([x_of(l) - 4, y_of(r) - 4, x_of(l) + 4, y_of(r) + 4], fill=colour)
        key_y = TOP + 20 + 28 * n
        pen.line([LEFT + plot_w + 20, key_y, LEFT + plot_w + 45, key_y], fill=colour, width=3)
        pen.text((LEFT + plot_w + 52, key_y), label, font=small, fill="black", anchor="lm")
    image.save(out, optimize=False)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
