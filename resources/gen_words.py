#!/usr/bin/env python3
"""Compiles the word tables (resources/words.tsv, resources/calendar_words.tsv) into C++.

Usage: gen_words.py WORDS_TSV CALENDAR_TSV OUT_HEADER OUT_SOURCE

Table format, one entry a line, UTF-8, eleven tab-separated columns:
    identifier, English, Russian, German, French, Spanish, Chinese, Italian, Czech, Japanese, Korean
Lines that are empty or start with '#' are comments. Inside a text:
    \\n  line break (stored as LF CR, the break the game's texts use)
    \\s  a blank; required for a blank at either end of a text, so that no editor can lose it
    \\\\  a backslash
A column holding only '=' repeats the English text.
Any fault in a table stops the build with its file and line.
"""
import re
import sys

LANGUAGES = 10
IDENT = re.compile(r"[A-Z][A-Za-z0-9]*\Z")


def fail(path, line, message):
    sys.exit(f"{path}:{line}: {message}")


def unescape(path, line, text):
    if text != text.strip(" "):
        fail(path, line, f"blank at the end of {text!r}: write it as \\s")
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            nxt = text[i + 1] if i + 1 < len(text) else ""
            if nxt == "n":
                out.append("\n\r")
            elif nxt == "s":
                out.append(" ")
            elif nxt == "\\":
                out.append("\\")
            else:
                fail(path, line, f"unknown escape \\{nxt} in {text!r}")
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def table_rows(path, columns):
    """Yields (line number, fields) of every row that is not a comment."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            row = raw.rstrip("\r\n")
            if not row.strip() or row.startswith("#"):
                continue
            fields = row.split("\t")
            if len(fields) != columns:
                fail(path, number, f"{len(fields)} columns, expected {columns}")
            yield number, fields


def texts_of(path, number, fields):
    """The ten texts of a row's language columns, unescaped; "=" repeats the English one."""
    english = unescape(path, number, fields[0])
    texts = [english] + [english if t == "=" else unescape(path, number, t) for t in fields[1:]]
    if any(not t for t in texts):
        fail(path, number, "empty text")
    return texts


def read_table(path):
    entries = []
    seen = {}
    for number, fields in table_rows(path, LANGUAGES + 1):
        ident = fields[0]
        if not IDENT.match(ident):
            fail(path, number, f"bad identifier {ident!r}")
        if ident in seen:
            fail(path, number, f"identifier {ident} already on line {seen[ident]}")
        seen[ident] = number
        entries.append((ident, texts_of(path, number, fields[1:])))
    if not entries:
        fail(path, 0, "no entries")
    return entries


def literal(text):
    # Plain bytes in octal so that no compiler setting can change the UTF-8.
    out = ['"']
    for b in text.encode("utf-8"):
        ch = chr(b)
        if ch == '"' or ch == "\\":
            out.append("\\" + ch)
        elif 32 <= b < 127 and ch != "?":
            out.append(ch)
        else:
            out.append(f"\\{b:03o}")
    out.append('"')
    return "".join(out)


def emit_array(name, entries):
    lines = [f"const std::array<std::string_view, {LANGUAGES}> {name}[] = {{"]
    for ident, texts in entries:
        lines.append(f"    // {ident}")
        lines.append("    {" + ", ".join(f"std::string_view{{{literal(t)}, {len(t.encode('utf-8'))}}}"
                                        for t in texts) + "},")
    lines.append("};")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    words_path, calendar_path, header_path, source_path = sys.argv[1:]
    words = read_table(words_path)
    calendar = read_table(calendar_path)

    header = [
        "// Generated from resources/words.tsv and resources/calendar_words.tsv; do not edit.",
        "#pragma once",
        "#include <cstdint>",
        "",
        "namespace zorvan {",
        "",
        "// One entry of the word table; its texts are fetched with Word().",
        "enum class W : std::uint16_t {",
    ]
    header += [f"    {ident}," for ident, _ in words]
    header += ["};", "", f"inline constexpr int kWordCount = {len(words)};", ""]
    header += ["// One entry of the calendar's word tables.", "enum class CalendarWord : std::uint8_t {"]
    header += [f"    {ident}," for ident, _ in calendar]
    header += ["};", "", f"inline constexpr int kCalendarWordCount = {len(calendar)};", ""]
    header += ["} // namespace zorvan", ""]

    source = [
        "// Generated from resources/words.tsv and resources/calendar_words.tsv; do not edit.",
        '#include "storage/word_table.h"',
        "",
        "#include <array>",
        "#include <string_view>",
        "",
        "namespace zorvan::detail {",
        "",
        "// Declared extern so that the const tables get external linkage.",
        f"extern const std::array<std::string_view, {LANGUAGES}> kWordTexts[];",
        "extern const char* const kWordIds[];",
        f"extern const std::array<std::string_view, {LANGUAGES}> kCalendarTexts[];",
        "",
        emit_array("kWordTexts", words),
        "",
        "const char* const kWordIds[] = {",
    ]
    source += [f'    "{ident}",' for ident, _ in words]
    source += ["};", "", emit_array("kCalendarTexts", calendar), "", "} // namespace zorvan::detail", ""]

    for path, lines in ((header_path, header), (source_path, source)):
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))


if __name__ == "__main__":
    main()
