#!/bin/sh
# zorbel against GNU Midnight Commander (mc -u) and nnn in the same 80x25 pseudo-terminal, in
# one run, on the same directory of 500 files: time from start to the first complete screen
# (zorbel's opening box) and to the main screen (zorbel's opening key included), bytes sent to
# the terminal, latency and CPU time per Down key, peak memory. Targets: zorbel's start to its
# main screen at most a fifth of mc's, its bytes per Down at most 0.6 of mc's, its CPU per Down
# at most half of nnn's, its peak memory at most half of mc's; its start to the main screen at
# most nnn's, with at most one call per entry that looks at a file (strace -c). Where bindfs
# and /dev/fuse are there, the start is measured again on the same files through a FUSE mount,
# where every look at a file is a round trip to the daemon.
#   bench/spine_vs_mc.sh [path/to/zorbel]
set -eu

ZORBEL=${1:-$(dirname "$0")/../build/bin/zorbel}
[ -x "$ZORBEL" ] || { echo "no zorbel at $ZORBEL (pass its path)" >&2; exit 2; }
ZORBEL=$(cd "$(dirname "$ZORBEL")" && pwd)/$(basename "$ZORBEL")
command -v mc > /dev/null || { echo "mc is not installed (Debian package mc)" >&2; exit 2; }
command -v nnn > /dev/null || { echo "nnn is not installed (Debian package nnn)" >&2; exit 2; }
command -v python3 > /dev/null || { echo "python3 is needed to drive the terminals" >&2; exit 2; }

command -v strace > /dev/null || { echo "strace is not installed (Debian package strace)" >&2; exit 2; }

TREE=$(mktemp -d "${TMPDIR:-/tmp}/spine_bench.XXXXXX")
trap 'fusermount -u "$TREE/F" 2> /dev/null; rm -rf "$TREE"' EXIT
# The files are the root of drive D, so zorbel lists exactly 500 entries (no "." and "..").
mkdir -p "$TREE/D" "$TREE/C/ZORBEL" "$TREE/home" "$TREE/F" "$TREE/ONE"
: > "$TREE/ONE/FILE.DAT"  # what a start costs beside its entries
i=0
while [ "$i" -lt 500 ]; do
  head -c $(( (i * 37) % 5000 )) /dev/zero > "$TREE/D/FILE$i.DAT"
  i=$((i + 1))
done
# zorbel's program directory: the program and the defaults the first-run screen writes.
ln -s "$ZORBEL" "$TREE/C/ZORBEL/zorbel"
printf 'README\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\n0\r\n0\r\n0\r\n0\r\n' > "$TREE/C/ZORBEL/ZORBEL.DEF"

# The same files through FUSE, when it can be had.
FUSE=
if command -v bindfs > /dev/null && [ -e /dev/fuse ] && bindfs "$TREE/D" "$TREE/F" 2> /dev/null; then
  FUSE=$TREE/F
fi

python3 - "$TREE" "$FUSE" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time

tree = sys.argv[1]
fuse = sys.argv[2]
files = os.path.join(tree, "D")
os.chdir(files)  # every program starts in the directory of 500 files
ENTRIES = 500
IDLE = 0.25      # the screen counts as complete after this long without output
RUNS = 9
PRESSES = 100
DOWN = b"\x1bOB"  # both programs put the keypad into application mode


def spawn(argv, env):
    """Starts argv on a new pseudo-terminal of 80x25 as its controlling terminal. posix_spawn
    rather than fork: forking the interpreter itself took some 3 ms, which was charged to every
    program's start-up."""
    os.chdir(env["PWD"])  # posix_spawn has no action that changes the directory
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
               (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2),
               (os.POSIX_SPAWN_CLOSE, master), (os.POSIX_SPAWN_CLOSE, slave)]
    pid = os.posix_spawnp(argv[0], argv, env, file_actions=actions, setsid=True)
    os.close(slave)
    return pid, master


def read_until(fd, marker, start, buf):
    """Reads until `marker` has been seen and the output has then been idle; returns the time
    of the last byte before the idle spell."""
    last = start
    seen = False
    while True:
        ready, _, _ = select.select([fd], [], [], IDLE if seen else 10)
        if not ready:
            if seen:
                return last
            raise SystemExit("timed out waiting for %r: %r" % (marker, bytes(buf[-600:])))
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            if seen:  # the program wrote its screen and ended (the baseline does)
                return last
            raise SystemExit("program ended while waiting for %r: %r" % (marker, bytes(buf[-600:])))
        last = time.monotonic()
        buf += chunk
        if marker in buf:
            seen = True


def respond(fd):
    """Bytes and latency (first byte, last byte) of the answer to one key."""
    t0 = time.monotonic()
    first = last = None
    count = 0
    while True:
        ready, _, _ = select.select([fd], [], [], 0.05 if first else 2)
        if not ready:
            break
        chunk = os.read(fd, 65536)
        now = time.monotonic()
        first = first or now
        last = now
        count += len(chunk)
    if first is None:
        return 0, 0.0, 0.0
    return count, (first - t0) * 1000, (last - t0) * 1000


def cpu_ns(pid):
    """CPU time the process has used, in nanoseconds (the scheduler's own count)."""
    with open("/proc/%d/schedstat" % pid) as stat:
        return int(stat.read().split()[0])


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def stop(pid, fd):
    os.kill(pid, signal.SIGTERM)
    time.sleep(0.1)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


def programs_in(where, count=500):
    """Each program started in `where` with the text that shows its first screen is complete.
    PWD too: nnn starts where PWD says."""
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8",
               HOME=os.path.join(tree, "home"), PWD=where)
    zorbel_env = dict(env, DOS_DRIVES="C=%s;D=%s" % (os.path.join(tree, "C"), where),
                      PATH=os.path.join(tree, "C", "ZORBEL") + ":" + os.environ.get("PATH", ""))
    return {
        "zorbel": ([os.path.join(tree, "C", "ZORBEL", "zorbel")], zorbel_env, b"Press any key"),
        "mc": (["mc", "-u"], env, b"Quit"),
        "nnn": (["nnn"], dict(env, NNN_OPTS=""), b"1/%d" % count),
    }


programs = programs_in(files)
base = programs["mc"][1]
# What starting any program in this pseudo-terminal costs: one that writes a line and ends.
baseline = (["printf", "Quit"], base)


def reach_main(name, marker, fd, t0, buf, result):
    """Reads the program's output to its complete main screen, zorbel's opening key included."""
    if name == "zorbel":
        result["first"] = read_until(fd, b"Press any key to continue", t0, buf) - t0
        # The opening box waits for a key: count from the key, not from the idle spell.
        del buf[:]
        pressed = time.monotonic()
        os.write(fd, b" ")
        done = read_until(fd, b"Enter command, F1 for help", pressed, buf)
        result["main"] = result["first"] + (done - pressed)
    else:
        result["first"] = read_until(fd, marker, t0, buf) - t0
        result["main"] = result["first"]


def session(name, measure_keys, where=None):
    argv, env, marker = (programs_in(where) if where else programs)[name]
    buf = bytearray()
    t0 = time.monotonic()
    pid, fd = spawn(argv, env)
    result = {}
    reach_main(name, marker, fd, t0, buf, result)
    # CPU time to the main screen: steadier than the wall clock on a busy machine.
    result["start_cpu"] = cpu_ns(pid) / 1e9
    if measure_keys:
        answers = []
        cpu_before = cpu_ns(pid)
        for _ in range(PRESSES):
            os.write(fd, DOWN)
            answers.append(respond(fd))
        result["cpu"] = (cpu_ns(pid) - cpu_before) / PRESSES / 1e6
        result["bytes"] = sum(a[0] for a in answers) / len(answers)
        result["latency_first"] = sorted(a[1] for a in answers)[len(answers) // 2]
        result["latency_last"] = sorted(a[2] for a in answers)[len(answers) // 2]
        result["peak"] = peak_kib(pid)
    stop(pid, fd)
    return result


# The calls that look at a file by name or handle, as strace -c names them.
LOOKS = {"stat", "lstat", "fstat", "newfstatat", "fstatat64", "statx", "access", "faccessat",
         "faccessat2", "readlink", "readlinkat", "getxattr", "lgetxattr", "listxattr",
         "llistxattr"}


def looks(name, where, count):
    """Calls that look at a file from start to the complete main screen."""
    argv, env, marker = programs_in(where, count)[name]
    out = os.path.join(tree, "strace.%s" % name)
    buf = bytearray()
    t0 = time.monotonic()
    pid, fd = spawn(["strace", "-f", "-c", "-o", out] + argv, env)
    reach_main(name, marker, fd, t0, buf, {})
    # strace writes its table when what it started has ended.
    with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
        for child in children.read().split():
            os.kill(int(child), signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    calls = 0
    with open(out) as table:
        for line in table:
            parts = line.split()
            if len(parts) >= 5 and parts[-1] in LOOKS:
                calls += int(parts[3])
    return calls


def looks_per_entry(name, where):
    """The calls an entry adds: 500 files against one."""
    return (looks(name, where, ENTRIES) - looks(name, os.path.join(tree, "ONE"), 1)) / (ENTRIES - 1)


def baseline_start():
    buf = bytearray()
    t0 = time.monotonic()
    pid, fd = spawn(*baseline)
    done = read_until(fd, b"Quit", t0, buf) - t0
    os.waitpid(pid, 0)
    os.close(fd)
    return done


floor = sorted(baseline_start() for _ in range(RUNS))[RUNS // 2]
figures = {}
for name in programs:
    starts = sorted(session(name, False)["first"] for _ in range(RUNS))
    runs = [session(name, False) for _ in range(RUNS)]
    mains = sorted(r["main"] for r in runs)
    cpus = sorted(r["start_cpu"] for r in runs)
    keys = session(name, True)
    figures[name] = dict(keys, first=starts[RUNS // 2], main=mains[RUNS // 2],
                         start_cpu=cpus[RUNS // 2])

z, m, n = figures["zorbel"], figures["mc"], figures["nnn"]
print("directory: 500 files, 80x25 pseudo-terminal, medians of %d starts, %d Down keys"
      % (RUNS, PRESSES))


def row(label, form, key, scale=1.0):
    print(("%-36s" + (" %12" + form) * 3) % ((label,) + tuple(f[key] * scale for f in (z, m, n))))


print("%-36s %12s %12s %12s" % ("", "zorbel", "mc -u", "nnn"))
row("start to first complete screen ms", ".1f", "first", 1000)
row("start to main screen ms (key incl.)", ".1f", "main", 1000)
print("%-36s %12.1f %12.1f %12.1f" % ("main screen less process start ms",
                                      *((f["main"] - floor) * 1000 for f in (z, m, n))))
print("(process start in this terminal, printf: %.1f ms; zorbel's first screen is its opening"
      " box, the others' their main screen)" % (floor * 1000))
row("CPU to main screen ms", ".1f", "start_cpu", 1000)
row("bytes per Down", ".1f", "bytes")
row("CPU per Down ms", ".3f", "cpu")
row("Down latency to first byte ms", ".2f", "latency_first")
row("Down latency to last byte ms", ".2f", "latency_last")
row("peak memory KiB (VmHWM)", "d", "peak")
for f, name in ((z, "zorbel"), (m, "mc"), (n, "nnn")):
    f["looks"] = looks_per_entry(name, files)
row("file looks per entry to main screen", ".2f", "looks")
if fuse:
    for f, name in ((z, "zorbel"), (m, "mc"), (n, "nnn")):
        f["fuse_main"] = sorted(session(name, False, fuse)["main"] for _ in range(RUNS))[RUNS // 2]
        f["fuse_looks"] = looks_per_entry(name, fuse)
    print("through FUSE (bindfs of the same 500 files):")
    row("  start to main screen ms (key incl.)", ".1f", "fuse_main", 1000)
    row("  file looks per entry to main screen", ".2f", "fuse_looks")
else:
    print("(no FUSE mount here: bindfs or /dev/fuse is missing)")


def verdict(name, ours, theirs, limit):
    ratio = ours / theirs if theirs else float("inf")
    print("%-40s %8.2f (target at most %.2f) %s" % (name, ratio, limit,
                                                    "ok" if ratio <= limit else "OVER TARGET"))


verdict("opening box / mc's start", z["first"], m["first"], 0.2)
verdict("main screen / mc's start", z["main"], m["main"], 0.2)
verdict("main screen / mc's, less process start", z["main"] - floor, m["main"] - floor, 0.2)
verdict("bytes per Down / mc's", z["bytes"], m["bytes"], 0.6)
verdict("bytes per Down / nnn's", z["bytes"], n["bytes"], 0.6)
verdict("CPU per Down / nnn's", z["cpu"], n["cpu"], 0.5)
verdict("peak memory / mc's", z["peak"], m["peak"], 0.5)
verdict("main screen / nnn's", z["main"], n["main"], 1.0)
verdict("CPU to main screen / nnn's", z["start_cpu"], n["start_cpu"], 1.0)
# Two decimals, as the rows show them: what an entry adds, not a jitter of the start's own.
verdict("file looks per entry", round(z["looks"], 2), 1.0, 1.0)
if fuse:
    verdict("main screen through FUSE / nnn's", z["fuse_main"], n["fuse_main"], 1.0)
    verdict("file looks per entry through FUSE", round(z["fuse_looks"], 2), 1.0, 1.0)
PY
