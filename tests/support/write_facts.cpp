// Writes what the tests, the sessions, the bench and the scripts know of the
// program, each fact once, from the program itself: its two windows made as
// the start-up makes them (their places, sizes, captions and controls), the
// window region read by its own reader from its resources, the skin as its
// own picture reader decodes it, and its name as the start-up gives it.
//
//     harness-facts-writer FOLDER
//
// writes into FOLDER
//   harness_facts.json  for the Python sessions,
//   harness_facts.sh    for the shell scripts (sh variables named ostra_*,
//                       to be sourced),
//   harness_facts.h     for the C++ tests and the bench (namespace
//                       harness_facts),
//   skin.ppm, skin@2x.ppm  the skin at each scale, as the window draws it.
// It runs on Qt's offscreen platform with the carried faces, whatever the
// caller's desktop, so the same build always writes the same facts.

#include "app/startup.h"
#include "core/regiondata.h"
#include "ui/about/About.h"
#include "ui/controls/pictures.h"
#include "ui/converter/Unit2.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegion>
#include <QSaveFile>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

// Where a press takes the converter window along in every session: the
// bulb, between the buttons, part of the skin's picture and no control's.
// The one place the harness chooses for itself; the writer checks it is
// such a place.
constexpr QPoint kOnTheBulb(100, 300);

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "harness-facts-writer: %s\n", qPrintable(what));
    std::exit(1);
}

QJsonArray Array(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// A window and the named controls in it, each control's box in the
// window's own coordinates.
struct Control {
    QString name;
    QString className;
    QRect box;
};

QList<Control> ControlsOf(const QWidget* window)
{
    QList<Control> controls;
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        const QString name = child->objectName();
        // The About box is the converter's child, but a window of its own.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || child->window() != window)
            continue;
        controls.append({name, QString::fromLatin1(child->metaObject()->className()),
                         QRect(child->mapTo(window, QPoint(0, 0)), child->size())});
    }
    return controls;
}

QJsonObject WindowFacts(const QWidget* window)
{
    QJsonObject controls;
    for (const Control& c : ControlsOf(window))
        controls.insert(c.name,
                        QJsonObject{{QStringLiteral("class"), c.className}, {QStringLiteral("box"), Array(c.box)}});
    return {{QStringLiteral("caption"), window->windowTitle()},
            {QStringLiteral("place"), QJsonArray{window->x(), window->y()}},
            {QStringLiteral("size"), QJsonArray{window->width(), window->height()}},
            {QStringLiteral("controls"), controls}};
}

region_data::Region StoredRegion()
{
    QFile file(QStringLiteral(":/skin/region.bin"));
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("the converter's region is not among its resources"));
    const QByteArray bytes = file.readAll();
    const auto parsed = region_data::Parse(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    if (!parsed)
        Fail(QStringLiteral("the converter's stored region does not read"));
    return *parsed;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        Fail(QStringLiteral("cannot write %1").arg(path));
}

// A picture as a binary portable pixmap: "P6", width, height, 255, then
// red, green, blue bytes, top row first.
QByteArray Pixmap(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes = QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    return bytes;
}

// A text in single quotes for sh.
QString Quoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A text as a C string literal (the texts are ASCII names and captions).
QString CString(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: harness-facts-writer FOLDER\n");
        return 2;
    }
    // The same facts whatever the desktop: no display, no scale factor.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                             "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"})
        qunsetenv(name);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of its own, in the facts' folder, for whatever asks.
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString runtime = folder + QStringLiteral("/.runtime");
    if (!QDir().mkpath(runtime) ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        Fail(QStringLiteral("cannot make %1").arg(runtime));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QApplication application(argc, argv);
    startup::SetUpApplication(application);
    startup::CreateWindows();

    const region_data::Region region = StoredRegion();
    QJsonArray rects;
    QRegion shape;
    for (const region_data::Rect& r : region.rects) {
        rects.append(QJsonArray{r.left, r.top, r.right, r.bottom});
        shape += QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }
    if (!shape.contains(kOnTheBulb))
        Fail(QStringLiteral("the point on the bulb lies outside the window's shape"));
    for (const Control& c : ControlsOf(Varnikform)) {
        if (c.className != QLatin1String("TCoolForm") && c.box.contains(kOnTheBulb))
            Fail(QStringLiteral("the point on the bulb lies on %1").arg(c.name));
    }

    const QImage skin = ReadPicture(QStringLiteral(":/skin/skin.bmp"));
    const QImage skin2x = ReadPicture(QStringLiteral(":/skin/skin@2x.bmp"));
    if (skin.isNull() || skin2x.isNull())
        Fail(QStringLiteral("the skin pictures do not read"));
    Write(folder + QStringLiteral("/skin.ppm"), Pixmap(skin));
    Write(folder + QStringLiteral("/skin@2x.ppm"), Pixmap(skin2x));

    const QJsonObject names{{QStringLiteral("program"), QApplication::applicationName()}};
    const QJsonObject facts{
        {QStringLiteral("names"), names},
        {QStringLiteral("converter"), WindowFacts(Varnikform)},
        {QStringLiteral("about"), WindowFacts(AboutBox)},
        {QStringLiteral("on_the_bulb"), QJsonArray{kOnTheBulb.x(), kOnTheBulb.y()}},
        {QStringLiteral("region"), rects},
        {QStringLiteral("skin"), QJsonObject{{QStringLiteral("1"), folder + QStringLiteral("/skin.ppm")},
                                             {QStringLiteral("2"), folder + QStringLiteral("/skin@2x.ppm")}}}};
    Write(folder + QStringLiteral("/harness_facts.json"), QJsonDocument(facts).toJson());

    const QRect converter(Varnikform->pos(), Varnikform->size());
    QString sh = QStringLiteral("# Written by harness-facts-writer from the program itself.\n");
    sh += QStringLiteral("ostra_program=%1\n").arg(Quoted(QApplication::applicationName()));
    sh += QStringLiteral(
              "ostra_converter_x=%1\nostra_converter_y=%2\nostra_converter_width=%3\nostra_converter_height=%4\n")
              .arg(converter.x())
              .arg(converter.y())
              .arg(converter.width())
              .arg(converter.height());
    Write(folder + QStringLiteral("/harness_facts.sh"), sh.toUtf8());

    QString h = QStringLiteral("#pragma once\n\n// Written by harness-facts-writer from the program itself.\n\n"
                               "#include <QPoint>\n#include <QRect>\n\n"
                               "namespace harness_facts {\n\n");
    h += QStringLiteral("// The converter window: where it opens and its size.\n"
                        "inline constexpr QRect kConverter(%1, %2, %3, %4);\n")
             .arg(converter.x())
             .arg(converter.y())
             .arg(converter.width())
             .arg(converter.height());
    h += QStringLiteral("// A point on the bulb, in the window: a press there takes the window along.\n"
                        "inline constexpr QPoint kOnTheBulb(%1, %2);\n")
             .arg(kOnTheBulb.x())
             .arg(kOnTheBulb.y());
    h += QStringLiteral("// The About box's caption, untranslated.\n"
                        "inline constexpr char16_t kAboutCaption[] = u%1;\n")
             .arg(CString(AboutBox->windowTitle()));
    h += QStringLiteral("\n// The converter's named controls, each with its box in the window.\n"
                        "struct Control {\n    const char* name;\n    const char* className;\n"
                        "    QRect box;\n};\ninline constexpr Control kConverterControls[] = {\n");
    for (const Control& c : ControlsOf(Varnikform)) {
        h += QStringLiteral("    {%1, %2, QRect(%3, %4, %5, %6)},\n")
                 .arg(CString(c.name), CString(c.className))
                 .arg(c.box.x())
                 .arg(c.box.y())
                 .arg(c.box.width())
                 .arg(c.box.height());
    }
    h += QStringLiteral("};\n");
    h += QStringLiteral("\n} // namespace harness_facts\n");
    Write(folder + QStringLiteral("/harness_facts.h"), h.toUtf8());

    delete Varnikform;
    return 0;
}
