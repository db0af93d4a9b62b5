#!/usr/bin/env bash
# Fails when a source file includes a file of a higher floor.
#
# scripts/layers.table lists the floor folders from the bottom up. Every
# tracked source (.cpp .h .c .hxx .xs .xsh .in) belongs to the longest listed
# folder that is a prefix of its path, so its tests/, bench/, fuzz/ and demo/
# subfolders count as the folder above them unless they are listed
# themselves (a test program above the UI it tests). A quoted include with a '/' that
# names a tracked file ("common/net/NetMessage.h") may reach the file's own
# floor or a floor listed before it; files under tests/, bench/ or fuzz/ may
# also include testing/. Anything else needs a line of the table
#   allow <from-folder> -> <to-folder>  # reason
# Angle-bracket includes, includes without '/' and includes of untracked
# (generated) files are not checked. Also fails on a file under no floor, a
# malformed table line (exit 2) and an allow line that no include uses.
#
# Usage: scripts/check-layers.sh [--root DIR] [--self-test]
set -euo pipefail

script=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
root=""
mode=check
while (($# > 0)); do
  case $1 in
    --root) root=${2:?--root needs a folder}; shift 2 ;;
    --self-test) mode=self-test; shift ;;
    -h | --help) sed -n '2,/^$/s/^# \{0,1\}//p' "$script"; exit 0 ;;
    *) echo "check-layers: unknown option: $1" >&2; exit 2 ;;
  esac
done
[[ -n $root ]] || root=$(git -C "$(dirname "$script")" rev-parse --show-toplevel)

exec python3 - "$mode" "$root" "$script" <<'PY'
import os, re, subprocess, sys, tempfile

mode, root, script = sys.argv[1:4]
TABLE = "scripts/layers.table"
SOURCE = re.compile(r"\.(cpp|h|c|hxx|xs|xsh|in)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]*/[^"]*)"')
ALLOW = re.compile(r"^allow\s+(\S+)\s+->\s+(\S+)\s*(?:#\s*(.*))?$")
PARTS = {"tests", "bench", "fuzz", "demo"}   # listed only as a last folder
TESTS = {"tests", "bench", "fuzz"}           # may also include testing/


def folder(name):
    return name if name.endswith("/") else name + "/"


def read_table(path):
    """Returns ({floor: rank}, {(from, to): line}, [errors])."""
    floors, allows, errors = {}, {}, []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            where = f"{TABLE}:{number}"
            if not line or line.startswith("#"):
                continue
            if line.split()[0] == "allow":
                m = ALLOW.match(line)
                if not m or not (m.group(3) or "").strip():
                    errors.append(f"{where}: table error: want 'allow <from> -> <to>  # reason'")
                    continue
                allows[(folder(m.group(1)), folder(m.group(2)))] = number
                continue
            name = folder(line.split("#")[0].strip())
            if " " in name or PARTS & set(name.split("/")[:-2]):
                errors.append(f"{where}: table error: not a floor folder: {line}")
            elif name in floors:
                errors.append(f"{where}: table error: {name} listed twice")
            else:
                floors[name] = len(floors)
    for (src, dst), number in allows.items():
        for name in (src, dst):
            if name not in floors:
                errors.append(f"{TABLE}:{number}: table error: {name} is not a floor")
    return floors, allows, errors


def floor_of(path, floors):
    dirs = path.split("/")[:-1]
    while dirs:
        if "/".join(dirs) + "/" in floors:
            return "/".join(dirs) + "/"
        dirs.pop()
    return None


def check():
    floors, allows, errors = read_table(os.path.join(root, TABLE))
    for error in errors:
        print(error)
    if errors:
        return 2
    listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                            capture_output=True, text=True).stdout.split("\0")
    tracked = set(listed)
    problems, used, files, includes = [], set(), 0, 0
    for path in filter(SOURCE.search, listed):
        here = floor_of(path, floors)
        if here is None:
            problems.append(f"{path}: not in any floor")
            continue
        try:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
        except FileNotFoundError:    # deleted or moved in the working tree
            continue
        files += 1
        is_test = bool(TESTS & set(path.split("/")[:-1]))
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m or m.group(1) not in tracked:
                continue
            target = m.group(1)
            there = floor_of(target, floors)
            includes += 1
            if there is None or floors[there] <= floors[here]:
                continue
            if is_test and target.startswith("testing/"):
                continue
            if (here, there) in allows:
                used.add((here, there))
                continue
            problems.append(f'{path}:{number}: {here} -> {there}: #include "{target}"')
    for pair, number in sorted(allows.items(), key=lambda item: item[1]):
        if pair not in used:
            problems.append(f"{TABLE}:{number}: unused exception: allow {pair[0]} -> {pair[1]}")
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {files} files, {includes} includes, {len(problems)} problems")
        return 1
    print(f"check-layers: {files} files, {includes} includes, no upward include")
    return 0


# Self-test cases: name, table, files {path: text}, expected exit status, fragment.
BASE = "low/\nmid/\ntop/\n"
CASES = [
    ("a downward include passes", BASE,
     {"top/Top.cpp": '#include "mid/Mid.h"\n', "mid/Mid.h": '#include "low/Low.h"\n', "low/Low.h": ""},
     0, "3 files, 2 includes, no upward include"),
    ("an upward include fails with file and line", BASE,
     {"low/Low.cpp": '// x\n#include "top/Top.h"\n', "top/Top.h": ""},
     1, 'low/Low.cpp:2: low/ -> top/: #include "top/Top.h"'),
    ("an allowed exception passes", BASE + "allow low/ -> top/  # needed\n",
     {"low/Low.cpp": '#include "top/Top.h"\n', "top/Top.h": ""}, 0, "no upward include"),
    ("an exception without a reason is a table error", BASE + "allow low/ -> top/\n",
     {"low/Low.cpp": '#include "top/Top.h"\n', "top/Top.h": ""}, 2, "layers.table:4: table error"),
    ("an exception of an unknown folder is a table error", BASE + "allow low/ -> up/  # x\n",
     {"low/Low.h": ""}, 2, "up/ is not a floor"),
    ("an unused exception fails", BASE + "allow low/ -> top/  # gone\n",
     {"low/Low.h": "", "top/Top.h": '#include "low/Low.h"\n'}, 1, "unused exception: allow low/ -> top/"),
    ("a tests/ or bench/ file may include testing/", "low/\ntesting/\n",
     {"low/tests/LowTest.cpp": '#include "testing/Temp.h"\n',
      "low/bench/LowBench.cpp": '#include "testing/Temp.h"\n', "testing/Temp.h": ""}, 0, "no upward include"),
    ("a non-test file may not include testing/", "low/\ntesting/\n",
     {"low/Low.cpp": '#include "testing/Temp.h"\n', "testing/Temp.h": ""}, 1, "low/ -> testing/"),
    ("a demo/ file is no test", "low/\ntesting/\n",
     {"low/demo/Demo.cpp": '#include "testing/Temp.h"\n', "testing/Temp.h": ""}, 1, "low/demo/Demo.cpp:1"),
    ("testing/ below a file may be included", "testing/\nlow/\n",
     {"low/Low.cpp": '#include "testing/Temp.h"\n', "testing/Temp.h": ""}, 0, "no upward include"),
    ("a file under no floor fails", BASE,
     {"low/Low.h": "", "new/New.cpp": '#include "low/Low.h"\n'}, 1, "new/New.cpp: not in any floor"),
    ("angle-bracket, slash-less and untracked includes are ignored", BASE,
     {"low/Low.cpp": '#include <top/Top.h>\n#include "Top.h"\n#include "gen/Version.h"\n'
                     '#include "top/Missing.h"\n', "top/Top.h": "", "!gen/Version.h": ""},
     0, "2 files, 0 includes, no upward include"),
    ("a tests/ subfolder counts as its parent's floor", BASE,
     {"top/Top.h": "", "mid/tests/MidTest.cpp": '#include "top/Top.h"\n'}, 1, "mid/ -> top/"),
    ("a listed tests/ folder is a floor of its own", "low/\nmid/\nlow/tests/\n",
     {"low/tests/LowTest.cpp": '#include "mid/Mid.h"\n', "mid/Mid.h": "",
      "low/Low.cpp": '#include "mid/Mid.h"\n'}, 1, 'low/Low.cpp:1: low/ -> mid/'),
    ("the longest listed folder wins", "a/\na/b/\n",
     {"a/b/B.cpp": '#include "a/A.h"\n', "a/A.h": '#include "a/b/B.h"\n', "a/b/B.h": ""}, 1, "a/ -> a/b/"),
]


def self_test():
    failed = 0
    for name, table, files, status, fragment in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            def write(path, text):
                os.makedirs(os.path.dirname(os.path.join(tmp, path)), exist_ok=True)
                with open(os.path.join(tmp, path), "w") as f:
                    f.write(text)
            write(TABLE, table)
            for path, text in files.items():
                if not path.startswith("!"):    # "!path": written, not tracked
                    write(path, text)
            subprocess.run(["git", "init", "-q", tmp], check=True)
            subprocess.run(["git", "-C", tmp, "add", "-A"], check=True)
            for path, text in files.items():
                if path.startswith("!"):
                    write(path[1:], text)
            run = subprocess.run(["bash", script, "--root", tmp], capture_output=True, text=True)
        output = run.stdout + run.stderr
        if run.returncode == status and fragment in output:
            print(f"ok    {name}")
        else:
            failed += 1
            print(f"FAIL  {name}: exit {run.returncode}, want {status} and '{fragment}'; got:")
            print("      " + output.rstrip().replace("\n", "\n      "))
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


sys.exit(self_test() if mode == "self-test" else check())
PY
