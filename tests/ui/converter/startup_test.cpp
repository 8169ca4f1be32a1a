// The start-up sequence and the end of the program.

#include "app/startup.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"

#include <QTimer>
#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Ostra Varnik"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.OstraVarnik"));
        QVERIFY(!QApplication::windowIcon().isNull());

        QVERIFY(Varnikform == nullptr);
        startup::CreateWindows();
        QVERIFY(Varnikform != nullptr);
        QVERIFY(!Varnikform->isVisible());
        // The About box comes second: it belongs to the converter window.
        QVERIFY(AboutBox != nullptr);
        QCOMPARE(AboutBox->parentWidget(), Varnikform);
        QVERIFY(!AboutBox->isVisible());

        bool sawWindow = false;
        QTimer::singleShot(0, [&] {
            sawWindow = Varnikform->isVisible() && Varnikform->pos() == QPoint(182, 106);
            QVERIFY(QTest::qWaitForWindowActive(Varnikform));
            if (route == "quit")
                QTest::mouseClick(Varnikform->SpeedButton1, Qt::LeftButton);
            else if (route == "F3")
                QTest::keyClick(Varnikform->AdvEditC, Qt::Key_F3);
            else
                Varnikform->close();
        });
        const int status = startup::Run(*application);
        QVERIFY(sawWindow);
        QCOMPARE(status, 0);
        QVERIFY(Varnikform == nullptr);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
