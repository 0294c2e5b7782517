"""The text table and the word filter, merged from every feature's texts.txt and word_filter.txt.

texts.txt: one text a line, `ID<TAB>TEXT`; ID is a number of eight or nine digits (a few texts have nine); in
TEXT, `\\n` stands for a line break inside the text and `\\\\` for a backslash. Lines starting with '#' and empty
lines are skipped.
"""

import re

ID = re.compile(r"^\d{8,9}$")


class TextError(Exception):
    pass


def _unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == "\\" and i + 1 < len(text) and text[i + 1] in "n\\":
            out.append("\n" if text[i + 1] == "n" else "\\")
            i += 2
            continue
        out.append(ch)
        i += 1
    result = "".join(out)
    if "\r" in result:
        raise TextError(f"{where}: a text may not hold a carriage return")
    return result


def read_texts(path, name):
    """The (id, text, where) triples of one texts.txt."""
    out = []
    with open(path, encoding="utf-8", newline="") as f:
        for number, raw in enumerate(f.read().split("\n"), 1):
            line = raw[:-1] if raw.endswith("\r") else raw
            where = f"{name}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            ident, tab, text = line.partition("\t")
            if not tab:
                raise TextError(f"{where}: expected ID<TAB>TEXT")
            if not ID.match(ident):
                raise TextError(f"{where}: '{ident}' is not an eight- or nine-digit id")
            out.append((int(ident), _unescape(text, where), where))
    return out


def merge(sources):
    """Merges [(path, display name)] into the bytes of the table file: `id=text` lines ending in CR LF, by id.
    The same id in two places is an error that names both."""
    seen = {}
    for path, name in sources:
        for ident, text, where in read_texts(path, name):
            if ident in seen:
                raise TextError(f"{where}: text id {ident} is already defined at {seen[ident][1]}")
            seen[ident] = (text, where)
    return "".join(f"{i}={seen[i][0]}\r\n" for i in sorted(seen)).encode("utf-8")


def merge_words(sources):
    """The word filter file: every feature's words in order, CR LF line ends, duplicates dropped."""
    words = []
    for path, name in sources:
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                word = raw.rstrip("\r\n")
                if not word or word.startswith("#"):
                    continue
                if set(word) == {"*"}:
                    # The masking puts asterisks in place of a word; a word made of them would never be gone.
                    raise TextError(f"{name}:{number}: a forbidden word made only of '*' cannot be masked")
                if word not in words:
                    words.append(word)
    return "".join(w + "\r\n" for w in words).encode("utf-8")
