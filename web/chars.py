#!/usr/bin/env python3
"""Writes every character the game can show: printable ASCII, Japanese punctuation, and each
character outside ASCII in the game's texts (content files and the program's own messages), so the
font can be cut down to them. Usage: chars.py OUT FOLDER..."""
import pathlib
import sys

TEXT_FILES = {".yaml", ".yml", ".txt", ".cpp", ".h", ".json"}

def main():
    out, folders = sys.argv[1], sys.argv[2:]
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # Marks a line of a text may be given at run time (numbers of coins, dates, times).
    chars |= set("　、。・ー～「」『』（）！？：…―‥〜＋－×÷＝％０１２３４５６７８９")
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in TEXT_FILES or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            chars |= {c for c in text if ord(c) > 0x7F and c.isprintable()}
    pathlib.Path(out).write_text("".join(sorted(chars)), encoding="utf-8")

if __name__ == "__main__":
    main()
