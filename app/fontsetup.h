#pragma once

// The process's font set-up at start-up: the faces the forms are drawn in
// (ui/controls/carriedfonts.h) registered with the font database, and on
// Linux fontconfig given the program's own configuration first
// (app/fontconfiguration.h).

namespace carried_fonts {

// Registers the carried faces with the font database, read in place from the
// resources. Call it once the application object exists and before any
// window is created. Gives the number of faces registered.
int Register();

} // namespace carried_fonts
