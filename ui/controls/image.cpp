/*
 * Shows one stored picture unscaled; setting it only records the path, and decoding waits until
 * pixels are needed.
 */
#include "ui/controls/image.h"

#include <QPainter>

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
