"""The single-picture kinds: panel, button, icon, bar, cell, frame, label and scenery.

Each drawing function takes a manifest entry and returns its pictures as a list of (path, image) pairs at the size
the entry gives.
"""

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter

import shapes
import style as st
from manifest import ManifestError
from style import (BRONZE, BRONZE_DARK, BRONZE_LIGHT, BROWN_INK, BUTTON_STYLES, CREAM, CYAN, GOLD, GOLD_DARK,
                   GOLD_LIGHT, NAVY, NAVY_DEEP, NAVY_LIGHT, PARCHMENT, QUALITY, TEAL, TEAL_DEEP, TEAL_LIGHT,
                   canvas, colour, darken, soft, ellipse_mask, emoji_image, fill, finish, fit_font, fit_into, gradient,
                   lighten, paste_center, ring, rounded_mask, seeded, shadow_of, text_layer, texture)




# ----------------------------------------------------------------------------------------------------------------
# Shared pieces


def framed_surface(w, h, radius, seed, body_top=NAVY_LIGHT, body_bottom=NAVY_DEEP, rim=True, inner_line=True,
                   alpha=255, grain=True):
    """The house panel shape at drawing scale: a bronze-gold rim, a dark line, a gradient body with grain and a thin
    inner gold line. The body's `alpha` lets toasts and overlays show what lies beneath."""
    img = canvas(w, h)
    s = st.SCALE
    outer = rounded_mask(w, h, radius)
    if rim:
        rim_w = max(3 * s, min(w, h) // 60 + 2 * s)
        fill(img, outer, gradient(w, h, GOLD_LIGHT, BRONZE_DARK, GOLD))
        fill(img, rounded_mask(w, h, radius, rim_w), (40, 22, 8))
        body_inset = rim_w + s
    else:
        body_inset = 0
    body_mask = rounded_mask(w, h, radius, body_inset)
    body = gradient(w, h, body_top, body_bottom, _mix(body_top, body_bottom))
    if grain:
        body.alpha_composite(texture(w, h, seed))
    if alpha < 255:
        body_mask = body_mask.point(lambda v: v * alpha // 255)
    fill(img, body_mask, body)
    # A soft glow along the top edge inside the body.
    glow = Image.new("L", (w, h), 0)
    ImageDraw.Draw(glow).rounded_rectangle((body_inset, body_inset, w - body_inset, body_inset + h // 5),
                                           radius=radius, fill=40)
    glow = Image.composite(soft(glow, h // 20 + 1), Image.new("L", (w, h), 0), body_mask)
    fill(img, glow, CYAN)
    if inner_line and rim:
        line_in = body_inset + 4 * s
        line = ring(rounded_mask(w, h, radius, line_in), rounded_mask(w, h, radius, line_in + max(1, s)))
        fill(img, line.point(lambda v: v * 150 // 255), GOLD)
    return img, body_inset


def _mix(a, b, t=0.5):
    return tuple(int(x + (y - x) * t) for x, y in zip(a, b))


def corner_gems(img, inset, size):
    """Small gold diamonds with a teal stone at the four corners."""
    w, h = img.size
    for cx, cy in ((inset, inset), (w - inset, inset), (inset, h - inset), (w - inset, h - inset)):
        gem = shapes.symbol("diamond", size)
        paste_center(img, gem, cx, cy)
        stone = shapes.symbol("diamond", size // 2, TEAL_LIGHT, TEAL_DEEP, NAVY_DEEP)
        paste_center(img, stone, cx, cy)


def caption_font_size(h, caption):
    return h * 0.5


def plate(w, h, top=BRONZE_LIGHT, bottom=BRONZE_DARK):
    """A small raised plate (title ribbons, name plates)."""
    img = canvas(w, h)
    r = h // 2
    outer = rounded_mask(w, h, r)
    fill(img, outer, gradient(w, h, GOLD_LIGHT, GOLD_DARK))
    fill(img, rounded_mask(w, h, r, max(2, h // 14)), gradient(w, h, top, bottom))
    hl = Image.new("L", (w, h), 0)
    ImageDraw.Draw(hl).rounded_rectangle((h // 6, h // 8, w - h // 6, h // 2), radius=r, fill=70)
    fill(img, Image.composite(soft(hl, h // 12 + 1), Image.new("L", (w, h)), outer),
         (255, 255, 255))
    return img


def caption(img, text, box=None, size=None, top=CREAM, bottom=None, outline=BROWN_INK):
    """Writes a caption into `box` (x0, y0, x1, y1) of a drawing-scale image, shrinking it to fit."""
    w, h = img.size
    x0, y0, x1, y1 = box or (0, 0, w, h)
    bw, bh = x1 - x0, y1 - y0
    font = fit_font(text, bw * 0.86, bh * 0.7, size or bh * 0.5)
    stroke = max(st.SCALE, font.size // 10)
    layer = text_layer((w, h), text, font, top, bottom, outline, stroke, center=((x0 + x1) / 2, (y0 + y1) / 2))
    img.alpha_composite(layer)


def icon_image(spec, side):
    """The entry's icon (emoji:X, shape:NAME or a bare emoji) as a square picture of `side`, or None."""
    icon = spec.get("icon")
    if not icon:
        return None
    if icon.startswith("shape:"):
        name = icon[6:]
        top, bottom, outline = GOLD_LIGHT, GOLD_DARK, BROWN_INK
        if spec.get("tint"):
            t = colour(spec.get("tint"))
            top, bottom, outline = lighten(t, 0.45), darken(t, 0.35), darken(t, 0.8)
        return shapes.symbol(name, side, top, bottom, outline)
    char = icon[6:] if icon.startswith("emoji:") else icon
    pic = fit_into(emoji_image(char), side, side)
    if spec.get("tint") == "gray":
        pic = _grayed(pic)
    out = canvas(side, side)
    paste_center(out, pic, side / 2, side / 2)
    return out


def _grayed(img):
    alpha = img.getchannel("A")
    gray = ImageEnhance.Brightness(img.convert("L").convert("RGBA")).enhance(0.8)
    gray.putalpha(alpha)
    return gray


# ----------------------------------------------------------------------------------------------------------------
# Kinds


def panel(spec):
    """A window background: rounded, framed, dark blue-teal body, corner gems, optional title plate."""
    w, h = spec.w * st.SCALE, spec.h * st.SCALE
    radius = min(w, h) // 18 + 6 * st.SCALE
    style = spec.get("style", "navy")
    tops = {"navy": (NAVY_LIGHT, NAVY_DEEP), "teal": (TEAL, TEAL_DEEP), "parchment": (PARCHMENT, (172, 138, 92)),
            "dark": ((26, 30, 40), (8, 10, 14))}
    if style not in tops:
        raise ManifestError(f"unknown panel style '{style}'")
    img, inset = framed_surface(w, h, radius, spec.path, *tops[style])
    if spec.get("gems", "yes") != "no":
        corner_gems(img, inset + 2 * st.SCALE, max(12 * st.SCALE, min(w, h) // 14))
    title = spec.caption
    if title:
        pw, ph = min(w * 2 // 3, max(w // 3, len(title) * 28 * st.SCALE)), min(54 * st.SCALE, h // 7)
        tp = plate(pw, ph)
        caption(tp, title, top=GOLD_LIGHT, bottom=GOLD, outline=BROWN_INK)
        img.alpha_composite(tp, ((w - pw) // 2, inset + 2 * st.SCALE))
    _notes(img, spec)
    return [(spec.path, finish(img, spec.size))]


def _button_face(w, h, style, state, shape):
    top, bottom, rim, ink, halo = BUTTON_STYLES[style]
    if state == "pressed":
        top, bottom = darken(top, 0.18), darken(bottom, 0.1)
    img = canvas(w, h)
    s = st.SCALE
    drop = 3 * s if state != "pressed" else s
    if shape == "round":
        outer = ellipse_mask(w, h - drop)
        inner_m = ellipse_mask(w, h - drop, max(2 * s, w // 16))
        face_m = ellipse_mask(w, h - drop, max(3 * s, w // 11))
    else:
        r = (h - drop) // 2 if shape == "pill" else min(w, h) // 5
        outer = rounded_mask(w, h - drop, r)
        inner_m = rounded_mask(w, h - drop, r, max(2 * s, h // 22))
        face_m = rounded_mask(w, h - drop, r, max(3 * s, h // 14))
    y_off = drop if state == "pressed" else 0
    full = lambda m: _shifted(m, (w, h), y_off)  # noqa: E731
    # A darker under-side shows the button's thickness; pressing sinks the face onto it.
    img.alpha_composite(shadow_of(_shifted(outer, (w, h), drop), 2 * s, 160))
    fill(img, _shifted(outer, (w, h), drop), darken(rim, 0.3))
    fill(img, full(outer), rim)
    fill(img, full(inner_m), gradient(w, h, GOLD_LIGHT if style in ("gold", "bronze") else lighten(top, 0.3),
                                      darken(bottom, 0.2)))
    fill(img, full(face_m), gradient(w, h, top, bottom, _mix(top, bottom, 0.35)))
    if state != "pressed":
        # A glassy sheen over the upper half of the face, fading downwards.
        sheen = Image.linear_gradient("L").rotate(180).resize((w, max(1, (h - drop) // 2))).point(lambda v: v * 80 // 255)
        gloss = Image.new("L", (w, h), 0)
        gloss.paste(sheen, (0, y_off + max(3 * s, h // 14)))
        gloss = ImageChops.multiply(gloss, full(face_m).filter(ImageFilter.MinFilter(3)))
        fill(img, gloss, (255, 255, 255))
    return img, ink, halo, y_off, drop


def _shifted(mask, size, dy):
    out = Image.new("L", size, 0)
    out.paste(mask, (0, dy))
    return out


def button(spec):
    """A button in each of its states, one file per state; the caption or icon is part of the picture."""
    style = spec.get("style", "gold")
    if style not in BUTTON_STYLES:
        raise ManifestError(f"unknown button style '{style}'")
    shape = spec.get("shape", "rounded")
    if shape not in ("rounded", "pill", "round"):
        raise ManifestError(f"unknown button shape '{shape}'")
    w, h = spec.w * st.SCALE, spec.h * st.SCALE
    out = []
    for state, path in spec.states:
        img, ink, halo, y_off, drop = _button_face(w, h, style, "pressed" if state == "pressed" else "normal", shape)
        face_h = h - drop
        icon_side = int(min(w, face_h) * (0.62 if not spec.caption else 0.5))
        icon = icon_image(spec, icon_side)
        text_x0 = 0
        if icon is not None:
            if spec.caption:
                ix = int(face_h * 0.18)
                img.alpha_composite(icon, (ix, y_off + (face_h - icon_side) // 2))
                text_x0 = ix + icon_side
            else:
                paste_center(img, icon, w / 2, y_off + face_h / 2)
        if spec.caption:
            box = (text_x0 + h // 8, y_off, w - h // 8, y_off + face_h)
            if style in ("gold",):
                caption(img, spec.caption, box, top=BROWN_INK, bottom=darken(BROWN_INK, 0.3), outline=halo)
            else:
                caption(img, spec.caption, box, top=CREAM, bottom=lighten(GOLD, 0.4), outline=halo)
        if state == "disabled":
            img = _grayed(img)
        out.append((path, finish(img, spec.size)))
    return out


def icon(spec):
    """An emoji or a drawn symbol, optionally on a round or square badge."""
    w, h = spec.w * st.SCALE, spec.h * st.SCALE
    img = canvas(w, h)
    bg = spec.get("bg", "none")
    side = min(w, h)
    if bg in ("round", "square"):
        tint = colour(spec.get("ring"), GOLD)
        m = ellipse_mask(side, side) if bg == "round" else rounded_mask(side, side, side // 5)
        mi = ellipse_mask(side, side, side // 14) if bg == "round" else rounded_mask(side, side, side // 5, side // 14)
        badge = canvas(side, side)
        fill(badge, m, gradient(side, side, lighten(tint, 0.5), darken(tint, 0.45)))
        fill(badge, mi, gradient(side, side, TEAL, NAVY_DEEP))
        paste_center(img, badge, w / 2, h / 2)
        pic = icon_image(spec, int(side * 0.66))
        if pic is not None and spec.get("crop") == "rim" and not spec.get("icon", "").startswith("shape:"):
            # A half-length figure fills the badge from its middle down and ends at the rim, as in a portrait.
            icon = spec.get("icon")
            inner = side - 2 * (side // 14)
            figure = fit_into(emoji_image(icon[6:] if icon.startswith("emoji:") else icon), inner * 0.9, inner)
            body = canvas(side, side)
            body.alpha_composite(figure, (int((side - figure.width) / 2), side - side // 14 - figure.height))
            framed = canvas(side, side)
            fill(framed, mi, body)
            paste_center(img, framed, w / 2, h / 2)
            pic = None
    elif bg != "none":
        raise ManifestError(f"unknown icon background '{bg}'")
    else:
        pic = icon_image(spec, int(side * 0.96))
    if pic is None and not spec.caption and not spec.get("icon"):
        raise ManifestError("an icon needs icon= or a caption")
    if pic is not None:
        paste_center(img, pic, w / 2, h / 2)
    if spec.caption:
        band = (0, h * 2 // 3, w, h) if pic is not None else (0, 0, w, h)
        caption(img, spec.caption, band, top=GOLD_LIGHT, bottom=GOLD, outline=BROWN_INK)
    return [(spec.path, finish(img, spec.size))]


def bar(spec):
    """A progress bar: `part=back` is the trough, `part=fill` the coloured fill drawn over it."""
    w, h = spec.w * st.SCALE, spec.h * st.SCALE
    img = canvas(w, h)
    r = h // 2
    part = spec.get("part", "fill")
    if part == "back":
        fill(img, rounded_mask(w, h, r), gradient(w, h, GOLD, BRONZE_DARK))
        fill(img, rounded_mask(w, h, r, max(st.SCALE, h // 8)), gradient(w, h, NAVY_DEEP, NAVY))
    elif part == "fill":
        c = colour(spec.get("colour"), (204, 58, 48))
        inset = max(st.SCALE, h // 8)
        m = rounded_mask(w, h, r, inset)
        fill(img, m, gradient(w, h, lighten(c, 0.45), darken(c, 0.35), c))
        hl = Image.new("L", (w, h), 0)
        ImageDraw.Draw(hl).rounded_rectangle((inset + r // 2, inset + h // 10, w - inset - r // 2, h // 2),
                                             radius=r // 2, fill=110)
        fill(img, Image.composite(soft(hl, h // 10 + 1), Image.new("L", (w, h)), m),
             (255, 255, 255))
    else:
        raise ManifestError(f"unknown bar part '{part}'")
    return [(spec.path, finish(img, spec.size))]


def cell(spec):
    """An item cell: a dark square whose rim shows the quality, with an optional item icon inside."""
    w, h = spec.w * st.SCALE, spec.h * st.SCALE
    q = spec.get("quality", "")
    rim = colour(QUALITY[int(q)] if q.isdigit() and int(q) < len(QUALITY) else spec.get("rim"), BRONZE)
    img = canvas(w, h)
    r = min(w, h) // 8
    t = max(2 * st.SCALE, min(w, h) // 24)
    fill(img, rounded_mask(w, h, r), gradient(w, h, lighten(rim, 0.5), darken(rim, 0.4)))
    fill(img, rounded_mask(w, h, r, t), (20, 14, 8))
    body = gradient(w, h, NAVY_LIGHT, NAVY_DEEP)
    glow = Image.new("L", (w, h), 0)
    ImageDraw.Draw(glow).ellipse((w // 6, h // 6, w * 5 // 6, h * 5 // 6), fill=70)
    body.alpha_composite(_colour_layer((w, h), lighten(rim, 0.1), soft(glow, w // 8)))
    fill(img, rounded_mask(w, h, r, t + st.SCALE), body)
    pic = icon_image(spec, int(min(w, h) * 0.7))
    if pic is not None:
        paste_center(img, pic, w / 2, h / 2)
    if spec.caption:
        caption(img, spec.caption, (0, h * 2 // 3, w - t * 2, h - t), top=CREAM, outline=NAVY_DEEP)
    return [(spec.path, finish(img, spec.size))]


def _colour_layer(size, rgb, mask):
    layer = Image.new("RGBA", size, (*rgb, 0))
    layer.putalpha(mask)
    return layer


def frame(spec):
    """A border to lay over or under other pictures (nine-slice friendly: plain edges, even corners).

    fill=dark (a translucent dark body: toasts, message boxes), fill=solid, fill=light (parchment) or fill=none (only
    the border, for frames laid over a full panel)."""
    w, h = spec.w * st.SCALE, spec.h * st.SCALE
    mode = spec.get("fill", "dark")
    radius = min(min(w, h) // 2, int(spec.get("radius", "14")) * st.SCALE)
    edge = spec.get("border", "gold")
    if mode == "none":
        # margin=X,Y leaves a clear band round the border: a rim drawn round a cell that the picture overhangs.
        mx, my = (int(v) * st.SCALE for v in spec.get("margin", "0,0").split(","))
        iw, ih = w - 2 * mx, h - 2 * my
        radius = min(min(iw, ih) // 2, radius)
        rim = canvas(iw, ih)
        t = max(3 * st.SCALE, int(spec.get("width", "6")) * st.SCALE)
        outer = rounded_mask(iw, ih, radius)
        fill(rim, ring(outer, rounded_mask(iw, ih, radius, t)), _edge_gradient(iw, ih, edge))
        fill(rim, ring(rounded_mask(iw, ih, radius, t), rounded_mask(iw, ih, radius, t + st.SCALE)), (40, 22, 8))
        fill(rim, ring(rounded_mask(iw, ih, radius, t + 3 * st.SCALE), rounded_mask(iw, ih, radius, t + 4 * st.SCALE))
             .point(lambda v: v * 120 // 255), GOLD)
        if spec.get("gems", "yes") != "no":
            corner_gems(rim, t // 2 + 2 * st.SCALE, max(10 * st.SCALE, min(iw, ih) // 20))
        img = canvas(w, h)
        img.alpha_composite(rim, (mx, my))
    elif mode in ("dark", "solid", "light"):
        alpha = {"dark": 200, "solid": 255, "light": 255}[mode]
        top, bottom = ((PARCHMENT, (190, 160, 112)) if mode == "light" else (NAVY_LIGHT, NAVY_DEEP))
        img, _ = framed_surface(w, h, radius, spec.path, top, bottom, alpha=alpha, inner_line=min(w, h) > 40 * st.SCALE)
        if edge != "gold":
            fill(img, ring(rounded_mask(w, h, radius), rounded_mask(w, h, radius, 2 * st.SCALE)), _edge_colour(edge))
    else:
        raise ManifestError(f"unknown frame fill '{mode}'")
    if spec.caption:
        caption(img, spec.caption, top=CREAM, outline=NAVY_DEEP)
    _notes(img, spec)
    return [(spec.path, finish(img, spec.size))]


def _notes(img, spec):
    """notes="X,Y,text;...": captions printed into a frame beside the widgets that a panel lays over it, each
    starting at X and centred on Y, in points from the picture's lower left corner (as the panel places widgets)."""
    notes = spec.get("notes")
    if not notes:
        return
    w, h = img.size
    font = st.text_font(int(spec.get("note_size", "22")) * st.SCALE)
    for note in notes.split(";"):
        x, y, text = note.split(",", 2)
        at = (int(x) * st.SCALE, h - int(y) * st.SCALE)
        img.alpha_composite(text_layer((w, h), text, font, CREAM, outline=NAVY_DEEP, stroke=st.SCALE, center=at,
                                       anchor="lm"))


def _edge_colour(edge):
    return {"gold": GOLD, "teal": TEAL_LIGHT, "bronze": BRONZE}.get(edge) or colour(edge)


def _edge_gradient(w, h, edge):
    if edge == "gold":
        return gradient(w, h, GOLD_LIGHT, BRONZE_DARK, GOLD)
    c = _edge_colour(edge)
    return gradient(w, h, lighten(c, 0.4), darken(c, 0.5), c)


def label(spec):
    """A caption as a picture of its own (titles, names on plates): gold letters with a dark outline on a
    transparent ground, or on a plate with `plate=yes`."""
    w, h = spec.w * st.SCALE, spec.h * st.SCALE
    if not spec.caption:
        raise ManifestError("a label needs a caption")
    img = plate(w, h) if spec.get("plate") == "yes" else canvas(w, h)
    tint = spec.get("colour", "gold")
    c = colour(tint)
    top, bottom = (GOLD_LIGHT, GOLD_DARK) if tint == "gold" else (lighten(c, 0.5), darken(c, 0.2))
    font = fit_font(spec.caption, w * 0.92, h * 0.78, h * 0.7)
    stroke = max(st.SCALE, font.size // 9)
    img.alpha_composite(text_layer((w, h), spec.caption, font, top, bottom, BROWN_INK, stroke, glow=(0, 0, 0)))
    return [(spec.path, finish(img, spec.size))]


def scenery(spec):
    """A painted backdrop: dusk sky, moon and stars, layered mountains with mist, pines in front. `mood=night`
    (the default), `dawn` or `mist` change the sky."""
    w, h = spec.size
    rnd = seeded(spec.path)
    mood = spec.get("mood", "night")
    skies = {"night": ((8, 16, 40), (34, 74, 100), (200, 150, 110)),
             "dawn": ((40, 50, 100), (200, 120, 110), (250, 210, 150)),
             "mist": ((60, 90, 110), (130, 170, 170), (210, 220, 210))}
    if mood not in skies:
        raise ManifestError(f"unknown scenery mood '{mood}'")
    top, mid, low = skies[mood]
    img = gradient(w, h, top, low, mid)
    d = ImageDraw.Draw(img)
    if mood == "night":
        for _ in range(w * h // 3000):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h * 0.55)
            r = rnd.choice((0.6, 0.8, 1.2, 1.6))
            a = rnd.randint(120, 255)
            d.ellipse((x - r, y - r, x + r, y + r), fill=(255, 250, 230, a))
    # Moon with a halo.
    mx, my, mr = w * rnd.uniform(0.62, 0.82), h * rnd.uniform(0.14, 0.24), min(w, h) * 0.07
    halo = Image.new("L", (w, h), 0)
    ImageDraw.Draw(halo).ellipse((mx - mr * 3, my - mr * 3, mx + mr * 3, my + mr * 3), fill=90)
    img.alpha_composite(_colour_layer((w, h), (255, 236, 190), soft(halo, mr)))
    d = ImageDraw.Draw(img)
    d.ellipse((mx - mr, my - mr, mx + mr, my + mr), fill=(255, 244, 214))
    # Mountain ranges from far (pale) to near (dark), each with a band of mist at its foot.
    layers = 4
    for i in range(layers):
        t = i / (layers - 1)
        base = h * (0.5 + 0.13 * i)
        col = _mix(lighten(mid, 0.2), (10, 22, 30), 0.35 + 0.6 * t)
        pts = [(0, h)]
        x = 0.0
        y = base - rnd.uniform(0, h * 0.15)
        while True:
            pts.append((min(x, w), y))
            if x >= w:
                break
            x += rnd.uniform(w * 0.03, w * 0.08)
            y += rnd.uniform(-h * 0.09, h * 0.09)
            top_limit, low_limit = base - h * (0.28 - 0.05 * i), base + h * 0.05
            y = 2 * top_limit - y if y < top_limit else (2 * low_limit - y if y > low_limit else y)
        pts.append((w, h))
        d.polygon(pts, fill=col)
        # Mist at the foot of the range, only on the mountains themselves.
        shape = Image.new("L", (w, h), 0)
        ImageDraw.Draw(shape).polygon(pts, fill=255)
        mist = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mist).rectangle((0, base, w, base + h * 0.06), fill=70)
        mist = ImageChops.multiply(soft(mist, h // 30), shape)
        img.alpha_composite(_colour_layer((w, h), lighten(mid, 0.5), mist))
        d = ImageDraw.Draw(img)
    # Pines along the bottom edge.
    ground = (6, 14, 18)
    x = -10
    while x < w + 10:
        th = rnd.uniform(h * 0.12, h * 0.26)
        tw = th * 0.36
        for k in range(4):
            yy = h - th * k / 4.5
            ww = tw * (1 - k / 5)
            d.polygon([(x - ww / 2, yy), (x + ww / 2, yy), (x, yy - th / 2.2)], fill=ground)
        x += rnd.uniform(tw * 0.6, tw * 1.6)
    d.rectangle((0, h - h * 0.02, w, h), fill=ground)
    if spec.caption:
        font = fit_font(spec.caption, w * 0.7, h * 0.2, h * 0.12)
        img.alpha_composite(text_layer((w, h), spec.caption, font, GOLD_LIGHT, GOLD_DARK, BROWN_INK,
                                       max(2, font.size // 12), glow=(0, 0, 0), center=(w / 2, h * 0.3)))
    return [(spec.path, img)]


KINDS = {
    "panel": panel,
    "button": button,
    "icon": icon,
    "bar": bar,
    "cell": cell,
    "frame": frame,
    "label": label,
    "scenery": scenery,
}
