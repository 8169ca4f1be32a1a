#pragma once

class QApplication;

// The program's start-up, in its order: the application object is set up
// with its title, then the converter window is created (the first window, so
// the main one), then the About box, hidden; then the loop runs until the
// converter window closes.
namespace startup {

// The application title and icon, the separators the fields use and the
// faces the windows are drawn in.
void SetUpApplication(QApplication& application);

// Creates the two windows, in their order; neither is shown yet.
void CreateWindows();

// Shows the converter window at its place and runs the loop; destroys the
// windows when the loop ends and gives the loop's exit status.
int Run(QApplication& application);

} // namespace startup
