#!/usr/bin/python3
"""Whether two builds give the same outputs: what a speed-up of the check must leave unchanged.

Usage: same_outputs.py OLD_BIN_DIR NEW_BIN_DIR [--work DIR] [--no-large]

Prepares the default set-up (scripts/prepare-default.sh) once with each build's binaries (inside
DIR when given, e.g. /dev/shm) and runs nwhost in each, logged in as the demo user, on every
corpus drawing and the varied 500,000-entity drawing (bench/make_large_dxf.py --varied; left out
with --no-large):
  - QVSQUICKCHECK answered with Ok: the transcript (every window as shown), the output and the
    drawing saved afterwards (--save-as);
  - QVSQUICKCHECK with its conformance link, stepping through the first elements of the viewer
    (corpus drawings only): transcript and output;
  - one report run (QVSREPORTEXECSILENT) over all the drawings: its result and summary files,
    output and transcript, which hold every element error with its handle, layer and point.
Each file of one side is compared byte for byte with the other side's, once the set-up's folder
names and the run times (seconds since 1970 within the last hours, as the result file stores
them) are masked. Prints each file that differs; exit status 1 when any does.
Run with Debian's /usr/bin/python3.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
CORPUS = os.path.join(SOURCE, "..", "shared", "corpus", "dxf")
SIDES = ("old", "new")


def step_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def prepare(folder, bin_dir):
    subprocess.run([os.path.join(SOURCE, "scripts", "prepare-default.sh"), folder, os.path.abspath(bin_dir)],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(folder, "registry", "user", "demo-login"), encoding="utf-8") as login:
        user, password = login.read().splitlines()[:2]
    login = (f"window 4000\nset 4000 {step_text(user)}\nset 4001 {step_text(password)}\n"
             f"select 4006 {step_text('Standards')}\nclick IDOK\n")
    answers = {"ok": login + "window 4337\nclick IDOK\n",
               "step": login + "window 4337\nclick 4675\n" + "window 213\nclick 4622\n" * 40 +
                       "window 213\nclick IDCANCEL\n",
               "login": login}
    for name, text in answers.items():
        with open(os.path.join(folder, name + ".answers"), "w", encoding="utf-8") as out:
            out.write(text)


def nwhost(folder, args, out_base):
    """Runs nwhost in the set-up; its output and exit status go to OUT_BASE.out."""
    with open(out_base + ".out", "wb") as out:
        status = subprocess.run([os.path.join(folder, "nwhost")] + args, cwd=folder, stdout=out,
                                stderr=subprocess.STDOUT).returncode
        out.write(f"exit {status}\n".encode())


def run_side(folder, out, drawings, large):
    for drawing in drawings:
        name = os.path.splitext(os.path.basename(drawing))[0]
        base = os.path.join(out, name)
        os.makedirs(base + ".saved")
        nwhost(folder, ["--answers", "ok.answers", "--transcript", base + ".ok.tr", "--save-as", base + ".saved",
                        "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing], base + ".ok")
        if drawing != large:
            nwhost(folder, ["--answers", "step.answers", "--transcript", base + ".step.tr",
                            "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing], base + ".step")
    spec = os.path.join(out, "report.rpt")
    subprocess.run(["/usr/bin/python3", os.path.join(SOURCE, "data", "demo", "write_spec.py"), spec,
                    os.path.join(out, "report.csv"), "Standards", "Demo"] + drawings, check=True)
    nwhost(folder, ["--answers", "login.answers", "--transcript", os.path.join(out, "report.tr"),
                    "-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + spec], os.path.join(out, "report"))


def masked(path, root, side, started):
    data = open(path, "rb").read()
    for folder, mask in ((os.path.join(root, "out-" + side), "OUT"), (os.path.join(root, side), "SIDE")):
        for encoding in ("utf-8", "utf-16-le"):
            data = data.replace(folder.encode(encoding), mask.encode(encoding))
    out = bytearray(data)
    # Run times: little-endian 32-bit seconds from the start of the comparison to now.
    low, high = started - 60, int(time.time()) + 60
    for match in re.finditer(re.escape(bytes([low >> 24])), data):
        at = match.start() - 3
        if at >= 0 and low <= int.from_bytes(data[at:at + 4], "little") <= high:
            out[at:at + 4] = bytes(4)
    return bytes(out)


def compared_outputs(root, started):
    """The files the old side wrote under root/out-old, and those that differ from the new side's
    under root/out-new (or that only one side wrote) once masked; prints each that differs."""
    listed = {side: sorted(os.path.relpath(os.path.join(d, f), os.path.join(root, "out-" + side))
                           for d, _, files in os.walk(os.path.join(root, "out-" + side)) for f in files)
              for side in SIDES}
    differing = sorted(set(listed["old"]) ^ set(listed["new"]))
    for name in sorted(set(listed["old"]) & set(listed["new"])):
        if masked(os.path.join(root, "out-old", name), root, "old", started) != masked(
                os.path.join(root, "out-new", name), root, "new", started):
            differing.append(name)
    for name in differing:
        print("differs:", name)
    return listed["old"], differing


def main():
    args = sys.argv[1:]
    work, large = None, True
    if "--work" in args:
        at = args.index("--work")
        work = args[at + 1]
        del args[at:at + 2]
    if "--no-large" in args:
        args.remove("--no-large")
        large = False
    if len(args) != 2:
        sys.exit(__doc__)
    started = int(time.time())
    with tempfile.TemporaryDirectory(dir=work) as root:
        drawings = sorted(os.path.join(os.path.abspath(CORPUS), f) for f in os.listdir(CORPUS) if f.endswith(".dxf"))
        large_drawing = os.path.join(root, "varied500k.dxf")
        if large:
            subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_large_dxf.py"), large_drawing, "500000",
                            "--varied"], check=True, stdout=subprocess.DEVNULL)
            drawings.append(large_drawing)
        for side, bin_dir in zip(SIDES, args):
            prepare(os.path.join(root, side), bin_dir)
            os.makedirs(os.path.join(root, "out-" + side))
            run_side(os.path.join(root, side), os.path.join(root, "out-" + side), drawings, large_drawing)
        listed, differing = compared_outputs(root, started)
        print(f"{len(listed)} files of {len(drawings)} drawings compared, {len(differing)} differ")
        return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
