"""Particle emitters: a plist with the usual emitter keys and a soft round texture, inline or beside it."""

import base64
import gzip
import io
import plistlib

from PIL import Image, ImageDraw, ImageFilter

from manifest import ManifestError

# Blend factors (GL): source alpha with one is additive, the default look of glows, fire and sparkles.
GL_ONE = 1
GL_SRC_ALPHA = 770
GL_ONE_MINUS_SRC_ALPHA = 771

# Colours are (r, g, b, a) in 0..1. Every preset fills the whole key set; the manifest may override any number.
PRESETS = {
    "fire": dict(maxParticles=160, duration=-1, emitterType=0, particleLifespan=0.9, particleLifespanVariance=0.3,
                 angle=90, angleVariance=12, speed=90, speedVariance=25, gravityx=0, gravityy=40,
                 sourcePositionVariancex=18, sourcePositionVariancey=4, startParticleSize=34,
                 startParticleSizeVariance=10, finishParticleSize=8, start=(1.0, 0.55, 0.15, 0.9),
                 finish=(0.9, 0.1, 0.05, 0.0), additive=True),
    "snow": dict(maxParticles=120, duration=-1, emitterType=0, particleLifespan=7, particleLifespanVariance=2,
                 angle=270, angleVariance=20, speed=40, speedVariance=15, gravityx=-6, gravityy=-8,
                 sourcePositionVariancex=520, sourcePositionVariancey=10, startParticleSize=10,
                 startParticleSizeVariance=6, finishParticleSize=8, start=(1.0, 1.0, 1.0, 0.9),
                 finish=(0.9, 0.95, 1.0, 0.3), additive=False),
    "sparkle": dict(maxParticles=60, duration=-1, emitterType=0, particleLifespan=0.8, particleLifespanVariance=0.3,
                    angle=90, angleVariance=180, speed=60, speedVariance=30, gravityx=0, gravityy=0,
                    sourcePositionVariancex=30, sourcePositionVariancey=30, startParticleSize=18,
                    startParticleSizeVariance=8, finishParticleSize=2, start=(1.0, 0.9, 0.5, 1.0),
                    finish=(1.0, 0.7, 0.2, 0.0), additive=True),
    "burst": dict(maxParticles=80, duration=0.3, emitterType=0, particleLifespan=0.9, particleLifespanVariance=0.2,
                  angle=90, angleVariance=180, speed=220, speedVariance=60, gravityx=0, gravityy=-300,
                  sourcePositionVariancex=4, sourcePositionVariancey=4, startParticleSize=20,
                  startParticleSizeVariance=6, finishParticleSize=4, start=(1.0, 0.85, 0.3, 1.0),
                  finish=(1.0, 0.5, 0.1, 0.0), additive=True),
    "smoke": dict(maxParticles=50, duration=-1, emitterType=0, particleLifespan=2.5, particleLifespanVariance=0.5,
                  angle=90, angleVariance=15, speed=30, speedVariance=10, gravityx=8, gravityy=6,
                  sourcePositionVariancex=10, sourcePositionVariancey=2, startParticleSize=30,
                  startParticleSizeVariance=10, finishParticleSize=70, start=(0.6, 0.62, 0.66, 0.5),
                  finish=(0.4, 0.42, 0.46, 0.0), additive=False),
    "ring": dict(maxParticles=90, duration=-1, emitterType=1, particleLifespan=1.2, particleLifespanVariance=0.2,
                 angle=0, angleVariance=360, speed=0, speedVariance=0, gravityx=0, gravityy=0,
                 sourcePositionVariancex=0, sourcePositionVariancey=0, startParticleSize=16,
                 startParticleSizeVariance=4, finishParticleSize=4, start=(0.5, 0.95, 0.85, 1.0),
                 finish=(0.2, 0.5, 1.0, 0.0), additive=True, maxRadius=60, minRadius=58, rotatePerSecond=180),
}


def texture(size, shape):
    w, h = size
    s = 4
    mask = Image.new("L", (w * s, h * s), 0)
    d = ImageDraw.Draw(mask)
    if shape == "star":
        import math
        pts = []
        for i in range(8):
            a = -math.pi / 2 + i * math.pi / 4
            r = (w * s / 2) * (0.95 if i % 2 == 0 else 0.3)
            pts.append((w * s / 2 + r * math.cos(a), h * s / 2 + r * math.sin(a)))
        d.polygon(pts, fill=255)
        mask = mask.filter(ImageFilter.GaussianBlur(s))
    else:
        d.ellipse((w * s * 0.1, h * s * 0.1, w * s * 0.9, h * s * 0.9), fill=255)
        mask = mask.filter(ImageFilter.GaussianBlur(w * s / 6))
    img = Image.new("RGBA", mask.size, (255, 255, 255, 0))
    img.putalpha(mask)
    return img.resize(size, Image.LANCZOS)


def particle(spec):
    """The emitter plist (preset= fire, snow, sparkle, burst, smoke, ring; any key may be overridden by name, e.g.
    maxParticles=40) with its texture inline (texture=inline, the default) or in a .png beside it (texture=file)."""
    if not spec.path.endswith(".plist"):
        raise ManifestError(f"{spec.where}: a particle's path is its .plist")
    preset_name = spec.get("preset", "sparkle")
    if preset_name not in PRESETS:
        raise ManifestError(f"{spec.where}: unknown particle preset '{preset_name}' ({', '.join(PRESETS)})")
    p = dict(PRESETS[preset_name])
    start, finish, additive = p.pop("start"), p.pop("finish"), p.pop("additive")
    doc = {
        "configName": spec.path.rsplit("/", 1)[-1][:-6],
        "emissionRate": round(p["maxParticles"] / p["particleLifespan"], 2),
        "rotationStart": 0, "rotationStartVariance": 0, "rotationEnd": 0, "rotationEndVariance": 0,
        "sourcePositionx": 0, "sourcePositiony": 0,
        "radialAcceleration": 0, "radialAccelVariance": 0,
        "tangentialAcceleration": 0, "tangentialAccelVariance": 0,
        "finishParticleSizeVariance": 0,
        "maxRadius": 0, "maxRadiusVariance": 0, "minRadius": 0, "minRadiusVariance": 0,
        "rotatePerSecond": 0, "rotatePerSecondVariance": 0,
        "blendFuncSource": GL_SRC_ALPHA,
        "blendFuncDestination": GL_ONE if additive else GL_ONE_MINUS_SRC_ALPHA,
        "blendAdditive": 1 if additive else 0,
    }
    doc.update(p)
    for prefix, rgba in (("startColor", start), ("finishColor", finish)):
        for part, v in zip(("Red", "Green", "Blue", "Alpha"), rgba):
            doc[prefix + part] = v
            doc[prefix + "Variance" + part] = 0.1 if part != "Alpha" and prefix == "startColor" else 0
    for key, value in spec.options.items():
        if key in ("preset", "texture", "shape"):
            continue
        if key not in doc:
            raise ManifestError(f"{spec.where}: '{key}' is not an emitter key")
        try:
            doc[key] = int(value) if value.lstrip("-").isdigit() else float(value)
        except ValueError:
            raise ManifestError(f"{spec.where}: {key}={value} is not a number") from None
    tex = texture(spec.size if spec.w else (32, 32), spec.get("shape", "dot"))
    mode = spec.get("texture", "inline")
    out = []
    name = spec.path.rsplit("/", 1)[-1][:-6] + ".png"
    doc["textureFileName"] = name
    if mode == "inline":
        buf = io.BytesIO()
        tex.save(buf, "PNG")
        doc["textureImageData"] = base64.b64encode(gzip.compress(buf.getvalue(), mtime=0)).decode()
    elif mode == "file":
        out.append((particle_texture_path(spec), tex))
    else:
        raise ManifestError(f"{spec.where}: texture= is inline or file")
    out.insert(0, (spec.path, plistlib.dumps(doc, fmt=plistlib.FMT_XML, sort_keys=True)))
    return out


def particle_texture_path(spec):
    return spec.path[:-6] + ".png"


def particle_outputs(spec):
    out = [spec.path]
    if spec.get("texture") == "file":
        out.append(particle_texture_path(spec))
    return out
