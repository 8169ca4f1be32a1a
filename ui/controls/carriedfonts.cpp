#include "ui/controls/carriedfonts.h"

#include <QRawFont>
#include <QResource>

namespace carried_fonts {

QByteArray FaceBytes(const QString& face)
{
    const QResource resource(face);
    return resource.compressionAlgorithm() == QResource::NoCompression
               ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                         static_cast<qsizetype>(resource.size()))
               : resource.uncompressedData();
}

QStringList Faces()
{
    return {QStringLiteral(":/fonts/OstraSans-Regular.ttf"), QStringLiteral(":/fonts/OstraSans-Bold.ttf")};
}

bool BothFacesHold(QChar character)
{
    // The printable Latin-1 characters are all kept when the faces are cut:
    // no need to open them for those.
    const char16_t code = character.unicode();
    if ((code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff))
        return true;
    for (const QString& face : Faces()) {
        if (!QRawFont(FaceBytes(face), 12).supportsCharacter(character))
            return false;
    }
    return true;
}

} // namespace carried_fonts
