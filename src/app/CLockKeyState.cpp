/*
 * Reads the keyboard's Caps Lock, Num Lock and Scroll Lock indicators from the X server through
 * XKB, but only in builds with X11 and xcb support. In other builds, or when the application is
 * not running on an X11 display, Query returns nullopt.
 */
#include "CLockKeyState.h"

#include <QGuiApplication>

#if defined(LUMORA_HAVE_X11) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#define LUMORA_QUERY_X11_INDICATORS 1
#endif

namespace lumora {

#ifdef LUMORA_QUERY_X11_INDICATORS
namespace {

bool IndicatorOn(Display* display, const char* name)
{
    // Only an atom that already exists is looked up. An indicator name the server never defined
    // gives None and counts as off.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    return atom != None && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}

}  // namespace
#endif

std::optional<CLockKeyState> CLockKeyState::Query()
{
#ifdef LUMORA_QUERY_X11_INDICATORS
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    CLockKeyState state;
    state.capsLock = IndicatorOn(display, "Caps Lock");
    state.numLock = IndicatorOn(display, "Num Lock");
    state.scrollLock = IndicatorOn(display, "Scroll Lock");
    return state;
#else
    return std::nullopt;
#endif
}

}  // namespace lumora
