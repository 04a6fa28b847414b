#!/usr/bin/env python3
"""Compiles the holiday table (resources/holidays.tsv) into C++.

Usage: gen_holidays.py HOLIDAYS_TSV OUT_SOURCE

Columns: date, kind, picture, then the ten names in the word tables' language order, with the
escapes of words.tsv. Any fault stops the build with its file and line.
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_words import LANGUAGES, fail, literal, table_rows, texts_of  # noqa: E402

KINDS = {"ALL", "RU-", "ENG", "RUS", "DEU", "FRA", "ISP", "USA", "PRA", "KAT"}
DATE = re.compile(r"(\d\d\.\d\d\.\d{4}|\*\*\*\*[1-5l]\.[1-7]\.\d\d|pasha\.[pk](000|[+-]\d\d))\Z")
PICTURE = re.compile(r"R_[A-Z0-9]{1,7}\Z")


def read_rows(path):
    rows = []
    for number, fields in table_rows(path, LANGUAGES + 3):
        date, kind, picture = fields[:3]
        if not DATE.match(date):
            fail(path, number, f"bad date field {date!r}")
        if date[2] == ".":
            day, month = int(date[:2]), int(date[3:5])
            if not (1 <= month <= 12 and 1 <= day <= 31):
                fail(path, number, f"no such day {date!r}")
        elif date.startswith("*") and not 1 <= int(date[8:10]) <= 12:
            fail(path, number, f"no such month {date!r}")
        if kind not in KINDS:
            fail(path, number, f"unknown kind {kind!r}")
        if not PICTURE.match(picture):
            fail(path, number, f"bad picture name {picture!r}")
        rows.append((date, kind, picture, texts_of(path, number, fields[3:])))
    if not rows:
        fail(path, 0, "no rows")
    return rows


def view(text):
    return f"std::string_view{{{literal(text)}, {len(text.encode('utf-8'))}}}"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rows = read_rows(sys.argv[1])
    out = [
        "// Generated from resources/holidays.tsv; do not edit.",
        '#include "extras/holidays.h"',
        "",
        "namespace zorvan {",
        "namespace {",
        "",
        "const HolidayRow kRows[] = {",
    ]
    for date, kind, picture, names in rows:
        out.append(f"    // {names[0]}")
        out.append(f'    {{"{date}", "{kind}", "{picture}",')
        out.append("     {" + ", ".join(view(n) for n in names) + "}},")
    out += [
        "};",
        "",
        "} // namespace",
        "",
        "std::span<const HolidayRow> HolidayTable() { return kRows; }",
        "",
        "} // namespace zorvan",
        "",
    ]
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
