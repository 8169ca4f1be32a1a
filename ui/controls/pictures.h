#pragma once

// The stored pictures the controls show: read by the format their file name
// gives, and drawn from their double-density version where there is one.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// A stored picture, read by the format its file name gives (a null image
// when it cannot be read).
QImage ReadPicture(const QString& path);

// A stored picture, with its version drawn for twice the pixel density
// ("name@2x.ext") where there is one; both show at the same logical size.
class DensityPicture {
public:
    void load(const QString& resource);
    QString path() const { return path_; }
    QSize size() const { return normal().size(); }
    const QPixmap& forRatio(qreal devicePixelRatio);

private:
    const QPixmap& normal() const;

    QString path_;
    mutable QPixmap normal_;
    QPixmap doubled_;
    mutable bool triedNormal_ = false;
    bool triedDoubled_ = false;
};

// The same picture drawn for twice the pixel density: "name@2x.ext".
QString DoubleDensityPath(const QString& path);
