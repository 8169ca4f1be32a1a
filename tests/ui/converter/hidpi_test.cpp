// At twice the pixel density the window keeps its logical size and shape,
// and draws its pictures from the artwork made for that density.

#include "app/startup.h"
#include "harness_facts.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_warnings.h"

#include <QtTest>

#include <optional>

class HighDensityTest : public QObject {
    Q_OBJECT

private:
    std::optional<test_windows::ProgramWindows> windows;
    // Whether the widget, grabbed at the screen's density, shows exactly the
    // picture inside `area` (device pixels of both).
    static bool showsPicture(QWidget* widget, const QString& picture, const QRect& area)
    {
        const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage wanted = QImage(picture).convertToFormat(QImage::Format_RGB32);
        if (shown.devicePixelRatio() != 2.0)
            return false;
        return shown.copy(area) == wanted.copy(area);
    }

private slots:
    void init() { qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks}); }

    void initTestCase()
    {
        qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks});
        QVERIFY2(qFuzzyCompare(qApp->devicePixelRatio(), 2.0), "run with QT_SCALE_FACTOR=2");
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        startup::SetUpApplication(*application);
        windows.emplace();
        Varnikform->show();
        QVERIFY(QTest::qWaitForWindowExposed(Varnikform));
    }

    void cleanupTestCase() { windows.reset(); }

    void keepsItsLogicalSizeAndRegion()
    {
        QCOMPARE(Varnikform->size(), harness_facts::kConverter.size());
        QCOMPARE(Varnikform->mask(), Varnikform->CoolForm1->storedRegion());
        QCOMPARE(Varnikform->mask().boundingRect(), QRect(20, 2, 160, 326));
        QCOMPARE(Varnikform->windowHandle()->devicePixelRatio(), 2.0);
    }

    void drawsTheSkinFromItsDoubleDensityPicture()
    {
        // The title strip, with its lettering, and a piece of the bulb.
        QVERIFY(showsPicture(Varnikform->CoolForm1, ":/skin/skin@2x.bmp", QRect(124, 6, 152, 38)));
        QVERIFY(showsPicture(Varnikform->CoolForm1, ":/skin/skin@2x.bmp", QRect(80, 460, 60, 40)));
        QVERIFY(!showsPicture(Varnikform->CoolForm1, ":/skin/skin.bmp", QRect(124, 6, 152, 38)));
    }

    void buttonGlyphsAndLogoComeInDoubleDensity()
    {
        for (TSpeedButton* button : {Varnikform->SpeedButton1, Varnikform->SpeedButton2}) {
            const QPixmap glyph = button->icon().pixmap(QSize(18, 18), 2.0);
            QCOMPARE(glyph.size(), QSize(36, 36));
            QCOMPARE(glyph.devicePixelRatio(), 2.0);
        }
        QVERIFY(showsPicture(AboutBox->ProgramIcon, ":/pictures/logo@2x.bmp", QRect(0, 0, 190, 154)));
    }
};

QTEST_MAIN(HighDensityTest)
#include "hidpi_test.moc"
