#pragma once

#include <QLabel>

// TLabel: a text label (the unit symbols, the About box's lines):
// transparent, of the size its form gives it unless AutoSize is on, and it
// keeps mouse presses to itself so that a press on it moves nothing.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int FontHeight READ fontHeight WRITE setFontHeight)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    explicit TLabel(QWidget* parent = nullptr);

    int fontHeight() const;
    // The characters' height in pixels, as a negative number.
    void setFontHeight(int height);
    // With AutoSize on, the label takes its text's size (its size hint)
    // when it is shown and whenever its font changes, keeping its top-left
    // corner.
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
