#!/usr/bin/env python3
"""Check the translation files of Slide Coop.

Usage: tools/check_translations.py [DATA_DIR]   (default: data/ beside this tool)

Each data/_Translations/<code>.txt is read the way the game reads it: entries are
separated by '@', an entry is key '^' value, "<br>" in a value is a line break, and
key and value are trimmed. The check fails (exit 1) when

- a file is not UTF-8, starts with a byte-order mark, or holds an entry the game
  would skip or cut (no '^', more than one '^', an empty key or an empty value);
- a key appears twice in one file (the game would silently keep the first);
- a file lacks a key of en.txt or has one en.txt does not have;
- a text has other {n} placeholders than its English text, or a lone brace, which
  would break the format call;
- a key the code looks up is missing from en.txt or carries the wrong placeholders;
- a HintKey of a level or challenge record has no English text;
- keys.txt does not list exactly the keys of en.txt;
- a button caption (Button-*) is longer than 14 characters.
"""

import json
import pathlib
import re
import sys

PLACEHOLDER = re.compile(r"\{(\d+)\}")
BUTTON_LIMIT = 14

# Keys the game's code asks for, with the placeholders it fills in.
CODE_KEYS = {
    "Version": ["{0}"],
    "Not-Saved": [],
    "Language-Name": [],
    "Feedback": ["{0}", "{1}"],
    "Level": [],  # the code appends " {0}" itself
    "Challenge": [],
    "Available-Skin": [],
    "Challenge-Skin": [],
    "Selected-Skin": [],
    "Tutorial-Hint-1": [],
    "Tutorial-Hint-2": [],
    "Tutorial-Hint-3": [],
    "Win-Tally": ["{0}", "{1}"],
    "No-Win": [],
}

# The first start picks one of these, so they must always ship.
REQUIRED_LANGUAGES = ("en", "ru")


def parse(path, errors):
    """Return the entries of one translation file as a list of (key, value)."""
    raw = path.read_bytes()
    if raw.startswith(b"\xef\xbb\xbf"):
        errors.append(f"{path}: starts with a byte-order mark; it would become part of the first key")
        raw = raw[3:]
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as exc:
        errors.append(f"{path}: not UTF-8 ({exc})")
        return []
    entries = []
    for number, entry in enumerate(text.split("@"), start=1):
        if not entry.strip():
            continue
        pieces = entry.split("^")
        where = f"{path}: entry {number} ({entry.strip()[:40]!r})"
        if len(pieces) < 2:
            errors.append(f"{where}: no '^' between key and value")
            continue
        if len(pieces) > 2:
            errors.append(f"{where}: more than one '^'; the text after the second one would be lost")
        key = pieces[0].strip()
        value = pieces[1].replace("<br>", "\n").strip()
        if not key:
            errors.append(f"{where}: empty key")
            continue
        if not value:
            errors.append(f"{where}: empty value for {key!r}")
        entries.append((key, value))
    return entries


def placeholders(value):
    return sorted(PLACEHOLDER.findall(value), key=int)


def stray_braces(value):
    return "{" in PLACEHOLDER.sub("", value) or "}" in PLACEHOLDER.sub("", value)


def record_hint_keys(data_dir, errors):
    """HintKey -> first record file that uses it, over every level and challenge record."""
    keys = {}
    for folder in ("_Levels", "_Challenges"):
        for path in sorted((data_dir / folder).glob("*.json")):
            try:
                record = json.loads(path.read_text(encoding="utf-8"))
            except (UnicodeDecodeError, json.JSONDecodeError) as exc:
                errors.append(f"{path}: cannot read its HintKey ({exc})")
                continue
            hint = record.get("HintKey", "") if isinstance(record, dict) else ""
            if isinstance(hint, str) and hint.strip():
                keys.setdefault(hint.strip(), path)
    return keys


def catalogue_keys(path, errors):
    keys = []
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line and not line.startswith("#"):
            keys.append(line.split()[0])
    seen = set()
    for key in keys:
        if key in seen:
            errors.append(f"{path}: {key!r} listed twice")
        seen.add(key)
    return seen


def check(data_dir):
    errors = []
    folder = data_dir / "_Translations"
    files = sorted(p for p in folder.glob("*.txt") if p.name != "keys.txt")
    tables = {}
    for path in files:
        entries = parse(path, errors)
        table = {}
        for key, value in entries:
            if key in table:
                errors.append(f"{path}: key {key!r} appears more than once")
                continue
            table[key] = value
        tables[path.stem] = table

    for code in REQUIRED_LANGUAGES:
        if code not in tables:
            errors.append(f"{folder}: {code}.txt is missing")
    if "en" not in tables:
        return errors
    en = tables["en"]

    for key, wanted in CODE_KEYS.items():
        if key not in en:
            errors.append(f"en.txt: key {key!r}, which the game looks up, is missing")
        elif placeholders(en[key]) != [p.strip("{}") for p in wanted]:
            want = " ".join(wanted) if wanted else "no placeholder"
            errors.append(f"en.txt: {key!r} must have {want}: {en[key]!r}")

    for hint, record in record_hint_keys(data_dir, errors).items():
        if hint not in en:
            errors.append(f"{record}: HintKey {hint!r} has no text in en.txt")

    catalogue = folder / "keys.txt"
    if catalogue.exists():
        listed = catalogue_keys(catalogue, errors)
        for key in sorted(set(en) - listed):
            errors.append(f"keys.txt: {key!r} is in en.txt but not in the catalogue")
        for key in sorted(listed - set(en)):
            errors.append(f"keys.txt: {key!r} is catalogued but not in en.txt")
    else:
        errors.append(f"{catalogue} is missing")

    for code, table in tables.items():
        name = f"{code}.txt"
        for key in en:
            if key not in table:
                errors.append(f"{name}: key {key!r} is missing")
        for key, value in table.items():
            if key not in en:
                errors.append(f"{name}: key {key!r} is not in en.txt")
                continue
            if placeholders(value) != placeholders(en[key]):
                errors.append(
                    f"{name}: {key!r} has placeholders {placeholders(value)}, en.txt has {placeholders(en[key])}"
                )
            if stray_braces(value):
                errors.append(f"{name}: {key!r} has a brace that is not a {{n}} placeholder: {value!r}")
            if key.startswith("Button-") and len(value) > BUTTON_LIMIT:
                errors.append(f"{name}: {key!r} is {len(value)} characters, buttons take {BUTTON_LIMIT}: {value!r}")
    return errors


def main(argv):
    if len(argv) > 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    data_dir = pathlib.Path(argv[1]) if len(argv) == 2 else pathlib.Path(__file__).resolve().parent.parent / "data"
    if not (data_dir / "_Translations").is_dir():
        print(f"{data_dir / '_Translations'}: no such folder", file=sys.stderr)
        return 2
    errors = check(data_dir)
    for line in errors:
        print(line)
    count = len([p for p in (data_dir / "_Translations").glob("*.txt") if p.name != "keys.txt"])
    if errors:
        print(f"{len(errors)} problem(s) in the translations")
        return 1
    print(f"translations ok: {count} languages")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
