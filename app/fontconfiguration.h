#pragma once

// The font configuration the program gives fontconfig (Linux only; a build
// for another system leaves this out): it knows no folder and no font of the
// machine, and draws with fixed rendering settings, so that neither the
// machine's configuration nor the user's own (~/.config/fontconfig) is read
// or followed. The carried faces are then added to it from memory by the
// font database.

namespace carried_fonts {

// The rendering settings, as a fontconfig configuration document: those of a
// default Debian 12 machine (grey antialiasing, slight hinting, no subpixel
// order, the default LCD filter).
extern const char kRenderingSettings[];

// Makes a configuration that holds the rendering settings and no font the
// current one of the process. Call it before anything asks fontconfig for a
// font; only the first call acts, later ones give its result again. Gives
// false (and leaves fontconfig as it was) when fontconfig cannot take it.
// The process environment is not touched, so the programs the program
// starts get the environment it was given.
bool UseOwnConfiguration();

} // namespace carried_fonts
