// ovr-artwork: draws the program's pictures and writes the window region.
//
//     ovr-artwork OUTPUT-FOLDER
//
// The output is the same byte for byte on every run; the files committed in resources/ are
// exactly what this program writes.
#include "artwork.hpp"
#include "encode.hpp"
#include "region.hpp"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void writeAll(const std::filesystem::path& dir)
{
    using namespace art;
    std::filesystem::create_directories(dir);

    const std::vector<Rect> region = windowRegion();
    writeFile(dir / "region.bin", regionBytes(region));

    // The skin is drawn at every start: stored as the words the window draws.
    writeFile(dir / "skin.bmp", bmp32(drawSkin(1, region)));
    writeFile(dir / "skin@2x.bmp", bmp32(drawSkin(2, region)));

    for (auto [sign, name] : {std::pair{ButtonSign::Help, "help"}, {ButtonSign::Quit, "quit"}}) {
        const std::string base = name;
        writeFile(dir / (base + ".bmp"), bmp4(drawButton(sign, 1), kButtonPalette, pixelsPerMetre(1)));
        writeFile(dir / (base + "@2x.bmp"), bmp4(drawButton(sign, 2), kButtonPalette, pixelsPerMetre(2)));
    }

    std::vector<std::pair<int, std::vector<std::uint8_t>>> icons;
    for (auto [size, name] : {std::pair{32, "mainicon"}, {48, "mainicon-48"}}) {
        const std::string base = name;
        const IndexedImage icon = drawIcon(size);
        writeFile(dir / (base + ".bmp"), bmp4(icon, kIconPalette, pixelsPerMetre(1)));
        icons.emplace_back(size, png4(icon, kIconPalette, kIconTransparent));
        writeFile(dir / (base + ".png"), icons.back().second);
    }
    // The same pictures as the Windows program's file icon.
    writeFile(dir / "mainicon.ico", ico(icons));
    writeFile(dir / "icon.svg", iconSvg());

    writeFile(dir / "logo.bmp", bmp24(drawLogo(1)));
    writeFile(dir / "logo@2x.bmp", bmp24(drawLogo(2)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argc > 0 ? argv[0] : "ovr-artwork");
        return 2;
    }
    try {
        writeAll(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ovr-artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
