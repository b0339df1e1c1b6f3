#!/usr/bin/env python3
"""Checks that every source file includes only headers of its own library or of the libraries that
library may use.

The allowed edges are the DEPS of each tabla_library(...) call in src/**/CMakeLists.txt, taken
transitively: a library's folder is the folder of the CMakeLists.txt that declares it, and a header
belongs to the library of the deepest such folder above it. Tests under tests/<path>/ may use what
the library of src/<path>/ may use, plus tests/support/ and the test headers of their own folder.

Usage: check_layers.py [ROOT]   (prints each offending include; exit status 1 when there is one)
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
SRC = os.path.join(ROOT, "src")
CALL = re.compile(r"tabla_library\(\s*(\w+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_libraries():
    """Folder (relative to src/) -> (library, its direct tabla_ dependencies)."""
    folders = {}
    for dirpath, _, files in os.walk(SRC):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(dirpath, "CMakeLists.txt")).read()
        text = re.sub(r"#[^\n]*", "", text)
        for name, args in CALL.findall(text):
            deps = re.split(r"\s+", args.split("PRIVATE_DEPS")[0].replace("DEPS", " "))
            folders[os.path.relpath(dirpath, SRC)] = (name, [d for d in deps if d.startswith("tabla_")])
    return folders


def closure(libraries):
    direct = {name: deps for name, deps in libraries.values()}
    umbrella = {}
    # INTERFACE umbrellas (tabla_engine, tabla_core) stand for every library of their folder.
    for folder, (name, _) in libraries.items():
        top = folder.split(os.sep)[0]
        umbrella.setdefault("tabla_" + top, set()).add(name)
    reach = {}

    def visit(name, stack=()):
        if name in reach:
            return reach[name]
        if name in stack:
            raise SystemExit(f"check_layers: dependency cycle through {name}")
        result = set()
        for dep in direct.get(name, []):
            for d in umbrella.get(dep, {dep}) if dep not in direct else {dep}:
                result |= {d} | visit(d, stack + (name,))
        reach[name] = result
        return result

    for name in direct:
        visit(name)
    return reach


def owner(path, libraries):
    """The library folder that holds a path relative to src/, or None."""
    best = None
    for folder in libraries:
        if path == folder or path.startswith(folder + os.sep):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main():
    libraries = read_libraries()
    reach = closure(libraries)
    problems = []
    for top, is_test in (("src", False), ("tests", True), ("tools", None), ("bench", None), ("fuzz", None)):
        base = os.path.join(ROOT, top)
        for dirpath, _, files in os.walk(base):
            for f in files:
                if not f.endswith((".h", ".cc")):
                    continue
                full = os.path.join(dirpath, f)
                rel = os.path.relpath(full, base)
                if is_test is None:
                    continue  # tools, benchmarks and fuzz targets may use every library
                home = owner(os.path.dirname(rel) if is_test else rel, libraries)
                if home is None:
                    if not is_test and top == "src" and not rel.startswith("app" + os.sep):
                        problems.append(f"src/{rel}: in no library")
                    continue
                lib = libraries[home][0]
                allowed = reach[lib] | {lib}
                for header in INCLUDE.findall(open(full, encoding="utf-8", errors="replace").read()):
                    if is_test and (header.startswith("support/") or os.path.exists(os.path.join(dirpath, os.path.basename(header)))
                                    or os.path.exists(os.path.join(ROOT, "tests", header))):
                        continue
                    target = owner(os.path.dirname(header), libraries)
                    if target is None:
                        if os.path.exists(os.path.join(SRC, header)):
                            problems.append(f"{top}/{rel}: includes {header}, which is in no library")
                        continue
                    if libraries[target][0] not in allowed:
                        problems.append(f"{top}/{rel}: includes {header} of {libraries[target][0]}, which {lib} may not use")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
