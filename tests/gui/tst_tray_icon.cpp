// The tray icon as the tray hosts drive it: what each activation reason runs, and the tooltip
// that names the keyboard's state. No tray host runs here; the test activates the icon as a
// host's click does, through the icon's own signal. The menu holds the main window's tray
// actions, made here on a window of their own.

#include "app/tray_icon.h"
#include "events/keyboard_event_sink.h"
#include "gui/main_window_actions.h"

#include <QAction>
#include <QTest>
#include <QWidget>

#include <map>
#include <set>

namespace tavrik {

class TrayIconTest : public QObject {
    Q_OBJECT

private:
    const std::filesystem::path m_iconFolder = std::filesystem::path(TAVRIK_BIN_DIR) / "icons";

    QWidget m_window;
    const MainWindowActions m_actions{m_window};
    // The tray actions triggered, in order.
    QList<QAction*> m_triggered;

    static QSystemTrayIcon* ShownIcon(TrayIcon& tray) { return tray.findChild<QSystemTrayIcon*>(); }

private slots:
    void initTestCase() {
        for (QAction* action : m_actions.TrayMenu())
            connect(action, &QAction::triggered, this,
                    [this, action] { m_triggered.push_back(action); });
    }

    void init() { m_triggered.clear(); }

    void activationRunsTheFirstItem_data() {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<QList<QAction*>>("commands");
        // StatusNotifierItem hosts report a left click as the activation, with no double click.
        QTest::newRow("single left click")
            << QSystemTrayIcon::Trigger << QList<QAction*>{m_actions.open};
        QTest::newRow("double click")
            << QSystemTrayIcon::DoubleClick << QList<QAction*>{m_actions.open};
        // The menu is shown by the host itself; the activation runs nothing.
        QTest::newRow("right click") << QSystemTrayIcon::Context << QList<QAction*>{};
        QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << QList<QAction*>{};
        QTest::newRow("unknown") << QSystemTrayIcon::Unknown << QList<QAction*>{};
    }

    void activationRunsTheFirstItem() {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(QList<QAction*>, commands);
        TrayIcon tray(m_iconFolder, m_actions.TrayMenu());
        QVERIFY(tray.Create(QStringLiteral("游戏键盘"), kIconNoKeyboard));
        QSystemTrayIcon* icon = ShownIcon(tray);
        QVERIFY(icon != nullptr);

        emit icon->activated(reason);

        QCOMPARE(m_triggered, commands);
    }

    void menuItemsRunTheirCommands() {
        TrayIcon tray(m_iconFolder, m_actions.TrayMenu());
        QVERIFY(tray.Create(QStringLiteral("游戏键盘"), kIconNoKeyboard));
        QCOMPARE(ShownIcon(tray)->contextMenu(), &tray.Menu());
        QCOMPARE(tray.Menu().defaultAction(), tray.Menu().actions().constFirst());
        for (QAction* action : tray.Menu().actions())
            action->trigger();
        // Stopping a macro is shown but cannot be chosen: the keyboard plays macros itself.
        const QList<QAction*> expected = {m_actions.open, m_actions.about, m_actions.exit};
        QCOMPARE(m_triggered.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(m_triggered.at(i), expected[i]);
        QCOMPARE(tray.Menu().actions().at(1), m_actions.stopMacro);
        QVERIFY(!tray.Menu().actions().at(1)->isEnabled());
    }

    void tooltipSaysTheStateInWords_data() {
        QTest::addColumn<int>("iconId");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("no keyboard") << kIconNoKeyboard << QStringLiteral("游戏键盘：未检测到键盘");
        QTest::newRow("keyboard attached")
            << kIconKeyboardAttached << QStringLiteral("游戏键盘：键盘已连接");
        QTest::newRow("macro playing")
            << kIconMacroPlaying << QStringLiteral("游戏键盘：键盘正在播放宏");
    }

    void tooltipSaysTheStateInWords() {
        QFETCH(int, iconId);
        QFETCH(QString, tooltip);
        TrayIcon tray(m_iconFolder, m_actions.TrayMenu());
        QVERIFY(tray.Create(QStringLiteral("游戏键盘"), kIconNoKeyboard));
        QVERIFY(tray.SetIcon(iconId));
        QCOMPARE(tray.ToolTip(), tooltip);
        QCOMPARE(tray.IconId(), iconId);
        QVERIFY(!ShownIcon(tray)->icon().isNull());
    }

    // Plugging, unplugging and macros played, many times over, show each state's icon as the one
    // icon loaded for it: one that Qt has seen before (its cache key), never a new one.
    void eachStateIconIsLoadedOnce() {
        TrayIcon tray(m_iconFolder, m_actions.TrayMenu());
        QVERIFY(tray.Create(QStringLiteral("游戏键盘"), kIconNoKeyboard));
        QSystemTrayIcon* icon = ShownIcon(tray);
        std::map<int, qint64> loaded{{kIconNoKeyboard, icon->icon().cacheKey()}};
        for (int cycle = 0; cycle < 3; ++cycle) {
            for (const int iconId : {kIconKeyboardAttached, kIconMacroPlaying,
                                     kIconKeyboardAttached, kIconNoKeyboard}) {
                QVERIFY(tray.SetIcon(iconId));
                QVERIFY(!icon->icon().isNull());
                const qint64 shown = icon->icon().cacheKey();
                // The first showing of a state names its icon; every later one shows it again.
                QCOMPARE(shown, loaded.emplace(iconId, shown).first->second);
            }
        }
        std::set<qint64> pictures;
        for (const auto& [iconId, key] : loaded)
            pictures.insert(key);
        QCOMPARE(pictures.size(), size_t(3));
    }

    void removedIconIsGoneForGood() {
        TrayIcon tray(m_iconFolder, m_actions.TrayMenu());
        QVERIFY(tray.Create(QStringLiteral("游戏键盘"), kIconKeyboardAttached));
        QCOMPARE(tray.ToolTip(), QStringLiteral("游戏键盘：键盘已连接"));
        QVERIFY(tray.Remove());
        QVERIFY(ShownIcon(tray) == nullptr);
        QVERIFY(!tray.SetIcon(kIconNoKeyboard));
        QVERIFY(!tray.Create(QStringLiteral("游戏键盘"), kIconNoKeyboard));
        QVERIFY(tray.ToolTip().isEmpty());
    }
};

} // namespace tavrik

QTEST_MAIN(tavrik::TrayIconTest)
#include "tst_tray_icon.moc"
