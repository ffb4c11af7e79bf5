#!/usr/bin/python3
"""Whether two builds save the same drawings after -INSERT: what a speed-up of the insert must
leave unchanged.

Usage: same_inserts.py OLD_BIN_DIR NEW_BIN_DIR [--work DIR] [--count N]

Prepares the default set-up once with each build's binaries (inside DIR when given, e.g.
/dev/shm), logged in as the demo user, and saves (--save-as) after:
  - -INSERT of a drawing of N block definitions, each referenced (bench/make_blocks_dxf.py
    --referenced; 10,000 by default), into an empty drawing and into colors.dxf, each alone,
    then undone (UNDO 1), then undone and redone (REDO);
  - -INSERT of every corpus drawing into an empty drawing and into a copy of itself.
Attributes take their defaults (ATTREQ 0). Each saved drawing and each run's output of one side is compared byte for byte with the other
side's once the set-up's folder names are masked (same_outputs.py's masking). Prints each file
that differs; exit status 1 when any does or a run saved no drawing.
Run with Debian's /usr/bin/python3.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from same_outputs import CORPUS, HERE, SIDES, compared_outputs, nwhost, prepare


def cases(root, count):
    """(name, inserted drawing, drawing inserted into, commands after the insert) of each run."""
    blocks = os.path.join(root, f"blocks{count}.dxf")
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_blocks_dxf.py"), blocks, str(count), "--referenced"],
                   check=True, stdout=subprocess.DEVNULL)
    empty = os.path.join(root, "empty.dxf")
    subprocess.run(["/usr/bin/python3", "-c", "import ezdxf,sys; ezdxf.new('R2018').saveas(sys.argv[1])", empty], check=True)
    colors = os.path.join(os.path.abspath(CORPUS), "colors.dxf")
    listed = []
    for into_name, into in (("empty", empty), ("colors", colors)):
        for after_name, after in (("", []), ("-undo", ["UNDO 1"]), ("-redo", ["UNDO 1", "REDO"])):
            listed.append((f"blocks-into-{into_name}{after_name}", blocks, into, after))
    for name in sorted(f for f in os.listdir(CORPUS) if f.endswith(".dxf")):
        drawing = os.path.join(os.path.abspath(CORPUS), name)
        stem = os.path.splitext(name)[0]
        listed.append((f"{stem}-into-empty", drawing, empty, []))
        listed.append((f"{stem}-into-itself", drawing, drawing, []))
    return listed


def run_side(folder, out, listed):
    for name, inserted, into, after in listed:
        base = os.path.join(out, name)
        os.makedirs(base + ".saved")
        # The target is a copy of the same name on both sides, as the saved file takes its name.
        target = os.path.join(folder, "in", os.path.basename(into))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(into, target)
        # Attributes take their defaults: an inserted drawing's attribute definitions ask nothing.
        args = ["--answers", "login.answers", "-c", "QVSDBCONNECT", "-c", "ATTREQ 0", "-c",
                f"-INSERT SITE={inserted} 0,0 1  0"]
        for command in after:
            args += ["-c", command]
        nwhost(folder, args + ["--save-as", base + ".saved", target], base)


def main():
    args = sys.argv[1:]
    work, count = None, 10000
    if "--work" in args:
        at = args.index("--work")
        work = args[at + 1]
        del args[at:at + 2]
    if "--count" in args:
        at = args.index("--count")
        count = int(args[at + 1])
        del args[at:at + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    started = int(time.time())
    with tempfile.TemporaryDirectory(dir=work) as root:
        listed = cases(root, count)
        for side, bin_dir in zip(SIDES, args):
            prepare(os.path.join(root, side), bin_dir)
            os.makedirs(os.path.join(root, "out-" + side))
            run_side(os.path.join(root, side), os.path.join(root, "out-" + side), listed)
        found, differing = compared_outputs(root, started)
        saved = sum(name.endswith(".dxf") for name in found)
        print(f"{len(found)} files of {len(listed)} inserts compared ({saved} saved drawings), {len(differing)} differ")
        return 1 if differing else 0 if saved == len(listed) else 1


if __name__ == "__main__":
    sys.exit(main())
