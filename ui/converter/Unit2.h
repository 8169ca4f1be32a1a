#pragma once

// The converter window: a borderless thermometer holding the kelvin, Celsius
// and Fahrenheit fields. Whenever a key is released in a field, that field is
// held within its scale's limits and the other two are rewritten from it.
// Unit2 is the window's unit, as its stored form names it: Unit2.ui the form,
// Unit2.h and Unit2.cpp its class.

#include "ui/controls/advedit.h"
#include "ui/controls/coolform.h"
#include "ui/controls/label.h"
#include "ui/controls/speedbutton.h"
#include "ui_Unit2.h"

#include <QWidget>

class TAboutBox;

// TVarnikform: the converter window's class; its controls (AdvEditK and the
// others) come from the form as members.
class TVarnikform : public QWidget, public Ui::TVarnikform {
    Q_OBJECT

public:
    // The fields read and show numbers with the regional separators, or
    // with the pair given.
    explicit TVarnikform(QWidget* parent = nullptr);
    explicit TVarnikform(numeric_field::Separators separators, QWidget* parent = nullptr);

    // The About box Help shows. The start-up hands it over once it has made
    // it (a child of this window); without one, Help does nothing.
    void setAboutBox(TAboutBox* box) { aboutBox_ = box; }

public slots:
    // The window's first activation writes the example values.
    void FormActivate();
    // A key released in AdvEditK (kelvin), AdvEditC (Celsius) or AdvEditF
    // (Fahrenheit): after any key but F1 and F3 the field is held within its
    // limits and the other two follow.
    void AdvEditKKeyUp(int key, Qt::KeyboardModifiers shift);
    void AdvEditCKeyUp(int key, Qt::KeyboardModifiers shift);
    void AdvEditFKeyUp(int key, Qt::KeyboardModifiers shift);
    // Help (SpeedButton2's click): shows the About box.
    void BitBtn1Click();
    // Quit (SpeedButton1's click): closes the window, which ends the program.
    void BitBtn2Click();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // F1 and F3 mean the same in every field; true when the key was one of them.
    bool dispatchCommandKey(int key);
    void handOutSeparators(numeric_field::Separators separators);

    TAboutBox* aboutBox_ = nullptr;
    bool firstActivationDone_ = false;
};

// Varnikform: the one converter window, created at start-up (which alone
// uses the name).
extern TVarnikform* Varnikform;
