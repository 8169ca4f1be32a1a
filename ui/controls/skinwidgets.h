#pragma once

// The small controls both windows are made of, with the settings their
// stored descriptions give them.

#include "ui/controls/pictures.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QToolButton>
#include <QWidget>

// TCoolForm, the skin: paints the skin picture unscaled at the top-left
// corner, cuts the window to the stored region and moves the window while its
// body is dragged with the left button.
class TCoolForm : public QWidget {
    Q_OBJECT
    // The resource of the skin picture.
    Q_PROPERTY(QString Picture READ picture WRITE setPicture)
    // Mask2: the resource of the window region's stored bytes (core/regiondata.h).
    Q_PROPERTY(QString Mask2 READ mask2 WRITE setMask2)

public:
    explicit TCoolForm(QWidget* parent = nullptr);

    QString picture() const { return picture_.path(); }
    void setPicture(const QString& resource);
    QString mask2() const { return maskPath_; }
    // Reads the region bytes and applies the region to the window at once.
    void setMask2(const QString& resource);

    // The region the stored bytes describe; empty when there is none.
    QRegion storedRegion() const { return region_; }
    // Whether the window is following the pointer (when the desktop has no
    // move of its own to offer).
    bool followingPointer() const { return following_; }
    // Whether the skin paints only inside the region, on a transparent
    // window (where the window system does not cut the window to it).
    bool clipsToRegion() const { return clipsToRegion_; }

signals:
    void moveStarted(bool bySystem);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DensityPicture picture_;
    QString maskPath_;
    QRegion region_;
    bool following_ = false;
    bool clipsToRegion_ = false;
    QPoint grabOffset_;
};

// TImage: a picture drawn unscaled at its top-left corner, sharp at any
// density.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Picture READ picture WRITE setPicture)

public:
    explicit TImage(QWidget* parent = nullptr);

    QString picture() const { return picture_.path(); }
    void setPicture(const QString& resource);
    QSize pictureSize() const { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DensityPicture picture_;
};

// TLabel: a text label (the unit symbols, the About box's lines): fixed
// size, transparent, and it keeps mouse presses to itself so that a press on
// it moves nothing.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int FontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget* parent = nullptr);

    int fontHeight() const;
    // The characters' height in pixels, as a negative number.
    void setFontHeight(int height);
    // A label that sizes itself to its text keeps its top-left corner.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitToText();

    bool autoSize_ = false;
};

// TSpeedButton: a flat picture button that never takes the focus. Its glyph
// (the picture) holds NumGlyphs frames side by side: normal, then disabled;
// the colour of the bottom-left pixel is transparent.
class TSpeedButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QString Glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int NumGlyphs READ numGlyphs WRITE setNumGlyphs)

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    QString glyph() const { return glyphPath_; }
    void setGlyph(const QString& resource);
    int numGlyphs() const { return numGlyphs_; }
    void setNumGlyphs(int frames);

private:
    void rebuildIcon();

    QString glyphPath_;
    QImage glyph_;
    QImage glyph2x_;
    int numGlyphs_ = 1;
};
