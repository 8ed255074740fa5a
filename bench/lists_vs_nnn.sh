#!/bin/sh
# zorbel against nnn and GNU Midnight Commander (mc -u) in the same 80x25 pseudo-terminal, in
# one run, on a directory of 498 files and on one of 100,000 (names of 8 to 60 characters):
# time from exec to the complete main screen (zorbel's opening key included), CPU time and bytes
# per Down and per End (End and Home in turn, so that each press moves) at both sizes, and the
# peak memory at 100,000 files, also per entry. Targets: zorbel's main screen at most nnn's at
# both sizes; its CPU per key at 100,000 files within 1.2 times its figure at 498; its memory
# per entry at most nnn's. The 5,000-member ZIP against unzip -l is bench/archive_window_bench.
#   bench/lists_vs_nnn.sh [path/to/zorbel] [RUNS]
set -eu

ZORBEL=${1:-$(dirname "$0")/../build/bin/zorbel}
RUNS=${2:-5}
[ -x "$ZORBEL" ] || { echo "no zorbel at $ZORBEL (pass its path)" >&2; exit 2; }
ZORBEL=$(cd "$(dirname "$ZORBEL")" && pwd)/$(basename "$ZORBEL")
for tool in mc nnn python3; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

TREE=$(mktemp -d "${TMPDIR:-/tmp}/lists_bench.XXXXXX")
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/C/ZORBEL" "$TREE/home" "$TREE/SMALL" "$TREE/LARGE"
ln -s "$ZORBEL" "$TREE/C/ZORBEL/zorbel"
printf 'README\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\n0\r\n0\r\n0\r\n0\r\n' > "$TREE/C/ZORBEL/ZORBEL.DEF"

python3 - "$TREE" "$RUNS" <<'PY'
import fcntl, os, pty, random, select, signal, struct, sys, termios, time

tree = sys.argv[1]
RUNS = int(sys.argv[2])
IDLE = 0.25      # the screen counts as complete after this long without output
PRESSES = 60
DOWN, END, HOME = b"\x1bOB", b"\x1bOF", b"\x1bOH"  # all three put the keypad in application mode


def make_files(where, count):
    """Files of 8 to 60 characters (letters, digits, a few marks), sizes up to 4999 bytes."""
    rng = random.Random(24)
    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
    for i in range(count):
        number = "%d" % i
        length = rng.randint(8, 60)
        name = "".join(rng.choice(letters) for _ in range(max(length - len(number), 0)))
        name = name[:len(name) // 2] + number + name[len(name) // 2:]
        fd = os.open(os.path.join(where, name), os.O_CREAT | os.O_WRONLY, 0o644)
        os.ftruncate(fd, (i * 7919) % 5000)
        os.close(fd)


sizes = {"498": (os.path.join(tree, "SMALL"), 498), "100,000": (os.path.join(tree, "LARGE"), 100000)}
for where, count in sizes.values():
    make_files(where, count)


def spawn(argv, env):
    """argv on a new 80x25 pseudo-terminal as its controlling terminal (posix_spawn: a fork of
    the interpreter would be charged to the program's start)."""
    os.chdir(env["PWD"])
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
               (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2),
               (os.POSIX_SPAWN_CLOSE, master), (os.POSIX_SPAWN_CLOSE, slave)]
    pid = os.posix_spawnp(argv[0], argv, env, file_actions=actions, setsid=True)
    os.close(slave)
    return pid, master


def read_until(fd, marker, start, buf):
    """Reads until `marker` was seen and the output then stayed idle; the time of the last byte."""
    last = start
    seen = False
    while True:
        ready, _, _ = select.select([fd], [], [], IDLE if seen else 60)
        if not ready:
            if seen:
                return last
            raise SystemExit("timed out waiting for %r: %r" % (marker, bytes(buf[-600:])))
        chunk = os.read(fd, 65536)
        last = time.monotonic()
        buf += chunk
        if marker in buf:
            seen = True


def respond(fd):
    """Bytes of the answer to one key."""
    count = 0
    first = None
    while True:
        ready, _, _ = select.select([fd], [], [], 0.05 if first else 2)
        if not ready:
            return count
        chunk = os.read(fd, 65536)
        first = first or time.monotonic()
        count += len(chunk)


def cpu_ns(pid):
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


def programs_in(where, count):
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8",
               HOME=os.path.join(tree, "home"), PWD=where)
    zorbel_env = dict(env, DOS_DRIVES="C=%s;D=%s" % (os.path.join(tree, "C"), where),
                      PATH=os.path.join(tree, "C", "ZORBEL") + ":" + os.environ.get("PATH", ""))
    return {
        "zorbel": ([os.path.join(tree, "C", "ZORBEL", "zorbel")], zorbel_env, b"Press any key"),
        "nnn": (["nnn"], dict(env, NNN_OPTS=""), b"1/%d" % count),
        "mc": (["mc", "-u"], env, b"Quit"),
    }


def keys_cost(pid, fd, presses):
    """CPU ms and bytes per key over the presses."""
    before = cpu_ns(pid)
    sent = 0
    for key in presses:
        os.write(fd, key)
        sent += respond(fd)
    return (cpu_ns(pid) - before) / len(presses) / 1e6, sent / len(presses)


def session(name, where, count, measure):
    argv, env, marker = programs_in(where, count)[name]
    buf = bytearray()
    t0 = time.monotonic()
    pid, fd = spawn(argv, env)
    result = {}
    if name == "zorbel":
        first = read_until(fd, b"Press any key to continue", t0, buf) - t0
        del buf[:]
        pressed = time.monotonic()
        os.write(fd, b" ")
        result["main"] = first + read_until(fd, b"Enter command, F1 for help", pressed, buf) - pressed
    else:
        result["main"] = read_until(fd, marker, t0, buf) - t0
    if measure:
        result["down_cpu"], result["down_bytes"] = keys_cost(pid, fd, [DOWN] * PRESSES)
        result["end_cpu"], result["end_bytes"] = keys_cost(pid, fd, [END, HOME] * (PRESSES // 2))
        result["peak"] = peak_kib(pid)
    stop(pid, fd)
    return result


names = ["zorbel", "nnn", "mc"]
figures = {}
# The starts go round the programs in turn, so that a change of the machine's load falls on
# all three rather than on whichever ran at the time.
for size, (where, count) in sizes.items():
    mains = {name: [] for name in names}
    for _ in range(RUNS):
        for name in names:
            mains[name].append(session(name, where, count, False)["main"])
    for name in names:
        keys = session(name, where, count, True)
        figures[(size, name)] = dict(keys, main=sorted(mains[name])[RUNS // 2])

print("80x25 pseudo-terminal, medians of %d starts, %d presses per key figure" % (RUNS, PRESSES))
print("%-40s %12s %12s %12s" % ("", *names))


def row(label, form, size, key, scale=1.0):
    print(("%-40s" + (" %12" + form) * 3) %
          ((label,) + tuple(figures[(size, n)][key] * scale for n in names)))


for size in sizes:
    print("%s files:" % size)
    row("  exec to complete main screen ms", ".1f", size, "main", 1000)
    row("  CPU per Down ms", ".3f", size, "down_cpu")
    row("  bytes per Down", ".1f", size, "down_bytes")
    row("  CPU per End/Home ms", ".3f", size, "end_cpu")
    row("  bytes per End/Home", ".1f", size, "end_bytes")
    row("  peak memory KiB (VmHWM)", "d", size, "peak")
small, large = "498", "100,000"
for n in names:
    f = figures[(large, n)]
    f["per_entry"] = (f["peak"] - figures[(small, n)]["peak"]) * 1024.0 / (100000 - 498)
print("%-40s %12.1f %12.1f %12.1f" % ("memory per entry bytes (100,000 vs 498)",
                                      *(figures[(large, n)]["per_entry"] for n in names)))


def verdict(label, ours, theirs, limit):
    ratio = ours / theirs if theirs else float("inf")
    print("%-48s %6.2f (target at most %.2f) %s" % (label, ratio, limit,
                                                    "ok" if ratio <= limit else "OVER TARGET"))


z = lambda size: figures[(size, "zorbel")]
nn = lambda size: figures[(size, "nnn")]
verdict("main screen / nnn's, 498 files", z(small)["main"], nn(small)["main"], 1.0)
verdict("main screen / nnn's, 100,000 files", z(large)["main"], nn(large)["main"], 1.0)
verdict("CPU per Down, 100,000 / 498 files", z(large)["down_cpu"], z(small)["down_cpu"], 1.2)
verdict("CPU per End/Home, 100,000 / 498 files", z(large)["end_cpu"], z(small)["end_cpu"], 1.2)
verdict("memory per entry / nnn's", z(large)["per_entry"], nn(large)["per_entry"], 1.0)
PY
