// The shared controls on their own, outside the windows that use them.

#include "core/regiondata.h"
#include "ui/controls/advedit.h"
#include "ui/controls/coolform.h"
#include "ui/controls/pictures.h"
#include "tests/support/qt_warnings.h"

#include "harness_facts.h"

#include <QBuffer>
#include <QImageReader>
#include <QResource>
#include <QTemporaryFile>
#include <QtEndian>
#include <QtTest>

#include <cstdint>
#include <limits>

namespace {

// A bitmap of 32-bit words, rows top to bottom, as the skin is stored: a
// 2 x 3 picture whose pixels start 64 bytes in.
QByteArray wordsBitmap()
{
    QByteArray b(64, '\0');
    const auto put32 = [&b](int at, qint32 v) { qToLittleEndian<qint32>(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, 64);
    put32(14, 40);
    put32(18, 2);
    put32(22, -3);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(32, b.data() + 28);
    put32(34, 2 * 3 * 4);
    for (const QRgb pixel : {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u, 0xFF010203u}) {
        char word[4];
        qToLittleEndian<quint32>(pixel, word);
        b.append(word, 4);
    }
    put32(2, static_cast<qint32>(b.size()));
    return b;
}

// A bitmap of `bits` (4 or 8) a pixel, 3 x 2, its rows bottom-up or (with
// a negative height) top-down, with a palette of `colours` entries (0: the
// whole 2^bits). The pixels are the palette's entries 1, 2, 3 / 4, 5, 1 top
// to bottom, entry i being #(10i)(20i)(30i)-ish.
QByteArray paletteBitmap(int bits, bool topDown, int colours = 0)
{
    const int entries = colours == 0 ? 1 << bits : colours;
    const int offset = 54 + 4 * entries;
    QByteArray b(offset, '\0');
    const auto put32 = [&b](int at, qint32 v) { qToLittleEndian<qint32>(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, offset);
    put32(14, 40);
    put32(18, 3);
    put32(22, topDown ? -2 : 2);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(static_cast<quint16>(bits), b.data() + 28);
    put32(46, colours);
    for (int i = 0; i < entries; ++i) {
        b[54 + 4 * i] = static_cast<char>(30 * i);     // blue
        b[54 + 4 * i + 1] = static_cast<char>(20 * i); // green
        b[54 + 4 * i + 2] = static_cast<char>(10 * i); // red
    }
    const QByteArray top = bits == 8 ? QByteArray("\x01\x02\x03\0", 4) : QByteArray("\x12\x30\0\0", 4);
    const QByteArray bottom = bits == 8 ? QByteArray("\x04\x05\x01\0", 4) : QByteArray("\x45\x10\0\0", 4);
    b += topDown ? top + bottom : bottom + top;
    put32(2, static_cast<qint32>(b.size()));
    return b;
}

} // namespace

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
        window.resize(harness_facts::kConverter.size());
        applyRegionBytes(window,
                         QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        auto* skin = window.findChild<TCoolForm*>();
        QVERIFY(skin != nullptr);
        const QRect reach(-region_data::kReach, -region_data::kReach, 2 * region_data::kReach, 2 * region_data::kReach);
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
        const qsizetype point = field.text().indexOf(QChar(field.separators().decimal));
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
        TAdvEdit field;
        field.setSeparators({separators.at(0).unicode(), separators.at(1).unicode()});
        field.setInitialText(QStringLiteral("310.15"));
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.ReadValue(), 310.15);
        QCOMPARE(field.initialText(), QStringLiteral("310.15"));
        // Set through the property system, as a form loader would.
        TAdvEdit other;
        QVERIFY(other.setProperty("InitialText", QStringLiteral("37.00")));
        QCOMPARE(other.ReadValue(), 37.0);
    }

    // The stored skin is shown from the program's own bytes, with no
    // decoding, and shows what a bitmap reader reads from the same bytes.
    void theStoredSkinIsDrawnWhereItLies()
    {
        for (const QString& path : {QStringLiteral(":/skin/skin.bmp"), QStringLiteral(":/skin/skin@2x.bmp")}) {
            const QResource resource(path);
            QVERIFY2(resource.isValid(), qPrintable(path));
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
            const QImage shown = ReadPicture(path);
            QVERIFY2(!shown.isNull(), qPrintable(path));
            const uchar* pixels = resource.data() + qFromLittleEndian<quint32>(resource.data() + 10);
            if (reinterpret_cast<quintptr>(pixels) % 4 == 0)
                QCOMPARE(shown.constBits(), pixels);
            QByteArray bytes(reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size()));
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer, "bmp");
            const QImage decoded = reader.read().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(shown.format(), QImage::Format_RGB32);
            QCOMPARE(shown, decoded);
        }
    }

    // Any other bitmap is left to the decoder: a picture shown as it lies
    // must be exactly the words the program draws, wholly inside its bytes.
    void onlyTopDownWordsAreTakenAsTheyLie_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("taken");
        const QByteArray good = wordsBitmap();
        const auto with = [&good](int at, qint32 value) {
            QByteArray b = good;
            qToLittleEndian<qint32>(value, b.data() + at);
            return b;
        };
        QTest::newRow("top-down words") << good << true;
        QTest::newRow("rows bottom-up") << with(22, 3) << false;
        QByteArray bits24 = good;
        qToLittleEndian<quint16>(24, bits24.data() + 28);
        QTest::newRow("24 bits") << bits24 << false;
        QTest::newRow("bit fields") << with(30, 3) << false;
        QTest::newRow("another header") << with(14, 124) << false;
        QTest::newRow("pixels not word-aligned") << with(10, 62) << false;
        QTest::newRow("pixels inside the header") << with(10, 52) << false;
        QTest::newRow("no width") << with(18, 0) << false;
        QTest::newRow("more rows than bytes") << with(22, -4) << false;
        QTest::newRow("rows beyond any size") << with(22, INT32_MIN) << false;
        QTest::newRow("cut short") << good.left(good.size() - 1) << false;
        QTest::newRow("header only") << good.left(54) << false;
        QTest::newRow("not a bitmap") << QByteArray("PK").append(good.mid(2)) << false;
    }

    void onlyTopDownWordsAreTakenAsTheyLie()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        const QImage image = ImageOfWordBitmap(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
        QCOMPARE(!image.isNull(), taken);
        if (!taken)
            return;
        QCOMPARE(image.size(), QSize(2, 3));
        QCOMPARE(image.pixel(0, 0), 0xFF102030u);
        QCOMPARE(image.pixel(1, 0), 0xFF405060u);
        QCOMPARE(image.pixel(0, 2), 0xFFD0E0F0u);
        QCOMPARE(image.pixel(1, 2), 0xFF010203u);
        QCOMPARE(image.constBits(), reinterpret_cast<const uchar*>(bytes.constData()) + 64);
        // Misaligned bytes are copied, not refused.
        QByteArray shifted = QByteArray(1, '\0') + bytes;
        const QImage copied = ImageOfWordBitmap(reinterpret_cast<const uchar*>(shifted.constData()) + 1, bytes.size());
        QCOMPARE(copied, image);
    }

    // A bitmap of 16 or 256 colours (the program's icon) is read without
    // Qt's reader, and reads as Qt's reader reads it; anything else is
    // refused and left to that reader.
    void paletteBitmapsAreReadAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("taken");
        const auto with = [](QByteArray b, int at, qint32 value) {
            qToLittleEndian<qint32>(value, b.data() + at);
            return b;
        };
        const QByteArray four = paletteBitmap(4, false);
        QTest::newRow("16 colours, bottom-up") << four << true;
        QTest::newRow("16 colours, top-down") << paletteBitmap(4, true) << true;
        QTest::newRow("256 colours, bottom-up") << paletteBitmap(8, false) << true;
        QTest::newRow("256 colours, top-down") << paletteBitmap(8, true) << true;
        QTest::newRow("a short palette") << paletteBitmap(8, false, 6) << true;
        QTest::newRow("palette too long") << with(four, 46, 17) << false;
        QTest::newRow("pixels inside the palette") << with(four, 10, 54 + 4 * 15) << false;
        QTest::newRow("run-length coded") << with(four, 30, 2) << false;
        QTest::newRow("another header") << with(four, 14, 124) << false;
        QTest::newRow("no width") << with(four, 18, 0) << false;
        QTest::newRow("no rows") << with(four, 22, 0) << false;
        QTest::newRow("more rows than bytes") << with(four, 22, 3) << false;
        QTest::newRow("cut short") << four.left(four.size() - 1) << false;
        QTest::newRow("32-bit words") << wordsBitmap() << false;
        QTest::newRow("not a bitmap") << QByteArray("PK").append(four.mid(2)) << false;
    }

    void paletteBitmapsAreReadAsQtReadsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, taken);
        const QImage image = ImageOfPaletteBitmap(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
        QCOMPARE(!image.isNull(), taken);
        if (!taken)
            return;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "bmp");
        const QImage decoded = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image, decoded);
        QCOMPARE(image.pixel(0, 0), qRgb(10, 20, 30));
        QCOMPARE(image.pixel(2, 1), qRgb(10, 20, 30));
        QCOMPARE(image.pixel(1, 1), qRgb(50, 100, 150));
    }
};

QTEST_MAIN(ControlsTest)
#include "controls_test.moc"
