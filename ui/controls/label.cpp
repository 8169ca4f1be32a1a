#include "ui/controls/label.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
}

int TLabel::fontHeight() const
{
    return -font().pixelSize();
}

void TLabel::setFontHeight(int height)
{
    QFont f = font();
    f.setPixelSize(height < 0 ? -height : height);
    setFont(f);
}

void TLabel::setAutoSize(bool on)
{
    autoSize_ = on;
    fitToText();
}

void TLabel::fitToText()
{
    if (!autoSize_)
        return;
    // Measuring the text loads its font. A label that is not shown yet (in
    // a window created hidden) is measured when it is about to be shown.
    if (isVisible())
        resize(sizeHint());
}

bool TLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Show)
        fitToText();
    return handled;
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void TLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
