#include "ui/converter/Unit2.h"

#include "core/synchronisation.h"
#include "ui/about/About.h"

#include <QEvent>

TVarnikform* Varnikform = nullptr;

TVarnikform::TVarnikform(QWidget* parent) : TVarnikform(TAdvEdit::regionalSeparators(), parent) {}

TVarnikform::TVarnikform(numeric_field::Separators separators, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setupUi(this);
    // The fields showed their stored texts as they were made, with "." and
    // ","; with another pair they show them again.
    for (TAdvEdit* field : {AdvEditK, AdvEditC, AdvEditF}) {
        if (field->separators() == separators)
            continue;
        field->setSeparators(separators);
        field->setInitialText(field->initialText());
    }
    // Where the window opens, as the form stores it (Left, Top): on X11 the
    // window manager keeps it there; on Wayland the compositor places every
    // window itself.
    move(property("Left").toInt(), property("Top").toInt());
    AdvEditK->setFocus(Qt::OtherFocusReason);
}

bool TVarnikform::event(QEvent* event)
{
    // Only the first activation counts: later ones (back from the About box,
    // back from another program) leave the fields alone.
    if (event->type() == QEvent::WindowActivate && !firstActivationDone_) {
        firstActivationDone_ = true;
        FormActivate();
    }
    return QWidget::event(event);
}

void TVarnikform::changeEvent(QEvent* event)
{
    // The regional settings changed: every field uses the new separators
    // from its next keystroke, read or write on.
    if (event->type() == QEvent::LocaleChange)
        handOutSeparators(TAdvEdit::regionalSeparators());
    QWidget::changeEvent(event);
}

void TVarnikform::handOutSeparators(numeric_field::Separators separators)
{
    for (TAdvEdit* field : {AdvEditK, AdvEditC, AdvEditF})
        field->setSeparators(separators);
}

void TVarnikform::FormActivate()
{
    AdvEditK->WriteValue(310.15);
    AdvEditC->WriteValue(37);
    AdvEditF->WriteValue(98.6);
}

bool TVarnikform::dispatchCommandKey(int key)
{
    // The modifiers held with the key are not looked at.
    if (key == Qt::Key_F1) {
        BitBtn1Click();
        return true;
    }
    if (key == Qt::Key_F3) {
        close();
        return true;
    }
    return false;
}

void TVarnikform::AdvEditKKeyUp(int key, Qt::KeyboardModifiers)
{
    if (dispatchCommandKey(key))
        return;
    synchronisation::FromKelvin(*AdvEditK, *AdvEditC, *AdvEditF);
}

void TVarnikform::AdvEditCKeyUp(int key, Qt::KeyboardModifiers)
{
    if (dispatchCommandKey(key))
        return;
    synchronisation::FromCelsius(*AdvEditK, *AdvEditC, *AdvEditF);
}

void TVarnikform::AdvEditFKeyUp(int key, Qt::KeyboardModifiers)
{
    if (dispatchCommandKey(key))
        return;
    synchronisation::FromFahrenheit(*AdvEditK, *AdvEditC, *AdvEditF);
}

void TVarnikform::BitBtn1Click()
{
    // Modal: the converter takes no input until the box closes, and the
    // field that had the focus gets it back.
    if (aboutBox_ == nullptr)
        return;
    aboutBox_->exec();
    // Where the desktop does not hand the activation back by itself.
    activateWindow();
}

void TVarnikform::BitBtn2Click()
{
    close();
}
