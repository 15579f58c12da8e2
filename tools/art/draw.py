"""Shared drawing helpers: the palette, a 4x supersampled canvas and the
candy look (shade, highlight, rim), soft shadows, glows and outlines.

Every picture is drawn at SS times its final size and shrunk once with
LANCZOS at the end, so edges come out smooth without any anti-aliasing
support in ImageDraw. Coordinates passed to a Canvas are "design pixels":
pixels of the final picture, possibly moved and zoomed by the canvas view
(portraits reuse the unit drawings that way).
"""
import io
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4

# The whole game draws from this palette so that families match each other.
PAL = {
    "ink": (58, 36, 52),          # eyes, dark details
    "cream": (255, 247, 232),     # unit outline, panel fill
    "white": (255, 255, 255),
    "blush": (255, 150, 170),
    # hero team
    "blue": (72, 146, 236),
    "blue_light": (160, 208, 255),
    "blue_dark": (36, 84, 170),
    # enemy team
    "red": (226, 62, 74),
    "red_light": (255, 128, 120),
    "red_dark": (130, 26, 44),
    "plum": (52, 22, 44),         # enemy badge
    # sweets
    "pink": (255, 136, 186),
    "pink_light": (255, 200, 222),
    "mint": (124, 222, 182),
    "mint_dark": (54, 160, 126),
    "lemon": (255, 218, 92),
    "gold": (246, 184, 52),
    "gold_dark": (190, 120, 24),
    "orange": (255, 160, 72),
    "grape": (160, 108, 222),
    "grape_dark": (104, 64, 168),
    "lime": (126, 210, 84),
    "lime_dark": (66, 150, 50),
    "aqua": (110, 214, 236),
    "aqua_dark": (52, 150, 190),
    "choc": (118, 72, 48),
    "choc_light": (168, 112, 76),
    "choc_dark": (74, 42, 30),
    "caramel": (222, 158, 88),
    "silver": (206, 214, 228),
    "steel": (140, 152, 176),
    "stone": (176, 168, 190),
    # field
    "cloth": (148, 180, 147),
    "cloth_dark": (135, 169, 136),
    "cloth_light": (160, 190, 157),
}


def mix(a, b, t):
    """Colour between a and b; t = 0 gives a."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def darker(c, t=0.28):
    return mix(c, PAL["ink"], t)


def lighter(c, t=0.45):
    return mix(c, PAL["white"], t)


def rotate_points(pts, pivot, deg):
    """Rotate points about pivot; positive degrees turn clockwise on screen
    (image y grows downwards)."""
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    px, py = pivot
    return [(px + (x - px) * ca - (y - py) * sa, py + (x - px) * sa + (y - py) * ca) for x, y in pts]


def ellipse_points(cx, cy, rx, ry, angle=0.0, n=72):
    pts = [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]
    return rotate_points(pts, (cx, cy), angle) if angle else pts


def star_points(cx, cy, r_out, r_in, n=5, angle=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(angle + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


class Canvas:
    """An RGBA picture drawn at SS times its final size.

    view = (x0, y0, zoom): design point (x0, y0) lands on the top-left pixel
    and one design pixel covers zoom final pixels.
    """

    def __init__(self, w, h, view=(0.0, 0.0, 1.0)):
        self.w, self.h = w, h
        self.x0, self.y0, self.zoom = view
        self.k = self.zoom * SS
        self.size = (w * SS, h * SS)
        self.img = Image.new("RGBA", self.size, (0, 0, 0, 0))

    # -- coordinates -------------------------------------------------------
    def P(self, x, y):
        return ((x - self.x0) * self.k, (y - self.y0) * self.k)

    def L(self, length):
        """A design length in supersampled pixels."""
        return length * self.k

    def blank(self):
        return Image.new("L", self.size, 0)

    # -- masks (L images, 255 inside) -----------------------------------------
    def poly(self, pts):
        m = self.blank()
        ImageDraw.Draw(m).polygon([self.P(x, y) for x, y in pts], fill=255)
        return m

    def ellipse(self, cx, cy, rx, ry, angle=0.0):
        if angle:
            return self.poly(ellipse_points(cx, cy, rx, ry, angle, 96))
        m = self.blank()
        x0, y0 = self.P(cx - rx, cy - ry)
        x1, y1 = self.P(cx + rx, cy + ry)
        ImageDraw.Draw(m).ellipse((x0, y0, x1, y1), fill=255)
        return m

    def circle(self, cx, cy, r):
        return self.ellipse(cx, cy, r, r)

    def rrect(self, x0, y0, x1, y1, r):
        m = self.blank()
        a = self.P(x0, y0)
        b = self.P(x1, y1)
        ImageDraw.Draw(m).rounded_rectangle((a[0], a[1], b[0], b[1]), radius=self.L(r), fill=255)
        return m

    def line(self, pts, width, cap=True):
        """A thick polyline with round caps and joints."""
        m = self.blank()
        d = ImageDraw.Draw(m)
        sp = [self.P(x, y) for x, y in pts]
        w = self.L(width)
        d.line(sp, fill=255, width=max(1, int(round(w))))
        if cap:
            for x, y in sp:
                d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=255)
        return m

    def arc_band(self, cx, cy, r_out, r_in, a0, a1, n=48):
        """A ring segment from angle a0 to a1 (degrees, clockwise from +x)."""
        outer = [(cx + r_out * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                  cy + r_out * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
        inner = [(cx + r_in * math.cos(math.radians(a1 - (a1 - a0) * i / n)),
                  cy + r_in * math.sin(math.radians(a1 - (a1 - a0) * i / n))) for i in range(n + 1)]
        return self.poly(outer + inner)

    # -- painting ----------------------------------------------------------
    def fill(self, mask, color, alpha=1.0):
        """Composite a flat colour through mask (alpha-correct)."""
        if len(color) == 4:
            alpha *= color[3] / 255.0
            color = color[:3]
        box = mask.getbbox()
        if box is None:
            return
        mask = mask.crop(box)
        if alpha < 1.0:
            mask = mask.point(lambda v: int(v * alpha + 0.5))
        layer = Image.new("RGBA", mask.size, color + (0,))
        layer.putalpha(mask)
        self.img.alpha_composite(layer, dest=box[:2])

    def shape(self, mask, color, shade=0.26, light=0.55, rim=0.55, rim_color=None, base=True):
        """The candy look: base colour, a soft darker crescent at the lower
        right, a glossy highlight at the top left and a thin darker rim so
        touching shapes of similar colour stay apart. base=False adds only
        the shading, over stripes already painted inside mask."""
        box = mask.getbbox()
        if box is None:
            return
        if base:
            self.fill(mask, color)
        bw, bh = box[2] - box[0], box[3] - box[1]
        size = min(bw, bh)
        if shade > 0:
            s = max(2, int(size * 0.16))
            moved = shift(mask, -s, -s)
            crescent = blur(ImageChops.subtract(mask, moved), s * 0.5)
            self.fill(ImageChops.multiply(crescent, mask), darker(color, 0.45), shade / 0.26 * 0.5)
        if light > 0 and size >= self.L(5):
            hl = Image.new("L", self.size, 0)
            cx, cy = box[0] + bw * 0.33, box[1] + bh * 0.28
            rx, ry = bw * 0.2, bh * 0.12
            ImageDraw.Draw(hl).ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=255)
            hl = blur(hl, size * 0.045)
            self.fill(ImageChops.multiply(hl, mask), PAL["white"], light)
        if rim > 0:
            self.fill(edge(mask, 0.8 * SS), rim_color or darker(color, 0.42), rim)

    def glint(self, cx, cy, r, alpha=0.9):
        """A small white dot of shine, e.g. in an eye."""
        self.fill(self.circle(cx, cy, r), PAL["white"], alpha)

    def shadow(self, cx, cy, rx, ry, alpha=0.32):
        m = blur(self.ellipse(cx, cy, rx, ry), self.L(ry * 0.45))
        self.fill(m, PAL["ink"], alpha)

    def glow(self, mask, color, radius, alpha=0.8):
        """A soft halo around mask (drawn where it is called, so call it
        before the shape it surrounds)."""
        g = blur(mask, self.L(radius))
        g = g.point(lambda v: min(255, int(v * 1.8)))
        self.fill(g, color, alpha)

    def squash(self, sx, sy, pivot):
        """Scale everything drawn so far about a design point (a breath or
        a wobble without redrawing)."""
        if sx == 1 and sy == 1:
            return
        px, py = self.P(*pivot)
        # inverse map: source = pivot + (dest - pivot) / s
        data = (1 / sx, 0, px - px / sx, 0, 1 / sy, py - py / sy)
        # premultiplied, so transparent pixels do not bleed black into edges
        pre = self.img.convert("RGBa").transform(self.size, Image.AFFINE, data, resample=Image.BICUBIC)
        self.img = pre.convert("RGBA")

    def paste(self, other):
        """Composite another canvas of the same size on top."""
        self.img.alpha_composite(other.img)

    def outline(self, width, color, alpha=1.0):
        """Put a soft outline of `width` final pixels under everything drawn
        so far (blur then gain gives a round dilation, no square corners)."""
        grown = grow(self.img.getchannel("A"), width * SS)
        under = Image.new("RGBA", self.size, color + (0,))
        under.putalpha(grown.point(lambda v: int(v * alpha + 0.5)))
        under.alpha_composite(self.img)
        self.img = under

    def text_mask(self, xy, s, font_px, stroke=0.0, anchor="mm"):
        """The mask of a line of text centred on xy (DejaVu Sans Bold)."""
        font = load_font(int(round(font_px * self.k)))
        m = self.blank()
        ImageDraw.Draw(m).text(self.P(*xy), s, font=font, fill=255, anchor=anchor,
                               stroke_width=int(round(stroke * self.k)), stroke_fill=255)
        return m

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def shift(mask, dx, dy):
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (int(dx), int(dy)))
    return out


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def minus(a, b):
    return ImageChops.subtract(a, b)


def inter(a, b):
    return ImageChops.multiply(a, b)


def _padded_box(mask, pad):
    box = mask.getbbox()
    if box is None:
        return None
    w, h = mask.size
    return (max(0, box[0] - pad), max(0, box[1] - pad), min(w, box[2] + pad), min(h, box[3] + pad))


def _filtered(mask, filt, pad):
    """Apply a neighbourhood filter only around the mask's content (the
    rest of a mostly empty picture would stay 0 anyway)."""
    box = _padded_box(mask, pad)
    out = Image.new("L", mask.size, 0)
    if box is not None:
        out.paste(mask.crop(box).filter(filt), box[:2])
    return out


def blur(mask, radius):
    return _filtered(mask, ImageFilter.GaussianBlur(radius), int(radius * 3) + 2)


def edge(mask, width_ss):
    """The band of mask within width_ss supersampled pixels of its border."""
    n = int(round(width_ss)) * 2 + 1
    return ImageChops.subtract(mask, _filtered(mask, ImageFilter.MinFilter(n), n))


def grow(mask, width_ss):
    """mask widened by about width_ss supersampled pixels, with round
    corners: a blur cut low down its slope (a square MaxFilter would give
    square corners and is slow at large widths)."""
    if width_ss <= 0:
        return mask
    soft = blur(mask, width_ss / 2.0)
    return soft.point(lambda v: 0 if v < 2 else min(255, (v - 2) * 40))


def swirl_disk(c, cx, cy, r, base, stripe, n=6, twist=70.0, shade=True, offset=0.0):
    """A lollipop / peppermint disk: twisting stripes clipped to a circle.
    base=None paints only the stripes (for a second stripe colour)."""
    disk = c.circle(cx, cy, r)
    if base is not None:
        c.fill(disk, base)
    arms = []
    for i in range(n):
        a0 = offset + 360.0 * i / n
        w = 180.0 / n
        pts = []
        for k in range(13):
            t = k / 12
            a = math.radians(a0 + twist * t)
            pts.append((cx + r * 1.05 * t * math.cos(a), cy + r * 1.05 * t * math.sin(a)))
        for k in range(12, -1, -1):
            t = k / 12
            a = math.radians(a0 + w + twist * t)
            pts.append((cx + r * 1.05 * t * math.cos(a), cy + r * 1.05 * t * math.sin(a)))
        arms.append(c.poly(pts))
    c.fill(inter(union(*arms), disk), stripe)
    if shade:
        c.shape(disk, base or stripe, base=False, rim=0.4, rim_color=darker(stripe, 0.3))


_HERE = os.path.dirname(os.path.abspath(__file__))
_FONT_BOLD = ["/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"]
_FONT_REGULAR = [os.path.join(_HERE, "..", "..", "assets", "fonts", "DejaVuSans.ttf"),
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"]
_font_cache = {}


def load_font(px, bold=True):
    """DejaVu Sans Bold when Debian's font is there, else the committed
    regular face (which then gets a wider stroke from the caller)."""
    key = (px, bold)
    if key not in _font_cache:
        for path in (_FONT_BOLD if bold else []) + _FONT_REGULAR:
            if os.path.exists(path):
                _font_cache[key] = ImageFont.truetype(path, px)
                break
        else:
            raise FileNotFoundError("no DejaVu font found")
    return _font_cache[key]


def font_is_bold():
    return any(os.path.exists(p) for p in _FONT_BOLD)


def png_bytes(img):
    """PNG bytes with fixed options and no metadata chunks, so the same
    picture always gives the same file."""
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=False, compress_level=9)
    return buf.getvalue()
