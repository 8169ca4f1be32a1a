#include "app/startup.h"

#include "app/fontsetup.h"
#include "ui/about/About.h"
#include "ui/controls/pictures.h"
#include "ui/converter/Unit2.h"

#include "programfacts.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace startup {

void SetUpApplication(QApplication& application)
{
    // What the desktop shows for the converter window, which has no title of
    // its own; the program's name and version.
    QApplication::setApplicationDisplayName(QString::fromUtf8(program_facts::kDisplayName));
    QApplication::setApplicationName(QString::fromLatin1(program_facts::kProgram));
    QApplication::setApplicationVersion(QString::fromLatin1(program_facts::kVersion));
#if !defined(Q_OS_WIN)
    // The desktop entry's name: the app id on Wayland, and how the desktop
    // finds the icon and the menu entry. (Windows has neither.)
    QGuiApplication::setDesktopFileName(QString::fromLatin1(program_facts::kAppId));
#endif
    // The 16-colour bitmap with its olive key colour made transparent, as the
    // buttons' glyphs: the same picture as the installed PNG icon, read
    // without a PNG decoder.
    application.setWindowIcon(QIcon(KeyedFrame(ReadPicture(QStringLiteral(":/icons/mainicon.bmp")), 0, 1)));
    // The faces the windows are drawn in, before there is any window, and
    // so before the converter reads the regional separators: checking that
    // the faces hold them opens a face, which would start fontconfig with
    // the machine's configuration were the program's own not in place.
    carried_fonts::Register();
}

void CreateWindows()
{
    Varnikform = new TVarnikform;
    AboutBox = new TAboutBox(Varnikform);
    Varnikform->setAboutBox(AboutBox);
    if (TitleBarsMissing())
        AboutBox->drawOwnTitleBar();
}

int Run(QApplication& application)
{
    Varnikform->show();
    const int status = application.exec();
    delete Varnikform; // and the About box with it
    Varnikform = nullptr;
    AboutBox = nullptr;
    return status;
}

} // namespace startup
