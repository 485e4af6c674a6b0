#!/usr/bin/env python3
"""export_test.py LUMORA LUMORA-RENDER: under openbox in a private Xvfb,
exports a project as a 1920 x 1080 dithered PNG through the File menu, the
export dialog and the file dialog, typing as a user does, and compares the
file with what lumora-render --size 1920x1080 --dither writes (within one
level). Then copies the gradient as CSS and as SVG from the Edit menu and
reads the clipboard back with xclip: the texts must be those of
lumora-render --css and --svg. The document stays unmodified, so the
window then closes without a prompt. Every wait is bounded."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from make_project import write_project
from wm_test import HERE, Failure, Session, print_logs, wait_for

SCREEN = (1280, 800)
# 16:9, so that the kept proportions make 1920 x 1080 of a width of 1920.
PROJECT_SIZE = (480, 270)
TITLE = "band.vantelproj - Lumora"


def keys(session, window, *names):
    """Presses keys in the window, as from the keyboard."""
    session.run(["xdotool", "windowactivate", "--sync", window])
    for name in names:
        session.run(["xdotool", "key", "--clearmodifiers", name])
        time.sleep(0.2)


def type_text(session, text):
    session.run(["xdotool", "type", "--delay", "20", text])


def clipboard(session, target):
    return subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"], env=session.env,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=20).stdout.decode()


def export_png(session, window, output):
    keys(session, window, "alt+f", "e")
    dialog = wait_for("the export dialog", 20, lambda: session.window("エクスポート"))
    # The size's label leads to the width; the height follows it.
    keys(session, dialog, "alt+s", "ctrl+a")
    type_text(session, "1920")
    keys(session, dialog, "alt+d", "Return")
    files = wait_for("the file dialog", 20, lambda: session.window("名前を付けて保存"))
    keys(session, files, "ctrl+a")
    type_text(session, output)
    keys(session, files, "Return")
    wait_for("the exported file", 120, lambda: True if os.path.exists(output) else None, interval=0.2)
    wait_for("the export to end", 60, lambda: None if session.window("エクスポート") else True)


def rgb_pixels(path):
    """(width, height, RGB bytes) of an image file, through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, stdout=subprocess.PIPE, text=True,
                          timeout=60).stdout.split()
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, stdout=subprocess.PIPE,
                            timeout=60).stdout
    return int(size[0]), int(size[1]), pixels


def compare_images(exported, reference):
    width, height, pixels = rgb_pixels(exported)
    if (width, height) != (1920, 1080):
        raise Failure(f"the export is {width} x {height}, not 1920 x 1080")
    expected = rgb_pixels(reference)
    if expected[:2] != (width, height) or len(expected[2]) != len(pixels):
        raise Failure(f"lumora-render's picture is {expected[0]} x {expected[1]}")
    worst = max(map(lambda a, b: abs(a - b), pixels, expected[2]))
    if worst > 1:
        raise Failure(f"the export's pixels differ from lumora-render's by up to {worst} levels")
    print("export test: the 1920 x 1080 dithered export matches lumora-render")


def check_copy(session, window, key, target, expected, label):
    keys(session, window, "alt+e", key)
    text = wait_for(f"{label} on the clipboard", 20,
                    lambda: clipboard(session, target) if clipboard(session, target) == expected else None, 0.3)
    print(f"export test: {label} on the clipboard as {target}: {text.splitlines()[0][:60]}")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: export_test.py LUMORA LUMORA-RENDER")
    lumora, render = (os.path.abspath(p) for p in sys.argv[1:])
    work = tempfile.mkdtemp(prefix="lumora-export-test.")
    session = None
    app = None
    try:
        project = os.path.join(work, "band.vantelproj")
        write_project(project, *PROJECT_SIZE)
        reference = os.path.join(work, "reference.png")
        svg = os.path.join(work, "reference.svg")
        subprocess.run([render, "--size", "1920x1080", "--dither", project, reference], check=True, timeout=120)
        subprocess.run([render, "--svg", svg, project], check=True, timeout=60)
        css = subprocess.run([render, "--css", project], check=True, timeout=60, stdout=subprocess.PIPE,
                             text=True).stdout.rstrip("\n")
        with open(svg) as f:
            svg_text = f.read()

        session = Session(work, SCREEN)
        app = session.start([lumora, project], log="lumora.log")

        def shown():
            if app.poll() is not None:
                raise Failure(f"lumora ended with status {app.returncode}")
            return session.window(TITLE)
        window = wait_for("the window", 60, shown)
        time.sleep(1.0)

        exported = os.path.join(work, "out", "export.png")
        os.makedirs(os.path.dirname(exported))
        export_png(session, window, exported)
        compare_images(exported, reference)
        check_copy(session, window, "s", "text/plain", css, "the CSS")
        check_copy(session, window, "v", "image/svg+xml", svg_text, "the SVG")
        if session.window(TITLE) != window:
            raise Failure("the caption changed: the export touched the document")

        subprocess.run([sys.executable, os.path.join(HERE, "close_window.py"), window], env=session.env,
                       check=True, timeout=20)
        status = app.wait(60)
        if status != 0:
            raise Failure(f"lumora ended with status {status}")
        if sorted(os.listdir(os.path.dirname(exported))) != ["export.png"]:
            raise Failure(f"the export's folder holds {os.listdir(os.path.dirname(exported))}")
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print_logs(work)
        sys.exit(f"export test: {error}")
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait()
        if session:
            session.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
