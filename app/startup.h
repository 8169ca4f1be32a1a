#pragma once

class QApplication;
class QByteArray;
class QString;

// The program's start-up, in its order: the application object is set up
// with its title, then the converter window is created (the first window, so
// the main one), then the About box, hidden; then the loop runs until the
// converter window closes.
namespace startup {

// Before the application object: what the platform needs to know before it
// starts, so that it loads nothing the windows do not use. They are drawn
// by the raster engine into shared memory, so on Wayland no EGL, no DRI
// driver and no LLVM; and no field takes input methods, so on X11 no input
// context plugin. Whatever it sets in the environment for that is removed
// again as soon as the platform is up, inside the application object's
// constructor: the programs this one starts (the URL opener, the browser)
// get the environment the program was given. A setting of the user's own
// (QT_WAYLAND_CLIENT_BUFFER_INTEGRATION, QT_IM_MODULE, QT_WIDGETS_RHI) is
// left as it is. Nothing happens on Windows.
void PreparePlatform(int argc, char* argv[]);

// Whether the platform, as started, draws no title bar around the windows
// (Wayland with no buffer integration, the user's choice or the program's,
// unless the user turned title bars off): then the About box draws its own.
bool TitleBarsMissing();
// The same from the platform's name and the two variables Qt's Wayland
// client reads (QT_WAYLAND_CLIENT_BUFFER_INTEGRATION,
// QT_WAYLAND_DISABLE_WINDOWDECORATION).
bool TitleBarsMissing(const QString& platform, const QByteArray& bufferIntegration,
                      const QByteArray& decorationsDisabled);

// The application title and icon, and the faces the windows are drawn in.
void SetUpApplication(QApplication& application);

// Creates the two windows, in their order, and hands the converter its
// About box; neither is shown yet.
void CreateWindows();

// Shows the converter window at its place and runs the loop; destroys the
// windows when the loop ends and gives the loop's exit status.
int Run(QApplication& application);

} // namespace startup
