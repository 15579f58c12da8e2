#!/usr/bin/env python3
"""The colour-vision simulation against values worked out by hand from its
published matrices: a transposed matrix or a matrix applied to gamma-encoded
values instead of linear light gives other colours."""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import simulate  # noqa: E402


def seen(rgb, name):
    caption, matrix = simulate.SIMULATIONS[name]
    return simulate.simulate(Image.new("RGB", (1, 1), rgb), matrix).getpixel((0, 0))


class Simulation(unittest.TestCase):
    def test_greys_stay_the_same_grey_in_every_simulation(self):
        # each matrix row sums to 1, so a grey (equal linear channels) keeps its value
        for name in simulate.SIMULATIONS:
            for v in (0, 64, 128, 200, 255):
                with self.subTest(simulation=name, grey=v):
                    for got in seen((v, v, v), name):
                        self.assertAlmostEqual(got, v, delta=1)

    def test_a_pure_primary_becomes_the_matrix_column_in_linear_light(self):
        # linear (1, 0, 0) times the matrix is its first column; encoded to sRGB
        cases = [
            ("protanopia", (255, 0, 0), (0.152286, 0.114503, -0.003882)),
            ("deuteranopia", (255, 0, 0), (0.367322, 0.280085, -0.011820)),
            ("deuteranopia", (0, 255, 0), (0.860646, 0.672501, 0.042940)),
            ("greyscale", (0, 0, 255), (0.0722, 0.0722, 0.0722)),
        ]
        for name, rgb, linear in cases:
            with self.subTest(simulation=name, colour=rgb):
                expected = [round(float(simulate.linear_to_srgb(c)) * 255) for c in linear]
                self.assertEqual(list(seen(rgb, name)), expected)


if __name__ == "__main__":
    unittest.main()
