#include "ui/controls/skinwidgets.h"

#include "core/regiondata.h"

#include <QBitmap>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <span>

namespace {

QRegion regionFromBytes(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto parsed = region_data::Parse(std::span(data, static_cast<std::size_t>(bytes.size())));
    QRegion region;
    if (!parsed)
        return region;
    for (const region_data::Box& box : region_data::Boxes(*parsed))
        region += QRect(box.x, box.y, box.width, box.height);
    return region;
}

// Whether the window system cuts a window to its mask, so that nothing of
// the window shows outside it: X11 (SHAPE) and Windows (window regions) do.
// On Wayland the mask only says where the window takes input; what the
// window paints outside it still shows.
bool maskCutsWindow()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

// ---------------------------------------------------------------------------

TCoolForm::TCoolForm(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Placed on a window, the skin takes its border away; where the window
    // system does not cut the window to the region, the window is
    // transparent and the skin paints only inside the region, so that the
    // window has its shape there too.
    if (parent != nullptr && parent->isWindow()) {
        parent->setWindowFlag(Qt::FramelessWindowHint, true);
        if (!maskCutsWindow()) {
            parent->setAttribute(Qt::WA_TranslucentBackground);
            clipsToRegion_ = true;
        }
    }
}

// ---------------------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::setPicture(const QString& resource)
{
    picture_.load(resource);
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_.forRatio(devicePixelRatioF()));
}

// ---------------------------------------------------------------------------

void TCoolForm::setPicture(const QString& resource)
{
    picture_.load(resource);
    update();
}

void TCoolForm::setMask2(const QString& resource)
{
    maskPath_ = resource;
    QFile file(resource);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    region_ = regionFromBytes(bytes);
    QWidget* w = window();
    if (region_.isEmpty())
        w->clearMask();
    else
        w->setMask(region_);
    update();
}

void TCoolForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The clip is scaled to the screen's pixels as the window's mask is, so
    // the edge falls on the same pixels at any scale factor.
    if (clipsToRegion_ && !region_.isEmpty())
        painter.setClipRegion(region_);
    painter.drawPixmap(0, 0, picture_.forRatio(devicePixelRatioF()));
}

void TCoolForm::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    QWindow* handle = window()->windowHandle();
    if (handle != nullptr && handle->startSystemMove()) {
        emit moveStarted(true);
        return;
    }
    // No move from the desktop: the window follows the pointer until release.
    following_ = true;
    grabOffset_ = event->globalPosition().toPoint() - window()->pos();
    emit moveStarted(false);
}

void TCoolForm::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (following_)
        window()->move(event->globalPosition().toPoint() - grabOffset_);
}

void TCoolForm::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        following_ = false;
}

// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::setGlyph(const QString& resource)
{
    glyphPath_ = resource;
    glyph_ = ReadPicture(resource);
    glyph2x_ = ReadPicture(DoubleDensityPath(resource));
    rebuildIcon();
}

void TSpeedButton::setNumGlyphs(int frames)
{
    numGlyphs_ = frames < 1 ? 1 : frames;
    rebuildIcon();
}

void TSpeedButton::rebuildIcon()
{
    const QImage& glyph = glyph_;
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    QIcon icon;
    const int frames = numGlyphs_;
    icon.addPixmap(KeyedFrame(glyph, 0, frames), QIcon::Normal);
    if (frames > 1)
        icon.addPixmap(KeyedFrame(glyph, 1, frames), QIcon::Disabled);
    const QImage& glyph2x = glyph2x_;
    if (!glyph2x.isNull()) {
        QPixmap normal = KeyedFrame(glyph2x, 0, frames);
        normal.setDevicePixelRatio(2.0);
        icon.addPixmap(normal, QIcon::Normal);
        if (frames > 1) {
            QPixmap disabled = KeyedFrame(glyph2x, 1, frames);
            disabled.setDevicePixelRatio(2.0);
            icon.addPixmap(disabled, QIcon::Disabled);
        }
    }
    setIcon(icon);
    setIconSize(QSize(glyph.width() / frames, glyph.height()));
}
