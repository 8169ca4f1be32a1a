// The shared controls on their own, outside the windows that use them.

#include "ui/controls/advedit.h"
#include "ui/controls/skinwidgets.h"
#include "ui/converter/regiondata.h"
#include "tests/support/qt_warnings.h"

#include <QTemporaryFile>
#include <QtTest>

#include <limits>

class ControlsTest : public QObject {
    Q_OBJECT

    // The skin of a fresh window given the region bytes from a file.
    static void applyRegionBytes(QWidget& window, const QByteArray& bytes)
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        auto* skin = new TCoolForm(&window);
        skin->setMask2(file.fileName());
    }

private slots:
    void init() { qt_warnings::FailOnWarningsBut({}); }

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
        QWidget window;
        window.setMask(QRegion(0, 0, 5, 5));
        applyRegionBytes(window, bytes);
        auto* skin = window.findChild<TCoolForm*>();
        QVERIFY(skin != nullptr);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(skin->storedRegion().isEmpty());
        QVERIFY(window.mask().isEmpty());
    }

    // A block may hold a rectangle from the lowest to the highest 32-bit
    // edge: its width does not fit in 32 bits, and the window is still cut
    // to it (it covers every window there can be).
    void aRectangleOverAllOf32BitsCoversTheWindow()
    {
        constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
        region_data::Region plane;
        plane.bounds = {lo, lo, hi, hi};
        plane.rects = {{lo, lo, hi, hi}, {lo, 7, lo, 9}};
        const std::vector<std::uint8_t> bytes = region_data::Serialise(plane);
        QWidget window;
        window.resize(202, 333);
        applyRegionBytes(window, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())));
        auto* skin = window.findChild<TCoolForm*>();
        QVERIFY(skin != nullptr);
        const QRect reach(-region_data::kReach, -region_data::kReach, 2 * region_data::kReach,
                          2 * region_data::kReach);
        QCOMPARE(skin->storedRegion(), QRegion(reach));
        QCOMPARE(window.mask(), skin->storedRegion());
        QVERIFY(window.mask().contains(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    }

    // The precision is public: whatever it is set to, it is held within
    // 0 to kMaxPrecision, and a field set beyond shows that many decimals.
    void precisionIsHeldWithinItsBounds_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("held");
        constexpr int most = numeric_field::kMaxPrecision;
        QTest::newRow("the lowest int") << std::numeric_limits<int>::min() << 0;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("the bound") << most << most;
        QTest::newRow("one beyond") << most + 1 << most;
        QTest::newRow("the highest int") << std::numeric_limits<int>::max() << most;
    }

    void precisionIsHeldWithinItsBounds()
    {
        QFETCH(int, set);
        QFETCH(int, held);
        TAdvEdit field;
        field.setPrecision(set);
        QCOMPARE(field.precision(), held);
        field.WriteValue(1.5);
        const qsizetype point = field.text().indexOf(QChar(TAdvEdit::separators().decimal));
        QCOMPARE(point < 0 ? 0 : field.text().size() - point - 1, qsizetype(held));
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
