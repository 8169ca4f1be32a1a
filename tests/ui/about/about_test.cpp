// The About box on its own, and opened from the converter by Help and F1.

#include "app/startup.h"
#include "ui/about/About.h"
#include "ui/about/titlebar.h"
#include "ui/converter/Unit2.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_warnings.h"

#include "programfacts.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

// Stands in for the desktop's URL opener.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

class AboutTest : public QObject {
    Q_OBJECT

private:
    UrlCatcher catcher;
    std::optional<test_windows::ProgramWindows> windows;

    // Runs `whileOpen` once the box is the active modal window, from inside
    // the modal loop that `open` starts. A box that does not get there by
    // the deadline is closed, and the test fails.
    static void whileModal(const std::function<void()>& open, const std::function<void()>& whileOpen)
    {
        struct Poll {
            std::function<void()> whileOpen;
            QDeadlineTimer deadline{kModalDeadlineMs};
            bool ran = false;
            bool timedOut = false;
            QString atDeadline; // which windows were modal and active then
            bool over = false;
        };
        auto poll = std::make_shared<Poll>();
        poll->whileOpen = whileOpen;
        std::function<void()> check;
        check = [poll, &check] {
            if (poll->over)
                return;
            if (QApplication::activeModalWidget() != AboutBox || QApplication::activeWindow() != AboutBox) {
                if (!poll->deadline.hasExpired()) {
                    QTimer::singleShot(5, check);
                    return;
                }
                poll->timedOut = true;
                poll->atDeadline = QStringLiteral("modal: %1, active: %2")
                                       .arg(objectNameOf(QApplication::activeModalWidget()),
                                            objectNameOf(QApplication::activeWindow()));
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            poll->ran = true;
            poll->whileOpen();
            if (AboutBox->isVisible())
                AboutBox->close();
        };
        QTimer::singleShot(0, check);
        open();
        poll->over = true;
        QVERIFY2(!poll->timedOut,
                 qPrintable(QStringLiteral("the About box was not the active modal window %1 ms after it "
                                           "was asked for (%2)")
                                .arg(kModalDeadlineMs)
                                .arg(poll->atDeadline)));
        QVERIFY(poll->ran);
        QVERIFY(!AboutBox->isVisible());
    }

    // Far beyond what the box needs to show and take the focus, and as long
    // as QtTest's own waits: a platform where the box never gets there fails
    // each of this file's dozen modal tests well within the test's timeout.
    static constexpr int kModalDeadlineMs = 5000;

    static QString objectNameOf(const QWidget* widget)
    {
        return widget == nullptr ? QStringLiteral("none") : widget->objectName();
    }

    static bool centredOnTheScreen()
    {
        // As many pixels left of the box as right (the odd one to the
        // right), and likewise above and below.
        const QRect box = AboutBox->frameGeometry();
        const QRect area = AboutBox->screen()->geometry();
        return box.topLeft() - area.topLeft() ==
               QPoint((area.width() - box.width()) / 2, (area.height() - box.height()) / 2);
    }

private slots:
    void initTestCase()
    {
        qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks});
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        startup::SetUpApplication(*application);
    }

    void init()
    {
        qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks});
        catcher.urls.clear();
        windows.emplace();
        Varnikform->show();
        QVERIFY(QTest::qWaitForWindowActive(Varnikform));
    }

    void cleanup() { windows.reset(); }

    void isCreatedHiddenRightAfterTheConverter()
    {
        QVERIFY(AboutBox != nullptr);
        QVERIFY(!AboutBox->isVisible());
        QCOMPARE(AboutBox->parentWidget(), Varnikform);
    }

    void windowAndControls()
    {
        // The box's caption and size, stated here and nowhere else in the
        // tests: everything else reads them from what the program itself
        // gives the harness (harness_facts).
        QCOMPARE(AboutBox->windowTitle(), QStringLiteral("  About  Ostra Varnik"));
        QCOMPARE(AboutBox->size(), QSize(322, 218));
        QCOMPARE(AboutBox->minimumSize(), AboutBox->maximumSize());
        QCOMPARE(AboutBox->palette().color(QPalette::Window), QColor(255, 64, 64));
        QCOMPARE(AboutBox->MainPanel->palette().color(QPalette::Window), QColor(0, 255, 255));
        QCOMPARE(AboutBox->MainPanel->frameShadow(), QFrame::Sunken);
        QCOMPARE(AboutBox->UrlBtn->palette().color(QPalette::ButtonText), QColor(0, 0, 255));

        struct Control {
            QWidget* widget;
            QWidget* parent;
            QRect geometry;
        };
        const Control controls[] = {
            {AboutBox->OkBitBtn, AboutBox, QRect(126, 180, 70, 26)},
            {AboutBox->MainPanel, AboutBox, QRect(6, 8, 310, 160)},
            {AboutBox->ProgramIcon, AboutBox->MainPanel, QRect(18, 13, 95, 77)},
            // Widened about its centre line so that the caption keeps a
            // margin: the title is as wide as the label was, and the
            // comment's last word wrapped onto a line it had no room for.
            {AboutBox->Label1, AboutBox->MainPanel, QRect(127, 52, 170, 20)},
            {AboutBox->CopyrightLabel, AboutBox->MainPanel, QRect(120, 78, 180, 13)},
            {AboutBox->UrlBtn, AboutBox->MainPanel, QRect(40, 105, 230, 20)},
            {AboutBox->CommentsLabel, AboutBox->MainPanel, QRect(13, 135, 285, 13)},
        };
        for (const Control& c : controls) {
            QCOMPARE(c.widget->parentWidget(), c.parent);
            QCOMPARE(c.widget->geometry(), c.geometry);
        }
        QCOMPARE(AboutBox->ProductNameLabel->pos(), QPoint(158, 12));
        QCOMPARE(AboutBox->Label2->pos(), QPoint(162, 35));

        QCOMPARE(AboutBox->OkBitBtn->text(), QStringLiteral("&OK"));
        QVERIFY(AboutBox->OkBitBtn->isDefault());
        QCOMPARE(AboutBox->ProductNameLabel->text(), QStringLiteral("Ostra Varnik"));
        QCOMPARE(AboutBox->ProductNameLabel->font().pixelSize(), 19);
        QVERIFY(AboutBox->ProductNameLabel->font().bold());
        QCOMPARE(AboutBox->Label2->text(), QStringLiteral("Torvel"));
        QCOMPARE(AboutBox->Label1->text(), QStringLiteral("Temperature Converter"));
        QCOMPARE(AboutBox->CommentsLabel->text(),
                 QStringLiteral("Simple to use: Just change any field to update the others!"));
        QVERIFY(AboutBox->CommentsLabel->wordWrap());
        QCOMPARE(AboutBox->ProgramIcon->pictureSize(), QSize(95, 77));
        // The address is ours, on a domain reserved for examples.
        QCOMPARE(AboutBox->UrlBtn->text(), QString::fromLatin1(program_facts::kHomePage));
        QVERIFY(AboutBox->UrlBtn->text().contains(QStringLiteral(".example.")));
    }

    void opensCentredWithOkFocusedThenRemembersTheFocus()
    {
        whileModal([] { Varnikform->BitBtn1Click(); },
                   [] {
                       // These two size themselves to their text, from their stored
                       // corner, by the time the box is first seen.
                       for (const TLabel* label : {AboutBox->ProductNameLabel, AboutBox->Label2}) {
                           QCOMPARE(label->size(), label->sizeHint());
                           QVERIFY(label->width() > 0);
                       }
                       QCOMPARE(AboutBox->ProductNameLabel->pos(), QPoint(158, 12));
                       QCOMPARE(AboutBox->Label2->pos(), QPoint(162, 35));
                       QCOMPARE(QApplication::focusWidget(), AboutBox->OkBitBtn);
                       QVERIFY(centredOnTheScreen());
                       QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Tab);
                       QCOMPARE(QApplication::focusWidget(), AboutBox->UrlBtn);
                       AboutBox->move(10, 10); // the user moves it away
                   });
        whileModal([] { Varnikform->BitBtn1Click(); },
                   [] {
                       QVERIFY(centredOnTheScreen());
                       QCOMPARE(QApplication::focusWidget(), AboutBox->UrlBtn);
                       QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Tab);
                       QCOMPARE(QApplication::focusWidget(), AboutBox->OkBitBtn);
                   });
    }

    void keysThatClose_data()
    {
        QTest::addColumn<bool>("onAddress");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("urlsOpened");
        QTest::newRow("Esc on OK") << false << Qt::Key_Escape << true << 0;
        QTest::newRow("Esc on the address") << true << Qt::Key_Escape << true << 0;
        QTest::newRow("Enter on OK") << false << Qt::Key_Return << true << 0;
        QTest::newRow("Enter on the address") << true << Qt::Key_Return << false << 1;
        QTest::newRow("Space on the address") << true << Qt::Key_Space << false << 1;
    }

    void keysThatClose()
    {
        QFETCH(bool, onAddress);
        QFETCH(Qt::Key, key);
        QFETCH(bool, closes);
        QFETCH(int, urlsOpened);
        whileModal([] { AboutBox->exec(); },
                   [&] {
                       if (onAddress)
                           AboutBox->UrlBtn->setFocus(Qt::TabFocusReason);
                       QTest::keyClick(AboutBox->windowHandle(), key);
                       QCOMPARE(AboutBox->isVisible(), !closes);
                       QCOMPARE(catcher.urls.size(), urlsOpened);
                   });
    }

    void theAddressButtonOpensTheHomePageAndStaysOpen()
    {
        whileModal([] { AboutBox->exec(); },
                   [this] {
                       QTest::mouseClick(AboutBox->UrlBtn, Qt::LeftButton);
                       QCOMPARE(catcher.urls, QList<QUrl>{QUrl(AboutBox->UrlBtn->text() + "/index.html")});
                       QVERIFY(AboutBox->isVisible());
                   });
    }

    void theCloseBoxWorksAsOk()
    {
        whileModal([] { AboutBox->exec(); },
                   [] {
                       QVERIFY(AboutBox->close());
                       QVERIFY(!AboutBox->isVisible());
                       QCOMPARE(AboutBox->result(), int(QDialog::Accepted));
                   });
    }

    // Where the desktop draws no title bar (on Wayland, without Qt's buffer
    // integration), the box draws its own: the caption, and a close box
    // that works as OK, above the controls, which keep their places below
    // it; neither takes the focus from the controls. Elsewhere it has none.
    void drawsItsOwnTitleBarWhereTheDesktopDrawsNone()
    {
        QCOMPARE(AboutBox->ownTitleBar(), nullptr);
        const QPoint ok = AboutBox->OkBitBtn->pos();
        const QPoint panel = AboutBox->MainPanel->pos();
        const QSize stored = AboutBox->size();
        AboutBox->drawOwnTitleBar();
        AboutBox->drawOwnTitleBar(); // once only
        TTitleBar* bar = AboutBox->ownTitleBar();
        QVERIFY(bar != nullptr);
        QCOMPARE(AboutBox->findChildren<TTitleBar*>().size(), 1);
        QVERIFY(AboutBox->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(bar->geometry(), QRect(0, 0, stored.width(), TTitleBar::kHeight));
        QCOMPARE(AboutBox->size(), stored + QSize(0, TTitleBar::kHeight));
        QCOMPARE(AboutBox->minimumSize(), AboutBox->maximumSize());
        QCOMPARE(AboutBox->OkBitBtn->pos(), ok + QPoint(0, TTitleBar::kHeight));
        QCOMPARE(AboutBox->MainPanel->pos(), panel + QPoint(0, TTitleBar::kHeight));
        QCOMPARE(bar->closeBox()->accessibleName(), QStringLiteral("Close"));
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
        QCOMPARE(bar->closeBox()->focusPolicy(), Qt::NoFocus);
        whileModal([] { AboutBox->exec(); },
                   [bar] {
                       QVERIFY(centredOnTheScreen());
                       QCOMPARE(QApplication::focusWidget(), AboutBox->OkBitBtn);
                       // The caption is drawn: the bar is not one colour.
                       const QImage drawn = bar->grab().toImage();
                       QVERIFY(drawn.pixel(5, 5) != drawn.pixel(bar->width() / 2, bar->height() / 2) ||
                               drawn.pixel(5, 5) != drawn.pixel(bar->width() / 2 + 3, bar->height() / 2));
                       QTest::mouseClick(bar->closeBox(), Qt::LeftButton);
                       QVERIFY(!AboutBox->isVisible());
                       QCOMPARE(AboutBox->result(), int(QDialog::Accepted));
                   });
    }

    void helpAndF1OpenItAndTheConverterGetsItsFocusBack_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("tabs");           // from the kelvin field
        QTest::addColumn<QStringList>("during"); // kelvin, Celsius, Fahrenheit
        const QStringList typedInKelvin{"37.50", "-235.65", "-392.17"};
        const QStringList typedInCelsius{"310.65", "37.50", "99.50"};
        const QStringList typedInFahrenheit{"276.21", "3.06", "37.50"};
        QTest::newRow("Help button, kelvin") << "help" << 0 << typedInKelvin;
        QTest::newRow("Help button, Celsius") << "help" << 1 << typedInCelsius;
        QTest::newRow("F1 in kelvin") << "F1" << 0 << typedInKelvin;
        QTest::newRow("F1 in Celsius") << "F1" << 1 << typedInCelsius;
        QTest::newRow("F1 in Fahrenheit") << "F1" << 2 << typedInFahrenheit;
    }

    void helpAndF1OpenItAndTheConverterGetsItsFocusBack()
    {
        QFETCH(QString, route);
        QFETCH(int, tabs);
        QFETCH(QStringList, during);
        QWindow* converter = Varnikform->windowHandle();
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(converter, Qt::Key_Tab);
        TAdvEdit* field = qobject_cast<TAdvEdit*>(QApplication::focusWidget());
        QVERIFY(field != nullptr);
        for (const char ch : {'3', '7', '.', '5'})
            QTest::keyClick(converter, ch);
        const auto texts = [] {
            return QStringList{Varnikform->AdvEditK->text(), Varnikform->AdvEditC->text(),
                               Varnikform->AdvEditF->text()};
        };

        whileModal(
            [&] {
                if (route == "help")
                    QTest::mouseClick(Varnikform->SpeedButton2, Qt::LeftButton);
                else
                    QTest::keyClick(converter, Qt::Key_F1);
            },
            [&] {
                // The converter takes no input meanwhile; the field that had
                // the focus was reformatted on losing it, nothing else moved.
                QVERIFY(!Varnikform->isActiveWindow());
                QCOMPARE(texts(), during);
                QTest::keyClick(Varnikform->windowHandle(), Qt::Key_9);
                QCOMPARE(texts(), during);
            });
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeWindow() == Varnikform; }, 5000));
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->selectedText(), field->text());
        QCOMPARE(texts(), during);
    }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
