#!/usr/bin/python3
"""What a user waits for in nwhost: the quick check, -INSERT of a drawing of many blocks, and
report runs over many drawings split over several host processes.

Usage: host_bench.py BIN_DIR quickcheck [DRAWING] [--runs R]
       host_bench.py BIN_DIR insert [COUNT]
       host_bench.py BIN_DIR reports [N ...] [--drawings K]

Each part prepares the default set-up (scripts/prepare-default.sh with BIN_DIR's binaries) in a
temporary folder and runs nwhost there as a user does, logged in as the demo user:
  quickcheck  login, connect and QVSQUICKCHECK of a corpus drawing (colors.dxf by default), R
              times (5); prints each run's wall time and the best and median (goal: at most 0.25 s),
              and the best of R runs without the command, so the command's own time shows.
  insert      opening a drawing of COUNT block definitions and a reference to each (10,000;
              bench/make_blocks_dxf.py --referenced), and -INSERT of it into an empty drawing, which
              brings every block along, the best of three runs each (goal: within 2x of opening it).
  reports     the report (QVSREPORTEXECSILENT) over K drawings (240 corpus drawings, repeated), as
              one host process and split over N processes (1 2 4 8); prints the wall times and
              each speed-up against one process (goal: at least 0.6 x N).
Wall times depend on what else the machine runs: the load average is printed beside them.
Run with Debian's /usr/bin/python3.
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
CORPUS = os.path.join(SOURCE, "..", "shared", "corpus", "dxf")


def step_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Setup:
    """A prepared default set-up and the demo user's login answers."""

    def __init__(self, bin_dir, folder):
        self.bin_dir = os.path.abspath(bin_dir)
        self.work = folder
        subprocess.run([os.path.join(SOURCE, "scripts", "prepare-default.sh"), folder, self.bin_dir],
                       check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "registry", "user", "demo-login"), encoding="utf-8") as login:
            user, password = login.read().splitlines()[:2]
        self.login = (f"window 4000\nset 4000 {step_text(user)}\nset 4001 {step_text(password)}\n"
                      f"select 4006 {step_text('Standards')}\nclick IDOK\n")
        os.makedirs(os.path.join(folder, "in"), exist_ok=True)

    def answers(self, name, extra=""):
        path = os.path.join(self.work, name)
        with open(path, "w", encoding="utf-8") as out:
            out.write(self.login + extra)
        return path

    def start(self, args):
        return subprocess.Popen([os.path.join(self.work, "nwhost")] + args, cwd=self.work,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    def run(self, args):
        """Runs nwhost; returns its wall seconds (a failure stops the benchmark)."""
        started = time.perf_counter()
        process = self.start(args)
        output, _ = process.communicate()
        seconds = time.perf_counter() - started
        if process.returncode != 0:
            sys.exit(f"nwhost {' '.join(args)} failed ({process.returncode}):\n{output[-2000:]}")
        return seconds


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def load():
    return "load average %.1f on %d processors" % (os.getloadavg()[0], os.cpu_count())


def quickcheck(setup, args):
    drawing, runs = "colors.dxf", 5
    while args:
        option = args.pop(0)
        if option == "--runs":
            runs = int(args.pop(0))
        else:
            drawing = option
    copy = os.path.join(setup.work, "in", os.path.basename(drawing))
    shutil.copyfile(drawing if os.path.exists(drawing) else os.path.join(CORPUS, drawing), copy)
    answers = setup.answers("quick.answers", "window 4337\nclick IDOK\n")
    times = [setup.run(["--answers", answers, "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", copy]) for _ in range(runs)]
    # The same run without the command: what the command itself takes, to set beside the check
    # measured in process (quickcheck_bench).
    opening = min(setup.run(["--answers", setup.answers("open.answers"), "-c", "QVSDBCONNECT", copy])
                  for _ in range(runs))
    print(f"nwhost quick check of {os.path.basename(copy)} ({load()}):")
    print("  runs: " + ", ".join("%.3f s" % t for t in times))
    print("  best %.3f s, median %.3f s (goal <= 0.25 s)" % (min(times), statistics.median(times)))
    print("  opening it and connecting alone: best %.3f s; the quick check command itself %.3f s"
          % (opening, min(times) - opening))


def insert(setup, args):
    count = int(args[0]) if args else 10000
    blocks = os.path.join(setup.work, "in", f"blocks{count}.dxf")
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_blocks_dxf.py"), blocks, str(count), "--referenced"],
                   check=True)
    empty = os.path.join(setup.work, "in", "empty.dxf")
    subprocess.run(["/usr/bin/python3", "-c", "import ezdxf,sys; ezdxf.new('R2018').saveas(sys.argv[1])", empty], check=True)
    answers = setup.answers("insert.answers")
    # The best of three runs each: a shared machine slows single runs by as much as the difference.
    best = lambda args: min(setup.run(args) for _ in range(3))
    opening = best(["--answers", answers, "-c", "QVSDBCONNECT", blocks])
    nothing = best(["--answers", answers, "-c", "QVSDBCONNECT", empty])
    inserting = best(["--answers", answers, "-c", "QVSDBCONNECT", "-c", f"-INSERT BIG={blocks} 0,0 1  0", empty])
    print(f"{count} block definitions ({load()}, the best of three runs each):")
    print("  nwhost opening it %.2f s; -INSERT of it into an empty drawing %.2f s (opening that alone %.2f s)"
          % (opening, inserting, nothing))
    print("  -INSERT / opening %.2f (goal <= 2)" % (inserting / opening))


def reports(setup, args):
    counts, total = [], 240
    while args:
        option = args.pop(0)
        if option == "--drawings":
            total = int(args.pop(0))
        else:
            counts.append(int(option))
    counts = counts or [1, 2, 4, 8]
    corpus = sorted(f for f in os.listdir(CORPUS) if f.lower().endswith(".dxf"))
    drawings = []
    for i in range(total):
        name = corpus[i % len(corpus)]
        copy = os.path.join(setup.work, "in", f"{i:03d}_{name}")
        shutil.copyfile(os.path.join(CORPUS, name), copy)
        drawings.append(copy)
    answers = setup.answers("report.answers")
    # A first run fills the caches a user's later runs find filled.
    setup.run(["--answers", answers, "-c", "QVSDBCONNECT"])
    timings = {}
    for n in counts:
        runs = []
        for part in range(n):
            spec = os.path.join(setup.work, "out", f"report{n}_{part}.rpt")
            subprocess.run(["/usr/bin/python3", os.path.join(SOURCE, "data", "demo", "write_spec.py"), spec,
                            spec[:-4] + ".csv", "Standards", "Demo"] + drawings[part::n], check=True)
            runs.append(["--answers", answers, "-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + spec])
        started, cpu = time.perf_counter(), children_cpu()
        processes = [setup.start(r) for r in runs]
        reported = 0
        for process, r in zip(processes, runs):
            output, _ = process.communicate()
            if process.returncode != 0:
                sys.exit(f"nwhost {' '.join(r)} failed ({process.returncode}):\n{output[-2000:]}")
            reported += sum(1 for line in output.splitlines() if line.split(": ")[0] in drawings)
        timings[n] = (time.perf_counter() - started, children_cpu() - cpu)
        if reported != total:
            sys.exit(f"{n} processes reported {reported} of {total} drawings")
    print(f"report over {total} drawings ({load()}):")
    base = timings.get(1, (None,))[0]
    for n, (seconds, cpu) in timings.items():
        scaling = "" if base is None else ", speed-up %.2f (goal >= %.1f)" % (base / seconds, 0.6 * n)
        print("  %d process%s: %.2f s wall, %.2f s CPU in all%s" % (n, "" if n == 1 else "es", seconds, cpu, scaling))


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in ("quickcheck", "insert", "reports"):
        sys.exit(__doc__)
    bin_dir, part, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory(prefix="nwhost_bench_") as folder:
        setup = Setup(bin_dir, folder)
        {"quickcheck": quickcheck, "insert": insert, "reports": reports}[part](setup, args)


if __name__ == "__main__":
    main()
