#pragma once

// The numeric field: a line edit whose every change of text goes through the
// numeric field's rules. Keys that only move the caret or the selection are
// left to the line edit; everything else is handled or dropped here.

#include "core/numericfieldrules.h"

#include <QLineEdit>
#include <QLocale>

#include <algorithm>

class QMenu;

// TAdvEdit: the numeric field's class (the converter's AdvEditK, AdvEditC and
// AdvEditF).
class TAdvEdit : public QLineEdit {
    Q_OBJECT
    // Signed, ExcelStyleDecimalSeparator, Precision: the field's settings
    // (numeric_field::Settings says what each does).
    Q_PROPERTY(bool Signed READ isSigned WRITE setSigned)
    Q_PROPERTY(bool ExcelStyleDecimalSeparator READ excelStyleDecimalSeparator WRITE setExcelStyleDecimalSeparator)
    Q_PROPERTY(int Precision READ precision WRITE setPrecision)
    // The text the form's stored description gives the field.
    Q_PROPERTY(QString InitialText READ initialText WRITE setInitialText)

public:
    explicit TAdvEdit(QWidget* parent = nullptr);

    // The separators the field reads and shows numbers with: "." and ","
    // until the window it sits in hands it a pair. The window does so as it
    // is made (the regional pair, or the one it is given) and, with the
    // regional pair, whenever the regional settings change. A pair handed
    // over later counts from the field's next keystroke, read or write on;
    // the text it shows stays as it is.
    numeric_field::Separators separators() const { return separators_; }
    void setSeparators(numeric_field::Separators separators) { separators_ = separators; }
    // The pair the regional settings give now.
    static numeric_field::Separators regionalSeparators();
    // The pair a session in this locale gets.
    static numeric_field::Separators separatorsFor(const QLocale& locale);

    bool isSigned() const { return settings_.Signed; }
    void setSigned(bool on) { settings_.Signed = on; }
    bool excelStyleDecimalSeparator() const { return settings_.ExcelStyleDecimalSeparator; }
    void setExcelStyleDecimalSeparator(bool on) { settings_.ExcelStyleDecimalSeparator = on; }
    int precision() const { return settings_.Precision; }
    // Held within 0 to numeric_field::kMaxPrecision.
    void setPrecision(int decimals) { settings_.Precision = std::clamp(decimals, 0, numeric_field::kMaxPrecision); }

    // Setting the text as a whole goes through text assignment (this hides
    // QLineEdit::setText on purpose, also for the form's stored texts).
    void setText(const QString& text);

    // The stored text is a number written with "." as decimal separator, as
    // form files write numbers; it is shown at once with the field's
    // separators. The window, as it is made, assigns it again when the pair
    // it hands over is not "." and ","; a change of the regional settings
    // later leaves the text alone.
    QString initialText() const { return initialText_; }
    void setInitialText(const QString& stored);

    double ReadValue() const;
    void WriteValue(double value);

    QString entryText() const { return QString::fromStdU16String(entryText_); }

    // The field as the rules see it, and the way back.
    numeric_field::State state() const;
    void setState(const numeric_field::State& state);

    // The context menu's Paste and Shift+Insert.
    void pasteFromClipboard();

signals:
    // At every release of a key while the field has the focus, once every
    // character the key produced has been applied; not for auto-repeats.
    void keyUp(int key, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    numeric_field::Rules rules() const;
    void typeText(const QString& text, bool fromKeypad);
    void copySelection() const;
    void cutSelection();
    void deleteSelection();
    void pasteText(const QString& text, bool hasText);
    QMenu* editMenu();

    // A text the line edit took by a road of its own (an assistive
    // technology's editable-text calls, QLineEdit::setText through a base
    // pointer) is put through text assignment like any text set whole.
    void textChangedElsewhere(const QString& text);

    numeric_field::Separators separators_;
    numeric_field::Settings settings_;
    QString initialText_;
    std::u16string entryText_;
    bool clickOnSelection_ = false;
    // An Escape was pressed in the field and not yet released.
    bool escapePressed_ = false;
    bool applyingState_ = false;
};
