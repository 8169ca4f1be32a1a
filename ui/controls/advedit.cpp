#include "ui/controls/advedit.h"

#include "ui/controls/carriedfonts.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <qdrawutil.h>

using numeric_field::Rules;
using numeric_field::Separators;
using numeric_field::State;

namespace {

// The border's width: two lines, as a sunken panel has.
constexpr int kBorder = 2;

std::size_t toIndex(int value)
{
    return value < 0 ? 0 : static_cast<std::size_t>(value);
}

int toInt(std::size_t value)
{
    return static_cast<int>(value);
}

// A decimal digit of any script, as Qt's Unicode tables know it (general
// category Nd; superscripts and other numbers that are not digits of a
// positional system are none).
int unicodeDigitValue(char32_t ch)
{
    return QChar::category(ch) == QChar::Number_DecimalDigit ? QChar::digitValue(ch) : -1;
}

bool isCaretKey(QKeyEvent* event)
{
    // Caret and selection movement, as the line edit does it.
    static const QKeySequence::StandardKey moves[] = {
        QKeySequence::MoveToNextChar,     QKeySequence::MoveToPreviousChar, QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord, QKeySequence::MoveToStartOfLine,  QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock,   QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord,     QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,  QKeySequence::SelectEndOfLine,    QKeySequence::SelectStartOfBlock,
        QKeySequence::SelectEndOfBlock,   QKeySequence::SelectAll,
    };
    const int key = event->key();
    const bool plainMove = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    if (!plainMove && !event->matches(QKeySequence::SelectAll))
        return false;
    for (const auto standard : moves) {
        if (event->matches(standard))
            return true;
    }
    return false;
}

} // namespace

TAdvEdit::TAdvEdit(QWidget* parent) : QLineEdit(parent)
{
    // Every road into the text goes through the rules: no drops, no input
    // method, no drag of the selection.
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // A sunken three-dimensional border of its own, the same with or without
    // the focus: the style's frame would mark the focused field.
    setFrame(false);
    setTextMargins(kBorder, kBorder, kBorder, kBorder);
    connect(this, &QLineEdit::textChanged, this, &TAdvEdit::textChangedElsewhere);
}

void TAdvEdit::textChangedElsewhere(const QString& text)
{
    if (applyingState_)
        return;
    setState(rules().assignText(state(), text.toStdU16String()));
}

void TAdvEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), palette(), true);
}

Separators TAdvEdit::regionalSeparators()
{
    return separatorsFor(QLocale::system());
}

Separators TAdvEdit::separatorsFor(const QLocale& locale)
{
    // A pasted number may hold the thousands separator, so the field may
    // show it: one the carried faces do not hold (U+2E41, with which Fulah
    // in Adlam script groups digits) is taken as unusable.
    QString thousands = locale.groupSeparator();
    if (thousands.size() == 1 && !carried_fonts::BothFacesHold(thousands.at(0)))
        thousands.clear();
    return Separators::FromRegional(locale.decimalPoint().toStdU16String(), thousands.toStdU16String());
}

Rules TAdvEdit::rules() const
{
    return Rules(settings_, separators_, unicodeDigitValue);
}

State TAdvEdit::state() const
{
    State s;
    s.text = QLineEdit::text().toStdU16String();
    s.caret = toIndex(cursorPosition());
    if (hasSelectedText()) {
        s.selStart = toIndex(selectionStart());
        s.selLength = toIndex(selectionLength());
    } else {
        s.selStart = s.caret;
    }
    s.entryText = entryText_;
    return s;
}

void TAdvEdit::setState(const State& s)
{
    const QString text = QString::fromStdU16String(s.text);
    if (text != QLineEdit::text()) {
        applyingState_ = true;
        QLineEdit::setText(text);
        applyingState_ = false;
    }
    entryText_ = s.entryText;
    if (s.selLength > 0) {
        // The caret stays at the end it is at.
        if (s.caret == s.selStart)
            QLineEdit::setSelection(toInt(s.selStart + s.selLength), -toInt(s.selLength));
        else
            QLineEdit::setSelection(toInt(s.selStart), toInt(s.selLength));
    } else {
        deselect();
        setCursorPosition(toInt(s.caret));
    }
}

void TAdvEdit::setText(const QString& text)
{
    setState(rules().assignText(state(), text.toStdU16String()));
}

void TAdvEdit::setInitialText(const QString& stored)
{
    initialText_ = stored;
    setState(rules().assignStoredText(state(), stored.toStdU16String()));
}

double TAdvEdit::ReadValue() const
{
    return rules().ReadValue(QLineEdit::text().toStdU16String());
}

void TAdvEdit::WriteValue(double value)
{
    setState(rules().WriteValue(state(), value));
}

void TAdvEdit::typeText(const QString& text, bool fromKeypad)
{
    const Rules r = rules();
    State s = state();
    // Whole characters: a digit beyond the first 65536 is two units.
    for (const char32_t ch : text.toUcs4())
        s = r.typeCharacter(std::move(s), ch, fromKeypad);
    setState(s);
}

void TAdvEdit::pasteText(const QString& text, bool hasText)
{
    const std::u16string clip = text.toStdU16String();
    std::optional<std::u16string_view> clipboard;
    if (hasText)
        clipboard = clip;
    setState(rules().paste(state(), clipboard));
}

void TAdvEdit::pasteFromClipboard()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const bool hasText = mime != nullptr && mime->hasText();
    pasteText(hasText ? mime->text() : QString(), hasText);
}

void TAdvEdit::copySelection() const
{
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText(), QClipboard::Clipboard);
}

void TAdvEdit::cutSelection()
{
    copySelection();
    deleteSelection();
}

void TAdvEdit::deleteSelection()
{
    setState(rules().cutSelection(state()));
}

void TAdvEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const int key = event->key();

    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves the focus as Tab would, Shift backwards, Ctrl not at
        // all; it is never typed.
        if (!ctrl)
            focusNextPrevChild(!shift);
        event->accept();
        return;
    case Qt::Key_Escape:
        escapePressed_ = true;
        setState(rules().escape(state()));
        event->accept();
        return;
    case Qt::Key_Insert:
        if (shift && !ctrl && !alt)
            pasteFromClipboard();
        else if (ctrl && !shift && !alt)
            copySelection();
        event->accept();
        return;
    case Qt::Key_Delete:
        if (shift && !ctrl && !alt)
            cutSelection();
        else if (!mods || mods == Qt::KeypadModifier)
            setState(rules().deleteForward(state()));
        event->accept();
        return;
    case Qt::Key_Backspace:
        if (!ctrl && !alt)
            typeText(QString(QChar(numeric_field::kBackspace)), false);
        event->accept();
        return;
    default:
        break;
    }

    if (isCaretKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }

    // Characters: with Alt alone held nothing is typed; with Ctrl held only
    // the control characters it produces reach the filter, which drops them
    // but Backspace (Ctrl+H).
    QString text = event->text();
    if (alt && !ctrl)
        text.clear();
    if (ctrl && !text.isEmpty() && text.front().unicode() >= 0x20)
        text.clear();
    if (!text.isEmpty()) {
        typeText(text, mods & Qt::KeypadModifier);
        event->accept();
        return;
    }
    // Anything else (function keys, modifiers) belongs to the window.
    event->ignore();
}

void TAdvEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    // Only the release of an Escape pressed here undoes: one whose press
    // closed the field's context menu, or any other popup, is not meant for
    // the field.
    if (event->key() == Qt::Key_Escape && escapePressed_)
        setState(rules().escape(state()));
    if (event->key() == Qt::Key_Escape)
        escapePressed_ = false;
    emit keyUp(event->key(), event->modifiers());
    event->accept();
}

void TAdvEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Back from the field's own context menu the field never lost the focus.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    setState(rules().focusIn(state()));
}

void TAdvEdit::focusOutEvent(QFocusEvent* event)
{
    escapePressed_ = false;
    if (event->reason() != Qt::PopupFocusReason)
        setState(rules().focusOut(state()));
    QLineEdit::focusOutEvent(event);
}

void TAdvEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept(); // the primary selection is pasted at the release
        return;
    }
    if (event->button() == Qt::LeftButton && hasFocus() && hasSelectedText()) {
        // A press on the selected text starts no new selection.
        const int at = cursorPositionAt(event->position().toPoint());
        if (at >= selectionStart() && at <= selectionEnd()) {
            clickOnSelection_ = true;
            event->accept();
            return;
        }
    }
    clickOnSelection_ = false;
    QLineEdit::mousePressEvent(event);
}

void TAdvEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (clickOnSelection_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TAdvEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            const QMimeData* mime = clipboard->mimeData(QClipboard::Selection);
            const bool hasText = mime != nullptr && mime->hasText();
            State s = rules().moveCaret(state(), toIndex(cursorPositionAt(event->position().toPoint())), false);
            setState(s);
            pasteText(hasText ? mime->text() : QString(), hasText);
        }
        event->accept();
        return;
    }
    if (clickOnSelection_ && event->button() == Qt::LeftButton) {
        clickOnSelection_ = false;
        setState(rules().moveCaret(state(), toIndex(cursorPositionAt(event->position().toPoint())), false));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TAdvEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

QMenu* TAdvEdit::editMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const bool selection = hasSelectedText();
    const auto hint = [](QKeySequence keys) { return QLatin1Char('\t') + keys.toString(QKeySequence::NativeText); };

    // Undo and Redo would go round the rules: shown, never enabled.
    menu->addAction(QLineEdit::tr("&Undo"))->setEnabled(false);
    menu->addAction(QLineEdit::tr("&Redo"))->setEnabled(false);
    menu->addSeparator();
    QAction* cut = menu->addAction(QLineEdit::tr("Cu&t") + hint(QKeySequence(Qt::SHIFT | Qt::Key_Delete)));
    cut->setObjectName(QStringLiteral("edit-cut"));
    cut->setEnabled(selection);
    connect(cut, &QAction::triggered, this, &TAdvEdit::cutSelection);
    QAction* copy = menu->addAction(QLineEdit::tr("&Copy") + hint(QKeySequence(Qt::CTRL | Qt::Key_Insert)));
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setEnabled(selection);
    connect(copy, &QAction::triggered, this, &TAdvEdit::copySelection);
    QAction* paste = menu->addAction(QLineEdit::tr("&Paste") + hint(QKeySequence(Qt::SHIFT | Qt::Key_Insert)));
    paste->setObjectName(QStringLiteral("edit-paste"));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    paste->setEnabled(mime != nullptr && mime->hasText() && !mime->text().isEmpty());
    connect(paste, &QAction::triggered, this, &TAdvEdit::pasteFromClipboard);
    QAction* remove = menu->addAction(QLineEdit::tr("Delete"));
    remove->setObjectName(QStringLiteral("edit-delete"));
    remove->setEnabled(selection);
    connect(remove, &QAction::triggered, this, &TAdvEdit::deleteSelection);
    menu->addSeparator();
    QAction* all = menu->addAction(QLineEdit::tr("Select All"));
    all->setObjectName(QStringLiteral("select-all"));
    all->setEnabled(!QLineEdit::text().isEmpty());
    connect(all, &QAction::triggered, this, [this] { setState(rules().selectAll(state())); });
    return menu;
}

void TAdvEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = editMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TAdvEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore();
}

bool TAdvEdit::event(QEvent* event)
{
    // The line edit claims its own editing shortcuts here; none of them
    // may act, so only the keys left to it are claimed.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isCaretKey(key)) {
            event->accept();
            return true;
        }
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}
