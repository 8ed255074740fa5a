#!/bin/sh
# zorbel against GNU Midnight Commander (mc -u) and nnn in pseudo-terminals of 80x25 and 200x60,
# in one run, on the same directory of 498 files: bytes and CPU time per Down key at both sizes,
# and bytes of the first full screen at 200x60 (zorbel's main screen after the opening key, the
# opening box counted too). Targets at 200x60: bytes per Down at most 0.8 of mc's and at most
# nnn's; the first full screen at most mc's.
# The pseudo-terminal answers zorbel's question about left and right margins as xterm does
# (mc and nnn ask nothing); zorbel is also measured on a terminal that leaves it unanswered, as
# VTE, tmux or screen would, where half-width lists cannot be scrolled by the terminal.
#   bench/screen_sizes_vs_mc.sh [path/to/zorbel]
set -eu

ZORBEL=${1:-$(dirname "$0")/../build/bin/zorbel}
[ -x "$ZORBEL" ] || { echo "no zorbel at $ZORBEL (pass its path)" >&2; exit 2; }
ZORBEL=$(cd "$(dirname "$ZORBEL")" && pwd)/$(basename "$ZORBEL")
command -v mc > /dev/null || { echo "mc is not installed (Debian package mc)" >&2; exit 2; }
command -v nnn > /dev/null || { echo "nnn is not installed (Debian package nnn)" >&2; exit 2; }
command -v python3 > /dev/null || { echo "python3 is needed to drive the terminals" >&2; exit 2; }

TREE=$(mktemp -d "${TMPDIR:-/tmp}/sizes_bench.XXXXXX")
trap 'rm -rf "$TREE"' EXIT
# 498 files in a directory below the root: with "." and ".." zorbel lists 500 entries.
mkdir -p "$TREE/D/FILES" "$TREE/C/ZORBEL" "$TREE/home"
i=0
while [ "$i" -lt 498 ]; do
  head -c $(( (i * 37) % 5000 )) /dev/zero > "$TREE/D/FILES/FILE$i.DAT"
  i=$((i + 1))
done
ln -s "$ZORBEL" "$TREE/C/ZORBEL/zorbel"
printf 'README\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\n0\r\n0\r\n0\r\n0\r\n' > "$TREE/C/ZORBEL/ZORBEL.DEF"

python3 - "$TREE" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time

tree = sys.argv[1]
files = os.path.join(tree, "D", "FILES")
IDLE = 0.25      # the screen counts as complete after this long without output
PRESSES = 100
DOWN = b"\x1bOB"  # all three put the keypad into application mode
SIZES = ((25, 80), (60, 200))


def spawn(argv, env, rows, cols):
    os.chdir(env["PWD"])
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
               (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2),
               (os.POSIX_SPAWN_CLOSE, master), (os.POSIX_SPAWN_CLOSE, slave)]
    pid = os.posix_spawnp(argv[0], argv, env, file_actions=actions, setsid=True)
    os.close(slave)
    return pid, master


MARGINS_ASKED = b"\x1b[?69$p"        # DECRQM for DECLRMM
MARGINS_ANSWER = b"\x1b[?69;2$y"     # xterm: known, reset


def take(fd, answers):
    chunk = os.read(fd, 65536)
    if answers and MARGINS_ASKED in chunk:
        os.write(fd, MARGINS_ANSWER)
    return chunk


def read_until(fd, marker, buf, answers):
    """Reads until `marker` has been seen and the output has then been idle."""
    seen = False
    while True:
        ready, _, _ = select.select([fd], [], [], IDLE if seen else 10)
        if not ready:
            if seen:
                return
            raise SystemExit("timed out waiting for %r: %r" % (marker, bytes(buf[-600:])))
        buf += take(fd, answers)
        if marker in buf:
            seen = True


def respond(fd, answers):
    """Bytes of the answer to one key."""
    count = 0
    first = True
    while True:
        ready, _, _ = select.select([fd], [], [], 2 if first else 0.05)
        if not ready:
            return count
        count += len(take(fd, answers))
        first = False


def cpu_ns(pid):
    with open("/proc/%d/schedstat" % pid) as stat:
        return int(stat.read().split()[0])


def stop(pid, fd):
    os.kill(pid, signal.SIGTERM)
    time.sleep(0.1)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8",
           HOME=os.path.join(tree, "home"), PWD=files)
zorbel = ([os.path.join(tree, "C", "ZORBEL", "zorbel")],
          dict(env, DOS_DRIVES="C=%s;D=%s" % (os.path.join(tree, "C"), os.path.join(tree, "D")),
               PATH=os.path.join(tree, "C", "ZORBEL") + ":" + os.environ.get("PATH", "")),
          b"Enter command, F1 for help", True)
programs = {
    "zorbel": zorbel,
    "silent": zorbel[:3] + (False,),
    "mc": (["mc", "-u"], env, b"Quit", True),
    "nnn": (["nnn"], dict(env, NNN_OPTS=""), b"1/498", True),
}


def session(name, rows, cols):
    argv, penv, marker, answers = programs[name]
    pid, fd = spawn(argv, penv, rows, cols)
    buf = bytearray()
    if argv is zorbel[0]:
        read_until(fd, b"Press any key to continue", buf, answers)
        os.write(fd, b" ")
    read_until(fd, marker, buf, answers)
    first = len(buf)
    before = cpu_ns(pid)
    sent = [0] * PRESSES
    for i in range(PRESSES):
        os.write(fd, DOWN)
        sent[i] = respond(fd, answers)
    cpu = (cpu_ns(pid) - before) / PRESSES / 1e6
    stop(pid, fd)
    return {"first": first, "bytes": sum(sent) / PRESSES, "cpu": cpu}


figures = {(name, size): session(name, *size) for size in SIZES for name in programs}
print("directory: 498 files; %d Down keys per program and size" % PRESSES)
print("%-34s %12s %12s %12s %12s" % ("", "zorbel", "(unanswered)", "mc -u", "nnn"))
for rows, cols in SIZES:
    at = "%dx%d" % (cols, rows)
    for key, label, form in (("first", "bytes of the first full screen", "%12d"),
                             ("bytes", "bytes per Down", "%12.1f"),
                             ("cpu", "CPU per Down ms", "%12.3f")):
        values = tuple(figures[(n, (rows, cols))][key] for n in ("zorbel", "silent", "mc", "nnn"))
        print(("%-34s" + form * 4) % ((label + " " + at,) + values))


def verdict(label, ours, theirs, limit):
    ratio = ours / theirs if theirs else float("inf")
    print("%-44s %8.2f (target at most %.2f) %s" % (label, ratio, limit,
                                                    "ok" if ratio <= limit else "OVER TARGET"))


big = (60, 200)
z, m, n = (figures[(name, big)] for name in ("zorbel", "mc", "nnn"))
verdict("bytes per Down at 200x60 / mc's", z["bytes"], m["bytes"], 0.8)
verdict("bytes per Down at 200x60 / nnn's", z["bytes"], n["bytes"], 1.0)
verdict("first full screen at 200x60 / mc's", z["first"], m["first"], 1.0)
PY
