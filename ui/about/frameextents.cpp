/*
 * Learns the size of a window's future frame by reading a property of that window over Qt's own
 * xcb connection. AskWindowManager first makes sure that the root window lists the request as
 * supported, then takes extents the window already has, and otherwise sends the request and polls
 * until they appear or time runs out. Each helper frees the reply it fetched, so callers get plain
 * values. Built without OSTRA_X11_FRAME_EXTENTS, it answers nothing.
 */
#include "ui/about/frameextents.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(OSTRA_X11_FRAME_EXTENTS)
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#endif

namespace frame_extents {

#if defined(OSTRA_X11_FRAME_EXTENTS)

namespace {

// The 0 (only_if_exists) makes the server create an unknown name, so XCB_ATOM_NONE here means that
// the call failed.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// The four cardinals of _NET_FRAME_EXTENTS (left, right, top, bottom), when
// the window has them.
std::optional<QMargins> extentsOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<QMargins> margins;
    // A property that isn't set comes back with format 0, and a failed call as null; both leave
    // the margins empty. 16 bytes are the four 32-bit values read below.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, hence the swapped middle indices: 4, 4, 30, 5
        // becomes left 4, top 30, right 4, bottom 5.
        margins =
            QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
    }
    std::free(reply);
    return margins;
}

// Looks for the request in the root window's _NET_SUPPORTED list, of which it reads at most 1024
// atoms.
bool managerAnswers(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == request;
    }
    std::free(reply);
    return found;
}

// The window manager's pixels are the screen's; the window's own are
// those divided by the window's scale (each side rounded, as Qt rounds the
// frame it reports later).
std::optional<QMargins> inWindowPixels(std::optional<QMargins> margins, qreal ratio)
{
    if (!margins || ratio == 1.0)
        return margins;
    // At a ratio of 1.5, a top of 37 becomes 25 and a left of 2 becomes 1.
    return QMargins(qRound(margins->left() / ratio), qRound(margins->top() / ratio), qRound(margins->right() / ratio),
                    qRound(margins->bottom() / ratio));
}

} // namespace

std::optional<QMargins> AskWindowManager(QWidget* window)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return std::nullopt;
    // winId() creates the native window if there is none yet; the request needs its id.
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    if (screen == nullptr || request == static_cast<xcb_atom_t>(XCB_ATOM_NONE) ||
        !managerAnswers(connection, screen->root, request))
        return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    if (const auto known = extentsOf(connection, id, extents))
        return inWindowPixels(known, ratio);

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Sent to the root with the substructure masks, the message reaches the window manager, which
    // listens there, and not the window itself.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // A window manager that says it answers does so at once; one that is
    // busy is not waited for long (the box is then placed by its own size,
    // and again once its frame is known).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    // This blocks the calling thread: each turn is a round trip to the server, then a 2 ms sleep.
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto answered = extentsOf(connection, id, extents))
            return inWindowPixels(answered, ratio);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

#else

std::optional<QMargins> AskWindowManager(QWidget*)
{
    return std::nullopt;
}

#endif

} // namespace frame_extents
