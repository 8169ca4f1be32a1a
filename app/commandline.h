#pragma once

#include <optional>

// The command line, answered before anything needs a display: --help and
// --version print and end the program with status 0, an unknown option or
// a stray argument is named on stderr and ends it with status 1. The
// options every Qt program takes (-platform, -display, -reverse, ...) are
// accepted and left to the application object.
namespace command_line {

// The exit status when the command line ends the program; nothing when the
// converter is to start. With no arguments it costs nothing.
std::optional<int> ExitStatusIfAnswered(int argc, char* argv[]);

} // namespace command_line
