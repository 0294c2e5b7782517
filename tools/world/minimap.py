"""The map screen's picture of a map, drawn from its source: data/minimap/<id>.jpg, 592 x 520.

The map screen lays its marks on the picture by scaling the map's pixel rectangle onto it (x * 592 / width,
y * 520 / height), so the picture is that rectangle seen from above at the same scale: every tile's diamond lies where
the screen puts its marks. Each legend entry is drawn by what its description calls it (grass, road, water, trees,
walls or houses, reeds, squares, shrine and market stones, arena sand, bridges, cave floors and rock), in the colour
the legend gives. Beyond the grid's diamond the border tiles run on to the picture's edge under a veil, so that the
playable land stands out and the corners still read as the land round it.
"""

import random

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter

WIDTH, HEIGHT = 592, 520
SCALE = 3  # drawn at three times the size and reduced, for smooth edges
TILE_W, TILE_H = 88, 44

# Looks by the words of a legend description, the first match winning; blocked tiles and walkable ones that no word
# names fall back to rock and plain ground.
LOOK_WORDS = [
    ("trees", ("tree", "forest")),
    ("water", ("water", "lake", "river")),
    ("shallows", ("flooded", "shallow")),
    ("reeds", ("reed",)),
    ("bridge", ("bridge",)),
    ("road", ("road", "path")),
    ("arena", ("arena",)),
    ("beach", ("sand", "beach")),
    ("paving", ("paved", "square")),
    ("shrine", ("shrine", "meditation")),
    ("market", ("market", "stall")),
    ("building", ("wall", "house", "pillar")),
    ("rock", ("rock",)),
    ("paving", ("flagstone",)),
    ("floor", ("floor",)),
    ("grass", ("grass", "field")),
]

# Drawing order: the ground first, then what stands on it.
ORDER = ["grass", "ground", "floor", "beach", "reeds", "road", "paving", "shrine", "market", "arena", "shallows",
         "water", "bridge", "rock", "wall", "roof", "trees"]
# Looks whose edges follow the land rather than the tiles.
ROUNDED = {"grass", "ground", "beach", "reeds", "road", "shallows", "water", "trees"}
RAISED = {"rock", "wall", "roof"}

ROOF = (168, 84, 58)
FOAM = (214, 232, 236)
NAVY_DEEP = (9, 18, 33)
GOLD = (232, 184, 82)


def look_of(mask, description):
    words = description.lower()
    for look, keys in LOOK_WORDS:
        if any(key in words for key in keys):
            return look
    return "rock" if mask == 0 else "ground"


def _clamp(value, low, high):
    return max(low, min(high, value))


def _shade(rgb, amount):
    """Lighter for a positive amount, darker for a negative one (-1 .. 1)."""
    if amount >= 0:
        return tuple(int(c + (255 - c) * amount) for c in rgb)
    return tuple(int(c * (1 + amount)) for c in rgb)


class Picture:
    """One map's picture at drawing scale: the tiles' looks, their masks and the drawing of each look."""

    def __init__(self, source, origin, size):
        self.source = source
        self.ox, self.oy = origin
        self.width, self.height = size
        self.w, self.h = WIDTH * SCALE, HEIGHT * SCALE
        self.sx, self.sy = self.w / self.width, self.h / self.height
        self.tile_w, self.tile_h = TILE_W * self.sx, TILE_H * self.sy
        self.rnd = random.Random(source.id)
        legend = source.legend
        self.looks = {char: look_of(mask, source.descriptions.get(char, "")) for char, (mask, _) in legend.items()}
        self.outdoor = any(look in ("grass", "road", "reeds") for look in self.looks.values())

    # --- the grid, run on past its edges ----------------------------------------------------------------------

    def char(self, x, y):
        rows = self.source.rows
        return rows[_clamp(y, 0, len(rows) - 1)][_clamp(x, 0, len(rows[0]) - 1)]

    def tiles(self):
        """Every tile whose diamond reaches into the picture, border tiles repeated past the grid."""
        nx, ny = self.source.nx, self.source.ny
        reach = (max(nx, ny) + 1) // 2 + 3
        for y in range(-reach, ny + reach):
            for x in range(-reach, nx + reach):
                cx, cy = self.centre(x, y)
                if -self.tile_w < cx < self.w + self.tile_w and -self.tile_h < cy < self.h + self.tile_h:
                    yield x, y

    def centre(self, x, y):
        mx, my = (x - y) * TILE_W / 2 + self.ox, (x + y) * TILE_H / 2 + self.oy + TILE_H / 2
        return mx * self.sx, my * self.sy

    def diamond(self, x, y, grow=0.0):
        cx, cy = self.centre(x, y)
        hw, hh = self.tile_w / 2 + grow, self.tile_h / 2 + grow
        return [(cx, cy - hh), (cx + hw, cy), (cx, cy + hh), (cx - hw, cy)]

    def look_at(self, x, y):
        look = self.looks[self.char(x, y)]
        if look != "building":
            return look
        if not self.outdoor:
            return "wall"
        # A house is a block of at least two by two; a line one tile thick is a wall.
        return "roof" if self._in_block(x, y) else "wall"

    def _in_block(self, x, y):
        def built(tx, ty):
            return self.looks[self.char(tx, ty)] == "building"
        return any(all(built(x + dx + i, y + dy + j) for i in (0, 1) for j in (0, 1))
                   for dx in (-1, 0) for dy in (-1, 0))

    # --- masks and layers -------------------------------------------------------------------------------------

    def masks(self):
        masks, tiles = {}, {}
        for x, y in self.tiles():
            look = self.look_at(x, y)
            if look not in masks:
                masks[look] = Image.new("L", (self.w, self.h), 0)
                tiles[look] = []
            ImageDraw.Draw(masks[look]).polygon(self.diamond(x, y, SCALE * 0.6), fill=255)
            tiles[look].append((x, y))
        radius = max(1.0, min(self.tile_w, self.tile_h) * 0.22)
        for look in masks:
            if look in ROUNDED:
                blurred = masks[look].filter(ImageFilter.GaussianBlur(radius))
                masks[look] = blurred.point(lambda v: 255 if v > 110 else 0)
        return masks, tiles

    def colour(self, look):
        for char, (_, rgb) in self.source.legend.items():
            if self.looks[char] == look or (look in ("wall", "roof") and self.looks[char] == "building"):
                return rgb
        return (120, 120, 110)

    def grain(self, base, strength):
        """A flat colour with a fine mottle."""
        small = Image.effect_noise((max(1, self.w // 6), max(1, self.h // 6)), 60).resize((self.w, self.h),
                                                                                            Image.BILINEAR)
        noise = small.point(lambda v: int(128 + (v - 128) * strength / 60))
        flat = Image.new("RGB", (self.w, self.h), base)
        light = Image.new("RGB", (self.w, self.h), _shade(base, 0.18))
        dark = Image.new("RGB", (self.w, self.h), _shade(base, -0.22))
        out = Image.composite(light, flat, noise.point(lambda v: max(0, v - 128) * 2))
        return Image.composite(dark, out, noise.point(lambda v: max(0, 128 - v) * 2))

    def draw(self):
        masks, tiles = self.masks()
        img = Image.new("RGB", (self.w, self.h), NAVY_DEEP)
        for look in ORDER:
            if look not in masks:
                continue
            mask = masks[look]
            base = ROOF if look == "roof" else self.colour(look)
            if look in RAISED:
                self.shadow(img, mask)
            img.paste(self.grain(base, 22 if look in ("grass", "ground", "floor") else 14), mask=mask)
            getattr(self, "dress_" + look, lambda *_: None)(img, mask, tiles[look], base)
        self.veil(img)
        return img.resize((WIDTH, HEIGHT), Image.LANCZOS)

    # --- what each look adds ------------------------------------------------------------------------------------

    def shadow(self, img, mask):
        d = max(2, int(self.tile_h * 0.35))
        shifted = _shifted(mask, d // 2, d)
        shade = ImageChops.subtract(shifted, mask).filter(ImageFilter.GaussianBlur(d / 2)).point(lambda v: v * 3 // 5)
        img.paste(Image.new("RGB", img.size, (0, 0, 0)), mask=shade)

    def edge(self, img, mask, rgb, width, alpha=255):
        inner = _shrunk(mask, width // 2)
        ring = ImageChops.subtract(mask, inner)
        if alpha < 255:
            ring = ring.point(lambda v: v * alpha // 255)
        img.paste(Image.new("RGB", img.size, rgb), mask=ring)

    def specks(self, img, mask, tiles, colours, per_tile, size):
        pen = ImageDraw.Draw(img)
        r = max(1.0, size)
        for x, y in tiles:
            cx, cy = self.centre(x, y)
            for _ in range(per_tile):
                px = cx + self.rnd.uniform(-0.35, 0.35) * self.tile_w
                py = cy + self.rnd.uniform(-0.3, 0.3) * self.tile_h
                if mask.getpixel((_clamp(int(px), 0, self.w - 1), _clamp(int(py), 0, self.h - 1))):
                    pen.ellipse((px - r, py - r, px + r, py + r), fill=self.rnd.choice(colours))

    def outlines(self, img, tiles, rgb, shrink=0.0):
        pen = ImageDraw.Draw(img)
        for x, y in tiles:
            pen.polygon(self.diamond(x, y, -shrink), outline=rgb, width=max(1, SCALE // 2))

    def dress_grass(self, img, mask, tiles, base):
        self.specks(img, mask, tiles, [_shade(base, -0.25), _shade(base, 0.2), _shade(base, -0.12)], 3, SCALE * 0.8)

    dress_ground = dress_grass

    def dress_floor(self, img, mask, tiles, base):
        self.outlines(img, tiles, _shade(base, -0.18))

    def dress_beach(self, img, mask, tiles, base):
        self.specks(img, mask, tiles, [_shade(base, 0.25), _shade(base, -0.15)], 2, SCALE * 0.6)

    def dress_reeds(self, img, mask, tiles, base):
        pen = ImageDraw.Draw(img)
        for x, y in tiles:
            cx, cy = self.centre(x, y)
            for _ in range(4):
                px = cx + self.rnd.uniform(-0.3, 0.3) * self.tile_w
                py = cy + self.rnd.uniform(-0.2, 0.25) * self.tile_h
                if mask.getpixel((_clamp(int(px), 0, self.w - 1), _clamp(int(py), 0, self.h - 1))):
                    tall = self.tile_h * self.rnd.uniform(0.3, 0.5)
                    pen.line((px, py, px + self.rnd.uniform(-1, 1) * SCALE, py - tall),
                             fill=self.rnd.choice([_shade(base, -0.35), _shade(base, 0.25)]), width=SCALE)

    def dress_road(self, img, mask, tiles, base):
        self.edge(img, mask, _shade(base, -0.3), SCALE * 2 + 1, 200)
        self.specks(img, mask, tiles, [_shade(base, 0.2), _shade(base, -0.2)], 2, SCALE * 0.5)

    def dress_paving(self, img, mask, tiles, base):
        self.outlines(img, tiles, _shade(base, -0.2))
        self.edge(img, mask, _shade(base, -0.4), SCALE * 2 + 1)

    def dress_shrine(self, img, mask, tiles, base):
        self.outlines(img, tiles, _shade(base, -0.25))
        pen = ImageDraw.Draw(img)
        r = min(self.tile_w, self.tile_h) * 0.18
        for x, y in tiles:
            cx, cy = self.centre(x, y)
            pen.ellipse((cx - r, cy - r, cx + r, cy + r), fill=_shade(base, 0.35), outline=_shade(base, -0.4))
        self.edge(img, mask, _shade(base, -0.45), SCALE * 2 + 1)

    def dress_market(self, img, mask, tiles, base):
        self.edge(img, mask, _shade(base, -0.4), SCALE * 2 + 1)
        pen = ImageDraw.Draw(img)
        awnings = [(196, 70, 52), (236, 222, 190), (70, 120, 170)]
        for x, y in tiles:
            if (x + 2 * y) % 3:
                continue
            cx, cy = self.centre(x, y)
            hw, hh = self.tile_w * 0.32, self.tile_h * 0.22
            pen.rectangle((cx - hw + SCALE, cy - hh + SCALE, cx + hw + SCALE, cy + hh + SCALE), fill=(60, 40, 20))
            pen.rectangle((cx - hw, cy - hh, cx + hw, cy + hh), fill=awnings[(x + y) % 3], outline=(70, 40, 20))

    def dress_arena(self, img, mask, tiles, base):
        self.specks(img, mask, tiles, [_shade(base, 0.2), _shade(base, -0.2)], 2, SCALE * 0.6)
        box = mask.getbbox()
        if box:
            pen = ImageDraw.Draw(img)
            x0, y0, x1, y1 = box
            mx, my = (x1 - x0) * 0.22, (y1 - y0) * 0.22
            pen.ellipse((x0 + mx, y0 + my, x1 - mx, y1 - my), outline=_shade(base, 0.45), width=SCALE * 2)

    def dress_shallows(self, img, mask, tiles, base):
        self.ripples(img, mask, tiles, _shade(base, 0.35), 1)
        self.edge(img, mask, _shade(base, 0.25), SCALE * 2 + 1, 150)

    def dress_water(self, img, mask, tiles, base):
        deep = _shrunk(mask, int(self.tile_h * 0.4)).filter(ImageFilter.GaussianBlur(SCALE * 3))
        img.paste(Image.new("RGB", img.size, _shade(base, -0.25)), mask=deep.point(lambda v: v // 2))
        self.ripples(img, mask, tiles, _shade(base, 0.4), 1)
        self.edge(img, mask, FOAM, SCALE * 2 + 1, 190)

    def ripples(self, img, mask, tiles, rgb, per_tile):
        pen = ImageDraw.Draw(img)
        for x, y in tiles:
            if self.rnd.random() > 0.45:
                continue
            cx, cy = self.centre(x, y)
            for _ in range(per_tile):
                px = cx + self.rnd.uniform(-0.3, 0.3) * self.tile_w
                py = cy + self.rnd.uniform(-0.25, 0.25) * self.tile_h
                hw = self.tile_w * 0.22
                inside = all(mask.getpixel((_clamp(int(qx), 0, self.w - 1), _clamp(int(py), 0, self.h - 1)))
                             for qx in (px - hw, px + hw))
                if inside:
                    pen.arc((px - hw, py - hw / 3, px + hw, py + hw / 3), 200, 340, fill=rgb, width=SCALE)

    def dress_bridge(self, img, mask, tiles, base):
        pen = ImageDraw.Draw(img)
        for x, y in tiles:
            top, right, bottom, left = self.diamond(x, y)
            for t in (0.25, 0.5, 0.75):
                a = (top[0] + (right[0] - top[0]) * t, top[1] + (right[1] - top[1]) * t)
                b = (left[0] + (bottom[0] - left[0]) * t, left[1] + (bottom[1] - left[1]) * t)
                pen.line((a, b), fill=_shade(base, -0.35), width=SCALE)
        self.edge(img, mask, _shade(base, -0.5), SCALE * 2 + 1)

    def dress_rock(self, img, mask, tiles, base):
        self.specks(img, mask, tiles, [_shade(base, 0.25), _shade(base, -0.3)], 3, SCALE * 1.2)
        self.edge(img, mask, _shade(base, 0.35), SCALE * 2 + 1, 170)

    def dress_wall(self, img, mask, tiles, base):
        self.outlines(img, tiles, _shade(base, -0.3), SCALE * 0.5)
        self.edge(img, mask, _shade(base, 0.4), SCALE * 2 + 1, 200)

    def dress_roof(self, img, mask, tiles, base):
        # Shingle rows across each house, a lit upper rim and a dark foot.
        rows = Image.new("L", img.size, 0)
        pen = ImageDraw.Draw(rows)
        step = max(SCALE * 2, int(self.tile_h * 0.3))
        for y in range(0, self.h, step):
            pen.line((0, y, self.w, y), fill=90, width=max(1, SCALE // 2 + 1))
        img.paste(Image.new("RGB", img.size, _shade(base, -0.35)), mask=ImageChops.multiply(rows, mask))
        self.edge(img, mask, _shade(base, 0.45), SCALE * 2 + 1, 220)
        foot = ImageChops.subtract(mask, _shifted(mask, 0, -SCALE * 2))
        img.paste(Image.new("RGB", img.size, _shade(base, -0.5)), mask=foot)

    def dress_trees(self, img, mask, tiles, base):
        # A crown on every tree tile, drawn from the back so that the nearer ones overlap.
        pen = ImageDraw.Draw(img)
        r = max(self.tile_w, self.tile_h) * 0.42
        for x, y in sorted(tiles, key=lambda t: self.centre(*t)[1]):
            cx, cy = self.centre(x, y)
            cx += self.rnd.uniform(-0.12, 0.12) * self.tile_w
            cy += self.rnd.uniform(-0.12, 0.12) * self.tile_h
            rr = r * self.rnd.uniform(0.8, 1.05)
            tone = self.rnd.uniform(-0.15, 0.12)
            sx, sy = cx + SCALE * 2, cy + SCALE * 3  # the crown's shadow, down and to the right
            pen.ellipse((sx - rr, sy - rr * 0.8, sx + rr, sy + rr * 0.8), fill=_shade(base, -0.6))
            pen.ellipse((cx - rr, cy - rr * 0.85, cx + rr, cy + rr * 0.75), fill=_shade(base, tone))
            hr, hx, hy = rr * 0.45, cx - rr * 0.5, cy - rr * 0.55  # the lit side, up and to the left
            pen.ellipse((hx - hr / 2, hy - hr / 2, hx + hr, hy + hr * 0.8), fill=_shade(base, tone + 0.22))

    # --- beyond the grid ------------------------------------------------------------------------------------------

    def veil(self, img):
        """Dims and cools what lies past the grid's diamond and draws a fine gold line along its edge."""
        nx, ny = self.source.nx, self.source.ny
        corners = [self.diamond(0, 0)[0], self.diamond(nx - 1, 0)[1], self.diamond(nx - 1, ny - 1)[2],
                   self.diamond(0, ny - 1)[3]]
        inside = Image.new("L", img.size, 0)
        ImageDraw.Draw(inside).polygon(corners, fill=255)
        soft = inside.filter(ImageFilter.GaussianBlur(SCALE * 4))
        dim = ImageEnhance.Color(ImageEnhance.Brightness(img).enhance(0.72)).enhance(0.6)
        dim = Image.blend(dim, Image.new("RGB", img.size, NAVY_DEEP), 0.2)
        img.paste(Image.composite(img, dim, soft))
        line = Image.new("L", img.size, 0)
        ImageDraw.Draw(line).polygon(corners, outline=200, width=SCALE * 2)
        img.paste(Image.new("RGB", img.size, GOLD), mask=line.filter(ImageFilter.GaussianBlur(SCALE * 0.6)))


def _shifted(mask, dx, dy):
    """The mask moved by (dx, dy), right and down when positive; nothing comes round from the other edges."""
    out = Image.new("L", mask.size, 0)
    out.paste(mask, (dx, dy))
    return out


def _shrunk(mask, by):
    """The mask with `by` pixels taken off its edges: a box blur keeps only what lies that far inside."""
    return mask.filter(ImageFilter.BoxBlur(max(1, by))).point(lambda v: 255 if v > 250 else 0)


def draw(source, origin, size):
    """The picture of a map source (compile_map.MapSource) placed at `origin` with `size` in map pixels."""
    return Picture(source, origin, size).draw()
