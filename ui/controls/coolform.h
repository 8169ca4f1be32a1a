#pragma once

#include "ui/controls/pictures.h"

#include <QPoint>
#include <QRegion>
#include <QString>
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
