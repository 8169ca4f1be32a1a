#pragma once

#include <QApplication>
#include <QWidget>

namespace test_windows {

// Makes the window the active one on Qt's side alone, as the window system
// does when it gives the window the keyboard (the offscreen platform, and a
// compositor that gives no focus, never do). QWidget::activateWindow(), which
// Qt 6.5 and later name in its place, asks the window system instead, and
// so cannot stand in for it.
inline void ActivateOnQtSide(QWidget* window)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

} // namespace test_windows
