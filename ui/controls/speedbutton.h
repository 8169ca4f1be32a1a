#pragma once

#include <QImage>
#include <QString>
#include <QToolButton>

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
