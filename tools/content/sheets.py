"""Packed kinds: sprite sheets with their plist, and bitmap fonts (.fnt text format with one page picture)."""

import plistlib

from PIL import Image

import pictures
import style as st
from manifest import Entry, ManifestError, _expand
from style import BROWN_INK, GOLD_DARK, GOLD_LIGHT, canvas, colour, darken, fit_font, lighten, text_layer

PADDING = 2


def pack(sizes, max_width):
    """Shelf packing: places the rectangles in rows of at most `max_width`; gives the positions and the sheet size."""
    order = sorted(range(len(sizes)), key=lambda i: -sizes[i][1])
    pos = [None] * len(sizes)
    x = y = row_h = 0
    width = 0
    for i in order:
        w, h = sizes[i]
        if x > 0 and x + w > max_width:
            y += row_h + PADDING
            x = row_h = 0
        pos[i] = (x, y)
        x += w + PADDING
        row_h = max(row_h, h)
        width = max(width, x - PADDING)
    return pos, (max(1, width), max(1, y + row_h))


# Options of a frame's look that may take one choice per frame, separated by '/'.
PER_FRAME = ("width",)


def _frame_names(spec):
    names = spec.get("frames")
    if not names:
        raise ManifestError(f"{spec.where}: a sheet needs frames=NAME{{1..8}}.png or frames=a.png,b.png")
    if "{" in names:
        return [n for n, _ in _expand(names)]
    return names.split(",")


def _frame_picture(spec, i, name, count):
    """One frame of a sheet. With anim=..., every frame shows the same icon in a different pose; otherwise icons=
    and captions= give one choice per frame (separated by '/'), drawn with the sheet's `look` kind."""
    w, h = spec.size
    icons = spec.get("icons", spec.get("icon", "")).split("/") if spec.get("icons") or spec.get("icon") else []
    captions = spec.get("captions", "").split("/") if spec.get("captions") else []
    for what, items in (("icons", icons), ("captions", captions)):
        if len(items) > 1 and len(items) != count:
            raise ManifestError(f"{spec.where}: {what}= has {len(items)} choices for {count} frames")
    pick = lambda items: (items[i] if len(items) > 1 else items[0]) if items else None  # noqa: E731
    anim = spec.get("anim")
    if anim:
        return _posed(spec, pick(icons), anim, i, count)
    look = spec.get("look", "icon")
    if look not in pictures.KINDS or look == "scenery":
        raise ManifestError(f"{spec.where}: look={look} cannot be a sheet frame")
    options = {k: v for k, v in spec.options.items()
               if k not in ("frames", "icons", "captions", "look", "texture", "alpha")}
    # A border's width may change from frame to frame (width=4/6/8/6): a rim that pulses.
    for key in PER_FRAME:
        choices = options.get(key, "").split("/")
        if len(choices) > 1:
            if len(choices) != count:
                raise ManifestError(f"{spec.where}: {key}= has {len(choices)} choices for {count} frames")
            options[key] = choices[i]
    if pick(icons):
        options["icon"] = pick(icons)
    sub = Entry(name, look, f"{w}x{h}", options, pick(captions), spec.where)
    return pictures.KINDS[look](sub)[0][1]


def _posed(spec, icon, anim, i, count):
    """A frame of a small animation of one icon, bare or on a badge (bg=, ring=, crop=): bob (walk in place), pulse, spin or
    flash."""
    import math
    w, h = spec.size
    if not icon:
        raise ManifestError(f"{spec.where}: anim= needs icon=")
    side = int(min(w, h) * 0.8)
    if spec.get("bg"):
        # On a badge, like an icon of kind `icon`; with crop=rim a half-length figure ends at the badge's rim. A
        # badge takes a little more of the frame, so that a picture of the same badge behind it stays hidden.
        side = int(min(w, h) * 0.85)
        options = {"icon": icon, "bg": spec.get("bg")}
        options.update({key: spec.get(key) for key in ("ring", "crop") if spec.get(key)})
        base = pictures.icon(Entry(spec.path, "icon", f"{side}x{side}", options, None, spec.where))[0][1]
    else:
        base = pictures.icon_image({"icon": icon}, side)
    t = i / max(1, count)
    img = canvas(w, h)
    if anim == "bob":
        dy = -abs(math.sin(t * math.pi * 2)) * h * 0.08
        squash = 1 - 0.05 * math.cos(t * math.pi * 4)
        pic = base.resize((base.width, max(1, int(base.height * squash))), Image.LANCZOS)
        img.alpha_composite(pic, ((w - pic.width) // 2, int(h - pic.height - h * 0.05 + dy)))
    elif anim == "pulse":
        k = 0.75 + 0.25 * math.sin(t * math.pi * 2)
        pic = base.resize((max(1, int(base.width * k)), max(1, int(base.height * k))), Image.LANCZOS)
        img.alpha_composite(pic, ((w - pic.width) // 2, (h - pic.height) // 2))
    elif anim == "spin":
        pic = base.rotate(-360 * t, Image.BICUBIC, expand=False)
        img.alpha_composite(pic, ((w - pic.width) // 2, (h - pic.height) // 2))
    elif anim == "flash":
        pic = base.copy()
        pic.putalpha(pic.getchannel("A").point(lambda v: int(v * (0.3 + 0.7 * abs(math.cos(t * math.pi))))))
        img.alpha_composite(pic, ((w - pic.width) // 2, (h - pic.height) // 2))
    else:
        raise ManifestError(f"{spec.where}: unknown anim '{anim}' (bob, pulse, spin, flash)")
    return img


def _rect(x, y, w, h):
    return f"{{{{{x},{y}}},{{{w},{h}}}}}"


def sheet_plist(frames, texture_name, sheet_size):
    """The plist of a sheet in the common "frames" dictionary form (format 2)."""
    doc = {"frames": {}, "metadata": {
        "format": 2,
        "realTextureFileName": texture_name,
        "size": f"{{{sheet_size[0]},{sheet_size[1]}}}",
        "smartupdate": "",
        "textureFileName": texture_name,
    }}
    for name, (x, y), (w, h), (ox, oy), (sw, sh), (cx, cy) in frames:
        doc["frames"][name] = {
            "frame": _rect(x, y, w, h),
            "offset": f"{{{ox},{oy}}}",
            "rotated": False,
            "sourceColorRect": _rect(cx, cy, w, h),
            "sourceSize": f"{{{sw},{sh}}}",
        }
    return plistlib.dumps(doc, fmt=plistlib.FMT_XML, sort_keys=True)


def sheet(spec):
    """Frames of `size` drawn, trimmed of their transparent border, packed into one texture, with the plist. The
    texture is named after the plist (.png) unless texture= names it (e.g. 1_walk.pvr.ccz)."""
    if not spec.path.endswith(".plist"):
        raise ManifestError(f"{spec.where}: a sheet's path is its .plist")
    names = _frame_names(spec)
    st.SCALE = 3 if max(spec.size) <= 200 else 2
    images = [_frame_picture(spec, i, n, len(names)) for i, n in enumerate(names)]
    trimmed = []
    sw, sh = spec.size
    for img in images:
        x0, y0, x1, y1 = img.getbbox() or (0, 0, 1, 1)
        # Grow the trimmed box by a pixel where needed so that the offsets come out whole.
        if (x0 + x1 - sw) % 2:
            x1, x0 = (x1 + 1, x0) if x1 < sw else (x1, x0 - 1)
        if (y0 + y1 - sh) % 2:
            y1, y0 = (y1 + 1, y0) if y1 < sh else (y1, y0 - 1)
        box = (x0, y0, x1, y1)
        trimmed.append((img.crop(box), box))
    total = sum(t.width * t.height for t, _ in trimmed)
    pos, size = pack([t.size for t, _ in trimmed], max(64, int(total ** 0.5 * 1.3)))
    tex = canvas(*size)
    frames = []
    for name, (pic, box), p in zip(names, trimmed, pos):
        tex.alpha_composite(pic, p)
        # The offset is from the centre of the untrimmed frame to the centre of the trimmed one, y upwards.
        ox = box[0] + pic.width / 2 - sw / 2
        oy = sh / 2 - (box[1] + pic.height / 2)
        frames.append((name, p, pic.size, (_num(ox), _num(oy)), (sw, sh), (box[0], box[1])))
    folder, _, base = spec.path.rpartition("/")
    texture_name = spec.get("texture", base[:-len(".plist")] + ".png")
    if "/" in texture_name:
        raise ManifestError(f"{spec.where}: texture= is a file name beside the plist")
    texture_path = f"{folder}/{texture_name}" if folder else texture_name
    return [(spec.path, sheet_plist(frames, texture_name, size)), (texture_path, tex)]


def sheet_outputs(spec):
    folder, _, base = spec.path.rpartition("/")
    texture_name = spec.get("texture", base[:-len(".plist")] + ".png")
    return [spec.path, f"{folder}/{texture_name}" if folder else texture_name]


def _num(v):
    return int(v) if float(v).is_integer() else round(v, 1)


# ----------------------------------------------------------------------------------------------------------------
# Bitmap fonts


def font(spec):
    """A bitmap font of the characters in chars= (digits and signs by default), line height from the size column,
    gold (colour=gold) or another palette colour, as .fnt text with one page .png beside it."""
    if not spec.path.endswith(".fnt"):
        raise ManifestError(f"{spec.where}: a bitmap font's path is its .fnt")
    chars = spec.get("chars", "0123456789+-%/:.,")
    line_h = spec.h
    if not line_h:
        raise ManifestError(f"{spec.where}: a bitmap font's size is its line height (e.g. 32)")
    tint = spec.get("colour", "gold")
    c = colour(tint)
    top, bottom = (GOLD_LIGHT, GOLD_DARK) if tint == "gold" else (lighten(c, 0.55), darken(c, 0.15))
    outline = BROWN_INK if tint in ("gold", "orange", "yellow") else darken(c, 0.75)
    scale = 2
    font_px = int(line_h * 0.8 * scale)
    face = fit_font("0", 10 ** 6, 10 ** 6, font_px)
    stroke = max(2, font_px // 12)
    glyphs = []
    base_line = int(line_h * 0.8)
    for ch in chars:
        box = face.getbbox(ch, stroke_width=stroke)
        gw = max(1, box[2] - box[0])
        cell_w, cell_h = gw + 2 * stroke, line_h * scale
        layer_size = (cell_w, cell_h)
        # Drawn on a shared baseline at 80 % of the line, so that every glyph lines up.
        mask_layer = text_layer(layer_size, ch, face, top, bottom, outline, stroke,
                                center=(stroke - box[0], cell_h * 0.8), anchor="ls")
        small = mask_layer.resize((max(1, cell_w // scale), line_h), Image.LANCZOS)
        glyphs.append((ch, small))
    pos, size = pack([g.size for _, g in glyphs], 256)
    page = canvas(*size)
    folder, _, base = spec.path.rpartition("/")
    page_name = base[:-4] + ".png"
    lines = [
        f'info face="{base[:-4]}" size={line_h} bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        f"padding=0,0,0,0 spacing=1,1",
        f"common lineHeight={line_h} base={base_line} scaleW={size[0]} scaleH={size[1]} pages=1 packed=0",
        f'page id=0 file="{page_name}"',
        f"chars count={len(glyphs)}",
    ]
    for (ch, g), (x, y) in zip(glyphs, pos):
        page.alpha_composite(g, (x, y))
        lines.append(f"char id={ord(ch)} x={x} y={y} width={g.width} height={g.height} xoffset=0 yoffset=0 "
                     f"xadvance={max(1, g.width - max(1, stroke // scale))} page=0 chnl=15")
    if " " not in chars:
        lines.append(f"char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance={line_h // 3} page=0 chnl=15")
        lines[3] = f"chars count={len(glyphs) + 1}"
    lines.append("kerning count=0")
    page_path = f"{folder}/{page_name}" if folder else page_name
    return [(spec.path, ("\n".join(lines) + "\n").encode()), (page_path, page)]


def font_outputs(spec):
    folder, _, base = spec.path.rpartition("/")
    page = base[:-4] + ".png"
    return [spec.path, f"{folder}/{page}" if folder else page]

