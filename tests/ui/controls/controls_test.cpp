// The shared controls on their own, outside the windows that use them.

#include "ui/controls/advedit.h"
#include "ui/controls/skinwidgets.h"

#include <QTemporaryFile>
#include <QtTest>

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void regionBytesOffTheLayoutLeaveTheWindowRectangular_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("N = 0") << QByteArray(4, '\0');
        QTest::newRow("empty") << QByteArray();
        QByteArray wrongHeader(4 + 32, '\0');
        wrongHeader[0] = 32;
        wrongHeader[4] = 16;
        QTest::newRow("header size 16") << wrongHeader;
        QTest::newRow("N beyond the data") << QByteArray("\xff\xff\x00\x00\x20\x00\x00\x00", 8);
    }

    void regionBytesOffTheLayoutLeaveTheWindowRectangular()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(bytes);
        file.close();
        QWidget window;
        auto* skin = new TCoolForm(&window);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        window.setMask(QRegion(0, 0, 5, 5));
        skin->setMask2(file.fileName());
        QVERIFY(skin->storedRegion().isEmpty());
        QVERIFY(window.mask().isEmpty());
    }

    void aStoredFieldTextIsReadWithAPoint_data()
    {
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QString>("shown");
        QTest::newRow("point, comma") << QStringLiteral(".,") << QStringLiteral("310.15");
        QTest::newRow("comma, point") << QStringLiteral(",.") << QStringLiteral("310,15");
        QTest::newRow("comma, narrow space") << QStringLiteral(",\u202f") << QStringLiteral("310,15");
    }

    void aStoredFieldTextIsReadWithAPoint()
    {
        QFETCH(QString, separators);
        QFETCH(QString, shown);
        const numeric_field::Separators before = TAdvEdit::separators();
        TAdvEdit::setSeparators({separators.at(0).unicode(), separators.at(1).unicode()});
        TAdvEdit field;
        field.setInitialText(QStringLiteral("310.15"));
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.ReadValue(), 310.15);
        QCOMPARE(field.initialText(), QStringLiteral("310.15"));
        // Set through the property system, as a form loader would.
        TAdvEdit other;
        QVERIFY(other.setProperty("InitialText", QStringLiteral("37.00")));
        QCOMPARE(other.ReadValue(), 37.0);
        TAdvEdit::setSeparators(before);
    }
};

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
