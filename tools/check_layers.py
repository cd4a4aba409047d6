#!/usr/bin/env python3
"""Checks that includes between the folders of src/ only run downwards.

Each top folder of src/ is a layer; a file may include its own folder and
any lower layer, never a higher one nor another folder of its own rank
(features do not include each other: app/ wires them together). Also
fails on an include cycle between files. Prints every offending include.
"""
import pathlib
import re
import sys

# Lowest first; folders on one line share a rank.
LAYERS = [
    ["resources"],
    ["platform"],
    ["core"],
    ["settings"],
    ["clock"],
    ["about", "capture", "harvest"],
    ["tag"],
    ["app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent / "src"
    files = [p for p in root.rglob("*") if p.suffix in {".h", ".cpp", ".inc"}]
    problems = []
    graph = {}
    for path in files:
        name = path.relative_to(root).as_posix()
        folder = name.split("/")[0]
        if folder not in RANK:
            problems.append(f"{name}: folder {folder}/ has no layer in tools/check_layers.py")
            continue
        graph[name] = []
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target_folder = included.split("/")[0]
            if target_folder not in RANK:
                continue  # a generated header or one beside the file
            graph[name].append(included)
            if target_folder == folder:
                continue
            if RANK[target_folder] >= RANK[folder]:
                problems.append(f"{name}: includes {included} ({target_folder}/ is not below {folder}/)")
    problems += cycles(graph)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


def cycles(graph):
    found = []
    state = {}  # 1: on the path, 2: done

    def visit(node, path):
        state[node] = 1
        for nxt in graph.get(node, []):
            if state.get(nxt) == 1:
                found.append("include cycle: " + " -> ".join(path[path.index(nxt):] + [nxt]))
            elif nxt in graph and nxt not in state:
                visit(nxt, path + [nxt])
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            visit(node, [node])
    return found


if __name__ == "__main__":
    sys.exit(main())
