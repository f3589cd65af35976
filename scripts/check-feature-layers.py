#!/usr/bin/env python3
"""Checks the faces of the features (run at every configure, and by test.sh).

Two rules over the files of app/features, app/shell and app/boot:
  1. A file includes another feature only through that feature's module header,
     "app/features/<other>/<other>_module.h", which declares what the others may use.
  2. The features form no loop: follow every include from one feature to another (through the
     module headers too) and no feature reaches itself.

What breaks a rule today is named in the allow-list, app/features/feature_layers_allowlist.txt,
one line each with the reason above it:
    <file> -> <header>        a file that still includes another feature's inner header
    <feature> => <feature>    an include between two features left out of the loop rule
The list may only shrink: a line that no longer matches anything fails the check too, so it goes
once the code no longer needs it. A new include past a module header, or a new loop, fails until
the code reaches the feature through its module header, or the lower feature owns a registry the
upper one fills.

    scripts/check-feature-layers.py [checkout]   exit status 1 and the reasons on stderr
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(app/features/([A-Za-z0-9_]+)/[^"]*)"', re.MULTILINE)
ALLOWLIST = pathlib.Path("app/features/feature_layers_allowlist.txt")


def sources(root):
    """Every checked file, as (path relative to root, feature or None for the shell and boot)."""
    for folder in ("app/features", "app/shell", "app/boot"):
        base = root / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix not in (".h", ".cpp") or not source.is_file():
                continue
            relative = source.relative_to(root)
            feature = relative.parts[2] if folder == "app/features" and len(relative.parts) > 3 else None
            yield relative, feature


def read_allowlist(root):
    """({(file, header): line number}, {(feature, feature): line number}, errors)."""
    includes, edges, errors = {}, {}, []
    path = root / ALLOWLIST
    if not path.exists():
        return includes, edges, errors
    reason = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line:
            reason = False
            continue
        if line.startswith("#"):
            reason = True
            continue
        if not reason:
            errors.append(f"{ALLOWLIST}:{number}: a line without its reason above it")
        if " => " in line:
            a, b = (part.strip() for part in line.split(" => ", 1))
            edges[(a, b)] = number
        elif " -> " in line:
            a, b = (part.strip() for part in line.split(" -> ", 1))
            includes[(a, b)] = number
        else:
            errors.append(f"{ALLOWLIST}:{number}: neither '<file> -> <header>' nor '<feature> => <feature>'")
    return includes, edges, errors


def find_loop(graph):
    """One loop of the graph {feature: {feature: [why]}} as a list of features, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, {})):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    """The reasons the tree breaks the rules; none when it keeps them."""
    allowed_includes, allowed_edges, problems = read_allowlist(root)
    used_includes, used_edges = set(), set()
    graph = {}
    for relative, feature in sources(root):
        text = (root / relative).read_text(encoding="utf-8", errors="replace")
        for header, other in INCLUDE.findall(text):
            if other == feature:
                continue
            key = (relative.as_posix(), header)
            if header != f"app/features/{other}/{other}_module.h":
                if key in allowed_includes:
                    used_includes.add(key)
                else:
                    problems.append(f"{key[0]} includes {header}, not {other}'s module header "
                                    f"app/features/{other}/{other}_module.h: export it there")
            if feature is None:
                continue
            if (feature, other) in allowed_edges:
                used_edges.add((feature, other))
                continue
            graph.setdefault(feature, {}).setdefault(other, []).append(key[0])
    loop = find_loop(graph)
    if loop:
        lines = [f"the features form a loop: {' -> '.join(loop)}"]
        for a, b in zip(loop, loop[1:]):
            lines.append(f"  {a} -> {b}: {graph[a][b][0]}")
        lines.append("  let the lower feature own a registry or seam that the upper one fills, "
                     "or move what both need under the features (app/core, app/components)")
        problems.append("\n".join(lines))
    for key, number in sorted(allowed_includes.items(), key=lambda item: item[1]):
        if key not in used_includes:
            problems.append(f"{ALLOWLIST}:{number}: {key[0]} no longer includes {key[1]}: "
                            "take the line out (the list only shrinks)")
    for key, number in sorted(allowed_edges.items(), key=lambda item: item[1]):
        if key not in used_edges:
            problems.append(f"{ALLOWLIST}:{number}: {key[0]} no longer includes {key[1]}: "
                            "take the line out (the list only shrinks)")
    return problems


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    problems = check(root)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
