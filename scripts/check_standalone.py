#!/usr/bin/env python3
"""Checks that every source file and header of the project compiles on its own.

A batched build (ZELTAN_UNITY) compiles a dozen files in one compiler run, where a header one file
includes serves the next file too; a file that lacks an include of its own then compiles there and
nowhere else. This check parses each file of a batch alone (-fsyntax-only, no code is made), with
the flags of its batch, as the build folder's compile_commands.json gives them. Files outside the
batches, and the first file of each batch, are compiled as if alone by the build itself. A header is parsed alone unless its source file
(same folder, same name) includes it first, which checks it already; it takes the flags of that
source file, else of a source file that includes it, else of a source file of its folder (or of
the nearest folder above).

Usage: check_standalone.py <build folder> [-j N]
Exits 1, naming each file and the compiler's first errors, when a file does not compile alone.
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.M)


def flags_of(entry):
    """The compiler's arguments of one entry, less its output and its input file."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = a == "-o"
            continue
        if a == entry["file"] or a.startswith("-MF") or a in ("-MD", "-MMD"):
            continue
        out.append(a)
    return out


def gather(build, source):
    """({file: (directory, flags)} of every source file of the build below the source folder,
    the set of those compiled in batches)."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    files, batched = {}, set()
    for e in entries:
        path = os.path.normpath(os.path.join(e["directory"], e["file"]))
        flags = flags_of(e)
        in_batch = "/Unity/unity_" in path
        if in_batch:
            with open(path) as f:
                members = UNITY_INCLUDE.findall(f.read())
        else:
            members = [path]
        for k, m in enumerate(members):
            m = os.path.normpath(m)
            # Files the build makes (moc, resources) are not the project's to check.
            if m.startswith(source + os.sep) and not m.startswith(build + os.sep):
                files.setdefault(m, (e["directory"], flags))
                # The first file of a batch is compiled as if alone.
                if in_batch and k > 0:
                    batched.add(m)
    return files, batched


FIRST_INCLUDE = re.compile(r'\A\s*#\s*include\s*([<"])([^>"]+)[>"]')
COMMENTS = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def first_includes(sources):
    """{header: source file}: each header that some source file of the build includes before
    anything else (only comments before it). That file is compiled alone, by the build or by this
    check, so the header is too, with the flags of that file."""
    out = {}
    for path, (directory, flags) in sorted(sources.items()):
        with open(path, errors="replace") as f:
            first = FIRST_INCLUDE.match(COMMENTS.sub(" ", f.read()))
        if first is None:
            continue
        # Where the compiler looks: the file's own folder for a quoted name, then each -I folder.
        dirs = [os.path.dirname(path)] if first.group(1) == '"' else []
        dirs += [os.path.join(directory, a[2:]) for a in flags if a.startswith("-I") and len(a) > 2]
        for base in dirs:
            candidate = os.path.normpath(os.path.join(base, first.group(2)))
            if os.path.isfile(candidate):
                out.setdefault(candidate, path)
                break
    return out


QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def headers(source, build, sources):
    """{header: (directory, flags)}: each header of the tree that no source file checks, with the
    flags of a source file that includes it, else of a source file near it."""
    by_folder, includer = {}, {}
    for path, spec in sorted(sources.items()):
        by_folder.setdefault(os.path.dirname(path), spec)
        with open(path, errors="replace") as f:
            for inc in QUOTED_INCLUDE.findall(f.read()):
                dirs = [os.path.dirname(path)] + [a[2:] for a in spec[1] if a.startswith("-I")]
                for base in dirs:
                    includer.setdefault(os.path.normpath(os.path.join(spec[0], base, inc)), spec)
    checked = first_includes(sources)
    out = {}
    for root, dirs, names in os.walk(source):
        dirs[:] = [d for d in dirs if not d.startswith(".") and
                   not os.path.exists(os.path.join(root, d, "CMakeCache.txt"))]
        if os.path.commonpath([root, build]) == build:
            continue
        for n in names:
            path = os.path.join(root, n)
            if not n.endswith(".h") or path in checked:
                continue
            spec = sources.get(path[:-2] + ".cpp") or includer.get(path)
            folder = root
            while spec is None and folder.startswith(source):
                spec = by_folder.get(folder)
                folder = os.path.dirname(folder)
            if spec is not None:
                out[path] = spec
    return out


def check(item):
    path, (directory, flags) = item
    lang = ["-x", "c++-header"] if path.endswith(".h") else []
    run = subprocess.run(flags + ["-fsyntax-only"] + lang + [path], cwd=directory,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return path, run.returncode, run.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("-j", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--parse-all-of", action="append", default=[], metavar="FOLDER",
                        help="every source file of the build in this folder of the sources (whose "
                             "programs the build does not compile) is parsed too")
    opts = parser.parse_args()
    build = os.path.realpath(opts.build)
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        source = os.path.realpath(re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", f.read(), re.M).group(1))
    sources, batched = gather(build, source)
    items = {p: sources[p] for p in batched}
    for folder in opts.parse_all_of:
        top = os.path.join(source, folder) + os.sep
        items.update({p: spec for p, spec in sources.items() if p.startswith(top)})
    items.update(headers(source, build, sources))
    failed = []
    with ThreadPoolExecutor(opts.j) as pool:
        for path, rc, text in pool.map(check, sorted(items.items())):
            if rc != 0:
                failed.append(path)
                errors = [l for l in text.splitlines() if "error" in l][:5]
                print(f"{os.path.relpath(path, source)} does not compile on its own:", *errors, sep="\n  ", flush=True)
    print(f"{len(items) - len(failed)} files compile on their own, {len(failed)} do not")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
