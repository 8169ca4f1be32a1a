#include "ui/controls/carriedfonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QRawFont>
#include <QResource>

#if defined(OSTRA_OWN_FONT_CONFIGURATION)
#include "ui/controls/fontconfiguration.h"
#endif

namespace carried_fonts {

namespace {

// A face's bytes. The faces are stored uncompressed, so they are read where
// they lie in the program instead of in a copy.
QByteArray faceBytes(const QString& face)
{
    const QResource resource(face);
    return resource.compressionAlgorithm() == QResource::NoCompression
               ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                         static_cast<qsizetype>(resource.size()))
               : resource.uncompressedData();
}

} // namespace

QStringList Faces()
{
    return {QStringLiteral(":/fonts/OstraSans-Regular.ttf"), QStringLiteral(":/fonts/OstraSans-Bold.ttf")};
}

bool Hold(QChar character)
{
    // The printable Latin-1 characters are all kept when the faces are cut:
    // no need to open them for those.
    const char16_t code = character.unicode();
    if ((code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff))
        return true;
    for (const QString& face : Faces()) {
        if (!QRawFont(faceBytes(face), 12).supportsCharacter(character))
            return false;
    }
    return true;
}

int Register()
{
#if defined(OSTRA_OWN_FONT_CONFIGURATION)
    // Fontconfig gets the program's own configuration before the font
    // database is filled: the machine's configuration and font folders are
    // never read, and the user's rendering settings never followed; the
    // database then holds the carried faces alone.
    UseOwnConfiguration();
#endif
    // Where the database holds the machine's own fonts, they go into it
    // first: a face registered later under the same family, foundry and
    // style takes the place of the machine's, so that another face of that
    // name installed there is not drawn instead. The database is filled at
    // the first text drawn anyway; filling it here costs nothing more.
    QFontDatabase::families();
    int registered = 0;
    for (const QString& face : Faces()) {
        const QByteArray bytes = faceBytes(face);
        if (!bytes.isEmpty() && QFontDatabase::addApplicationFontFromData(bytes) >= 0)
            ++registered;
    }
    return registered;
}

} // namespace carried_fonts
