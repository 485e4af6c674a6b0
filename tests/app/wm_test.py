#!/usr/bin/env python3
"""wm_test.py LUMORA [SCREENSHOT]: starts Lumora under a real window manager
(openbox in a private Xvfb) at 1920 x 1080 and at 1280 x 800, once with a
new document and once with a project named on the command line. In the
first screenshot of the maximised window that shows the canvas, the image
must be centred in the canvas within one pixel, and it must still be there
a moment later. At 1280 x 800 a file that is no project and then the
project are dropped on the canvas (XDND, as from a file manager): the first
brings the message and leaves the document, the second opens. Lumora runs
in the C locale, in Japanese; at 1280 x 800 it also starts a new document
with LANG=en_US.UTF-8, in English ("Untitled - Lumora").
SCREENSHOT, when given, receives the 1280 x 800 screenshot of the new
document, and SCREENSHOT with "-en" before its extension that of the
English one. Every wait is bounded; every process started here is
ended on any way out."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from make_project import write_project

HERE = os.path.dirname(os.path.abspath(__file__))
SCREENS = [(1920, 1080), (1280, 800)]
# The two colours of the default background pattern, as screen pixels.
CHECKER = (b"\x80\x80\x80", b"\x76\x76\x76")
# Rows and columns of the canvas hold at least this many checker pixels;
# stray grey pixels elsewhere in the window do not.
MIN_CHECKER_RUN = 100
# A left-to-right project of odd width and height, red to blue.
PROJECT_SIZE = (301, 199)
STARTING_SIZE = (400, 400)


# What the test runs besides lumora.
PROGRAMS = ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import", "convert")


class Failure(Exception):
    pass


def wait_for(what, seconds, probe, interval=0.1):
    """Calls probe until it returns something other than None."""
    deadline = time.monotonic() + seconds
    while True:
        result = probe()
        if result is not None:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


class Screenshot:
    """An RGB screenshot of the root window."""

    def __init__(self, env):
        ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=env, check=True,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout
        fields = ppm.split(maxsplit=4)
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure("the screenshot is no 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = fields[4]
        self.ppm = ppm

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        start = (y * self.width + x0) * 3
        return self.pixels[start:start + (x1 - x0) * 3]

    def is_checker(self, x, y):
        start = (y * self.width + x) * 3
        return self.pixels[start:start + 3] in CHECKER

    def save_png(self, path):
        subprocess.run(["convert", "ppm:-", path], input=self.ppm, check=True, timeout=20)


def checker_count(row):
    return sum(row.count(c) for c in CHECKER)


def longest_run(flags):
    """(first, last) of the longest run of true flags, or None."""
    best, start = None, None
    for i, flag in enumerate(list(flags) + [False]):
        if flag and start is None:
            start = i
        elif not flag and start is not None:
            if best is None or i - 1 - start > best[1] - best[0]:
                best = (start, i - 1)
            start = None
    return best


def find_canvas(shot):
    """The canvas's client rectangle (left, top, right, bottom, inclusive)
    as the area of the checkerboard, or None when none is shown."""
    rows = longest_run(checker_count(shot.row(y)) >= MIN_CHECKER_RUN for y in range(shot.height))
    if rows is None:
        return None
    top, bottom = rows
    # The top row of the canvas is background from side to side.
    cols = longest_run(shot.is_checker(x, top) for x in range(shot.width))
    if cols is None:
        return None
    return (cols[0], top, cols[1], bottom)


def find_image(shot, canvas):
    """The rectangle of the pixels inside the canvas that are no background."""
    left, top, right, bottom = canvas
    width = right - left + 1
    found = None
    for y in range(top, bottom + 1):
        if checker_count(shot.row(y, left, right + 1)) == width:
            continue
        x0 = next(x for x in range(left, right + 1) if not shot.is_checker(x, y))
        x1 = next(x for x in range(right, left - 1, -1) if not shot.is_checker(x, y))
        if found is None:
            found = [x0, y, x1, y]
        else:
            found = [min(found[0], x0), found[1], max(found[2], x1), y]
    return found


def check_centred(shot, expected_size, label):
    canvas = find_canvas(shot)
    if canvas is None:
        raise Failure(f"{label}: no canvas in the screenshot")
    image = find_image(shot, canvas)
    if image is None:
        raise Failure(f"{label}: no image in the canvas {canvas}")
    size = (image[2] - image[0] + 1, image[3] - image[1] + 1)
    if size != expected_size:
        raise Failure(f"{label}: the image in the canvas {canvas} is {size}, not {expected_size}")
    # Margins on either side differ by at most 2: the centres by at most 1.
    margins = (image[0] - canvas[0], canvas[2] - image[2], image[1] - canvas[1], canvas[3] - image[3])
    if abs(margins[0] - margins[1]) > 2 or abs(margins[2] - margins[3]) > 2:
        raise Failure(f"{label}: the image {image} is not centred in the canvas {canvas} "
                      f"(margins left, right, top, bottom: {margins})")
    return canvas, image


class Session:
    """Xvfb with openbox, and the processes started in it."""

    def __init__(self, work, screen):
        self.work = work
        self.processes = []
        self.env = None
        # A display number taken at the same moment by another test's server
        # costs a new start.
        for attempt in range(3):
            try:
                self.start_display(screen)
                return
            except Failure:
                self.close()
                if attempt == 2:
                    raise
            except BaseException:
                self.close()
                raise

    def start_display(self, screen):
        display_r, display_w = os.pipe()
        # -noreset: a server resetting as its last client leaves refuses new ones.
        self.start(["Xvfb", "-displayfd", str(display_w), "-screen", "0", "%dx%dx24" % screen,
                    "-nolisten", "tcp", "-noreset"], pass_fds=(display_w,), log="xvfb.log")
        os.close(display_w)
        with os.fdopen(display_r) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise Failure("Xvfb did not start")
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env = dict(os.environ, DISPLAY=":" + display, XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                        XDG_CACHE_HOME=os.path.join(self.work, "cache"), XDG_RUNTIME_DIR=runtime,
                        LC_ALL="C.UTF-8")
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        wm = self.start(["openbox", "--sm-disable"], log="openbox.log")

        def wm_running():
            if wm.poll() is not None:
                raise Failure(f"openbox ended with status {wm.returncode}")
            return True if "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]) else None
        wait_for("openbox", 20, wm_running)
        # The pointer away from the canvas: no overlay in the screenshots.
        self.run(["xdotool", "mousemove", "0", "0"])

    def start(self, command, log, env=None, **kwargs):
        """env: variables to change in the session's environment."""
        with open(os.path.join(self.work, log), "ab") as out:
            process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT,
                                       env=dict(self.env, **env) if env else self.env, **kwargs)
        self.processes.append(process)
        return process

    def run(self, command):
        return subprocess.run(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True, timeout=20).stdout

    def window(self, title):
        for line in self.run(["xwininfo", "-root", "-tree"]).splitlines():
            if f'"{title}":' in line:
                return line.split()[0]
        return None

    def maximised(self, window):
        state = self.run(["xprop", "-id", window, "_NET_WM_STATE"])
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state

    def close(self):
        processes, self.processes = self.processes, []
        for process in reversed(processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def run_lumora(session, lumora, arguments, title, expected_size, label, then=None, env=None):
    """Starts Lumora (env: variables to change), checks the centring, runs
    then(window, canvas) if given, closes it; the first screenshot."""
    app = session.start([lumora] + arguments, log="lumora.log", env=env)
    try:
        def shown():
            if app.poll() is not None:
                raise Failure(f"{label}: lumora ended with status {app.returncode} before showing its window")
            return session.window(title)
        window = wait_for(f"{label}: the window {title}", 60, shown)

        def first_canvas():
            shot = Screenshot(session.env)
            return shot if find_canvas(shot) is not None else None
        first = wait_for(f"{label}: the canvas on screen", 60, first_canvas, interval=0.05)
        if not session.maximised(window):
            raise Failure(f"{label}: the window showing the canvas is not maximised")
        canvas, image = check_centred(first, expected_size, label + ", first screenshot")
        time.sleep(1.0)
        later = check_centred(Screenshot(session.env), expected_size, label + ", a second later")
        if later != (canvas, image):
            raise Failure(f"{label}: the image moved from {image} in {canvas} to {later[1]} in {later[0]}")
        if then:
            window = then(window, canvas)
        subprocess.run([sys.executable, os.path.join(HERE, "close_window.py"), window], env=session.env,
                       check=True, timeout=20)
        status = app.wait(60)
        if status != 0:
            raise Failure(f"{label}: lumora ended with status {status}")
        print(f"wm test: {label}: image {image} centred in canvas {canvas}")
        return first
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()


def drop_files(session, project, other):
    """Drops files on the canvas of the window titled 無題 - Lumora: one that
    is no project brings the message and leaves the document; the project
    then opens. Returns the window."""
    def drop(window, canvas, path):
        x, y = (canvas[0] + canvas[2]) // 2, (canvas[1] + canvas[3]) // 2
        subprocess.run([sys.executable, os.path.join(HERE, "xdnd_drop.py"), window, str(x), str(y), path],
                       env=session.env, check=True, timeout=30)

    def then(window, canvas):
        drop(window, canvas, other)
        box = wait_for("the message for a dropped file that is no project", 20,
                       lambda: session.window("Lumora"))
        subprocess.run([sys.executable, os.path.join(HERE, "close_window.py"), box], env=session.env,
                       check=True, timeout=20)
        wait_for("the message to close", 20, lambda: None if session.window("Lumora") else True)
        if session.window("無題 - Lumora") != window:
            raise Failure("the document changed after a dropped file that is no project")
        drop(window, canvas, project)
        opened = wait_for("the dropped project to open", 20, lambda: session.window("band.vantelproj - Lumora"))
        print("wm test: a dropped picture was refused, a dropped project opened")
        return opened
    return then


def print_logs(work):
    """The last lines of the session's logs in work, on standard error."""
    for log in ("lumora.log", "openbox.log", "xvfb.log"):
        path = os.path.join(work, log)
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                for line in f.read().splitlines()[-20:]:
                    print(f"{log}: {line}", file=sys.stderr)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: wm_test.py LUMORA [SCREENSHOT]")
    missing = [program for program in PROGRAMS if not shutil.which(program)]
    if missing:
        sys.exit("wm test: missing program(s): %s (tools/install-deps.sh installs them)" % " ".join(missing))
    lumora = os.path.abspath(sys.argv[1])
    screenshot_path = sys.argv[2] if len(sys.argv) == 3 else None
    work = tempfile.mkdtemp(prefix="lumora-wm-test.")
    session = None
    try:
        project = os.path.join(work, "band.vantelproj")
        write_project(project, *PROJECT_SIZE)
        picture = os.path.join(work, "picture.png")
        with open(picture, "wb") as f:
            f.write(b"not a project")
        for screen in SCREENS:
            session = Session(work, screen)
            name = "%dx%d" % screen
            then = drop_files(session, project, picture) if screen == SCREENS[-1] else None
            first = run_lumora(session, lumora, [], "無題 - Lumora", STARTING_SIZE, name + ", new document", then)
            if screenshot_path and screen == SCREENS[-1]:
                first.save_png(screenshot_path)
            run_lumora(session, lumora, [project], "band.vantelproj - Lumora", PROJECT_SIZE,
                       name + ", named project")
            if screen == SCREENS[-1]:
                english = run_lumora(session, lumora, [], "Untitled - Lumora", STARTING_SIZE, name + ", in English",
                                     env={"LC_ALL": "", "LANG": "en_US.UTF-8"})
                if screenshot_path:
                    stem, extension = os.path.splitext(screenshot_path)
                    english.save_png(stem + "-en" + extension)
            session.close()
            session = None
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print_logs(work)
        sys.exit(f"wm test: {error}")
    finally:
        if session:
            session.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
