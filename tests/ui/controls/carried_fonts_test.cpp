// The windows are drawn in the faces the program carries, whatever fonts the
// machine has: grabs of both windows made with the machine's own font set-up,
// without its Liberation files, and with another face posing as Liberation
// Sans are identical.
//
// Fontconfig reads its configuration once per process, so every set-up is
// drawn by a child process: this program run again with
// CARRIED_FONTS_GRAB_INTO naming the folder for its grabs.

#include "app/startup.h"
#include "ui/about/About.h"
#include "ui/controls/carriedfonts.h"
#include "ui/converter/Unit2.h"
#include "tests/support/qt_warnings.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QRawFont>
#include <QResource>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr char kGrabInto[] = "CARRIED_FONTS_GRAB_INTO";

QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The table that tells one face file from another: its checksum and dates.
QByteArray headTable(const QFont& font)
{
    return QRawFont::fromFont(font).fontTable("head");
}

QList<QWidget*> textControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;  // the About box, a child of the converter, is walked by itself
        if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w))
            controls << w;
    }
    return controls;
}

// In the child: both windows shown and grabbed; every control with text must
// be drawn with a carried face. Prints what it found; fails when a control is
// drawn with another face.
int grabWindows(const QString& folder)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QApplication::setCursorFlashTime(0);  // a caret that does not blink grabs the same every time
    startup::SetUpApplication(*application);
    startup::CreateWindows();
    // Each window grabbed while it is the active one, so that the focus
    // (and the kelvin field's selection) is the same in every run.
    Varnikform->show();
    if (!QTest::qWaitForWindowActive(Varnikform))
        return 2;
    const QPixmap converter = Varnikform->grab();
    AboutBox->show();
    if (!QTest::qWaitForWindowActive(AboutBox))
        return 2;
    const QPixmap about = AboutBox->grab();

    const QByteArray regular = QRawFont(resourceBytes(carried_fonts::Faces().at(0)), 12).fontTable("head");
    const QByteArray bold = QRawFont(resourceBytes(carried_fonts::Faces().at(1)), 12).fontTable("head");
    int foreign = 0;
    for (QWidget* window : {static_cast<QWidget*>(Varnikform), static_cast<QWidget*>(AboutBox)}) {
        for (QWidget* control : textControls(window)) {
            const QFont font = control->font();
            const QByteArray head = headTable(font);
            const bool carried = head == (font.bold() ? bold : regular);
            foreign += carried ? 0 : 1;
            printf("%s: %s, %s\n", qPrintable(control->objectName()), qPrintable(QFontInfo(font).family()),
                   carried ? "carried face" : "ANOTHER FACE");
        }
    }
    const bool saved = converter.save(folder + QStringLiteral("/converter.png")) &&
                       about.save(folder + QStringLiteral("/about.png"));
    fflush(stdout);
    delete Varnikform;
    Varnikform = nullptr;
    AboutBox = nullptr;
    return !saved ? 3 : foreign > 0 ? 1 : 0;
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differ = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            differ += p[col] != q[col];
    }
    return differ;
}

} // namespace

class CarriedFontsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir scratch;

    QString systemConfig() const
    {
        const QString set = qEnvironmentVariable("FONTCONFIG_FILE");
        return set.isEmpty() ? QStringLiteral("/etc/fonts/fonts.conf") : set;
    }

    // A font set-up: the machine's own, with `extra` added after it. Its
    // cache folder comes first, so that fontconfig writes the caches of
    // folders it scans afresh here and nowhere else.
    QString writeConfig(const QString& name, const QString& extra)
    {
        const QString path = scratch.filePath(name + QStringLiteral(".conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                  "<fontconfig>\n  <cachedir>%1</cachedir>\n"
                                  "  <include ignore_missing=\"no\">%2</include>\n%3</fontconfig>\n")
                       .arg(scratch.filePath(QStringLiteral("cache")), systemConfig(), extra)
                       .toUtf8());
        return path;
    }

    // Runs the grabbing child under `config` (none: the machine's own) at
    // `scale`; gives the folder with its grabs, or an empty string.
    QString grab(const QString& name, const QString& config, const QString& scale)
    {
        const QString folder = scratch.filePath(name + QStringLiteral("-") + scale);
        if (!QDir().mkpath(folder))
            return {};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kGrabInto), folder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        if (!config.isEmpty())
            env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished(5000);
            qWarning("%s: the grabbing child did not finish", qPrintable(name));
            return {};
        }
        const QByteArray output = child.readAll();
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            qWarning("%s at scale %s, exit code %d:\n%s", qPrintable(name), qPrintable(scale),
                     child.exitCode(), output.constData());
            return {};
        }
        return folder;
    }

private slots:
    void init() { qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks}); }

    void initTestCase()
    {
        qt_warnings::FailOnWarningsBut({qt_warnings::kNoWindowMasks});
        QVERIFY(scratch.isValid());
    }

    void carriedFacesRegisterUnderTheFamilyTheFormsAskFor()
    {
        QCOMPARE(carried_fonts::Register(), 2);
        for (const QString& face : carried_fonts::Faces()) {
            const QResource resource(face);
            QVERIFY2(resource.isValid(), qPrintable(face));
            // Read where it lies: stored without compression.
            QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        }
        const QString asked = QStringLiteral("%1 [%2]").arg(QString::fromLatin1(carried_fonts::kFamily),
                                                            QString::fromLatin1(carried_fonts::kFoundry));
        for (const bool bold : {false, true}) {
            QFont font(asked);
            font.setBold(bold);
            font.setPixelSize(11);
            QCOMPARE(QFontInfo(font).family(), QString::fromLatin1(carried_fonts::kFamily));
            QCOMPARE(QFontInfo(font).bold(), bold);
        }
    }

    void looksTheSameWhateverFontsTheMachineHas_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("scale 1") << QStringLiteral("1");
        QTest::newRow("scale 2") << QStringLiteral("2");
    }

    void looksTheSameWhateverFontsTheMachineHas()
    {
        QFETCH(QString, scale);
        const QString reject = QStringLiteral(
            "  <selectfont><rejectfont><glob>/usr/share/fonts/truetype/liberation*/*</glob></rejectfont></selectfont>\n");
        struct SetUp {
            QString name;
            QString config;
        };
        QList<SetUp> setUps = {
            {QStringLiteral("without-liberation"), writeConfig(QStringLiteral("without-liberation"), reject)},
        };
        // Another face posing as Liberation Sans, as an older version would
        // come, with the same foundry and style names, or from another
        // foundry: DejaVu Sans, renamed as it is scanned from a folder of
        // this test's own.
        const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu");
        const QStringList impostorFiles = {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf")};
        bool haveImpostors = true;
        for (const QString& file : impostorFiles)
            haveImpostors = haveImpostors && QFile::exists(dejavu + QLatin1Char('/') + file);
        for (const QString& foundry : {QStringLiteral("1ASC"), QStringLiteral("PfEd")}) {
            if (!haveImpostors)
                break;
            const QString name = QStringLiteral("impostor-") + foundry;
            const QString folder = scratch.filePath(name);
            QVERIFY(QDir().mkpath(folder));
            for (const QString& file : impostorFiles) {
                const QString copy = folder + QLatin1Char('/') + file;
                QVERIFY(QFile::exists(copy) || QFile::copy(dejavu + QLatin1Char('/') + file, copy));
            }
            setUps.append({name, writeConfig(name, reject + QStringLiteral(
                "  <dir>%1</dir>\n"
                "  <match target=\"scan\">\n"
                "    <test name=\"file\" compare=\"contains\"><string>%1/</string></test>\n"
                "    <edit name=\"family\" mode=\"assign_replace\"><string>Liberation Sans</string></edit>\n"
                "    <edit name=\"foundry\" mode=\"assign_replace\"><string>%2</string></edit>\n"
                "  </match>\n"
                "  <match target=\"scan\">\n"
                "    <test name=\"file\" compare=\"contains\"><string>%1/</string></test>\n"
                "    <test name=\"weight\" compare=\"less\"><const>bold</const></test>\n"
                "    <edit name=\"style\" mode=\"assign_replace\"><string>Regular</string></edit>\n"
                "  </match>\n").arg(folder, foundry))});
        }
        if (!haveImpostors)
            qWarning("no DejaVu Sans on this machine: the impostor set-ups are left out");

        const QString reference = grab(QStringLiteral("machine"), QString(), scale);
        QVERIFY(!reference.isEmpty());
        for (const SetUp& setUp : setUps) {
            QVERIFY(!setUp.config.isEmpty());
            const QString folder = grab(setUp.name, setUp.config, scale);
            QVERIFY2(!folder.isEmpty(), qPrintable(setUp.name));
            for (const QString& window : {QStringLiteral("converter.png"), QStringLiteral("about.png")}) {
                const QImage wanted(reference + QLatin1Char('/') + window);
                const QImage shown(folder + QLatin1Char('/') + window);
                QVERIFY(!wanted.isNull() && !shown.isNull());
                const int differ = differingPixels(wanted, shown);
                QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1, %2: %3 pixels differ")
                                                     .arg(setUp.name, window)
                                                     .arg(differ)));
            }
        }
    }
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(kGrabInto))
        return grabWindows(qEnvironmentVariable(kGrabInto));
    CarriedFontsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "carried_fonts_test.moc"
