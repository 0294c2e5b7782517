"""Plain drawn symbols (close cross, arrows, stars ...) for icons and buttons, in the house colours.

Each symbol is drawn as a mask into a square of side `s`; `symbol` turns it into a gold or cream glyph with a dark
outline and a soft shadow.
"""

import math

from PIL import Image, ImageDraw, ImageFilter

from style import BROWN_INK, GOLD_DARK, GOLD_LIGHT, fill, gradient, shadow_of


def _star(d, s, points=5, inner=0.45):
    cx = cy = s / 2
    r = s * 0.46
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) + s * 0.03))
    d.polygon(pts, fill=255)


def _arrow(d, s, direction):
    m = s * 0.12
    tip = [(s - m, s / 2), (s * 0.45, m), (s * 0.45, s * 0.33), (m, s * 0.33), (m, s * 0.67), (s * 0.45, s * 0.67),
           (s * 0.45, s - m)]
    turn = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    a = math.radians(turn)
    c = s / 2
    pts = [(c + (x - c) * math.cos(a) - (y - c) * math.sin(a), c + (x - c) * math.sin(a) + (y - c) * math.cos(a))
           for x, y in tip]
    d.polygon(pts, fill=255)


def _cross(d, s):
    w = s * 0.17
    m = s * 0.2
    d.line((m, m, s - m, s - m), fill=255, width=int(w))
    d.line((m, s - m, s - m, m), fill=255, width=int(w))
    for x, y in ((m, m), (s - m, s - m), (m, s - m), (s - m, m)):
        d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=255)


def _check(d, s):
    w = int(s * 0.16)
    pts = [(s * 0.16, s * 0.52), (s * 0.40, s * 0.76), (s * 0.84, s * 0.26)]
    d.line(pts, fill=255, width=w, joint="curve")
    for x, y in (pts[0], pts[2]):
        d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=255)


def _plus(d, s, minus=False):
    w = s * 0.18
    m = s * 0.16
    d.rounded_rectangle((m, s / 2 - w / 2, s - m, s / 2 + w / 2), radius=w / 2, fill=255)
    if not minus:
        d.rounded_rectangle((s / 2 - w / 2, m, s / 2 + w / 2, s - m), radius=w / 2, fill=255)


def _triangle(d, s, direction):
    m = s * 0.16
    pts = {"up": [(s / 2, m), (s - m, s - m), (m, s - m)], "down": [(m, m), (s - m, m), (s / 2, s - m)],
           "left": [(s - m, m), (s - m, s - m), (m, s / 2)], "right": [(m, m), (s - m, s / 2), (m, s - m)]}[direction]
    d.polygon(pts, fill=255)


def _heart(d, s):
    r = s * 0.22
    d.ellipse((s * 0.5 - 2 * r, s * 0.22, s * 0.5, s * 0.22 + 2 * r), fill=255)
    d.ellipse((s * 0.5, s * 0.22, s * 0.5 + 2 * r, s * 0.22 + 2 * r), fill=255)
    d.polygon([(s * 0.5 - 2 * r + s * 0.01, s * 0.22 + r * 1.3), (s * 0.5 + 2 * r - s * 0.01, s * 0.22 + r * 1.3),
               (s * 0.5, s * 0.88)], fill=255)


def _gear(d, s):
    c = s / 2
    for i in range(8):
        a = i * math.pi / 4
        x, y = c + s * 0.34 * math.cos(a), c + s * 0.34 * math.sin(a)
        d.ellipse((x - s * 0.09, y - s * 0.09, x + s * 0.09, y + s * 0.09), fill=255)
    d.ellipse((c - s * 0.33, c - s * 0.33, c + s * 0.33, c + s * 0.33), fill=255)
    d.ellipse((c - s * 0.13, c - s * 0.13, c + s * 0.13, c + s * 0.13), fill=0)


def _lock(d, s):
    w = int(s * 0.1)
    d.arc((s * 0.3, s * 0.12, s * 0.7, s * 0.56), 180, 360, fill=255, width=w)
    d.line((s * 0.3 + w / 2, s * 0.34, s * 0.3 + w / 2, s * 0.5), fill=255, width=w)
    d.line((s * 0.7 - w / 2, s * 0.34, s * 0.7 - w / 2, s * 0.5), fill=255, width=w)
    d.rounded_rectangle((s * 0.2, s * 0.46, s * 0.8, s * 0.9), radius=s * 0.08, fill=255)
    d.ellipse((s * 0.45, s * 0.58, s * 0.55, s * 0.68), fill=0)


def _signal(d, s, bars):
    """Four rising bars, the first `bars` of them solid and the rest as outlines: a link's strength."""
    w = s * 0.16
    gap = s * 0.06
    left = (s - 4 * w - 3 * gap) / 2
    for i in range(4):
        x = left + i * (w + gap)
        top = s * (0.62 - 0.16 * i)
        box = (x, top, x + w, s * 0.86)
        if i < bars:
            d.rectangle(box, fill=255)
        else:
            d.rectangle(box, outline=255, width=max(1, int(s * 0.04)))


def _glyph(d, s, text):
    from style import text_font
    d.text((s / 2, s / 2), text, font=text_font(s * 0.8), fill=255, anchor="mm", stroke_width=int(s * 0.04),
           stroke_fill=255)


SHAPES = {
    "star": _star,
    "star4": lambda d, s: _star(d, s, 4, 0.38),
    "diamond": lambda d, s: d.polygon([(s / 2, s * 0.08), (s * 0.9, s / 2), (s / 2, s * 0.92), (s * 0.1, s / 2)],
                                      fill=255),
    "circle": lambda d, s: d.ellipse((s * 0.1, s * 0.1, s * 0.9, s * 0.9), fill=255),
    "dot": lambda d, s: d.ellipse((s * 0.3, s * 0.3, s * 0.7, s * 0.7), fill=255),
    "square": lambda d, s: d.rounded_rectangle((s * 0.14, s * 0.14, s * 0.86, s * 0.86), radius=s * 0.12, fill=255),
    "cross": _cross,
    "check": _check,
    "plus": _plus,
    "minus": lambda d, s: _plus(d, s, True),
    "heart": _heart,
    "gear": _gear,
    "lock": _lock,
    "question": lambda d, s: _glyph(d, s, "?"),
    "exclaim": lambda d, s: _glyph(d, s, "!"),
}
for _bars in range(1, 5):
    SHAPES[f"signal{_bars}"] = lambda d, s, _b=_bars: _signal(d, s, _b)
for _dir in ("up", "down", "left", "right"):
    SHAPES["arrow_" + _dir] = lambda d, s, _d=_dir: _arrow(d, s, _d)
    SHAPES["tri_" + _dir] = lambda d, s, _d=_dir: _triangle(d, s, _d)


def mask(name, s):
    if name not in SHAPES:
        raise ValueError(f"unknown shape '{name}' (known: {', '.join(sorted(SHAPES))})")
    m = Image.new("L", (s, s), 0)
    SHAPES[name](ImageDraw.Draw(m), s)
    return m


def symbol(name, s, top=GOLD_LIGHT, bottom=GOLD_DARK, outline=BROWN_INK):
    """The shape as a finished glyph: gradient body, dark outline, drop shadow."""
    inner = mask(name, s)
    pad = max(2, s // 14)
    small = inner.resize((s - 2 * pad, s - 2 * pad), Image.LANCZOS)
    body = Image.new("L", (s, s), 0)
    body.paste(small, (pad, pad))
    edge = body.filter(ImageFilter.MaxFilter(_odd(max(3, s // 16))))
    out = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    out.alpha_composite(shadow_of(edge.transform((s, s), Image.AFFINE, (1, 0, 0, 0, 1, -pad / 2)), pad, 120))
    fill(out, edge, outline)
    fill(out, body, gradient(s, s, top, bottom))
    return out


def _odd(n):
    return n if n % 2 else n + 1
