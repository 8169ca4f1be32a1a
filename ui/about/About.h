#pragma once

// The About box: the product's name, a line on what it does, the copyright
// notice, the logo and a button carrying the home page's address.

#include "ui_About.h"

#include <QDialog>

class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The address the home page button opens.
    QUrl homePage() const;

public slots:
    void OkBitBtnClick();
    // Asks the desktop to open the home page; the box stays open whatever
    // comes of it.
    void UrlBtnClick();
    // Esc and the title bar's close box work as OK.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one About box, created hidden at start-up and shown again at every opening.
extern TAboutBox* AboutBox;
