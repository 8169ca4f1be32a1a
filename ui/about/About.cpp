#include "ui/about/About.h"

#include "ui/about/frameextents.h"
#include "ui/about/titlebar.h"

#include "programfacts.h"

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
    UrlBtn->setText(QString::fromLatin1(program_facts::kHomePage));
    // OK has the focus the first time; afterwards the box keeps whichever
    // control had it when it last closed.
    OkBitBtn->setFocus(Qt::OtherFocusReason);
}

QUrl TAboutBox::homePage() const
{
    return QUrl(UrlBtn->text() + QStringLiteral("/index.html"));
}

void TAboutBox::drawOwnTitleBar()
{
    if (titleBar_ != nullptr)
        return;
    // Frameless, so that a desktop that could draw a title bar after all
    // draws none over this one (Qt drops the hint beside the title hints).
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    const QPoint below(0, TTitleBar::kHeight);
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->move(control->pos() + below);
    setFixedSize(width(), height() + TTitleBar::kHeight);
    titleBar_ = new TTitleBar(this);
    connect(titleBar_, &TTitleBar::closeClicked, this, &TAboutBox::OkBitBtnClick);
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
    centre();
    QDialog::showEvent(event);
}

bool TAboutBox::event(QEvent* event)
{
    // The first time, a window manager that could not say beforehand what
    // frame it puts around the box has now put it there: centred again by
    // its whole size, once.
    if (event->type() == QEvent::Move && isVisible() && frameGeometry().size() != centredSize_)
        centre();
    // The title bar of its own shows the caption (only the window hears of
    // a new one).
    if (event->type() == QEvent::WindowTitleChange && titleBar_ != nullptr)
        titleBar_->update();
    return QDialog::event(event);
}

void TAboutBox::centre()
{
    // Centred on the screen at every showing, also after the user moved it,
    // by its outer size, frame included: known from the last showing, or
    // asked of the window manager before the first.
    const QScreen* where = screen();
    if (where == nullptr)
        return;
    QSize outer = frameGeometry().size().expandedTo(size());
    // From the frame's corner to the point move() places.
    QPoint inside;
    if (outer == size()) {
        if (const auto frame = frame_extents::AskWindowManager(this)) {
            outer = size().grownBy(*frame);
            // Asking made the window, for which Qt knows no frame yet: move()
            // now places the window itself, inside its frame.
            inside = QPoint(frame->left(), frame->top());
        }
    }
    centredSize_ = outer;
    // As many pixels left of it as right (the odd one to the right), and
    // likewise above and below.
    const QRect area = where->geometry();
    move(area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2) + inside);
}
