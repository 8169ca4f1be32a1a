#include "app/startup.h"

#include "ui/about/About.h"
#include "ui/controls/carriedfonts.h"
#include "ui/converter/Unit2.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace startup {

void SetUpApplication(QApplication& application)
{
    // What the desktop shows for the converter window, which has no title of
    // its own.
    QApplication::setApplicationDisplayName(QStringLiteral("Ostra Varnik"));
    QApplication::setApplicationName(QStringLiteral("ostra-varnik"));
    QApplication::setApplicationVersion(QStringLiteral(OSTRA_VERSION));
    // The desktop entry's name: the app id on Wayland, and how the desktop
    // finds the icon and the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.OstraVarnik"));
    application.setWindowIcon(QIcon(QPixmap::fromImage(ReadPicture(QStringLiteral(":/icons/mainicon.png")))));
    TAdvEdit::setSeparators(TAdvEdit::regionalSeparators());
    // The faces the windows are drawn in, before there is any window.
    carried_fonts::Register();
}

void CreateWindows()
{
    Varnikform = new TVarnikform;
    AboutBox = new TAboutBox(Varnikform);
}

int Run(QApplication& application)
{
    Varnikform->show();
    const int status = application.exec();
    delete Varnikform;  // and the About box with it
    Varnikform = nullptr;
    AboutBox = nullptr;
    return status;
}

} // namespace startup
