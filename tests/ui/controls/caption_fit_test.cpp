// Every caption of both windows reads whole: each label's and button's text,
// laid out in the font it resolves to (every wrapped line where word wrap is
// on), fits inside the box it is drawn in. Every control with text is found
// by walking the windows, so a control added later is covered too. Run once
// per scale factor (QT_SCALE_FACTOR is read once per process); prints the
// table of what each text needs.

#include "app/startup.h"
#include "app/translations.h"
#include "ui/about/About.h"
#include "ui/converter/Unit2.h"
#include "tests/support/program_windows.h"
#include "tests/support/qt_warnings.h"

#include <QAbstractButton>
#include <QGlyphRun>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QtTest>

#include <cmath>
#include <optional>

namespace {

struct Caption {
    QString window;
    QString control;
    QString text; // as shown: mnemonic markers taken out
    QFont font;
    QRectF box; // where the text is laid out, in the control's coordinates
    Qt::Alignment alignment;
    bool wordWrap = false;
    bool sizedToText = false; // a label that sizes itself to its text
    QWidget* widget = nullptr;
};

struct Need {
    qreal width = 0;  // the widest line's advance
    qreal height = 0; // the lines' boxes, stacked
    QRectF ink;       // the glyphs as placed in the box
    int lines = 0;
};

// The text a button shows: "&&" is an ampersand, a single "&" marks the
// mnemonic and is not drawn.
QString shownText(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

QList<Caption> captions(const QString& windowName, QWidget* window)
{
    QList<Caption> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue; // a window of its own, walked by itself
        Caption c;
        c.window = windowName;
        c.control = w->objectName();
        c.widget = w;
        c.font = w->font();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            c.text = label->text();
            const int m = label->margin();
            c.box = QRectF(label->contentsRect().adjusted(m, m, -m, -m));
            c.alignment = label->alignment();
            c.wordWrap = label->wordWrap();
            auto* tlabel = qobject_cast<TLabel*>(label);
            c.sizedToText = tlabel != nullptr && tlabel->autoSize();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty())
                continue;
            c.text = shownText(button->text());
            c.alignment = Qt::AlignCenter;
            if (auto* push = qobject_cast<QPushButton*>(w)) {
                // The room the style gives a push button's label.
                QStyleOptionButton option;
                option.initFrom(push);
                option.text = push->text();
                option.features = push->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
                c.box = QRectF(push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push));
            } else {
                c.box = QRectF(button->contentsRect());
            }
        } else {
            continue;
        }
        found << c;
    }
    return found;
}

// Lays the text out as a label draws it: lines as wide as the box when it
// wraps, stacked with the font's leading between them, placed by the
// alignment.
Need measure(const Caption& c)
{
    QTextLayout layout(c.text, c.font, c.widget);
    // Placed by hand below, as the label places the lines it gets.
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(c.wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    const QFontMetricsF metrics(c.font, c.widget);
    const qreal leading = metrics.leading();
    qreal height = -leading;
    Need need;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(c.wordWrap ? c.box.width() : 1e6);
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
        need.width = std::max(need.width, line.naturalTextWidth());
        ++need.lines;
    }
    layout.endLayout();
    need.height = height;

    qreal top = c.box.top();
    if (c.alignment & Qt::AlignVCenter)
        top += (c.box.height() - height) / 2;
    else if (c.alignment & Qt::AlignBottom)
        top += c.box.height() - height;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        qreal left = c.box.left();
        const qreal slack = c.box.width() - line.naturalTextWidth();
        if (c.alignment & Qt::AlignHCenter)
            left += slack / 2;
        else if (c.alignment & Qt::AlignRight)
            left += slack;
        // The glyphs' own outlines: a line's box also holds the font's
        // whole ascent and descent, which few texts fill.
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                // The outline itself: the glyph's metrics are rounded out to
                // whole pixels.
                const QRectF outline = font.pathForGlyph(glyphs[g]).boundingRect();
                if (!outline.isEmpty())
                    need.ink |= outline.translated(positions[g] + QPointF(left, top));
            }
        }
    }
    return need;
}

QString size(const QSizeF& s)
{
    return QStringLiteral("%1 x %2").arg(s.width(), 0, 'f', 2).arg(s.height(), 0, 'f', 2);
}

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT

private:
    std::optional<test_windows::ProgramWindows> windows;

private slots:
    void init() { qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks}); }

    void initTestCase()
    {
        qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks});
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        // In the session's language, as the program starts; a run for a
        // language says so in EXPECTED_LANGUAGE, and must then get it.
        translations::Load(*application);
        const QString english = QStringLiteral("Temperature Converter");
        const bool translated = QCoreApplication::translate("TAboutBox", "Temperature Converter") != english;
        QCOMPARE(translated, qEnvironmentVariableIsSet("EXPECTED_LANGUAGE"));
        startup::SetUpApplication(*application);
        windows.emplace();
        // Shown, so that labels that size themselves to their text have done so.
        Varnikform->show();
        AboutBox->show();
        QVERIFY(QTest::qWaitForWindowExposed(Varnikform));
        QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
    }

    void cleanupTestCase() { windows.reset(); }

    void everyCaptionFitsItsBox()
    {
        QList<Caption> all = captions(QStringLiteral("converter"), Varnikform);
        all << captions(QStringLiteral("about"), AboutBox);
        // Both windows hold captions: a walk that finds none checks nothing.
        QVERIFY(all.size() >= 3 + 7);

        printf("caption fit at scale factor %s (device pixel ratio %.2f), language %s\n",
               qPrintable(qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"))),
               Varnikform->devicePixelRatioF(),
               qPrintable(qEnvironmentVariable("EXPECTED_LANGUAGE", QStringLiteral("English"))));
        // Needed: the widest line's advance and the height of the lines'
        // boxes; ink: where the glyphs themselves fall in the control;
        // margin: the room left beside the text on the side(s) it grows to.
        printf("%-9s %-16s %-60s %-15s %-5s %-15s %-30s %-7s %s\n", "window", "control", "text", "box", "lines",
               "needed w x h", "ink x, y, w x h", "margin", "fits");
        QStringList overflowing;
        for (const Caption& c : all) {
            const Need need = measure(c);
            // Wrapped or not, no line may be wider than the box, and the
            // glyphs of every line must lie inside it.
            const bool inside = need.width <= c.box.width() + 1e-6 && c.box.contains(need.ink);
            // Text in a box of its own size has no room to spare; any other
            // keeps 2 px beside it, on each side when it is centred.
            const qreal slack = c.box.width() - need.width;
            const qreal margin = c.alignment & Qt::AlignHCenter ? slack / 2 : slack;
            const bool fits = inside && (c.sizedToText || margin >= 2.0);
            printf("%-9s %-16s %-60s %-15s %-5d %-15s %-30s %-7s %s\n", qPrintable(c.window), qPrintable(c.control),
                   qPrintable(QLatin1Char('"') + c.text + QLatin1Char('"')), qPrintable(size(c.box.size())), need.lines,
                   qPrintable(size(QSizeF(need.width, need.height))),
                   qPrintable(QStringLiteral("%1, %2, %3")
                                  .arg(need.ink.x(), 0, 'f', 2)
                                  .arg(need.ink.y(), 0, 'f', 2)
                                  .arg(size(need.ink.size()))),
                   c.sizedToText ? "(text)" : qPrintable(QString::number(margin, 'f', 2)), fits ? "yes" : "NO");
            if (!fits)
                overflowing << c.window + QLatin1Char('/') + c.control;
        }
        fflush(stdout);
        QVERIFY2(overflowing.isEmpty(),
                 qPrintable(QStringLiteral("cut off: ") + overflowing.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
