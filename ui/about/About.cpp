#include "ui/about/About.h"

#include <QDesktopServices>
#include <QScreen>
#include <QShowEvent>
#include <QUrl>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent)
    // A box of fixed size: its title bar offers closing only, with no
    // minimise or maximise (the hints count only with CustomizeWindowHint).
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setupUi(this);
    // OK has the focus the first time; afterwards the box keeps whichever
    // control had it when it last closed.
    OkBitBtn->setFocus(Qt::OtherFocusReason);
}

QUrl TAboutBox::homePage() const
{
    return QUrl(UrlBtn->text() + QStringLiteral("/index.html"));
}

void TAboutBox::OkBitBtnClick()
{
    done(QDialog::Accepted);
}

void TAboutBox::UrlBtnClick()
{
    QDesktopServices::openUrl(homePage());
}

void TAboutBox::reject()
{
    OkBitBtnClick();
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Centred on the screen at every showing, also after the user moved it.
    const QScreen* where = screen();
    if (where != nullptr) {
        const QSize outer = frameGeometry().size().expandedTo(size());
        move(where->geometry().center() - QPoint(outer.width() / 2, outer.height() / 2));
    }
    QDialog::showEvent(event);
}
