#pragma once

// The About box: the product's name, a line on what it does, the copyright
// notice, the logo and a button carrying the home page's address.

#include "ui_About.h"

#include <QDialog>

class TTitleBar;

// TAboutBox: the About box's class; its controls come from the form
// (About.ui) as members.
class TAboutBox : public QDialog, public Ui::TAboutBox {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The address the home page button opens.
    QUrl homePage() const;

    // For a desktop that will draw no title bar around the box: the box
    // draws its own above its controls (its caption and a close box that
    // works as OK) and grows by its height. Call it before the first showing.
    void drawOwnTitleBar();
    // The title bar it draws itself; none unless asked to.
    TTitleBar* ownTitleBar() const { return titleBar_; }

public slots:
    // The OK button's (OkBitBtn's) click: closes the box.
    void OkBitBtnClick();
    // The home page button's (UrlBtn's) click: asks the desktop to open the
    // home page; the box stays open whatever comes of it.
    void UrlBtnClick();
    // Esc and the title bar's close box work as OK.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void centre();

    // The outer size the box was last centred by.
    QSize centredSize_;
    TTitleBar* titleBar_ = nullptr;
};

// AboutBox: the one About box, created hidden at start-up and shown again at
// every opening.
extern TAboutBox* AboutBox;
