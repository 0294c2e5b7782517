"""The house style of the sample pictures: one palette, one family of shapes, the fonts.

Everything is drawn at SCALE times the final size and reduced at the end, which gives smooth edges without any
anti-aliasing support from the drawing calls themselves.
"""

import functools
import hashlib
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SCALE = 3

TEXT_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_SIZE = 109  # the one size at which the colour emoji font has bitmaps

# The palette: deep blue and teal for surfaces, gold and bronze for edges and buttons, cream for text.
NAVY_DEEP = (9, 18, 33)
NAVY = (17, 36, 58)
NAVY_LIGHT = (30, 58, 88)
TEAL_DEEP = (14, 52, 60)
TEAL = (29, 92, 99)
TEAL_LIGHT = (62, 150, 146)
CYAN = (120, 214, 200)
GOLD_LIGHT = (255, 232, 160)
GOLD = (232, 184, 82)
GOLD_DARK = (160, 108, 34)
BRONZE_LIGHT = (222, 160, 102)
BRONZE = (170, 104, 52)
BRONZE_DARK = (92, 52, 24)
BROWN_INK = (58, 30, 10)
CREAM = (248, 238, 212)
PARCHMENT = (226, 204, 160)
SHADOW = (0, 0, 0)

# Colours with a name in the manifests (bars, icons, text, item quality).
NAMED = {
    "navy": NAVY, "teal": TEAL, "cyan": CYAN, "gold": GOLD, "bronze": BRONZE, "cream": CREAM,
    "red": (204, 58, 48), "green": (82, 186, 84), "blue": (64, 130, 220), "purple": (160, 92, 200),
    "orange": (236, 136, 40), "white": (236, 236, 230), "gray": (128, 132, 140), "yellow": (246, 214, 72),
    "brown": BRONZE_DARK, "black": (16, 16, 20), "pink": (236, 120, 170),
}

# Item quality 0..5: white, green, blue, purple, orange, red.
QUALITY = ["white", "green", "blue", "purple", "orange", "red"]

# Button styles: (top of the face, bottom of the face, rim, caption, caption outline).
BUTTON_STYLES = {
    "gold": (GOLD_LIGHT, GOLD_DARK, BRONZE_DARK, BROWN_INK, (255, 240, 190)),
    "bronze": (BRONZE_LIGHT, BRONZE_DARK, (52, 28, 12), CREAM, (60, 30, 10)),
    "teal": (TEAL_LIGHT, TEAL_DEEP, NAVY_DEEP, CREAM, NAVY_DEEP),
    "red": ((236, 110, 90), (130, 30, 24), (60, 12, 10), CREAM, (70, 14, 10)),
    "green": ((140, 214, 120), (36, 110, 44), (14, 50, 20), CREAM, (14, 50, 20)),
    "blue": ((120, 176, 240), (28, 66, 140), NAVY_DEEP, CREAM, NAVY_DEEP),
}


def colour(name, default=GOLD):
    """A colour by palette name or as #rrggbb."""
    if not name:
        return default
    if name.startswith("#") and len(name) == 7:
        return tuple(int(name[i:i + 2], 16) for i in (1, 3, 5))
    if name in NAMED:
        return NAMED[name]
    raise ValueError(f"unknown colour '{name}'")


def seeded(text):
    """A random generator that gives the same drawing for the same picture on every build."""
    return random.Random(hashlib.md5(text.encode()).hexdigest())


def lighten(rgb, amount):
    return tuple(min(255, int(c + (255 - c) * amount)) for c in rgb)


def darken(rgb, amount):
    return tuple(max(0, int(c * (1 - amount))) for c in rgb)


def rgba(rgb, alpha=255):
    return (*rgb[:3], alpha)


@functools.lru_cache(maxsize=64)
def text_font(size):
    return ImageFont.truetype(TEXT_FONT, max(4, int(size)))


@functools.lru_cache(maxsize=1)
def emoji_font():
    return ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)


# ----------------------------------------------------------------------------------------------------------------
# Surfaces


def canvas(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def gradient(w, h, top, bottom, mid=None):
    """A vertical gradient from `top` to `bottom` (through `mid` halfway when given)."""
    ramp = Image.linear_gradient("L").resize((max(1, w), max(1, h)))
    if mid is None:
        return Image.composite(Image.new("RGBA", (w, h), rgba(bottom)), Image.new("RGBA", (w, h), rgba(top)), ramp)
    upper = gradient(w, max(1, h // 2), top, mid)
    lower = gradient(w, max(1, h - h // 2), mid, bottom)
    out = Image.new("RGBA", (w, h))
    out.paste(upper, (0, 0))
    out.paste(lower, (0, h // 2))
    return out


def rounded_mask(w, h, radius, inset=0):
    mask = Image.new("L", (w, h), 0)
    if w - 2 * inset > 0 and h - 2 * inset > 0:
        ImageDraw.Draw(mask).rounded_rectangle(
            (inset, inset, w - 1 - inset, h - 1 - inset), radius=max(0, radius - inset), fill=255)
    return mask


def ellipse_mask(w, h, inset=0):
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).ellipse((inset, inset, w - 1 - inset, h - 1 - inset), fill=255)
    return mask


def fill(img, mask, source):
    """Paints `source` (an image or a colour) through `mask` onto `img`."""
    box = mask.getbbox()
    if box is None:
        return
    size = (box[2] - box[0], box[3] - box[1])
    if isinstance(source, Image.Image):
        source = source.crop(box)
    else:
        source = Image.new("RGBA", size, rgba(source) if len(source) == 3 else source)
    # Only the part under the mask is worked on: most masks cover a small part of the picture.
    alpha = ImageChops.multiply(source.getchannel("A"), mask.crop(box))
    source.putalpha(alpha)
    img.alpha_composite(source, box[:2])


def ring(mask_outer, mask_inner):
    return ImageChops.subtract(mask_outer, mask_inner)


def texture(w, h, seed, strength=12):
    """A faint grain and a darker rim (vignette) that keep large surfaces from looking flat. Both are soft, so they
    are worked out small and enlarged."""
    rnd = seeded(seed)
    noise = Image.effect_noise((max(1, w // 10), max(1, h // 10)), 50 + rnd.randint(0, 10))
    noise = noise.resize((max(1, w // 3), max(1, h // 3)), Image.BICUBIC).filter(ImageFilter.GaussianBlur(0.7))
    layer = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    layer.putalpha(noise.resize((w, h), Image.BILINEAR).point(lambda v: max(0, v - 128) * strength // 128))
    sw, sh = max(1, w // 8), max(1, h // 8)
    edge = Image.new("L", (sw, sh), 110)
    ImageDraw.Draw(edge).ellipse((-sw * 0.15, -sh * 0.2, sw * 1.15, sh * 1.2), fill=0)
    edge = edge.filter(ImageFilter.GaussianBlur(min(sw, sh) / 6 + 1)).resize((w, h), Image.BICUBIC)
    shade = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    shade.putalpha(edge)
    layer.alpha_composite(shade)
    return layer


def soft(mask, radius):
    """A Gaussian blur of a mask, done on a reduced copy when the radius is large (same look, far less work)."""
    if radius < 6:
        return mask.filter(ImageFilter.GaussianBlur(radius))
    k = int(radius // 3)
    small = mask.resize((max(1, mask.width // k), max(1, mask.height // k)), Image.BOX)
    return small.filter(ImageFilter.GaussianBlur(radius / k)).resize(mask.size, Image.BICUBIC)


def shadow_of(mask, blur, alpha=150):
    sh = Image.new("RGBA", mask.size, (0, 0, 0, 0))
    sh.putalpha(soft(mask, blur).point(lambda v: v * alpha // 255))
    return sh


def finish(img, size):
    """Reduces a drawing made at SCALE to its final size."""
    if img.size == tuple(size):
        return img
    return img.resize(size, Image.LANCZOS)


# ----------------------------------------------------------------------------------------------------------------
# Text and icons


def fit_font(text, max_w, max_h, start):
    size = int(start)
    while size > 6:
        font = text_font(size)
        box = font.getbbox(text, stroke_width=max(1, size // 12))
        if box[2] - box[0] <= max_w and box[3] - box[1] <= max_h:
            return font
        size -= max(1, size // 10)
    return text_font(6)


def text_layer(size, text, font, fill_top, fill_bottom=None, outline=None, stroke=0, glow=None, center=None,
               shadow=True, anchor="mm"):
    """Text drawn onto a transparent layer of `size`, centred on `center` (the middle by default), filled with a
    vertical gradient, with an outline and a soft drop shadow."""
    w, h = size
    cx, cy = center if center else (w / 2, h / 2)
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).text((cx, cy), text, font=font, fill=255, anchor=anchor)
    layer = canvas(w, h)
    if outline is not None and stroke > 0:
        omask = Image.new("L", size, 0)
        ImageDraw.Draw(omask).text((cx, cy), text, font=font, fill=255, anchor=anchor, stroke_width=stroke,
                                   stroke_fill=255)
        if shadow:
            layer.alpha_composite(shadow_of(omask.transform(size, Image.AFFINE, (1, 0, 0, 0, 1, -stroke)),
                                            stroke, 140))
        if glow is not None:
            g = Image.new("RGBA", size, rgba(glow))
            g.putalpha(omask.filter(ImageFilter.GaussianBlur(stroke * 2)))
            layer.alpha_composite(g)
        fill(layer, omask, outline)
    body = gradient(w, h, fill_top, fill_bottom or fill_top) if fill_bottom else fill_top
    if isinstance(body, Image.Image):
        # Stretch the gradient over the height of the letters only.
        box = mask.getbbox() or (0, 0, w, h)
        grad = gradient(w, max(1, box[3] - box[1]), fill_top, fill_bottom)
        body = Image.new("RGBA", size, rgba(fill_bottom))
        body.paste(grad, (0, box[1]))
        body.paste(Image.new("RGBA", (w, box[1]), rgba(fill_top)), (0, 0))
    fill(layer, mask, body)
    return layer


def emoji_image(char):
    """The emoji as a tight RGBA picture at the font's own size."""
    font = emoji_font()
    img = canvas(EMOJI_SIZE * 2, EMOJI_SIZE * 2)
    ImageDraw.Draw(img).text((EMOJI_SIZE, EMOJI_SIZE), char, font=font, embedded_color=True, anchor="mm")
    box = img.getbbox()
    if box is None:
        raise ValueError(f"the emoji font has no picture for {char!r}")
    return img.crop(box)


def fit_into(img, w, h):
    ratio = min(w / img.width, h / img.height)
    size = (max(1, round(img.width * ratio)), max(1, round(img.height * ratio)))
    if ratio <= 1.5:
        return img.resize(size, Image.LANCZOS)
    # The emoji font's pictures are small; enlarged a lot they would show their pixels, so they are softened a little.
    return img.resize(size, Image.BICUBIC).filter(ImageFilter.GaussianBlur(ratio * 0.35))


def paste_center(dst, src, cx, cy):
    dst.alpha_composite(src, (int(round(cx - src.width / 2)), int(round(cy - src.height / 2))))
