#!/usr/bin/env python3
"""Fails when an #include "..." goes up a layer or closes a cycle between folders.

The layer table (a JSON file, see layers.json) lists the layers from the bottom up. Each layer names its
folders and the layers it may see; a layer may only see layers listed before it, and seeing is transitive
(what a lower layer sees, the layer above sees too, as a PUBLIC link in CMake would give it). Every folder
in the table is one node of the folder graph; folders may include each other inside one layer, but no chain
of includes may lead from a folder back to itself.

Usage:
  check_layers.py [--root DIR] [--table FILE]   check; exit 1 on any violation, 0 when clean
  check_layers.py --graph ...                   also print the include counts between folders
  check_layers.py --report-only ...             print violations but exit 0 (for measuring a tree)
  check_layers.py --self-test                   prove the checker catches an upward include and a cycle
"""

import argparse
import json
import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SKIPPED_DIRS = {".git", ".cache", "node_modules"}


class TableError(Exception):
    pass


class Table:
    """The layer table: which folder belongs to which layer and what each layer may see."""

    def __init__(self, data):
        self.include_roots = data.get("includeRoots", ["."])
        self.ignore = [p.strip("/") for p in data.get("ignore", [])]
        self.external = data.get("external", [])
        self.layers = []
        self.layer_index = {}
        self.folder_layer = {}
        for index, layer in enumerate(data.get("layers", [])):
            name = layer.get("name")
            if not name:
                raise TableError(f"layer #{index + 1} has no name")
            if name in self.layer_index:
                raise TableError(f"layer '{name}' is listed twice")
            folders = [f.strip("/") for f in layer.get("folders", [])]
            if not folders:
                raise TableError(f"layer '{name}' lists no folders")
            for folder in folders:
                if folder in self.folder_layer:
                    raise TableError(f"folder '{folder}' is in both '{self.folder_layer[folder]}' and '{name}'")
                self.folder_layer[folder] = name
            sees = layer.get("sees", [])
            for seen in sees:
                if seen not in self.layer_index:
                    below = "it is listed above" if any(l.get("name") == seen for l in data["layers"]) else "no such layer"
                    raise TableError(f"layer '{name}' may only see layers listed before it; '{seen}': {below}")
            self.layer_index[name] = index
            self.layers.append({"name": name, "folders": folders, "sees": sees})
        if not self.layers:
            raise TableError("the table lists no layers")
        # Transitive closure, bottom up: every 'sees' names an earlier layer, so one pass suffices.
        self.visible = {}
        for layer in self.layers:
            seen = set()
            for below in layer["sees"]:
                seen.add(below)
                seen |= self.visible[below]
            self.visible[layer["name"]] = seen
        # Longest folder first, so engine/core wins over engine for a file under engine/core.
        self.folders_longest_first = sorted(self.folder_layer, key=lambda f: (-len(f), f))

    def folder_of(self, rel_path):
        for folder in self.folders_longest_first:
            if folder == "." or rel_path == folder or rel_path.startswith(folder + "/"):
                return folder
        return None

    def is_ignored(self, rel_path):
        return any(rel_path == p or rel_path.startswith(p + "/") for p in self.ignore)

    def is_external(self, target):
        return any(target == p or target.startswith(p.rstrip("/") + "/") for p in self.external)


def load_table(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except OSError as e:
        raise TableError(f"cannot read layer table {path}: {e.strerror}")
    except json.JSONDecodeError as e:
        raise TableError(f"layer table {path} is not valid JSON: line {e.lineno}: {e.msg}")
    if not isinstance(data, dict):
        raise TableError(f"layer table {path} must be a JSON object")
    return Table(data)


def source_files(root, table):
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        rel_dir = "" if rel_dir == "." else rel_dir
        keep = []
        for d in sorted(dirnames):
            rel = f"{rel_dir}/{d}" if rel_dir else d
            if d in SKIPPED_DIRS or d == "build" or d.startswith("build-") or table.is_ignored(rel):
                continue
            keep.append(d)
        dirnames[:] = keep
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                rel = f"{rel_dir}/{name}" if rel_dir else name
                if not table.is_ignored(rel):
                    yield rel


def resolve(root, table, including, target):
    """Finds the file an include names, as the compiler would: beside the includer, then each include root.

    A configured header (BuildInfo.h made from BuildInfo.h.in) resolves to its template."""
    candidates = [os.path.join(os.path.dirname(including), target)]
    candidates += [os.path.join(r, target) for r in table.include_roots]
    for candidate in candidates:
        rel = os.path.normpath(candidate).replace(os.sep, "/")
        if rel.startswith("../"):
            continue
        for name in (rel, rel + ".in"):
            if os.path.isfile(os.path.join(root, name)):
                return name
    return None


def scan(root, table):
    """Returns (includes, problems): every resolved include between table folders, and files the table misses."""
    includes = []
    problems = []
    for rel in source_files(root, table):
        folder = table.folder_of(rel)
        if folder is None:
            problems.append(f"{rel}: this file's folder is in no layer of the table; add it to a layer")
            continue
        try:
            with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except OSError as e:
            problems.append(f"{rel}: cannot read ({e.strerror})")
            continue
        for number, line in enumerate(lines, 1):
            m = INCLUDE_RE.match(line)
            if not m:
                continue
            target = m.group(1)
            resolved = resolve(root, table, rel, target)
            if resolved is None:
                if not table.is_external(target):
                    problems.append(f'{rel}:{number}: includes "{target}", which is no file of this tree')
                continue
            to_folder = table.folder_of(resolved)
            if to_folder is None:
                problems.append(f'{rel}:{number}: includes "{target}" ({resolved}), whose folder is in no layer')
                continue
            includes.append({"file": rel, "line": number, "target": target, "from": folder, "to": to_folder})
    return includes, problems


def layer_violations(table, includes):
    messages = []
    for inc in includes:
        from_layer = table.folder_layer[inc["from"]]
        to_layer = table.folder_layer[inc["to"]]
        if from_layer == to_layer or to_layer in table.visible[from_layer]:
            continue
        if table.layer_index[to_layer] > table.layer_index[from_layer]:
            why = "the include goes up a layer"
        else:
            why = f"'{from_layer}' does not list '{to_layer}' among what it sees"
        messages.append(
            f'{inc["file"]}:{inc["line"]}: includes "{inc["target"]}": layer \'{from_layer}\' may not see '
            f"layer '{to_layer}' ({why})")
    return messages


def folder_edges(includes):
    edges = {}
    for inc in includes:
        if inc["from"] != inc["to"]:
            edges.setdefault((inc["from"], inc["to"]), []).append(inc)
    return edges


def strongly_connected(nodes, edges):
    """Tarjan's algorithm, iterative so a deep tree cannot exhaust Python's stack."""
    graph = {n: sorted({b for (a, b) in edges if a == n}) for n in nodes}
    index, low, on_stack, stack, result, counter = {}, {}, set(), [], [], [0]
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, 0)]
        while work:
            node, i = work.pop()
            if i == 0:
                index[node] = low[node] = counter[0]
                counter[0] += 1
                stack.append(node)
                on_stack.add(node)
            recurse = False
            for j in range(i, len(graph[node])):
                nxt = graph[node][j]
                if nxt not in index:
                    work.append((node, j + 1))
                    work.append((nxt, 0))
                    recurse = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if recurse:
                continue
            if low[node] == index[node]:
                component = []
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    component.append(w)
                    if w == node:
                        break
                if len(component) > 1:
                    result.append(sorted(component))
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
    return result


def cycle_violations(includes, show=3):
    edges = folder_edges(includes)
    nodes = {a for (a, _) in edges} | {b for (_, b) in edges}
    messages = []
    for component in strongly_connected(nodes, edges):
        inside = sorted((k, v) for k, v in edges.items() if k[0] in component and k[1] in component)
        lines = [f"folders {', '.join(component)} include each other in a cycle:"]
        for (a, b), incs in inside:
            where = ", ".join(f'{i["file"]}:{i["line"]} "{i["target"]}"' for i in incs[:show])
            more = f", and {len(incs) - show} more" if len(incs) > show else ""
            lines.append(f"    {a} -> {b} ({len(incs)} includes): {where}{more}")
        messages.append("\n".join(lines))
    return messages


def print_graph(includes, out):
    edges = folder_edges(includes)
    out.write("Includes between folders (from -> to: count):\n")
    for (a, b), incs in sorted(edges.items()):
        out.write(f"  {a} -> {b}: {len(incs)}\n")


def check(root, table_path, out=sys.stdout, graph=False, show=3):
    """Returns the number of violations found, after printing them."""
    table = load_table(table_path)
    includes, problems = scan(root, table)
    if graph:
        print_graph(includes, out)
    layers = layer_violations(table, includes)
    cycles = cycle_violations(includes, show)
    for p in problems:
        out.write(f"layer check: {p}\n")
    for m in layers:
        out.write(f"layer check: {m}\n")
    for m in cycles:
        out.write(f"layer check: {m}\n")
    total = len(problems) + len(layers) + len(cycles)
    if total:
        out.write(f"layer check: {len(layers)} include(s) against the layers, {len(cycles)} cycle(s) between "
                  f"folders, {len(problems)} other problem(s), in {len(includes)} includes checked ({table_path})\n")
    else:
        out.write(f"layer check: {len(includes)} includes respect the layers of {table_path}\n")
    return total


def self_test():
    """Builds tiny trees and checks that the checker passes a clean one and fails each kind of fault."""
    table = {
        "layers": [
            {"name": "core", "folders": ["lib/core"]},
            {"name": "util", "folders": ["lib/util"], "sees": ["core"]},
            {"name": "game", "folders": ["game/a", "game/b"], "sees": ["util"]},
            {"name": "app", "folders": ["app"], "sees": ["game"]},
        ]
    }
    clean = {
        "lib/core/Core.h": "#pragma once\n",
        "lib/util/Util.h": '#include "lib/core/Core.h"\n',
        "game/a/A.h": '#include "lib/util/Util.h"\n#include "lib/core/Core.h"\n',
        "game/b/B.cpp": '#include "game/a/A.h"\n#include "B.h"\n#include <vector>\n',
        "game/b/B.h": "#pragma once\n",
        "app/main.cpp": '#include "game/b/B.h"\n#include "lib/core/Core.h"\n',
    }
    cases = [
        ("a clean tree", {}, None),
        ("an include that goes up a layer", {"lib/core/Core.cpp": '#include "lib/util/Util.h"\n'},
         "goes up a layer"),
        ("a cycle between two folders of one layer", {"game/a/A.cpp": '#include "game/b/B.h"\n'},
         "include each other in a cycle"),
        ("a file in a folder the table does not list", {"tools/x.cpp": "\n"}, "in no layer"),
        ("an include of a file that does not exist", {"app/other.cpp": '#include "game/c/C.h"\n'},
         "no file of this tree"),
    ]
    failures = 0
    for title, extra, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            for rel, text in {**clean, **extra}.items():
                os.makedirs(os.path.join(tmp, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(tmp, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            table_path = os.path.join(tmp, "layers.json")
            with open(table_path, "w", encoding="utf-8") as f:
                json.dump(table, f)

            class Capture:
                text = ""

                def write(self, s):
                    self.text += s

            out = Capture()
            found = check(tmp, table_path, out)
            ok = (found == 0) if expected is None else (found > 0 and expected in out.text)
            print(f"self-test {'ok  ' if ok else 'FAIL'}: {title}")
            if not ok:
                failures += 1
                print(out.text)
    bad_table = {"layers": [{"name": "low", "folders": ["a"], "sees": ["high"]}, {"name": "high", "folders": ["b"]}]}
    try:
        Table(bad_table)
        print("self-test FAIL: a table whose layer sees a layer above it is refused")
        failures += 1
    except TableError:
        print("self-test ok  : a table whose layer sees a layer above it is refused")
    return failures


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")),
                        help="the source tree to scan (default: this repository)")
    parser.add_argument("--table", default=os.path.join(here, "layers.json"), help="the layer table")
    parser.add_argument("--graph", action="store_true", help="print include counts between folders")
    parser.add_argument("--report-only", action="store_true", help="exit 0 even when there are violations")
    parser.add_argument("--show", type=int, default=3, help="includes shown per edge of a cycle")
    parser.add_argument("--self-test", action="store_true", help="check the checker on tiny temporary trees")
    args = parser.parse_args()
    if args.self_test:
        return 1 if self_test() else 0
    if not os.path.isdir(args.root):
        print(f"layer check: source tree {args.root} is not a folder", file=sys.stderr)
        return 2
    try:
        found = check(args.root, args.table, graph=args.graph, show=args.show)
    except TableError as e:
        print(f"layer check: {e}", file=sys.stderr)
        return 2
    return 0 if args.report_only or found == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
