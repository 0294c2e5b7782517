"""Short sounds synthesised in plain Python and written as 16-bit mono WAV.

The data is WAV whatever the file's name: audio decoders look at the content, so a ".mp3" name the game asks for
holds WAV data too.
"""

import io
import math
import random
import struct
import wave

from manifest import ManifestError

RATE = 22050


def _click(t, n, rnd):
    return math.sin(2 * math.pi * 1800 * t) * math.exp(-t * 90) + 0.3 * (rnd.random() * 2 - 1) * math.exp(-t * 300)


def _hit(t, n, rnd):
    body = math.sin(2 * math.pi * (140 - 80 * t) * t) * math.exp(-t * 18)
    return 0.7 * body + 0.5 * (rnd.random() * 2 - 1) * math.exp(-t * 40)


def _coin(t, n, rnd):
    f = 1320 if t < 0.07 else 1760
    return math.sin(2 * math.pi * f * t) * math.exp(-t * 9) * (0.6 + 0.4 * math.sin(2 * math.pi * 3520 * t))


def _chime(t, n, rnd):
    return sum(math.sin(2 * math.pi * f * t) * math.exp(-t * d) / k
               for k, (f, d) in enumerate(((880, 4), (1320, 6), (1760, 9)), 1))


def _whoosh(t, n, rnd):
    return (rnd.random() * 2 - 1) * math.sin(math.pi * t / max(1e-6, n / RATE)) * 0.6


def _notes(t, notes, step):
    i = int(t / step)
    if i >= len(notes):
        return 0.0
    local = t - i * step
    f = 440 * 2 ** ((notes[i] - 69) / 12)
    return (math.sin(2 * math.pi * f * local) + 0.3 * math.sin(4 * math.pi * f * local)) * math.exp(-local * 5)


def _success(t, n, rnd):
    return _notes(t, [72, 76, 79, 84], 0.12)


def _fail(t, n, rnd):
    return _notes(t, [67, 63, 60], 0.16)


def _melody(t, n, rnd):
    # A slow pentatonic phrase over a soft drone: background music that loops without a seam.
    length = n / RATE
    step = length / 16
    phrase = [62, 64, 67, 69, 67, 64, 62, 57, 60, 62, 64, 67, 64, 62, 60, 62]
    drone = 0.25 * math.sin(2 * math.pi * 73.4 * t) + 0.15 * math.sin(2 * math.pi * 110 * t)
    return 0.6 * _notes(t % length, phrase, step) + drone * math.sin(math.pi * t / length) ** 0.2


PRESETS = {"click": _click, "hit": _hit, "coin": _coin, "chime": _chime, "whoosh": _whoosh, "success": _success,
           "fail": _fail, "melody": _melody}


def sound(spec):
    """preset= one of PRESETS; the size column is the length (120ms, 2s); volume= 0..1 (0.8)."""
    preset = spec.get("preset", "click")
    if preset not in PRESETS:
        raise ManifestError(f"{spec.where}: unknown sound preset '{preset}' ({', '.join(PRESETS)})")
    if not 0 < spec.seconds <= 30:
        raise ManifestError(f"{spec.where}: a sound's size is its length, 1ms to 30s (e.g. 120ms)")
    volume = float(spec.get("volume", "0.8"))
    n = int(spec.seconds * RATE)
    rnd = random.Random(spec.path)
    gen = PRESETS[preset]
    fade = min(n // 4, int(0.005 * RATE)) or 1
    frames = bytearray()
    for i in range(n):
        t = i / RATE
        v = gen(t, n, rnd) * volume
        # Short fades at both ends keep the start and the end free of clicks.
        if i < fade:
            v *= i / fade
        elif i > n - fade:
            v *= (n - i) / fade
        frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32000))
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    return [(spec.path, buf.getvalue())]

