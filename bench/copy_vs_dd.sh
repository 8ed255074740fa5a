#!/bin/sh
# zorbel's Alt-C of one 10^9-byte file against `dd bs=10000` and `cp` of the same file, run in
# turns on the same source and destination directories (the source stays in the page cache for
# all three). zorbel's time runs from the Enter that accepts the file name to the last byte of
# the screen after the windows are read again. Targets: at most 1.2 times cp's time, and a peak
# memory at most 16 MiB above zorbel's own before the copies.
#   bench/copy_vs_dd.sh [path/to/zorbel] [bytes]
set -eu

ZORBEL=${1:-$(dirname "$0")/../build/bin/zorbel}
SIZE=${2:-1000000000}
[ -x "$ZORBEL" ] || { echo "no zorbel at $ZORBEL (pass its path)" >&2; exit 2; }
ZORBEL=$(cd "$(dirname "$ZORBEL")" && pwd)/$(basename "$ZORBEL")
command -v python3 > /dev/null || { echo "python3 is needed to drive the terminal" >&2; exit 2; }

TREE=$(mktemp -d "${TMPDIR:-/tmp}/copy_bench.XXXXXX")
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/C/ZORBEL" "$TREE/D" "$TREE/home"
# Real bytes, not a sparse file: a hole would be read without touching any page.
head -c "$SIZE" /dev/urandom > "$TREE/C/BIG.BIN"
ln -s "$ZORBEL" "$TREE/C/ZORBEL/zorbel"
printf 'README\r\n\r\nC:\\\r\nD:\\\r\n\r\n\r\nN\r\nN\r\n0\r\n0\r\n0\r\n0\r\n' > "$TREE/C/ZORBEL/ZORBEL.DEF"

python3 - "$TREE" "$SIZE" <<'PY'
import fcntl, os, pty, select, signal, struct, subprocess, sys, termios, time

tree, size = sys.argv[1], int(sys.argv[2])
src = os.path.join(tree, "C", "BIG.BIN")
dst = os.path.join(tree, "D", "BIG.BIN")
RUNS = 5
IDLE = 0.25


def spawn(argv, env):
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
               (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2),
               (os.POSIX_SPAWN_CLOSE, master), (os.POSIX_SPAWN_CLOSE, slave)]
    pid = os.posix_spawnp(argv[0], argv, env, file_actions=actions, setsid=True)
    os.close(slave)
    return pid, master


def read_until(fd, marker, buf, timeout=120):
    """Reads until `marker` is seen and the output then stays idle; the time of the last byte."""
    last = None
    seen = False
    while True:
        ready, _, _ = select.select([fd], [], [], IDLE if seen else timeout)
        if not ready:
            if seen:
                return last
            raise SystemExit("timed out waiting for %r: %r" % (marker, bytes(buf[-400:])))
        chunk = os.read(fd, 65536)
        last = time.monotonic()
        buf += chunk
        if marker in buf:
            seen = True


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def fresh():
    if os.path.exists(dst):
        os.unlink(dst)
    # The previous run's gigabyte of dirty pages is written out first, untimed: otherwise the
    # writeback it causes throttles whichever copy comes next.
    os.sync()


def timed(argv):
    fresh()
    t0 = time.monotonic()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - t0


env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", HOME=os.path.join(tree, "home"),
           DOS_DRIVES="C=%s;D=%s" % (os.path.join(tree, "C"), os.path.join(tree, "D")),
           PATH=os.path.join(tree, "C", "ZORBEL") + ":" + os.environ.get("PATH", ""))
os.chdir(os.path.join(tree, "C", "ZORBEL"))
pid, fd = spawn([os.path.join(tree, "C", "ZORBEL", "zorbel")], env)
buf = bytearray()
read_until(fd, b"Press any key to continue", buf)
os.write(fd, b" ")
read_until(fd, b"Enter command, F1 for help", buf)
before = peak_kib(pid)


def zorbel_copy():
    fresh()
    del buf[:]
    os.write(fd, b"\x1bc")  # Alt-C
    read_until(fd, b"Enter file mask", buf)
    del buf[:]
    t0 = time.monotonic()
    os.write(fd, b"BIG.BIN\r")
    done = read_until(fd, b"Enter command, F1 for help", buf, timeout=600)
    if os.path.getsize(dst) != size:
        raise SystemExit("zorbel's copy has %d bytes" % os.path.getsize(dst))
    return done - t0


dd, cp, zb = [], [], []
timed(["cp", src, dst])  # one warm-up pass, so that every run finds the source cached
for _ in range(RUNS):
    dd.append(timed(["dd", "if=" + src, "of=" + dst, "bs=10000"]))
    cp.append(timed(["cp", src, dst]))
    zb.append(zorbel_copy())
peak = peak_kib(pid)
os.kill(pid, signal.SIGTERM)
os.waitpid(pid, 0)
os.close(fd)

median = lambda xs: sorted(xs)[len(xs) // 2]
print("one file of %d bytes, %d runs in turns, medians" % (size, RUNS))
print("%-28s %10.3f s" % ("dd bs=10000", median(dd)))
print("%-28s %10.3f s" % ("cp", median(cp)))
print("%-28s %10.3f s" % ("zorbel Alt-C", median(zb)))
print("%-28s %10.2f" % ("zorbel / dd", median(zb) / median(dd)))
ratio = median(zb) / median(cp)
print("%-28s %10.2f (target at most 1.20) %s" % ("zorbel / cp", ratio,
                                                  "ok" if ratio <= 1.2 else "OVER TARGET"))
print("%-28s %10d KiB" % ("zorbel peak memory (VmHWM)", peak))
above = peak - before
print("%-28s %10d KiB (target at most %d KiB) %s" % ("... above its peak at start", above,
                                                       16 * 1024,
                                                       "ok" if above <= 16 * 1024 else "OVER TARGET"))
PY
