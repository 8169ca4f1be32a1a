// The program's pictures. Each is drawn from its geometry at the scale asked for: 1 for
// 96-dpi screens, 2 for the @2x versions.
#pragma once

#include "canvas.hpp"
#include "encode.hpp"
#include "region.hpp"

#include <cstdint>
#include <string>

namespace art {

// Colours fixed by the window's design.
inline constexpr Rgb kSkinBackground{100, 255, 100};
inline constexpr Rgb kTubeTop{230, 229, 229};
inline constexpr Rgb kThermometerRed{235, 0, 0};
inline constexpr Rgb kStripBlue{0, 0, 124};

// The windows 16-colour palette used by the button pictures; entry 3 is olive, the colour
// the buttons show as transparent.
extern const Palette16 kButtonPalette;
inline constexpr std::uint8_t kOlive = 3;

// The converter window's skin, 200 x 350 logical pixels, its bulb cut along `region`.
Canvas drawSkin(double scale, const std::vector<Rect>& region);

enum class ButtonSign { Help, Quit };
// A button picture: two 18 x 18 frames side by side, normal and disabled, on olive.
IndexedImage drawButton(ButtonSign sign, double scale);

// The program icon, `size` pixels square (drawn on a 32-pixel grid), on a transparent
// background: the palette entry kIconTransparent, olive, in the bitmap.
extern const Palette16 kIconPalette;
inline constexpr std::uint8_t kIconTransparent = 0;
IndexedImage drawIcon(int size);
// The same icon as a scalable picture.
std::string iconSvg();

// The About box's logo, 95 x 77 logical pixels.
Canvas drawLogo(double scale);

} // namespace art
