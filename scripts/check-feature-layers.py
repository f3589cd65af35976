#!/usr/bin/env python3
"""Fails when two features include each other (features form one-way layers), or when the shell
reaches into a feature past its module header.

Scans app/features/<feature>/ for #include "app/features/<other>/..." and reports every pair
that reaches across in both directions, with the files on each side; scans app/shell/ for
feature includes other than "app/features/<x>/<x>_module.h" and reports each with its file.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"app/features/([A-Za-z0-9_]+)/', re.MULTILINE)
FEATURE_HEADER = re.compile(r'^\s*#\s*include\s+"(app/features/([A-Za-z0-9_]+)/[^"]*)"', re.MULTILINE)


def feature_includes(features_dir):
    """{feature: {other: [files that include it]}}"""
    reaches = {}
    for source in sorted(features_dir.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        feature = source.relative_to(features_dir).parts[0]
        text = source.read_text(encoding="utf-8", errors="replace")
        for other in INCLUDE.findall(text):
            if other != feature:
                reaches.setdefault(feature, {}).setdefault(other, []).append(source)
    return reaches


def shell_reaches(shell_dir):
    """[(file, header)] for every feature header the shell includes other than a module header."""
    reaches = []
    for source in sorted(shell_dir.rglob("*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        text = source.read_text(encoding="utf-8", errors="replace")
        for header, feature in FEATURE_HEADER.findall(text):
            if header != f"app/features/{feature}/{feature}_module.h":
                reaches.append((source, header))
    return reaches


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    features_dir = root / "app" / "features"
    reaches = feature_includes(features_dir)
    cycles = 0
    for a in sorted(reaches):
        for b in sorted(reaches[a]):
            if a < b and a in reaches.get(b, {}):
                cycles += 1
                print(f"features {a} and {b} include each other:", file=sys.stderr)
                for side, other in ((a, b), (b, a)):
                    for source in reaches[side][other]:
                        print(f"  {source.relative_to(root)} -> {other}", file=sys.stderr)
    if cycles:
        print("Move what both need into the lower feature or a component, or let the lower one "
              "own a registry the upper one fills.", file=sys.stderr)
    reaches_in = shell_reaches(root / "app" / "shell")
    for source, header in reaches_in:
        print(f"{source.relative_to(root)} includes {header}, not a module header", file=sys.stderr)
    if reaches_in:
        print("The shell reaches features only through app/features/<x>/<x>_module.h: declare "
              "what it needs there.", file=sys.stderr)
    return 1 if cycles or reaches_in else 0


if __name__ == "__main__":
    sys.exit(main())
