#!/usr/bin/python3
"""What a user waits for in nwhost: the quick check, -INSERT of a drawing of many blocks, and
report runs over many drawings split over several host processes.

Usage: host_bench.py BIN_DIR [--work DIR] quickcheck [DRAWING ...] [--runs R]
       host_bench.py BIN_DIR [--work DIR] insert [COUNT] [--runs R]
       host_bench.py BIN_DIR [--work DIR] reports [N ...] [--drawings K] [--runs R]

Each part prepares the default set-up (scripts/prepare-default.sh with BIN_DIR's binaries) in a
temporary folder (inside DIR when given, e.g. /dev/shm to leave the disk out) and runs nwhost
there as a user does, logged in as the demo user:
  quickcheck  login, connect and QVSQUICKCHECK of each drawing (a corpus name, a path, or
              "varied500k", made by bench/make_large_dxf.py --varied; 3_us_main.dxf by default),
              as whole processes paired with the peer's (bench/quickcheck_peer.py on the same
              drawing), R pairs (5) in turn; prints the medians of each side's wall and CPU time,
              the median of the pairs' ratios (goal: at least 20 on 3_us_main.dxf, 50 on the
              others), the same run without the command (login, connection, opening), and
              nwhost's peak memory against the file net of its start-up (login and connection).
  insert      opening a drawing of COUNT block definitions and a reference to each (10,000;
              bench/make_blocks_dxf.py --referenced), and -INSERT of it into an empty drawing, which
              brings every block along, in R rounds (5) of the three runs in turn: the medians and
              the median of the rounds' ratios (goal: within 2x of opening it), also net of
              start-up (the run that opens the empty drawing: the ratio of the net medians).
  reports     the report (QVSREPORTEXECSILENT) over K drawings (240 corpus drawings, repeated), as
              one host process and split over N processes (1 2 4 8), R rounds (3) of each in turn;
              prints the median wall times and each speed-up against one process (goal: at least
              0.6 x N), the start-up alone (login and connection) of one and of the largest N
              processes side by side, and the speed-up the start-up leaves possible at most.
Wall times depend on what else the machine runs: the load average is printed beside them, and
paired runs' ratios hold better than either side's times.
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

    def command(self, args):
        return [os.path.join(self.work, "nwhost")] + args

    def start(self, args):
        return subprocess.Popen(self.command(args), cwd=self.work,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    def run(self, args):
        """Runs nwhost; returns its wall seconds (a failure stops the benchmark)."""
        return measured(self.command(args), self.work).wall


class Run:
    """One finished process: wall and CPU seconds, peak resident KiB."""

    def __init__(self, wall, cpu, peak_kib):
        self.wall, self.cpu, self.peak_kib = wall, cpu, peak_kib


def measured(argv, cwd):
    """Runs a command to its end, as the system accounts for it (a failure stops the benchmark)."""
    started = time.perf_counter()
    process = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - started
    process.returncode = os.waitstatus_to_exitcode(status)
    process.stdout.close()
    if process.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed ({process.returncode}):\n{output[-2000:].decode(errors='replace')}")
    return Run(wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss)


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def load():
    return "load average %.1f on %d processors" % (os.getloadavg()[0], os.cpu_count())


def drawing_to_check(setup, name):
    """A copy in the set-up of a corpus drawing, a file, or the varied 500,000-entity drawing."""
    copy = os.path.join(setup.work, "in", os.path.basename(name) if name != "varied500k" else "varied500k.dxf")
    if name == "varied500k":
        subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_large_dxf.py"), copy, "500000", "--varied"],
                       check=True, stdout=subprocess.DEVNULL)
    else:
        shutil.copyfile(name if os.path.exists(name) else os.path.join(CORPUS, name), copy)
    return copy


def quickcheck(setup, args):
    names, runs = [], 5
    while args:
        option = args.pop(0)
        if option == "--runs":
            runs = int(args.pop(0))
        else:
            names.append(option)
    check = setup.answers("quick.answers", "window 4337\nclick IDOK\n")
    opening = setup.answers("open.answers")
    peer = os.path.join(HERE, "quickcheck_peer.py")
    for name in names or ["3_us_main.dxf"]:
        copy = drawing_to_check(setup, name)
        ours_argv = setup.command(["--answers", check, "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", copy])
        peer_argv = ["/usr/bin/python3", peer, copy]
        # A warm-up of each, then the pairs in turn, so a drift of the machine's speed weighs on both.
        measured(ours_argv, setup.work), measured(peer_argv, setup.work)
        pairs = [(measured(ours_argv, setup.work), measured(peer_argv, setup.work)) for _ in range(runs)]
        # The same start-up without the command: what the command itself adds.
        alone = [measured(setup.command(["--answers", opening, "-c", "QVSDBCONNECT", copy]), setup.work)
                 for _ in range(runs)]
        starting = [measured(setup.command(["--answers", opening, "-c", "QVSDBCONNECT"]), setup.work)
                    for _ in range(runs)]
        median = lambda values: statistics.median(values)
        ours, theirs = [p[0] for p in pairs], [p[1] for p in pairs]
        goal = 20 if os.path.basename(copy) == "3_us_main.dxf" else 50
        file_mib = os.path.getsize(copy) / (1024 * 1024)
        print(f"nwhost quick check of {os.path.basename(copy)} ({file_mib:.1f} MB) against quickcheck_peer.py,"
              f" {runs} paired whole-process runs ({load()}):")
        print("  wall: nwhost %.3f s, peer %.3f s, peer/nwhost %.1f (goal >= %d; pairs %.1f-%.1f)"
              % (median(r.wall for r in ours), median(r.wall for r in theirs),
                 median(b.wall / a.wall for a, b in pairs), goal,
                 min(b.wall / a.wall for a, b in pairs), max(b.wall / a.wall for a, b in pairs)))
        print("  CPU:  nwhost %.3f s, peer %.3f s, peer/nwhost %.1f"
              % (median(r.cpu for r in ours), median(r.cpu for r in theirs), median(b.cpu / a.cpu for a, b in pairs)))
        print("  nwhost without the command (login, connection, opening): wall %.3f s, CPU %.3f s;"
              " the command itself: wall %.3f s, CPU %.3f s"
              % (median(r.wall for r in alone), median(r.cpu for r in alone),
                 median(r.wall for r in ours) - median(r.wall for r in alone),
                 median(r.cpu for r in ours) - median(r.cpu for r in alone)))
        peak = median(r.peak_kib for r in ours) / 1024
        start_peak = median(r.peak_kib for r in starting) / 1024
        print("  peak memory: nwhost %.0f MiB (%.1fx the file), peer %.0f MiB; nwhost's net of its start-up"
              " (%.0f MiB: login and connection without a drawing) %.0f MiB, %.1fx the file (goal <= 4)"
              % (peak, peak / file_mib, median(r.peak_kib for r in theirs) / 1024, start_peak, peak - start_peak,
                 (peak - start_peak) / file_mib))


def insert(setup, args):
    count, runs = 10000, 5
    while args:
        option = args.pop(0)
        if option == "--runs":
            runs = int(args.pop(0))
        else:
            count = int(option)
    blocks = os.path.join(setup.work, "in", f"blocks{count}.dxf")
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_blocks_dxf.py"), blocks, str(count), "--referenced"],
                   check=True)
    empty = os.path.join(setup.work, "in", "empty.dxf")
    subprocess.run(["/usr/bin/python3", "-c", "import ezdxf,sys; ezdxf.new('R2018').saveas(sys.argv[1])", empty], check=True)
    answers = setup.answers("insert.answers")
    kinds = {"opening": ["--answers", answers, "-c", "QVSDBCONNECT", blocks],
             "nothing": ["--answers", answers, "-c", "QVSDBCONNECT", empty],
             "inserting": ["--answers", answers, "-c", "QVSDBCONNECT", "-c", f"-INSERT BIG={blocks} 0,0 1  0", empty]}
    # A warm-up of each, then rounds of the three in turn, so a drift of the machine's speed
    # weighs on all three alike.
    for argv in kinds.values():
        setup.run(argv)
    rounds = [{kind: setup.run(argv) for kind, argv in kinds.items()} for _ in range(runs)]
    median = lambda values: statistics.median(list(values))
    gross = [r["inserting"] / r["opening"] for r in rounds]
    net = [(r["inserting"] - r["nothing"]) / max(r["opening"] - r["nothing"], 1e-3) for r in rounds]
    print(f"{count} block definitions ({load()}, medians of {runs} rounds):")
    print("  nwhost opening it %.3f s; -INSERT of it into an empty drawing %.3f s (opening that alone %.3f s)"
          % (median(r["opening"] for r in rounds), median(r["inserting"] for r in rounds),
             median(r["nothing"] for r in rounds)))
    print("  -INSERT / opening %.2f (rounds %.2f-%.2f; goal <= 2)" % (median(gross), min(gross), max(gross)))
    # Opening net of start-up is short, so one round's ratio moves with a few milliseconds of
    # noise: the ratio of the net medians is given first.
    net_inserting = median(r["inserting"] - r["nothing"] for r in rounds)
    net_opening = median(r["opening"] - r["nothing"] for r in rounds)
    print("  net of start-up (the run opening the empty drawing): -INSERT %.3f s, opening %.3f s, ratio %.1f"
          " (the rounds' own: median %.1f, %.1f-%.1f; goal <= 2)"
          % (net_inserting, net_opening, net_inserting / max(net_opening, 1e-3), median(net), min(net), max(net)))


def run_side_by_side(setup, runs):
    """Starts every nwhost run at once; returns the wall and CPU seconds until all have ended and
    the output of each (a failure stops the benchmark)."""
    started, cpu = time.perf_counter(), children_cpu()
    processes = [setup.start(r) for r in runs]
    outputs = []
    for process, r in zip(processes, runs):
        output, _ = process.communicate()
        if process.returncode != 0:
            sys.exit(f"nwhost {' '.join(r)} failed ({process.returncode}):\n{output[-2000:]}")
        outputs.append(output)
    return time.perf_counter() - started, children_cpu() - cpu, outputs


def reports(setup, args):
    counts, total, rounds = [], 240, 3
    while args:
        option = args.pop(0)
        if option == "--drawings":
            total = int(args.pop(0))
        elif option == "--runs":
            rounds = int(args.pop(0))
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
    starting = ["--answers", answers, "-c", "QVSDBCONNECT"]
    setup.run(starting)
    plans = {}
    for n in counts:
        runs = []
        for part in range(n):
            spec = os.path.join(setup.work, "out", f"report{n}_{part}.rpt")
            subprocess.run(["/usr/bin/python3", os.path.join(SOURCE, "data", "demo", "write_spec.py"), spec,
                            spec[:-4] + ".csv", "Standards", "Demo"] + drawings[part::n], check=True)
            runs.append(["--answers", answers, "-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + spec])
        plans[n] = runs
    most = max(counts)
    walls, cpus = {n: [] for n in counts}, {n: [] for n in counts}
    start_one, start_most = [], []
    # Rounds of every split in turn, so a drift of the machine's load weighs on each alike.
    for _ in range(rounds):
        for n in counts:
            wall, cpu, outputs = run_side_by_side(setup, plans[n])
            reported = sum(1 for output in outputs for line in output.splitlines() if line.split(": ")[0] in drawings)
            if reported != total:
                sys.exit(f"{n} processes reported {reported} of {total} drawings")
            walls[n].append(wall)
            cpus[n].append(cpu)
        start_one.append(run_side_by_side(setup, [starting])[0])
        start_most.append(run_side_by_side(setup, [starting] * most)[0])
    median = statistics.median
    print(f"report over {total} drawings ({load()}, medians of {rounds} rounds):")
    base = median(walls[1]) if 1 in walls else None
    for n in counts:
        scaling = "" if base is None else ", speed-up %.2f (goal >= %.1f)" % (base / median(walls[n]), 0.6 * n)
        print("  %d process%s: %.3f s wall, %.2f s CPU in all%s"
              % (n, "" if n == 1 else "es", median(walls[n]), median(cpus[n]), scaling))
    one, side = median(start_one), median(start_most)
    print("  start-up alone (login and connection, no report): one process %.3f s, %d side by side %.3f s"
          % (one, most, side))
    if base is not None and most > 1:
        # Each of the processes waits for its own start-up before its share of the work.
        bound = base / (side + max(base - one, 0) / most)
        print("  at most %.2f with %d processes while the start-ups side by side take %.3f s (the login's"
              " password hash stays)" % (bound, most, side))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    bin_dir, args = sys.argv[1], sys.argv[2:]
    work = None
    if args[:1] == ["--work"] and len(args) >= 2:
        work, args = args[1], args[2:]
    if not args or args[0] not in ("quickcheck", "insert", "reports"):
        sys.exit(__doc__)
    part, args = args[0], args[1:]
    with tempfile.TemporaryDirectory(prefix="nwhost_bench_", dir=work) as folder:
        setup = Setup(bin_dir, folder)
        {"quickcheck": quickcheck, "insert": insert, "reports": reports}[part](setup, args)


if __name__ == "__main__":
    main()
