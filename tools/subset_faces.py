#!/usr/bin/python3
"""Writes the faces the program carries: Liberation Sans Regular and Bold, cut
down to the characters the program can show and renamed "Ostra Sans".

    /usr/bin/python3 tools/subset_faces.py OUTPUT-FOLDER

The characters kept:
- every printable ASCII and Latin-1 character (digits, signs, the letters and
  marks of the languages the program speaks, the degree sign, the no-break
  space);
- every character of every text in translations/*.ts, source or translation;
- every character of Qt's own texts (qtbase) in each of those languages: the
  field's edit menu and its key names are drawn from them;
- every decimal and group separator of Qt's regional tables that the faces
  hold, since a field shows whichever its region gives it.

Everything else of the faces is kept as it is: outlines, metrics, kerning and
the other layout rules, and the hinting instructions, so that the kept
characters are drawn exactly as by the whole faces. The faces are under the
SIL Open Font License 1.1, which reserves the name "Liberation": a modified
version has to be renamed, and its name table says what it is.

The output is the same byte for byte on every run from the same inputs
(Debian 12's fonts-liberation2, qt6-translations-l10n and python3-fonttools);
the files committed in resources/ are exactly what this program writes.
Needs lconvert (qt6-l10n-tools) to read Qt's catalogues.
"""

import argparse
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent

FAMILY = "Ostra Sans"
POSTSCRIPT_FAMILY = "OstraSans"
FACES = (
    ("LiberationSans-Regular.ttf", "Regular", "OstraSans-Regular.ttf"),
    ("LiberationSans-Bold.ttf", "Bold", "OstraSans-Bold.ttf"),
)

# The decimal and group separators of Qt 6.4's regional tables (every locale
# QLocale knows). Those the faces lack (the Arabic ones, U+066B and U+066C,
# and U+2E41) were never drawn by them either; the rest are kept.
SEPARATORS = ".,\u00a0\u066b\u066c\u2019\u202f\u2e41"


# What the catalogues of later Qt releases hold beyond those of Qt 6.4 in
# the program's languages (Qt 6.11's, on Debian unstable: the em dash and
# the zero-width space). The program takes Qt's catalogues from the machine
# it runs on, so the faces hold these wherever they are made: a program built
# on one release draws the texts of another's Qt.
LATER_QT_TEXTS = "\u200b\u2014"


def printable_latin():
    return {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}


def texts_of_catalogue(path):
    """Every source and translation text of a Qt .ts catalogue."""
    texts = []
    for element in ElementTree.parse(path).iter():
        if element.tag in ("source", "translation", "numerusform"):
            texts.append("".join(element.itertext()))
    return texts


def languages(translations):
    return sorted(p.name[len("ostra-varnik_"):-len(".ts")] for p in translations.glob("ostra-varnik_*.ts"))


def qt_texts(language, qt_translations, lconvert, scratch):
    """Qt's own texts in `language`, as the program loads them (qtbase_<language>.qm
    or, failing that, the catalogue of the language without its country)."""
    for name in (language, language.split("_")[0]):
        catalogue = qt_translations / f"qtbase_{name}.qm"
        if catalogue.exists():
            converted = pathlib.Path(scratch) / f"qtbase_{name}.ts"
            subprocess.run([lconvert, "-i", str(catalogue), "-o", str(converted)], check=True)
            return texts_of_catalogue(converted)
    return []


def characters(translations, qt_translations, lconvert):
    kept = printable_latin() | set(SEPARATORS) | set(LATER_QT_TEXTS)
    with tempfile.TemporaryDirectory() as scratch:
        for language in languages(translations) + ["en"]:
            for text in qt_texts(language, qt_translations, lconvert, scratch):
                kept |= set(text)
    for catalogue in sorted(translations.glob("ostra-varnik_*.ts")):
        for text in texts_of_catalogue(catalogue):
            kept |= set(text)
    # Line breaks and tabs are never drawn as glyphs.
    return sorted(c for c in kept if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0)


def rename(font, style):
    """The family is "Ostra Sans"; the name table says what the face is and
    whose it is, and keeps the copyright, trademark and licence notices."""
    version = font["name"].getDebugName(5)
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    names = {
        1: FAMILY,
        3: f"{full}; {version}; subset",
        4: full,
        5: f"{version}; modified: a subset",
        6: f"{POSTSCRIPT_FAMILY}-{style}",
        10: (f"A subset of Liberation Sans {style} ({version}), holding only the characters "
             "the Ostra Varnik temperature converter shows, and renamed, as the SIL Open Font "
             "License requires of a modified version. Outlines, metrics, layout rules and "
             "hinting are those of the original face."),
    }
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names:
            table.removeNames(nameID=record.nameID, platformID=record.platformID,
                              platEncID=record.platEncID, langID=record.langID)
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)
    for record in table.names:
        if record.nameID in (1, 3, 4, 6) and "Liberation" in record.toUnicode():
            raise SystemExit(f"subset_faces.py: name {record.nameID} still says Liberation")


def write_face(source, style, target, kept):
    options = subset.Options()
    options.layout_features = ["*"]   # every layout rule of the kept characters
    options.name_IDs = ["*"]          # every notice in the name table
    options.name_languages = ["*"]
    options.hinting = True            # the instructions stay: the same pixels
    options.notdef_outline = True     # a character it lacks still shows the box
    options.drop_tables += ["FFTM"]  # a FontForge time stamp, nothing drawn
    options.glyph_names = False
    options.recalc_timestamp = False
    options.prune_unicode_ranges = True
    # The code pages the original faces claim stay claimed, as every
    # fonttools did before 4.44 (Debian 12 has 4.38), which works them out
    # afresh for the kept characters by default: the same bytes from either.
    options.prune_codepage_ranges = False
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in kept])
    subsetter.subset(font)
    rename(font, style)
    subset.save_font(font, str(target), options)


def default_faces():
    """Where Debian keeps Liberation Sans 2: its own folder on Debian 12
    (fonts-liberation2), the folder of fonts-liberation from Debian 13 on
    (where fonts-liberation2 is an empty transitional package)."""
    for folder in ("/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"):
        path = pathlib.Path(folder)
        if all((path / source).is_file() for source, _, _ in FACES):
            return path
    return pathlib.Path("/usr/share/fonts/truetype/liberation2")


def same_faces(written, committed):
    """Whether two faces hold the same: every table the same once read,
    whatever the bytes. fonttools 4.65 (Debian unstable) packs the same
    layout rules (GPOS, GSUB) otherwise than 4.38 and 4.57 do, and with them
    the whole file's checksum; what a face draws is in its tables' contents."""
    from fontTools.misc.xmlWriter import XMLWriter
    import io

    def tables(path):
        font = TTFont(str(path))
        contents = {}
        for tag in sorted(font.keys()):
            if tag == "GlyphOrder":
                continue
            if tag == "head":
                font[tag].checkSumAdjustment = 0
            text = io.StringIO()
            font[tag].toXML(XMLWriter(text), font)
            contents[tag] = text.getvalue()
        return contents

    mine, theirs = tables(written), tables(committed)
    differing = sorted(tag for tag in set(mine) | set(theirs) if mine.get(tag) != theirs.get(tag))
    if differing:
        print(f"{pathlib.Path(written).name}: tables differ: {', '.join(differing)}")
    return not differing


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", type=pathlib.Path, nargs="?")
    parser.add_argument("--same", nargs=2, type=pathlib.Path, metavar=("WRITTEN", "COMMITTED"),
                        help="only say (by the exit status) whether two faces hold the same tables")
    parser.add_argument("--faces", type=pathlib.Path, default=default_faces())
    parser.add_argument("--translations", type=pathlib.Path, default=ROOT / "translations")
    parser.add_argument("--qt-translations", type=pathlib.Path, default=pathlib.Path("/usr/share/qt6/translations"))
    parser.add_argument("--lconvert", default="/usr/lib/qt6/bin/lconvert")
    arguments = parser.parse_args()
    if arguments.same:
        return 0 if same_faces(*arguments.same) else 1
    if arguments.output is None:
        parser.error("the output folder is needed")
    kept = characters(arguments.translations, arguments.qt_translations, arguments.lconvert)
    arguments.output.mkdir(parents=True, exist_ok=True)
    for source, style, target in FACES:
        write_face(arguments.faces / source, style, arguments.output / target, kept)
    return 0


if __name__ == "__main__":
    sys.exit(main())
