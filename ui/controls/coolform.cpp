#include "ui/controls/coolform.h"

#include "core/regiondata.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <cstdint>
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
