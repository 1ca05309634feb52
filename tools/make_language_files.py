#!/usr/bin/env python3
"""Writes the language files shipped with the program: the English master
ENU_Orvanex.lan and the simplified-Chinese Chinese.lan.

The English texts come from the list of text ids (a Markdown table with the id,
its English default or defaults and where it is used); the keys, the Chinese
texts and the notes for translators come from tools/language_texts.tsv. The files
are written exactly as the language manager writes a rebuilt file, so loading
one and saving it again with a rebuild gives the same bytes.

    tools/make_language_files.py TEXT_IDS.md [--out languages] [--check]

The texts the program added after that list are in tools/added_text_ids.md, in the
same form (--added names another file).

--check compares instead of writing and fails when a file differs.
"""

import argparse
import keyword
import pathlib
import re
import sys

REPO = pathlib.Path(__file__).resolve().parent.parent

# Where one id has a different default in several windows, the master holds the
# one the main window uses (or, for texts the main window does not show, the
# first place that shows it).
CHOSEN_DEFAULT = {
    8: "New",
    9: "Open",
    10: "Save",
    14: "Exit",
    32: "Floor Plans",
    37: "Utility Keys",
    44: "Ok",
    48: "No more matches were found.",
}

# Plain typos of the defaults that the master mends; the defaults written at the
# calls stay as they are. A mended text carries the revision mark 1 and the
# version in which it was revised.
MENDED = {
    45: ("chinese", "Chinese"),
    47: ("occurence", "occurrence"),
    49: ("occurence", "occurrence"),
    120: ("Moduel", "Module"),
}
FIRST_VERSION = "1.0.0"
REVISED_VERSION = "1.0.1"

# "Update Date Time" is written as a date only, in the fixed form of the program's
# ini files, which every locale reads back.
UPDATE_DATE = "2025-06-01"

ENGLISH_INFO = [
    ("Language Name", "English"),
    ("Company Name", "Orvanex Security Systems"),
    ("Language Font Name", "Arial"),
    ("Language Font CharSet", "0"),
    ("Language Ext", "ENU"),
    ("Code Page", "1252"),
    ("File Version", "4.1.0"),
    ("File Build", "1"),
    ("Update Date Time", UPDATE_DATE),
    ("Translation Version", REVISED_VERSION),
]

CHINESE_INFO = [
    ("Language Name", "Chinese (Simplified)"),
    ("Company Name", "Orvanex Security Systems"),
    ("Language Font Name", "Microsoft YaHei"),
    ("Language Font CharSet", "134"),
    ("Language Ext", "CHS"),
    ("Code Page", "936"),
    ("File Version", "4.1.0"),
    ("File Build", "1"),
    ("Update Date Time", UPDATE_DATE),
    ("Translation Version", REVISED_VERSION),
]

# Status of a translated text in the translation window: 1 is "translated" (green).
STATUS_TRANSLATED = 1
STATUS_NONE = 0

# Words that the touchscreen shows with a number: the word, a blank and up to three
# digits must fit the 8 characters of a new document's label.
LABEL_WORDS = range(194, 208)
LABEL_WORD_MAX = 4
SITE_NAME_WORD = 203
SITE_NAME_MAX = 8

# Names that the X11 and Windows headers define as macros; a key must not be one.
RESERVED_NAMES = {"Status", "None", "Bool", "True", "False", "Success", "Always", "Above", "Below",
                  "DELETE", "ERROR", "IN", "OUT", "OPTIONAL", "NULL", "EOF", "min", "max"}
CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export extern false
float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or
or_eq private protected public register reinterpret_cast requires return short signed sizeof static
static_assert static_cast struct switch template this thread_local throw true try typedef typeid typename
union unsigned using virtual void volatile wchar_t while xor xor_eq""".split())


def fail(message):
    sys.exit("make_language_files: " + message)


def parse_text_ids(path):
    """Returns {id: [(default, qualifier)]} and the set of label-word ids."""
    texts = {}
    row = re.compile(r"^\| (\d+) \| (.*?) \| .* \|$")
    single = re.compile(r'^"(.*)"(?: \(([^()]*)\))?$')
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        m = row.match(line.replace("\\|", "\x00"))
        if not m:
            continue
        number = int(m.group(1))
        defaults = []
        for part in re.split(r"\)\s*;\s*(?=\")", m.group(2)):
            if part.startswith('"') and not part.endswith('"') and not part.endswith(")"):
                part += ")"
            d = single.match(part.strip())
            if not d:
                fail(f"cannot read the defaults of text {number}: {part!r}")
            defaults.append((d.group(1).replace("\x00", "|"), d.group(2) or ""))
        texts[number] = defaults
    if not texts:
        fail(f"no text ids found in {path}")
    return texts


def english_text(number, defaults):
    if len(defaults) == 1:
        text = defaults[0][0]
    else:
        text = CHOSEN_DEFAULT.get(number)
        if text is None or text not in [d for d, _ in defaults]:
            fail(f"text {number} has several defaults; choose one in CHOSEN_DEFAULT")
    if number in MENDED:
        wrong, right = MENDED[number]
        if wrong not in text:
            fail(f"text {number} no longer holds the typo {wrong!r}")
        text = text.replace(wrong, right)
    return text


def parse_table(path):
    table = {}
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4:
            fail(f"{path}: expected four tab-separated fields: {line!r}")
        number, key, chinese, description = fields
        number = int(number)
        if number in table:
            fail(f"{path}: text {number} is listed twice")
        table[number] = (key, chinese, description)
    return table


def check_key(key, seen):
    if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", key) or key in CPP_KEYWORDS or key in RESERVED_NAMES:
        fail(f"the key {key!r} is not a usable C++ identifier")
    if key in seen:
        fail(f"the key {key!r} is used twice")
    seen.add(key)


def hex_text(text):
    units = text.encode("utf-16-be")
    return units.hex().upper()


def build_entries(ids, table):
    if set(ids) != set(table):
        missing = sorted(set(ids) - set(table))
        extra = sorted(set(table) - set(ids))
        fail(f"the translation table does not match the text ids (missing {missing}, not used {extra})")
    entries = []
    seen = set()
    for number in range(max(ids) + 1):
        if number in ids:
            key, chinese, description = table[number]
            english = english_text(number, ids[number])
            revised = number in MENDED
            entry = dict(key=key, english=english, chinese=chinese, description=description,
                         mark=1 if revised else 0, version=REVISED_VERSION if revised else FIRST_VERSION,
                         status=STATUS_TRANSLATED)
        else:
            entry = dict(key=f"Unused{number}", english="", chinese="", description="", mark=0,
                         version=FIRST_VERSION, status=STATUS_NONE)
        check_key(entry["key"], seen)
        if not entry["description"].isascii():
            fail(f"the description of text {number} must be ASCII")
        if number in LABEL_WORDS:
            limit = SITE_NAME_MAX if number == SITE_NAME_WORD else LABEL_WORD_MAX
            if len(entry["chinese"]) > limit:
                fail(f"the label word {number} is longer than {limit} characters")
            try:
                entry["chinese"].encode("gb2312")
            except UnicodeEncodeError:
                fail(f"the label word {number} holds characters the touchscreen cannot show")
        try:
            entry["chinese"].encode("gbk")
        except UnicodeEncodeError:
            fail(f"the Chinese text {number} does not fit code page 936")
        entries.append(entry)
    return entries


def compose(info, sections):
    lines = ["[<<Information>>]"] + [f"{name}={value}" for name, value in info]
    for header, rows in sections:
        lines.append(f"[{header}]")
        lines.extend(f"{key}={value}" for key, value in rows)
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def master_file(entries):
    return compose(ENGLISH_INFO, [
        ("<<Translated Text>>", [(e["key"], hex_text(e["english"])) for e in entries]),
        ("<<DEFAULT_STATUS>>", [(e["key"], str(e["mark"])) for e in entries]),
        ("<<DEFAULT_VERSION>>", [(e["key"], e["version"]) for e in entries]),
        ("<<Description Text>>", [(e["key"], e["description"]) for e in entries if e["description"]]),
    ])


def chinese_file(entries):
    return compose(CHINESE_INFO, [
        ("<<Translated Text>>", [(e["key"], hex_text(e["chinese"])) for e in entries]),
        ("<<STATUS>>", [(e["key"], str(e["status"])) for e in entries]),
    ])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("text_ids", help="the Markdown list of text ids with their English defaults")
    parser.add_argument("--added", default=REPO / "tools/added_text_ids.md",
                        help="the Markdown list of the texts the program added, in the same form")
    parser.add_argument("--table", default=REPO / "tools/language_texts.tsv")
    parser.add_argument("--out", default=REPO / "languages")
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    args = parser.parse_args()

    ids = parse_text_ids(args.text_ids)
    added = parse_text_ids(args.added)
    twice = sorted(set(ids) & set(added))
    if twice:
        fail(f"the added texts {twice} are in the list of text ids already")
    ids.update(added)
    entries = build_entries(ids, parse_table(args.table))
    outputs = {"ENU_Orvanex.lan": master_file(entries), "Chinese.lan": chinese_file(entries)}
    out = pathlib.Path(args.out)
    differ = False
    for name, data in outputs.items():
        path = out / name
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                print(f"{path} differs from what the script writes", file=sys.stderr)
                differ = True
        else:
            out.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
