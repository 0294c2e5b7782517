"""Reading pictures.manifest files into entries (the format is described in content/README.md)."""

import re
import shlex

RANGE = re.compile(r"\{(\d+)\.\.(\d+)\}|\{([^{}]*,[^{}]*)\}")
SIZE = re.compile(r"^(\d+)x(\d+)$")
DURATION = re.compile(r"^(\d+(?:\.\d+)?)(ms|s)$")
STATE_SUFFIX = {"normal": "1", "pressed": "2", "disabled": "3"}


class ManifestError(Exception):
    pass


class Entry:
    """One picture (or sheet, font, particle, sound) to make."""

    def __init__(self, path, kind, size_text, options, caption, where):
        self.path = path
        self.kind = kind
        self.size_text = size_text
        self.options = options
        self.caption = caption
        self.where = where
        self.w = self.h = 0
        self.seconds = 0.0
        m = SIZE.match(size_text)
        d = DURATION.match(size_text)
        if m:
            self.w, self.h = int(m.group(1)), int(m.group(2))
            if not (0 < self.w <= 4096 and 0 < self.h <= 4096):
                raise ManifestError(f"{where}: size {size_text} out of range")
        elif d:
            self.seconds = float(d.group(1)) / (1000 if d.group(2) == "ms" else 1)
        elif size_text.isdigit():
            self.h = int(size_text)
        else:
            raise ManifestError(f"{where}: '{size_text}' is not WxH, a duration (120ms, 2s) or a height")
        self.states = self._states()

    @property
    def size(self):
        return (self.w, self.h)

    def get(self, key, default=None):
        return self.options.get(key, default)

    def _states(self):
        names = [s for s in self.options.get("states", "normal,pressed").split(",") if s]
        if "*" not in self.path:
            if self.kind == "button" and "states" in self.options:
                raise ManifestError(f"{self.where}: states= needs a '*' in the path for the state number")
            return [("normal", self.path)]
        out = []
        for i, name in enumerate(names):
            state, _, suffix = name.partition(":")
            if state not in STATE_SUFFIX:
                raise ManifestError(f"{self.where}: unknown state '{state}' (normal, pressed, disabled)")
            out.append((state, self.path.replace("*", suffix or str(i + 1))))
        return out

    def outputs(self):
        """The files this entry writes, as paths relative to the content root (pictures first)."""
        if self.kind == "button":
            return [p for _, p in self.states]
        return [self.path]


def _expand(path):
    """Expands one {a..b} or {x,y,z} group of a path; gives (path, item) pairs."""
    m = RANGE.search(path)
    if not m:
        return [(path, None)]
    if m.group(1) is not None:
        lo, hi = int(m.group(1)), int(m.group(2))
        width = len(m.group(1)) if m.group(1).startswith("0") else 0
        items = [str(i).zfill(width) for i in range(lo, hi + 1)]
    else:
        items = m.group(3).split(",")
    return [(path[:m.start()] + item + path[m.end():], item) for item in items]


def parse_line(line, where):
    try:
        tokens = shlex.split(line, comments=False, posix=True)
    except ValueError as e:
        raise ManifestError(f"{where}: {e}") from None
    if len(tokens) < 3:
        raise ManifestError(f"{where}: expected PATH KIND SIZE [key=value ...] [\"caption\"]")
    path, kind, size = tokens[:3]
    options = {}
    caption = None
    for tok in tokens[3:]:
        key, eq, value = tok.partition("=")
        if eq and re.fullmatch(r"[A-Za-z_]+", key):
            if key in options:
                raise ManifestError(f"{where}: {key}= given twice")
            options[key] = value
        elif caption is None:
            caption = tok
        else:
            raise ManifestError(f"{where}: more than one caption ('{caption}', '{tok}'); quote it")
    if "caption" in options:
        caption = options.pop("caption")
    expanded = _expand(path)
    entries = []
    for i, (p, item) in enumerate(expanded):
        opts = {}
        for key, value in options.items():
            if "|" in value and len(expanded) > 1:
                parts = value.split("|")
                if len(parts) != len(expanded):
                    raise ManifestError(f"{where}: {key}= has {len(parts)} choices for {len(expanded)} pictures")
                value = parts[i]
            opts[key] = value.replace("{}", item) if item is not None else value
        cap = caption
        if cap is not None and "|" in cap and len(expanded) > 1:
            parts = cap.split("|")
            if len(parts) != len(expanded):
                raise ManifestError(f"{where}: the caption has {len(parts)} choices for {len(expanded)} pictures")
            cap = parts[i]
        if cap is not None and item is not None:
            cap = cap.replace("{}", item)
        entries.append(Entry(p, kind, size, opts, cap, where))
    return entries


def read(path, display_name=None):
    name = display_name or str(path)
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            entries.extend(parse_line(line, f"{name}:{number}"))
    seen = {}
    for e in entries:
        for out in e.outputs():
            if out in seen:
                raise ManifestError(f"{e.where}: {out} is already made by line {seen[out]}")
            seen[out] = e.where
            if out.startswith("/") or ".." in out.split("/"):
                raise ManifestError(f"{e.where}: {out} must be a relative path inside the content tree")
    return entries
