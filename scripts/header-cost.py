#!/usr/bin/env python3
"""Where a build's compile time goes, from clang's -ftime-trace files: the split between parsing
and code generation, the costliest translation units, the headers that cost most summed over every
file that parses them, and the templates whose instantiations cost most.

A traced build (no compiler cache, so that every file is compiled):

    CCACHE_DISABLE=1 cmake -S . -B build-trace -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="-ftime-trace -ftime-trace-granularity=500"
    cmake --build build-trace
    scripts/header-cost.py build-trace [--top N]
"""
import collections
import json
import os
import re
import sys


def template_name(detail):
    # "ns::Name<args>::member<args>" -> "ns::Name<>::member<>": the template, not each use of it.
    out, depth = [], 0
    for ch in detail:
        if ch == '<':
            if depth == 0:
                out.append('<>')
            depth += 1
        elif ch == '>':
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def main():
    args = sys.argv[1:]
    top = 15
    if '--top' in args:
        i = args.index('--top')
        top = int(args[i + 1])
        del args[i:i + 2]
    root = args[0] if args else 'build-trace'
    totals = collections.Counter()
    units = []
    header_time = collections.Counter()
    header_units = collections.Counter()
    templates = collections.Counter()
    template_count = collections.Counter()
    for dirpath, _, files in os.walk(root):
        for name in files:
            if not name.endswith('.json') or name.endswith('compile_commands.json'):
                continue
            path = os.path.join(dirpath, name)
            try:
                with open(path) as f:
                    data = json.load(f)
            except (OSError, ValueError):
                continue
            events = data.get('traceEvents') if isinstance(data, dict) else None
            if not events:
                continue
            unit_total = 0
            seen_headers = set()
            # Open instantiations (end, template): a template that recurses (trait conjunctions)
            # counts once, at its outermost use, not once more per level.
            open_templates = []
            events = sorted((e for e in events if e.get('ph') == 'X'),
                            key=lambda e: (e.get('ts', 0), -e.get('dur', 0)))
            for e in events:
                n, dur = e.get('name', ''), e.get('dur', 0)
                if n.startswith('Total '):
                    totals[n[6:]] += dur
                    if n == 'Total ExecuteCompiler':
                        unit_total = dur
                elif n == 'Source':
                    header = e.get('args', {}).get('detail', '')
                    header = re.sub(r'^.*/include/(c\+\+/\d+/)?', '<', header)
                    header_time[header] += dur
                    if header not in seen_headers:
                        seen_headers.add(header)
                        header_units[header] += 1
                elif n in ('InstantiateClass', 'InstantiateFunction'):
                    t = template_name(e.get('args', {}).get('detail', ''))
                    start = e.get('ts', 0)
                    open_templates = [(end, name) for end, name in open_templates if end > start]
                    if all(name != t for _, name in open_templates):
                        templates[t] += dur
                    template_count[t] += 1
                    open_templates.append((start + dur, t))
            rel = os.path.relpath(path, root)
            units.append((unit_total, rel))
    if not units:
        sys.exit(f'no -ftime-trace files under {root}')
    s = 1e6
    print(f'{len(units)} translation units, {totals["ExecuteCompiler"] / s:.0f} s in the compiler')
    for part in ('Frontend', 'Source', 'PerformPendingInstantiations', 'Backend', 'Optimizer',
                 'CodeGenPasses'):
        print(f'  {part:30} {totals[part] / s:8.0f} s')
    print(f'\nthe {top} costliest translation units (s):')
    for dur, rel in sorted(units, reverse=True)[:top]:
        print(f'{dur / s:8.1f}  {rel}')
    print(f'\nthe {top} headers that cost most to parse, summed over the units that include them')
    print('(s, units; a header\'s time includes what it includes):')
    for header, dur in header_time.most_common(top):
        print(f'{dur / s:8.0f} {header_units[header]:5}  {header}')
    print(f'\nthe {top} templates whose instantiations cost most (s, instantiations):')
    for t, dur in templates.most_common(top):
        print(f'{dur / s:8.0f} {template_count[t]:6}  {t[:140]}')


if __name__ == '__main__':
    main()
