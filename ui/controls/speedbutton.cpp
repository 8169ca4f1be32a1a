/*
 * Cuts a strip of glyph frames into the button's icon. Both setters rebuild it from the kept
 * images, so glyph and frame count can be set in either order.
 */
#include "ui/controls/speedbutton.h"

#include "ui/controls/pictures.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>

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
    // At least 1, because the frame width is the picture's width divided by this count.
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
        // At ratio 2, a 32-pixel-wide frame counts as 16 logical pixels.
        normal.setDevicePixelRatio(2.0);
        icon.addPixmap(normal, QIcon::Normal);
        if (frames > 1) {
            QPixmap disabled = KeyedFrame(glyph2x, 1, frames);
            disabled.setDevicePixelRatio(2.0);
            icon.addPixmap(disabled, QIcon::Disabled);
        }
    }
    setIcon(icon);
    // One normal-density frame: a 32 by 16 glyph with 2 frames gives 16 by 16.
    setIconSize(QSize(glyph.width() / frames, glyph.height()));
}
