// The program's own start-up under a Wayland compositor: the converter
// window shows with its shape and size, answers keys that travel through
// Qt's event delivery on the wayland platform, survives a press on its skin
// and closes with F3, which ends the program.
//
// Run it with QT_QPA_PLATFORM=wayland and WAYLAND_DISPLAY set;
// run_under_weston.sh starts a headless Weston for it. When OSTRA_WESTON_LOG
// names Weston's protocol log, the test also reads there what the program
// asked of the compositor.

#include "app/startup.h"
#include "ui/controls/pictures.h"
#include "ui/converter/Unit2.h"

#include "harness_facts.h"
#include "programfacts.h"
#include "tests/support/activation.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <optional>

extern char** environ;

namespace {

// The environment the test was given, as the program's would be.
QStringList givenEnvironment;

QStringList environmentNow()
{
    QStringList variables;
    for (char** e = environ; *e; ++e)
        variables << QString::fromLocal8Bit(*e);
    variables.sort();
    return variables;
}

// What of a GPU stack the process has loaded: EGL's Mesa vendor library, a
// DRI driver, LLVM.
QStringList gpuLibrariesLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    static const QRegularExpression gpu(QStringLiteral(R"((libEGL_mesa|_dri\.so|libLLVM|libgbm)[^/\s]*$)"));
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString text = QString::fromLocal8Bit(line);
        if (gpu.match(text).hasMatch() && !found.contains(text.section(QLatin1Char(' '), -1)))
            found << text.section(QLatin1Char(' '), -1);
    }
    return found;
}

const QSize kWindowSize = harness_facts::kConverter.size();
using harness_facts::kOnTheBulb;

struct ToplevelRequests {
    bool found = false;
    // Whether the compositor offered the program a seat (a keyboard and a
    // pointer to give it).
    bool seatOffered = false;
    QByteArray appId;
    bool inputRegionSet = false;
    QRegion inputRegion;
    QRect windowGeometry;
};

QRect rectFrom(const QString& arguments)
{
    const QStringList n = arguments.split(QStringLiteral(", "));
    if (n.size() != 4)
        return {};
    return {n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()};
}

// What the program's toplevel asked of the compositor, as Weston's "proto"
// log scope records the requests. The one client that made an xdg_toplevel
// is the program: the shell's own clients use other interfaces.
ToplevelRequests readToplevelRequests(const QString& logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Weston 14 writes the client's process id after its address; 10 does
    // not.
    static const QRegularExpression message(
        QStringLiteral(R"(\]\[proto\] client (\S+)(?: \(PID \d+\))? (rq|ev) (\w+)@(\d+)\.(\w+)\((.*)\)$)"));
    static const QRegularExpression objectId(QStringLiteral(R"((\w+)@(\d+))"));

    struct Client {
        QHash<int, QRegion> regions;
        QHash<int, std::optional<QRegion>> inputRegions; // per surface; none: the whole surface
        QHash<int, int> surfaceOfXdgSurface;
        int toplevelXdgSurface = -1;
        QByteArray appId;
        QRect windowGeometry;
        bool seatOffered = false;
    };
    QHash<QString, Client> clients;
    QString program;

    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QRegularExpressionMatch m = message.match(line);
        if (!m.hasMatch())
            continue;
        Client& c = clients[m.captured(1)];
        const bool isEvent = m.captured(2) == u"ev";
        const QString interface = m.captured(3);
        const int id = m.captured(4).toInt();
        const QString name = m.captured(5);
        const QString args = m.captured(6);
        if (isEvent) {
            if (interface == u"wl_registry" && name == u"global" && args.contains(u"\"wl_seat\""))
                c.seatOffered = true;
            continue;
        }
        const QRegularExpressionMatch firstObject = objectId.match(args);
        const int argumentId = firstObject.hasMatch() ? firstObject.captured(2).toInt() : -1;

        if (interface == u"wl_compositor" && name == u"create_region") {
            c.regions[argumentId] = QRegion();
        } else if (interface == u"wl_region" && name == u"add") {
            c.regions[id] += rectFrom(args);
        } else if (interface == u"wl_region" && name == u"subtract") {
            c.regions[id] -= rectFrom(args);
        } else if (interface == u"wl_surface" && name == u"set_input_region") {
            if (argumentId < 0)
                c.inputRegions[id] = std::nullopt;
            else
                c.inputRegions[id] = c.regions.value(argumentId);
        } else if (interface == u"wl_surface" && name == u"destroy") {
            c.inputRegions.remove(id);
        } else if (interface == u"xdg_wm_base" && name == u"get_xdg_surface") {
            // (new id xdg_surface@N, wl_surface@M)
            QList<int> found;
            for (auto it = objectId.globalMatch(args); it.hasNext();)
                found << it.next().captured(2).toInt();
            if (found.size() == 2)
                c.surfaceOfXdgSurface[found[0]] = found[1];
        } else if (interface == u"xdg_surface" && name == u"get_toplevel") {
            c.toplevelXdgSurface = id;
            program = m.captured(1);
        } else if (interface == u"xdg_toplevel" && name == u"set_app_id") {
            c.appId = args.mid(1, args.size() - 2).toUtf8();
        } else if (interface == u"xdg_surface" && name == u"set_window_geometry" && id == c.toplevelXdgSurface) {
            c.windowGeometry = rectFrom(args);
        }
    }

    ToplevelRequests result;
    if (program.isEmpty())
        return result;
    const Client& c = clients[program];
    result.found = true;
    result.seatOffered = c.seatOffered;
    result.appId = c.appId;
    const int surface = c.surfaceOfXdgSurface.value(c.toplevelXdgSurface, -1);
    if (const auto it = c.inputRegions.constFind(surface); it != c.inputRegions.cend() && it->has_value()) {
        result.inputRegionSet = true;
        result.inputRegion = **it;
    }
    result.windowGeometry = c.windowGeometry;
    return result;
}

// The whole output as Weston's screenshooter takes it (Weston runs with its
// debug protocols for that); a null image when there is none.
QImage screenshot()
{
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setWorkingDirectory(dir.path());
    shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
    if (!shooter.waitForFinished(10000)) {
        shooter.kill();
        shooter.waitForFinished(5000);
        return {};
    }
    const QStringList found = QDir(dir.path()).entryList({QStringLiteral("wayland-screenshot-*.png")});
    if (shooter.exitCode() != 0 || found.size() != 1)
        return {};
    return QImage(QDir(dir.path()).filePath(found.first())).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel in which two shots differ.
QRect changedBox(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (lineA[x] != lineB[x])
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class WaylandTest : public QObject {
    Q_OBJECT

private:
    // Known from the compositor's log; without it, a seat is assumed.
    std::optional<bool> seatOffered_;
    // The empty desktop, before the program showed a window.
    QImage desktop_;

    static QWindow* window() { return Varnikform->windowHandle(); }

    static QStringList texts()
    {
        return {Varnikform->AdvEditK->text(), Varnikform->AdvEditC->text(), Varnikform->AdvEditF->text()};
    }

    static void type(const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(window(), ch.toLatin1());
    }

    // The window is up as the program shows it: mapped and exposed by the
    // compositor, at its size, cut to the skin's region.
    void windowIsShown()
    {
        QVERIFY(Varnikform->isVisible());
        QVERIFY(window() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(Varnikform));
        QCOMPARE(Varnikform->size(), kWindowSize);
        QCOMPARE(window()->size(), kWindowSize);

        const QRegion region = Varnikform->CoolForm1->storedRegion();
        QVERIFY(!region.isEmpty());
        QCOMPARE(Varnikform->mask(), region);
        // What the platform window was given.
        QCOMPARE(window()->mask(), region);

        QCOMPARE(QGuiApplication::desktopFileName(), QString::fromLatin1(program_facts::kAppId));

        // The compositor places the window itself and does not say where:
        // the stored place is only a wish there. Nothing above depends on it.
        qInfo("asked for (%d, %d); the window's position as Qt sees it: (%d, %d)", harness_facts::kConverter.x(),
              harness_facts::kConverter.y(), Varnikform->pos().x(), Varnikform->pos().y());
    }

    // What reached the compositor: the app id it matches with the desktop
    // entry, the thermometer's outline as the part of the window that takes
    // pointer input, and the window's size.
    void compositorGotTheWindowAsShown()
    {
        const QString logPath = qEnvironmentVariable("OSTRA_WESTON_LOG");
        if (logPath.isEmpty()) {
            qInfo("no OSTRA_WESTON_LOG: what the compositor received is not looked at");
            return;
        }
        // The window geometry comes with the first picture, maybe a round of
        // events after the exposure.
        ToplevelRequests sent;
        QVERIFY(QTest::qWaitFor([&] { return (sent = readToplevelRequests(logPath)).windowGeometry.isValid(); }, 5000));
        QVERIFY(sent.found);
        QCOMPARE(sent.appId, QByteArray(program_facts::kAppId));
        QVERIFY(sent.inputRegionSet);
        QCOMPARE(sent.inputRegion, Varnikform->CoolForm1->storedRegion());
        QCOMPARE(sent.windowGeometry, QRect(QPoint(0, 0), kWindowSize));
        seatOffered_ = sent.seatOffered;
    }

    // On the screen the window has the thermometer's shape: outside the
    // region the desktop shows through, inside it the skin (where no
    // control lies over it).
    void shapedOnScreen()
    {
        if (desktop_.isNull()) {
            qInfo("no screenshot of the empty desktop: the pixels are not looked at");
            return;
        }
        const QRegion region = Varnikform->CoolForm1->storedRegion();
        // The window is somewhere the compositor chose; it is found as the
        // pixels that changed, and it must stay the same for two shots.
        QImage shot;
        QRect box;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage next = screenshot();
                const bool settled = !next.isNull() && next.size() == desktop_.size() && next == shot;
                shot = next;
                box = settled ? changedBox(shot, desktop_) : QRect();
                return settled && !box.isEmpty();
            },
            10000));
        const QPoint origin = box.topLeft() - region.boundingRect().topLeft();
        qInfo("the window shows at (%d, %d)", origin.x(), origin.y());

        const QImage skin = ReadPicture(Varnikform->CoolForm1->picture()).convertToFormat(QImage::Format_RGB32);
        QRegion covered;
        for (const QWidget* control : Varnikform->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control != Varnikform->CoolForm1)
                covered += control->geometry();
        }
        int wrong = 0;
        QString first;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QPoint local = QPoint(x, y) - origin;
                const QRgb got = shot.pixel(x, y);
                QRgb wanted = got;
                if (!region.contains(local))
                    wanted = desktop_.pixel(x, y);
                else if (!covered.contains(local) && skin.rect().contains(local))
                    wanted = skin.pixel(local);
                if (got != wanted && wrong++ == 0)
                    first = QStringLiteral("(%1, %2) of the window is #%3, not #%4")
                                .arg(local.x())
                                .arg(local.y())
                                .arg(got & 0xffffffu, 6, 16, QLatin1Char('0'))
                                .arg(wanted & 0xffffffu, 6, 16, QLatin1Char('0'));
            }
        }
        // The skin's corner, outside the region, is its key colour: it must
        // show nowhere.
        const QRgb key = skin.pixel(0, 0);
        int keyed = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                keyed += shot.pixel(x, y) == key ? 1 : 0;
        }
        QVERIFY2(keyed == 0, qPrintable(QStringLiteral("the skin's key colour #%1 shows on %2 pixel(s)")
                                            .arg(key & 0xffffffu, 6, 16, QLatin1Char('0'))
                                            .arg(keyed)));
        QVERIFY2(wrong == 0,
                 qPrintable(QStringLiteral("%1 pixel(s) not as a shaped window shows them; %2").arg(wrong).arg(first)));
    }

    // Keys go through the window to the field that has the focus.
    void typingConverts()
    {
        // With a seat, the compositor's keyboard enters the window once it
        // is mapped, which activates it. (Qt's wayland platform does not
        // claim to support activation, so qWaitForWindowActive is no use;
        // and the platform window knows it is active a little before the
        // application does.)
        const bool active =
            seatOffered_.value_or(true) && QTest::qWaitFor([] { return QApplication::activeWindow() == Varnikform; });
        if (active) {
            qInfo("the compositor activated the window");
        } else {
            // A headless Weston has no seat: it activates no window and gives
            // no keyboard focus. Keys sent to the window would still reach
            // its focus field, but a field only takes the focus in (and
            // selects its text on Tab) in the active window; so the window is
            // activated on Qt's side, as a keyboard entering it would.
            qInfo("the compositor did not activate the window (%s): activating it on Qt's side",
                  seatOffered_.value_or(true) ? "no keyboard focus came" : "no seat, so no keyboard focus");
            test_windows::ActivateOnQtSide(Varnikform);
            QCOMPARE(QApplication::activeWindow(), Varnikform);
        }
        QCOMPARE(QApplication::focusWidget(), Varnikform->AdvEditK);
        QCOMPARE(texts(), (QStringList{"310.15", "37.00", "98.60"}));

        // A field that gets the focus by Tab has its text selected: typing
        // replaces it.
        QTest::keyClick(window(), Qt::Key_Tab);
        QCOMPARE(Varnikform->focusWidget(), Varnikform->AdvEditC);
        type(QStringLiteral("100"));
        QCOMPARE(texts(), (QStringList{"373.15", "100", "212.00"}));
    }

    // A left press on the skin asks the compositor to move the window or,
    // when that is not to be had, follows the pointer until the release.
    void pressOnTheSkin()
    {
        QCOMPARE(Varnikform->childAt(kOnTheBulb), Varnikform->CoolForm1);
        QVERIFY(Varnikform->mask().contains(kOnTheBulb));
        QSignalSpy moves(Varnikform->CoolForm1, &TCoolForm::moveStarted);

        QTest::mousePress(window(), Qt::LeftButton, {}, kOnTheBulb);
        QCOMPARE(moves.count(), 1);
        const bool bySystem = moves.at(0).at(0).toBool();
        qInfo(bySystem ? "the press started the compositor's move"
                       : "the compositor offered no move: the window follows the pointer");
        QCOMPARE(Varnikform->CoolForm1->followingPointer(), !bySystem);

        const QPoint dragged = kOnTheBulb + QPoint(7, -5);
        QTest::mouseMove(window(), dragged);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, dragged);
        QVERIFY(!Varnikform->CoolForm1->followingPointer());
        QCOMPARE(moves.count(), 1);

        // Still the same window, on screen at its size, the focus where it
        // was (F3 next shows that keys still arrive).
        QVERIFY(Varnikform->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(Varnikform));
        QCOMPARE(window()->size(), kWindowSize);
        QCOMPARE(Varnikform->focusWidget(), Varnikform->AdvEditC);
    }

    // Raster windows on shared memory: the converter window, a tooltip and
    // the field's menu are drawn without EGL, a DRI driver or LLVM, and the
    // environment is the one the test was given.
    void noGpuStack()
    {
        const QStringList now = environmentNow();
        QStringList added, removed;
        for (const QString& v : now)
            // (QtTest's own mark, set by qExec.)
            if (!givenEnvironment.contains(v) && !v.startsWith(QLatin1String("QT_QTESTLIB_RUNNING=")))
                added << v;
        for (const QString& v : givenEnvironment)
            if (!now.contains(v))
                removed << v;
        QVERIFY2(added.isEmpty() && removed.isEmpty(),
                 qPrintable(QStringLiteral("added: %1; removed: %2").arg(added.join(u' '), removed.join(u' '))));
        QToolTip::showText(window()->mapToGlobal(QPoint(100, 40)), QStringLiteral("37"), Varnikform);
        QVERIFY(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
        QToolTip::hideText();
        QMenu* menu = Varnikform->AdvEditC->createStandardContextMenu();
        menu->popup(window()->mapToGlobal(QPoint(100, 100)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        menu->close();
        delete menu;
        const QStringList loaded = gpuLibrariesLoaded();
        QVERIFY2(loaded.isEmpty(), qPrintable(QStringLiteral("loaded: ") + loaded.join(QStringLiteral(", "))));
    }

    void f3Closes()
    {
        QTest::keyClick(window(), Qt::Key_F3);
        QVERIFY(!Varnikform->isVisible());
    }

    void session()
    {
        for (void (WaylandTest::*step)() :
             {&WaylandTest::windowIsShown, &WaylandTest::compositorGotTheWindowAsShown, &WaylandTest::shapedOnScreen,
              &WaylandTest::typingConverts, &WaylandTest::pressOnTheSkin, &WaylandTest::noGpuStack,
              &WaylandTest::f3Closes}) {
            (this->*step)();
            if (QTest::currentTestFailed())
                return;
        }
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        if (!qEnvironmentVariableIsEmpty("OSTRA_WESTON_LOG")) {
            // The shell draws its background a moment after the compositor
            // starts: the desktop is the first picture that is not all black
            // and stays the same.
            QImage last;
            const bool settled = QTest::qWaitFor(
                [&] {
                    const QImage next = screenshot();
                    const bool same = !next.isNull() && next == last && next.pixel(0, 0) != qRgb(0, 0, 0);
                    last = next;
                    return same;
                },
                10000);
            QVERIFY2(settled, "Weston's screenshooter gave no settled picture of the empty desktop");
            desktop_ = last;
        }
    }

    void startUpUnderTheCompositor()
    {
        // Qt and the program have nothing to warn about on a working
        // Wayland session; a warning here is a fault to look into. But one:
        // the keys here go through Qt, not through the compositor (the
        // headless Weston offers no seat), so no input ever reaches the
        // window, and Qt 6.11 says that without an input's serial it cannot
        // make the context menu a grabbing popup.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!Failed to create grabbing popup\\. )"),
                                                QRegularExpression::DotMatchesEverythingOption));

        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        QVERIFY(application != nullptr);
        startup::SetUpApplication(*application);
        startup::CreateWindows();

        bool sessionRan = false;
        QTimer::singleShot(0, this, [&] {
            sessionRan = true;
            session();
            // Whatever failed, the loop has to end.
            if (Varnikform->isVisible())
                Varnikform->close();
        });
        const int status = startup::Run(*application);
        QVERIFY(sessionRan);
        QCOMPARE(status, 0);
        QVERIFY(Varnikform == nullptr);
    }
};

// The platform is prepared as the program prepares it, before the
// application object.
int main(int argc, char* argv[])
{
    givenEnvironment = environmentNow();
    startup::PreparePlatform(argc, argv);
    QApplication application(argc, argv);
    WaylandTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "wayland_test.moc"
