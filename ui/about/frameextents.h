#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace frame_extents {

// The frame the X11 window manager will put around a top-level window that
// is not shown yet, asked of it beforehand (_NET_REQUEST_FRAME_EXTENTS), so
// that the window can be placed by its outer size at its first showing.
// Nothing when the session is not X11, when no window manager that answers
// such a request runs, or when it does not answer in time. In the window's
// own pixels (the screen's divided by its scale).
std::optional<QMargins> AskWindowManager(QWidget* window);

} // namespace frame_extents
