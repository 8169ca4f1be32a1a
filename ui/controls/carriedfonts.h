#pragma once

// The faces the forms are drawn in, Liberation Sans regular and bold, carried
// in the program's resources so that the windows look the same on every
// machine, whichever fonts it has or lacks.

#include <QStringList>

namespace carried_fonts {

// The family the forms ask for; the carried faces register under it.
inline constexpr char kFamily[] = "Liberation Sans";
// The faces' foundry (their maker's vendor code). The forms ask for the
// family of this foundry, "Liberation Sans [1ASC]", so that a face of that
// name from another foundry on the machine is never taken instead.
inline constexpr char kFoundry[] = "1ASC";

// The carried faces, as resource paths.
QStringList Faces();

// Registers the carried faces with the font database, read in place from the
// resources. Call it once the application object exists and before any
// window is created. Gives the number of faces registered.
int Register();

} // namespace carried_fonts
