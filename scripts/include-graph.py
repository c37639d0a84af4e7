#!/usr/bin/env python3
"""Prints who includes whom, folder to folder, and fails when an include points the wrong way.

Two graphs, from the `#include "..."` lines of the game's sources:
  - platform/: its rooms (core, engine, render, ...); no two rooms may reach each other;
  - the game folders: app -> home -> ui -> ticket -> player -> platform; a folder may skip
    levels but never include one above it.
Each edge is printed with the number of include lines behind it. The exit status is 1 when a
cycle or an upward include is found (each is named), 0 otherwise.

  scripts/include-graph.py [ROOT]     check the tree at ROOT (the repository by default)
  scripts/include-graph.py --self-test   check the checker on small trees of its own
"""

import os
import re
import sys
import tempfile

GAME_ORDER = ["app", "home", "ui", "ticket", "player", "platform"]
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def source_files(root):
    for top in GAME_ORDER:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root)


def included_paths(root, path):
    """The repository paths a file includes; a name is looked up from the root, then beside it."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for line in source:
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            if os.path.isfile(os.path.join(root, name)):
                yield os.path.normpath(name)
            elif os.path.isfile(os.path.join(root, beside)):
                yield beside


def parts(path):
    return path.replace(os.sep, "/").split("/")


def count_edges(root):
    """Include lines counted per (from, to) pair: platform's rooms and the game folders."""
    rooms, folders = {}, {}
    for path in source_files(root):
        here = parts(path)
        for target in included_paths(root, path):
            there = parts(target)
            if there[0] not in GAME_ORDER:
                continue
            if here[0] != there[0]:
                key = (here[0], there[0])
                folders[key] = folders.get(key, 0) + 1
            elif here[0] == "platform" and len(here) > 2 and len(there) > 2 and here[1] != there[1]:
                key = (here[1], there[1])
                rooms[key] = rooms.get(key, 0) + 1
    return rooms, folders


def cycles(edges):
    """The groups of nodes that reach each other (Tarjan's strongly connected components)."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
        graph.setdefault(target, set())
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(groups)


def print_edges(title, edges):
    print(title)
    for (source, target), count in sorted(edges.items()):
        print(f"  {source} -> {target} ({count})")


def check(root):
    """Prints both graphs and the faults found; returns the number of faults."""
    rooms, folders = count_edges(root)
    print_edges("platform/ rooms:", rooms)
    print_edges("game folders (app -> home -> ui -> ticket -> player -> platform):", folders)
    faults = []
    for group in cycles(rooms):
        inside = [f"{s} -> {t} ({c})" for (s, t), c in sorted(rooms.items())
                  if s in group and t in group]
        both = [f"{s} <-> {t}" for (s, t) in sorted(rooms) if s < t and (t, s) in rooms
                and s in group]
        mutual = f" (each other: {', '.join(both)})" if both else ""
        faults.append(f"cycle in platform/: {' <-> '.join(group)}{mutual}: {', '.join(inside)}")
    rank = {name: level for level, name in enumerate(GAME_ORDER)}
    for (source, target), count in sorted(folders.items()):
        if rank[target] < rank[source]:
            faults.append(f"upward include: {source} -> {target} ({count})")
    for fault in faults:
        print(f"error: {fault}", file=sys.stderr)
    if not faults:
        print("no cycles, no upward includes")
    return len(faults)


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def self_test():
    """Small trees with a known answer each: a clean one, a cycle of three rooms, an upward include."""
    clean = {
        "platform/core/A.h": "#pragma once\n",
        "platform/render/B.h": '#include "platform/core/A.h"\n#include <vector>\n',
        "platform/render/B.cpp": '#include "B.h"\n#include "platform/core/A.h"\n',
        "player/P.h": '#include "platform/render/B.h"\n',
        "ticket/T.cpp": '#include "player/P.h"\n// #include "app/M.h" in a comment is no include\n',
    }
    cases = [
        ("clean tree", clean, 0, ["render -> core (2)", "ticket -> player (1)"]),
        ("cycle of three rooms", {
            **clean,
            "platform/core/A.h": '#include "platform/ui/C.h"\n',
            "platform/ui/C.h": '#include "platform/render/B.h"\n',
        }, 1, ["cycle in platform/: core <-> render <-> ui: core -> ui (1)"]),
        ("two rooms including each other", {
            **clean,
            "platform/core/A.cpp": '#include "platform/render/B.h"\n',
        }, 1, ["(each other: core <-> render)"]),
        ("upward include", {
            **clean,
            "player/P.cpp": '#include "ticket/T.h"\n',
            "ticket/T.h": "#pragma once\n",
        }, 1, ["upward include: player -> ticket (1)"]),
    ]
    failed = 0
    for name, files, faults, lines in cases:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            out_name = os.path.join(root, "out.txt")
            with open(out_name, "w+", encoding="utf-8") as out:
                saved = sys.stdout, sys.stderr
                sys.stdout = sys.stderr = out
                try:
                    found = check(root)
                finally:
                    sys.stdout, sys.stderr = saved
                out.seek(0)
                text = out.read()
        missing = [line for line in lines if line not in text]
        if found != faults or missing:
            failed += 1
            print(f"FAIL {name}: {found} faults (want {faults}), missing {missing}\n{text}")
        else:
            print(f"ok   {name}")
    return failed


def main(args):
    if args[:1] == ["--self-test"]:
        return 1 if self_test() else 0
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    return 1 if check(os.path.normpath(root)) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
