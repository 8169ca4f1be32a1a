#include "ui/about/titlebar.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// The close box: a cross in the caption's colour, on a lighter square while
// the pointer is over it.
class CloseBox : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QPalette::ColorGroup group = window()->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
        const QColor ink = palette().color(group, QPalette::HighlightedText);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            QColor shade = ink;
            shade.setAlphaF(isDown() ? 0.45f : 0.25f);
            painter.fillRect(rect(), shade);
        }
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QRectF cross = QRectF(rect()).adjusted(5, 5, -5, -5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
    void enterEvent(QEnterEvent* event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

} // namespace

TTitleBar::TTitleBar(QWidget* window) : QWidget(window), close_(new CloseBox(this))
{
    setObjectName(QStringLiteral("TitleBar"));
    setGeometry(0, 0, window->width(), kHeight);
    // The keys stay with the window's controls: neither the bar nor its
    // close box takes the focus.
    setFocusPolicy(Qt::NoFocus);
    close_->setObjectName(QStringLiteral("CloseBox"));
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setAccessibleName(tr("Close"));
    close_->setGeometry(width() - kHeight, 1, kHeight - 2, kHeight - 2);
    connect(close_, &QAbstractButton::clicked, this, &TTitleBar::closeClicked);
}

void TTitleBar::paintEvent(QPaintEvent*)
{
    // The desktop's colours for a title bar: the selection's, dimmed while
    // the window is not the active one.
    const QPalette::ColorGroup group = window()->isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(group, QPalette::Highlight));
    QFont caption = font();
    caption.setBold(true);
    painter.setFont(caption);
    painter.setPen(palette().color(group, QPalette::HighlightedText));
    // The caption as it is, leading spaces included, centred in the room
    // the close box leaves.
    painter.drawText(rect().adjusted(kHeight, 0, -kHeight, 0), Qt::AlignCenter | Qt::TextSingleLine,
                     window()->windowTitle());
}

void TTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && window()->windowHandle() != nullptr) {
        window()->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TTitleBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        update();
    QWidget::changeEvent(event);
}
