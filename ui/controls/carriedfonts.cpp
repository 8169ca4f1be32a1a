#include "ui/controls/carriedfonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

namespace carried_fonts {

QStringList Faces()
{
    return {QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
            QStringLiteral(":/fonts/LiberationSans-Bold.ttf")};
}

int Register()
{
    // The machine's own fonts go into the database first: a face registered
    // later under the same family, foundry and style takes the place of the
    // machine's, so that an older Liberation Sans installed there is not
    // drawn instead. The database is filled at the first text drawn anyway;
    // filling it here costs nothing more.
    QFontDatabase::families();
    int registered = 0;
    for (const QString& face : Faces()) {
        const QResource resource(face);
        if (!resource.isValid())
            continue;
        // The faces are stored uncompressed, so the font database can read
        // them where they lie in the program instead of in a copy.
        const QByteArray bytes =
            resource.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                          static_cast<qsizetype>(resource.size()))
                : resource.uncompressedData();
        if (QFontDatabase::addApplicationFontFromData(bytes) >= 0)
            ++registered;
    }
    return registered;
}

} // namespace carried_fonts
