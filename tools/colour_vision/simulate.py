#!/usr/bin/env python3
"""Show a screenshot of the game as people with red-green colour blindness
see it, beside the picture as it is.

    simulate.py SCREENSHOT OUT_DIR

Writes OUT_DIR/colour_vision_deuteranopia.png, _protanopia.png and
_greyscale.png: each the screenshot (left) and its simulation (right) under
a caption.

Deuteranopia and protanopia (no green, no red cones) are simulated with the
matrices of Machado, Oliveira and Fernandes, "A Physiologically-based Model
for Simulation of Color Vision Deficiency", IEEE TVCG 15(6), 2009, at
severity 1.0, applied as the paper does to linear RGB: sRGB is decoded,
multiplied and encoded again. Greyscale is the luminance of the same linear
RGB (Rec. 709 weights), the most any colour vision can lose.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the work tree free of __pycache__

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from draw import load_font  # noqa: E402  (the game's own font choice, DejaVu Sans Bold)

MACHADO_2009_SEVERITY_1 = {
    "deuteranopia": [[0.367322, 0.860646, -0.227968],
                     [0.280085, 0.672501, 0.047413],
                     [-0.011820, 0.042940, 0.968881]],
    "protanopia": [[0.152286, 1.052583, -0.204868],
                   [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]],
}
REC709_LUMINANCE = [0.2126, 0.7152, 0.0722]
SIMULATIONS = {
    "deuteranopia": ("Deuteranopia (no green cones)", MACHADO_2009_SEVERITY_1["deuteranopia"]),
    "protanopia": ("Protanopia (no red cones)", MACHADO_2009_SEVERITY_1["protanopia"]),
    "greyscale": ("Greyscale (no colour at all)", [REC709_LUMINANCE] * 3),
}

CAPTION_H = 44
GAP = 12
BACKGROUND = (40, 28, 36)
INK = (255, 247, 232)


def srgb_to_linear(c):
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def linear_to_srgb(c):
    c = np.clip(c, 0.0, 1.0)
    return np.where(c <= 0.0031308, c * 12.92, 1.055 * c ** (1 / 2.4) - 0.055)


def simulate(img, matrix):
    rgb = np.asarray(img.convert("RGB"), dtype=np.float64) / 255.0
    seen = srgb_to_linear(rgb) @ np.asarray(matrix, dtype=np.float64).T
    return Image.fromarray(np.round(linear_to_srgb(seen) * 255.0).astype(np.uint8), "RGB")


def side_by_side(normal, simulated, caption):
    w, h = normal.size
    out = Image.new("RGB", (2 * w + GAP, h + CAPTION_H), BACKGROUND)
    out.paste(normal, (0, CAPTION_H))
    out.paste(simulated, (w + GAP, CAPTION_H))
    pen = ImageDraw.Draw(out)
    font = load_font(22)
    for x, text in ((w / 2, "Normal vision"), (w + GAP + w / 2, caption)):
        pen.text((x, CAPTION_H / 2), text, font=font, fill=INK, anchor="mm")
    # a palette keeps the docs' pictures small; 256 colours lose nothing a reader sees
    return out.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    shot, out_dir = sys.argv[1], sys.argv[2]
    normal = Image.open(shot).convert("RGB")
    for name, (caption, matrix) in SIMULATIONS.items():
        path = os.path.join(out_dir, f"colour_vision_{name}.png")
        side_by_side(normal, simulate(normal, matrix), caption).save(path, optimize=True)
        print(f"wrote {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
