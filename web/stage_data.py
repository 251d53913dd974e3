#!/usr/bin/python3
"""The data folder as the browser build packs it: stage_data.py DATA SOURCES OUT SOUNDS LATER.

Everything in DATA is copied to OUT as it is, except the sounds, which go to
SOUNDS under the same paths (the page fetches them after the first board),
the pictures and languages a first visit's first board does not show, which
go to LATER (the page fetches them right after the first board, before the
sounds), and what is made lighter for a phone's network and speaker:
  - fonts (_Fonts/*.ttf) keep only the glyphs the game can show: every
    character of the translations (the five languages), of data/app.json,
    printable ASCII (numbers, names made in code) and any other character
    written in the game's sources under SOURCES; hinting is left out (labels
    are drawn large and smoothed), and so are the layout tables, which the
    game's text drawing does not read;
  - sounds (*.ogg) are encoded again at 22.05 kHz, quality 0 (some 25 kbit/s
    mono), which a phone speaker cannot tell from the original;
  - JSON files (the level records, app.json) lose the spaces between their
    parts: the same values, fewer bytes;
  - a folder's manifest.txt is left out unless the folder holds sounds: the
    game reads only the clip lengths of a sound folder's manifest, the
    others describe the pictures for whoever draws them.
Files that did not change since the last run are left alone. Needs Debian's
python3-fonttools (pyftsubset's module) and vorbis-tools (oggdec, oggenc).
"""
import json
import logging
import os
import shutil
import subprocess
import sys
from pathlib import Path

from fontTools import subset

SOURCE_FOLDERS = ("board", "rules", "flow", "save", "input", "localization", "audio", "screens", "services",
                  "access", "scene", "platform", "app")
SOUND_RATE = "22050"
SOUND_QUALITY = "0"
# A fixed stream serial: the same sound gives the same bytes, so a rebuilt
# page keeps its content-addressed names.
SOUND_SERIAL = "1"


# What a first visit's first board shows (level 1 and its lesson, the first
# character, in English or, on a Russian or Ukrainian device, in Russian,
# upright or turned): the rest of the pictures and languages come after it.
# The browser test checks that the first board waits for none of its pictures.
FIRST_BOARD = {
    "_Skins": {"Char_1_1", "Char_1_2", "Char_1_3"},
    "_Translations": {"en", "ru", "keys"},
    "_Grounds": {"Green", "Finish"},
    "_Sprites": {"ButtonRoundBlue", "ButtonRoundGreen", "ButtonRoundGrey", "ButtonRoundOrange", "ButtonRoundPurple",
                 "CardLabel", "Cloud", "Field", "HeaderBar", "Hills", "HillsPlain", "IconCharacters", "IconHint",
                 "IconLevels", "IconReplay", "IconSettings", "IconUndo", "Sky", "Sun", "TitlePlate", "TouchRing",
                 "TutorialHand", "ZombieUp"},
}


def comes_later(rel: Path) -> bool:
    first = FIRST_BOARD.get(rel.parts[0])
    return first is not None and rel.stem not in first


def shown_characters(data: Path, sources: Path) -> str:
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted((data / "_Translations").glob("*.txt")) + [data / "app.json"]:
        if path.is_file():
            chars |= set(path.read_text(encoding="utf-8"))
    for folder in SOURCE_FOLDERS:
        for path in sorted((sources / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                chars |= {c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F}
    # The replacement mark stands in for anything missing; line breaks are not drawn.
    chars.add("\ufffd")
    return "".join(sorted(c for c in chars if c >= " "))


def subset_font(source: Path, target: Path, text: str) -> None:
    options = subset.Options()
    options.hinting = False
    options.desubroutinize = True
    # SDL_ttf, built without HarfBuzz, reads no OpenType layout (kerning,
    # ligatures, marks) nor the maths table: they are left out.
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "MATH"]
    options.name_IDs = ["*"]  # the licence and the font's names stay
    options.notdef_outline = True
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, str(target), options)


def encode_sound(source: Path, target: Path) -> None:
    decoded = subprocess.run(["oggdec", "--quiet", "-o", "-", str(source)], check=True, capture_output=True).stdout
    subprocess.run(["oggenc", "--quiet", "-q", SOUND_QUALITY, "--resample", SOUND_RATE, "--serial", SOUND_SERIAL,
                    "-o", str(target), "-"], input=decoded, check=True, capture_output=True)


def compact_json(source: Path) -> str:
    """The file's JSON without the spaces between its parts; a file that is
    not JSON stays as it is (the game reports it as it would the original)."""
    text = source.read_text(encoding="utf-8")
    try:
        return json.dumps(json.loads(text), ensure_ascii=False, separators=(",", ":"))
    except ValueError:
        return text


def main() -> int:
    if len(sys.argv) != 6:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    data, sources, out, sounds, later = (Path(a) for a in sys.argv[1:])
    # Tables it does not know (a font tool's timestamp) are dropped without a word.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    text = shown_characters(data, sources)
    # The glyph list is part of every font's recipe; it is kept beside the
    # staged folder, never in it (all of that is packed).
    recipe = out.with_name(out.name + ".glyphs")
    fonts_stale = not recipe.is_file() or recipe.read_text(encoding="utf-8") != text
    script_time = Path(__file__).stat().st_mtime
    wanted = set()
    for source in sorted(data.rglob("*")):
        if not source.is_file() or source.name == "manifest.txt" and not any(source.parent.rglob("*.ogg")):
            continue
        rel = source.relative_to(data)
        target = (sounds if source.suffix == ".ogg" else later if comes_later(rel) else out) / rel
        wanted.add(target)
        # Made after the source and after this script changed what it makes.
        fresh = target.is_file() and target.stat().st_mtime >= max(source.stat().st_mtime, script_time)
        if source.suffix == ".ttf":
            fresh = fresh and not fonts_stale
        if fresh:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        made = target.with_name(target.name + ".part")
        try:
            if source.suffix == ".ttf":
                subset_font(source, made, text)
            elif source.suffix == ".ogg":
                encode_sound(source, made)
            elif source.suffix == ".json":
                made.write_text(compact_json(source), encoding="utf-8")
            else:
                shutil.copyfile(source, made)
        except (subprocess.CalledProcessError, OSError) as e:
            made.unlink(missing_ok=True)
            detail = e.stderr.decode(errors="replace").strip() if isinstance(e, subprocess.CalledProcessError) else e
            print(f"stage_data: {rel}: {detail}", file=sys.stderr)
            return 1
        os.replace(made, target)
    # Files gone from the data folder go from the packages too.
    for folder in (out, sounds, later):
        for target in sorted(folder.rglob("*"), reverse=True):
            if target.is_file() and target not in wanted:
                target.unlink()
            elif target.is_dir() and not any(target.iterdir()):
                target.rmdir()
        folder.mkdir(parents=True, exist_ok=True)
    recipe.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
