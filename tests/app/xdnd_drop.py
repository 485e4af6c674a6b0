#!/usr/bin/env python3
"""xdnd_drop.py WINDOW X Y FILE: drops FILE on the X11 window WINDOW at the
screen point (X, Y) as a file manager does, by the XDND protocol (version
5) with the copy action, and serves the file's URI from the XdndSelection
while the target asks for it. Exit status 0 when the target accepted the
drag and finished the drop within ten seconds."""
import ctypes
import ctypes.util
import sys
import time
import urllib.parse

CLIENT_MESSAGE = 33
SELECTION_REQUEST = 30
SELECTION_NOTIFY = 31
PROP_MODE_REPLACE = 0
XDND_VERSION = 5
TIMEOUT = 10.0


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XSelectionRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent),
                ("xselectionrequest", XSelectionRequestEvent), ("xselection", XSelectionEvent),
                ("pad", ctypes.c_long * 24)]


class Xlib:
    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XCreateSimpleWindow.restype = ctypes.c_ulong
        lib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        lib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(XEvent)]
        for name in ("XFlush", "XPending", "XCloseDisplay"):
            getattr(lib, name).argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.lib = lib


class Drag:
    def __init__(self, target, uri):
        self.x = Xlib().lib
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            sys.exit("xdnd_drop.py: cannot open the display")
        self.target = target
        self.data = uri.encode() + b"\r\n"
        self.source = self.x.XCreateSimpleWindow(self.display, self.x.XDefaultRootWindow(self.display),
                                                 0, 0, 1, 1, 0, 0, 0)
        self.atom = {name: self.x.XInternAtom(self.display, name.encode(), 0) for name in (
            "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus", "XdndDrop",
            "XdndFinished", "XdndActionCopy", "text/uri-list")}
        self.x.XSetSelectionOwner(self.display, self.atom["XdndSelection"], self.source, 0)

    def send(self, message, *data):
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = self.target
        event.xclient.message_type = self.atom[message]
        event.xclient.format = 32
        event.xclient.data[0] = self.source
        for i, value in enumerate(data, start=1):
            event.xclient.data[i] = value
        self.x.XSendEvent(self.display, self.target, 0, 0, ctypes.byref(event))
        self.x.XFlush(self.display)

    def serve(self, request):
        """Answers a request for the selection: the URI list, nothing else."""
        reply = XEvent()
        reply.xselection.type = SELECTION_NOTIFY
        reply.xselection.requestor = request.requestor
        reply.xselection.selection = request.selection
        reply.xselection.target = request.target
        reply.xselection.time = request.time
        reply.xselection.property = 0
        if request.target == self.atom["text/uri-list"] and request.property:
            self.x.XChangeProperty(self.display, request.requestor, request.property, request.target, 8,
                                   PROP_MODE_REPLACE, self.data, len(self.data))
            reply.xselection.property = request.property
        self.x.XSendEvent(self.display, request.requestor, 0, 0, ctypes.byref(reply))
        self.x.XFlush(self.display)

    def wait(self, message):
        """The data of the next `message` sent to the source, serving the
        selection meanwhile; None after the timeout."""
        deadline = time.monotonic() + TIMEOUT
        event = XEvent()
        while time.monotonic() < deadline:
            if not self.x.XPending(self.display):
                time.sleep(0.01)
                continue
            self.x.XNextEvent(self.display, ctypes.byref(event))
            if event.type == SELECTION_REQUEST:
                self.serve(event.xselectionrequest)
            elif event.type == CLIENT_MESSAGE and event.xclient.message_type == self.atom[message]:
                return list(event.xclient.data)
        return None

    def drop(self, x, y):
        self.send("XdndEnter", XDND_VERSION << 24, self.atom["text/uri-list"], 0, 0)
        self.send("XdndPosition", 0, (x << 16) | y, 0, self.atom["XdndActionCopy"])
        status = self.wait("XdndStatus")
        if status is None or not status[1] & 1:
            return "the window did not accept the drag" if status else "no answer to the drag"
        self.send("XdndDrop", 0, 0)
        if self.wait("XdndFinished") is None:
            return "the window did not finish the drop"
        return None


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: xdnd_drop.py WINDOW X Y FILE")
    uri = "file://" + urllib.parse.quote(sys.argv[4])
    drag = Drag(int(sys.argv[1], 0), uri)
    problem = drag.drop(int(sys.argv[2]), int(sys.argv[3]))
    drag.x.XCloseDisplay(drag.display)
    if problem:
        sys.exit("xdnd_drop.py: " + problem)


if __name__ == "__main__":
    main()
