#include "app/fontsetup.h"

#include "ui/controls/carriedfonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QString>

#if defined(OSTRA_OWN_FONT_CONFIGURATION)
#include "app/fontconfiguration.h"
#endif

namespace carried_fonts {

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
        const QByteArray bytes = FaceBytes(face);
        if (!bytes.isEmpty() && QFontDatabase::addApplicationFontFromData(bytes) >= 0)
            ++registered;
    }
    return registered;
}

} // namespace carried_fonts
