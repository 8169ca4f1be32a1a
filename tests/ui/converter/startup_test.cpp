// The start-up sequence and the end of the program.

#include "app/startup.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_warnings.h"

#include "harness_facts.h"
#include "programfacts.h"

#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks}); }

    // The window icon is the installed 32-pixel icon, pixel for pixel: the
    // thermometer opaque in its colours, the olive background transparent.
    void windowIconIsTheInstalledIcon()
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        startup::SetUpApplication(*application);
        const QImage shown = QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage installed =
            QImage(QStringLiteral(OSTRA_RESOURCES_DIR "/mainicon.png")).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!installed.isNull());
        QCOMPARE(shown.size(), installed.size());
        int transparent = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = installed.pixel(x, y);
                QVERIFY2(
                    qAlpha(a) == qAlpha(b) && (qAlpha(a) == 0 || a == b),
                    qPrintable(QStringLiteral("at %1, %2: %3 against %4").arg(x).arg(y).arg(a, 8, 16).arg(b, 8, 16)));
                transparent += qAlpha(a) == 0;
            }
        QVERIFY(transparent > 0 && transparent < 32 * 32);
    }

    // The About box draws its own title bar only where nothing else will:
    // on Wayland without a buffer integration, unless title bars are off.
    void titleBarsMissingOnlyOnWaylandWithoutABufferIntegration_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("integration");
        QTest::addColumn<QByteArray>("disabled");
        QTest::addColumn<bool>("missing");
        QTest::newRow("Wayland, none") << "wayland" << QByteArray("none") << QByteArray() << true;
        QTest::newRow("Wayland, none, title bars off") << "wayland" << QByteArray("none") << QByteArray("1") << false;
        QTest::newRow("Wayland, none, title bars on") << "wayland" << QByteArray("none") << QByteArray("0") << true;
        QTest::newRow("Wayland (EGL), none") << "wayland-egl" << QByteArray("none") << QByteArray() << true;
        QTest::newRow("Wayland, EGL") << "wayland" << QByteArray("wayland-egl") << QByteArray() << false;
        QTest::newRow("Wayland, Qt's default") << "wayland" << QByteArray() << QByteArray() << false;
        QTest::newRow("X11, none") << "xcb" << QByteArray("none") << QByteArray() << false;
        QTest::newRow("offscreen") << "offscreen" << QByteArray("none") << QByteArray() << false;
    }

    void titleBarsMissingOnlyOnWaylandWithoutABufferIntegration()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArray, integration);
        QFETCH(QByteArray, disabled);
        QFETCH(bool, missing);
        QCOMPARE(startup::TitleBarsMissing(platform, integration, disabled), missing);
    }

    void startsInOrderAndEndsWhenTheWindowCloses_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("quit button") << "quit";
        QTest::newRow("F3 in a field") << "F3";
        QTest::newRow("close command") << "close";
    }

    void startsInOrderAndEndsWhenTheWindowCloses()
    {
        QFETCH(QString, route);
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        startup::SetUpApplication(*application);
        QCOMPARE(QApplication::applicationDisplayName(), QString::fromUtf8(program_facts::kDisplayName));
        QCOMPARE(QApplication::applicationName(), QString::fromLatin1(program_facts::kProgram));
        QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(program_facts::kAppId));
        QVERIFY(!QApplication::windowIcon().isNull());

        QVERIFY(Varnikform == nullptr);
        startup::CreateWindows();
        QVERIFY(Varnikform != nullptr);
        QVERIFY(!Varnikform->isVisible());
        // The About box comes second: it belongs to the converter window.
        QVERIFY(AboutBox != nullptr);
        QCOMPARE(AboutBox->parentWidget(), Varnikform);
        QVERIFY(!AboutBox->isVisible());

        // The loop ends whatever happens in it: a check that fails before
        // the route was taken closes the window all the same, and a loop
        // still running at the deadline (the route did not end the program)
        // is ended from here.
        bool sawWindow = false;
        bool routeTaken = false;
        bool pastDeadline = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, [&] {
            pastDeadline = true;
            QCoreApplication::exit(1);
        });
        deadline.start(kDeadlineMs);
        QTimer::singleShot(0, [&] {
            const auto closeOnFailure = qScopeGuard([&] {
                if (!routeTaken && Varnikform != nullptr)
                    Varnikform->close();
            });
            sawWindow = Varnikform->isVisible() && Varnikform->pos() == harness_facts::kConverter.topLeft();
            QVERIFY(QTest::qWaitForWindowActive(Varnikform));
            routeTaken = true;
            if (route == "quit")
                QTest::mouseClick(Varnikform->SpeedButton1, Qt::LeftButton);
            else if (route == "F3")
                QTest::keyClick(Varnikform->AdvEditC, Qt::Key_F3);
            else
                Varnikform->close();
        });
        const int status = startup::Run(*application);
        QVERIFY2(!pastDeadline, qPrintable(QStringLiteral("the program was still running %1 ms after the window "
                                                          "was shown: the %2 route did not end it")
                                               .arg(kDeadlineMs)
                                               .arg(route)));
        QVERIFY(sawWindow);
        QCOMPARE(status, 0);
        QVERIFY(Varnikform == nullptr);
    }

private:
    // Far beyond what the window needs to show, activate and close.
    static constexpr int kDeadlineMs = 10000;
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
