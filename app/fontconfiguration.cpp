#include "app/fontconfiguration.h"

#include <fontconfig/fontconfig.h>

namespace carried_fonts {

// Assigned to the font that matches, after every other step, so that no
// request pattern changes them either.
const char kRenderingSettings[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>
)";

namespace {

bool makeOwnConfigurationCurrent()
{
    // A configuration made from nothing: no configuration file, no font
    // folder and no cache folder is named in it, so none is read.
    FcConfig* config = FcConfigCreate();
    if (config == nullptr)
        return false;
    const bool taken =
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kRenderingSettings), FcTrue) &&
        FcConfigSetCurrent(config);
    // The current configuration holds a reference of its own.
    FcConfigDestroy(config);
    return taken;
}

} // namespace

bool UseOwnConfiguration()
{
    // Once per process: a configuration replaced after the font database was
    // filled would take the faces added to it away from fontconfig.
    static const bool taken = makeOwnConfigurationCurrent();
    return taken;
}

} // namespace carried_fonts
