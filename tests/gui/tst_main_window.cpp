// The main window on the real drawn skin, wired to the emulated keyboard in this process: its
// placement, the tray icon, Open, Exit, and every command that reaches the keyboard. What the
// keyboard holds is read back from the emulated keyboard's memory, never from the window.

#include "app/app_paths.h"
#include "app/desktop_controller.h"
#include "app/instance_server.h"
#include "app/process_state.h"
#include "device/config_frame.h"
#include "events/consumer_event.h"
#include "gui/key_click_route.h"
#include "gui/lighting_controls.h"
#include "gui/lighting_panel.h"
#include "gui/main_controls.h"
#include "gui/main_window.h"
#include "gui/profile_manager_dialog.h"
#include "keys/key_table.h"
#include "profile/storage_paths.h"
#include "skin/ini_file.h"
#include "skin/skin_keys.h"
#include "skin/skin_rect.h"
#include "support/hooked_keyboard.h"
#include "widgets/busy_indicator.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fstream>
#include <set>
#include <utility>

namespace tavrik {

namespace {

using namespace control;
// Control id of the first profile button; the tests click it and check that it is lit as the
// active profile.
constexpr int kProfile1 = kProfiles[0];
// The first G key button. Its slot is 256 in bank A and 265 in bank B, as the routing rows below
// show.
constexpr int kG1 = kMacroKeyButtons[0];
// Button ids are looked up from scan codes, so they follow the key table rather than fixed
// numbers.
const int kF1 = ButtonFromScan(0x03B);
const int kKeyA = ButtonFromScan(0x01E);
const int kKeyS = ButtonFromScan(0x01F);
// Position of key A in each key map of the emulated keyboard. With three bytes an entry, its usage
// byte sits at 19 * 3 + 2 = 59.
constexpr KeyPosition kAPosition = 19;
// The usage that key A holds before any remap. The tests compare the byte at position 19 against
// this value or kUsageB.
constexpr uint8_t kUsageA = 0x04;
constexpr uint8_t kUsageB = 0x05;
// Bytes per key map entry. The helpers below read and write the entry's third byte (offset 2),
// which holds the usage.
constexpr size_t kKeyMapEntrySize = 3;

// A key map entry that makes the key type the HID usage given.
void RemapOnKeyboard(EmulatedHidBridge& keyboard, size_t profile, KeyPosition position,
                     uint8_t usage) {
    // Writes straight into the emulated keyboard's memory and sends no frame. The window only
    // learns of the change when the keyboard is read again, which is why the callers unplug and
    // plug it.
    keyboard.WithFirmware([&](emu::KeyboardFirmware& firmware) {
        auto& entry = firmware.Memory().keyMaps[profile];
        entry[position * kKeyMapEntrySize + 2] = usage;
    });
}

// Reads the same byte RemapOnKeyboard writes. The tests use it to check what reached the keyboard,
// not what the window shows.
uint8_t UsageOnKeyboard(EmulatedHidBridge& keyboard, size_t profile, KeyPosition position) {
    return keyboard.WithFirmware([&](emu::KeyboardFirmware& firmware) {
        return firmware.Memory().keyMaps[profile][position * kKeyMapEntrySize + 2];
    });
}

// The profile the emulated firmware reports as active. It is zero-based, so the second profile
// button gives 1.
uint8_t ActiveProfileOnKeyboard(EmulatedHidBridge& keyboard) {
    return keyboard.WithFirmware(
        [](emu::KeyboardFirmware& firmware) { return firmware.Memory().ActiveProfile(); });
}

// Counts how often a widget is shown and hidden, whether or not its window is on screen.
class ShowCounter : public QObject {
public:
    // Installs itself as an event filter on the widget. The widget must outlive this counter.
    explicit ShowCounter(QWidget& widget) { widget.installEventFilter(this); }

    // Count of ShowToParent events seen. These arrive on an explicit show even while the top-level
    // window is hidden.
    int shown = 0;
    int hidden = 0;

protected:
    // Only counts events. Returning false lets the widget handle show and hide as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShowToParent)
            ++shown;
        else if (event->type() == QEvent::HideToParent)
            ++hidden;
        return false;
    }
};

// Answers the next modal message box with `button` as soon as it is up.
void AnswerNextMessageBox(QMessageBox::StandardButton button) {
    // A zero-delay timer runs only once the event loop turns. The modal box's own loop does that,
    // so this must be called before the click that opens the box. A failed QVERIFY here leaves
    // only the lambda, and the box then stays open.
    QTimer::singleShot(0, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        box->button(button)->click();
    });
}

// The controls Tab (or Shift+Tab) typed again and again visits from `start` until it comes back.
QList<QWidget*> TabWalk(QWidget* start, Qt::KeyboardModifiers modifiers) {
    // Tab focus is set first so the walk starts where keyboard navigation would.
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited{start};
    // Child count of the window bounds the walk. A chain that never comes back to `start` ends
    // after that many steps instead of looping forever.
    const qsizetype controls = start->window()->children().size();
    while (visited.size() <= controls) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        // Reaching `start` again closes the circle. `start` appears once, at index 0.
        if (QApplication::focusWidget() == start)
            break;
        visited << QApplication::focusWidget();
    }
    return visited;
}

// The controls of the window a user can reach with the keyboard: shown, enabled, taking Tab.
std::set<QWidget*> ReachableControls(QWidget& window) {
    // Only direct children count, and each must be visible, enabled and take Tab focus. A disabled
    // Apply button is therefore left out.
    std::set<QWidget*> controls;
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
            controls.insert(child);
    }
    return controls;
}

} // namespace

// Each slot runs with a fresh window, editor and emulated keyboard built by init(). Frames and
// memory are inspected through the hooked keyboard.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keyButtonsSitWhereTheSkinPutsThem();
    void everyButtonHasAnAccessibleName();
    void trayMenuItemsAndDefault();
    void startWithoutKeyboardNeverShowsTheWindow();
    void keyboardThatMayNotBeOpenedIsExplained();
    void openWithKeyboardShowsTheWindow();
    void trayStateChangesTheIcon();
    void exitRemovesTheIconOnce();
    void enterAndEscapeDoNothing();
    void keyClickRouting_data();
    void keyClickRouting();
    void keyClickOpensTheAssignmentOnItsSlot();
    void helpWithoutABrowserSaysWhereItIs();
    void assignedKeysCarryTheirMarkAndDescription();
    void applyWithNothingModifiedSendsNothing();
    void applyAfterAChangeDownloadsAndDisablesApply();
    void aRefusedWriteKeepsApplyAndNamesThePart();
    void aKeyMapStoredOtherwiseKeepsApplyAndNamesThePart();
    void anApplyCutOffIsFinishedAtTheNextAttach();
    void anApplyCutOffSaysWhatReachedTheKeyboard();
    void applySendsEveryKeyMapOnlyWhenMacrosMoved_data();
    void applySendsEveryKeyMapOnlyWhenMacrosMoved();
    void profileButtonSwitchesTheKeyboard();
    void theActiveProfileButtonSendsNothing();
    void flipTwiceGivesBackTheFirstSet();
    void defaultAsksFirst_data();
    void defaultAsksFirst();
    void plugWhileHiddenReadsTheKeyboard();
    void unplugWhileShownHidesTheWindow();
    void bankToggleOnTheKeyboardRemarksTheGKeys();
    void macroPlayOnTheKeyboardShowsItsIcon();
    void lightingChangeOnTheKeyboardIsReadAgain();
    void exportThenImportRoundTrips();
    void aTextBackupBringsBackTheKeysAndTheLighting();
    void aFaultyTextIsRefusedWithItsLineAndNothingIsSent();
    void anImportStoredOtherwiseKeepsApplyAndNamesThePart_data();
    void anImportStoredOtherwiseKeepsApplyAndNamesThePart();
    void theProfileNameButtonOpensTheProfileManager();
    void tabVisitsEveryControlInReadingOrder();
    void shiftTabGoesTheSameWayBack();

private:
    // Builds the whole stack with the keyboard plugged in or not. `notAccessible` makes the
    // emulated device present but not openable.
    void Start(bool plugged, bool notAccessible = false);
    // Waits until the editor sees one keyboard and its first reads have reached the window. It
    // then checks the tray shows 141, the icon for an attached keyboard with no macro playing.
    void WaitForAttach();
    // Every keyboard job posted so far has run and its signals have reached the window.
    void Drain();
    // An edit in the main window, not applied yet: key A of the first profile types B.
    void EditKeyAToTypeB();
    // That edit made, the window shown and active.
    void OpenActiveWithApply();
    // The emulated keyboard behind the hook. Its memory and frame counts are the ground truth for
    // these tests.
    EmulatedHidBridge& Keyboard() { return m_keyboard->Keyboard(); }

    // Paths resolved as if the program ran from the build's bin folder, so the real skin and icon
    // files are used.
    const AppPaths m_paths =
        AppPathsFromExecutable(std::filesystem::path(TAVRIK_BIN_DIR) / "tavrik");
    // A temporary documents folder per test, holding the settings, store and backup files. It is
    // removed in cleanup().
    std::unique_ptr<QTemporaryDir> m_documents;
    // Kept after its owning pointer is moved into the editor in Start. It is valid only while
    // m_editor lives.
    test::HookedKeyboard* m_keyboard = nullptr;
    // Every text the editor passes to its message or question callback, in order. Tests count them
    // to tell one failure from two.
    QStringList m_messages;
    // The reply the question callback gives the editor. Tests set it true before a plug that
    // should be asked to finish an Apply.
    bool m_answer = false;
    std::unique_ptr<ProcessState> m_state;
    std::unique_ptr<InstanceServer> m_server;
    std::unique_ptr<KeyboardEditor> m_editor;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DesktopController> m_controller;
};

// Runs before every slot. Slots that need an unplugged or inaccessible keyboard call Start again,
// which first tears this setup down.
void MainWindowTest::init() {
    Start(true);
}

// cleanup() comes first so a second Start in the same slot does not leave two editors driving the
// same window state.
void MainWindowTest::Start(bool plugged, bool notAccessible) {
    cleanup();
    m_documents = std::make_unique<QTemporaryDir>();
    QVERIFY(m_documents->isValid());
    const std::filesystem::path documents = m_documents->path().toStdString();
    auto keyboard = std::make_unique<test::HookedKeyboard>(plugged, notAccessible);
    m_keyboard = keyboard.get();
    m_messages.clear();
    m_state = std::make_unique<ProcessState>();
    m_server = std::make_unique<InstanceServer>();
    // The editor receives the keyboard and two callbacks. Messages are recorded, and questions are
    // recorded and answered with m_answer.
    m_editor = std::make_unique<KeyboardEditor>(
        std::move(keyboard), StoragePathsIn(documents), LightingPreferencesSource{},
        KeyboardEditor::UserDialogs{[this](const QString& text) { m_messages << text; },
                                    [this](const QString& question) {
                                        m_messages << question;
                                        return m_answer;
                                    }});
    // The window reads its settings file from the temporary documents folder, so tests do not
    // share window placement.
    m_window = std::make_unique<MainWindow>(WindowFilesOf(m_paths), *m_editor,
                                            SettingsFile(SettingsFilePath(documents)));
    m_controller = std::make_unique<DesktopController>(*m_state, *m_server, *m_editor, *m_window,
                                                       m_paths.iconFolder);
    // The window is prepared before the editor starts. The ready check below then waits for the
    // window, not for the keyboard.
    m_window->PrepareOpening();
    m_editor->Start();
    QTRY_VERIFY(m_window->IsReady());
    // Without a keyboard there is nothing to attach. Those tests wait for the tray and window
    // state themselves.
    if (plugged)
        WaitForAttach();
}

void MainWindowTest::WaitForAttach() {
    QTRY_COMPARE(m_editor->KeyboardCount(), 1);
    Drain();
    QCOMPARE(m_controller->Tray().IconId(), 141);
}

void MainWindowTest::Drain() {
    // The flag is shared so it outlives this call if QTRY gives up while the job is still queued.
    // It is atomic because the job may run on the editor's worker.
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_editor->PostAfterQueuedJobs([done] { *done = true; });
    QTRY_VERIFY(done->load());
    // Queued signals from the worker are delivered only when events are processed. Without this
    // the window could still show the old state.
    QCoreApplication::processEvents();
}

void MainWindowTest::EditKeyAToTypeB() {
    {
        LiveProfile& profile = m_editor->Stack().Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        // Layer 0 of the live profile now gives key A the single-key value 0x30. Nothing is sent
        // until Apply.
        profile.Record().layers[0][KeyIndexFromScan(0x1E)] = {.type = KeyFunctionType::SingleKey,
                                                              .value = 0x30};
    }
    m_editor->EnableApply(true);
}

// Teardown runs in reverse of construction. The controller holds references to the state, server,
// editor and window, and the window to the editor, so each goes before what it refers to.
void MainWindowTest::cleanup() {
    m_controller.reset();
    m_window.reset();
    m_editor.reset();
    m_server.reset();
    m_state.reset();
    m_documents.reset();
}

void MainWindowTest::keyButtonsSitWhereTheSkinPutsThem() {
    // Geometry is checked against the skin file itself, so a change to the skin must keep the
    // table and the window in step.
    const IniFile skin(m_paths.mainSkinFile);
    QCOMPARE(m_window->size(), QSize(1160, 620));
    for (const KeyButton& key : KeyButtons()) {
        const std::u16string skinKey = KeyButtonSkinKey(key.scan);
        const QByteArray name = QString::fromStdU16String(skinKey).toLatin1();
        const SkinRect rect = ReadSkinRect(skin, u"BUTTONINFO", skinKey);
        const ImageButton* button = m_window->Button(key.controlId);
        QVERIFY2(button != nullptr, name.constData());
        // An unplaced rect in the skin means the key would not be drawn. Every key in KeyButtons()
        // must have a real one.
        QVERIFY2(!IsUnplacedRect(rect),
                 name.constData()); // the drawn skin places every key of the table
        QCOMPARE(button->geometry(), QRect(rect.x, rect.y, rect.width, rect.height));
    }
    // Only G1 to G5 are enabled on this skin: kMacroKeyButtons[4] is enabled and [5] onward is
    // not.
    QVERIFY(m_window->Button(kFn)->isEnabled());
    QVERIFY(m_window->Button(kMacroKeyButtons[4])->isEnabled());  // G5
    QVERIFY(!m_window->Button(kMacroKeyButtons[5])->isEnabled()); // G6-G9 stay disabled
    QVERIFY(!m_window->Button(kApply)->isEnabled());              // nothing modified yet
    QCOMPARE(m_window->Button(kHelp)->TooltipText(), QStringLiteral("帮助"));
    // The busy indicator takes its place from the skin entry CONTROL_JDTSTATIC and stays hidden
    // while no job runs.
    const SkinRect busy = ReadSkinRect(skin, u"BUTTONINFO", u"CONTROL_JDTSTATIC");
    QCOMPARE(m_window->Busy()->geometry(), QRect(busy.x, busy.y, busy.width, busy.height));
    QVERIFY(m_window->Busy()->isHidden());
}

void MainWindowTest::everyButtonHasAnAccessibleName() {
    // Only direct children are checked, the same set the Tab walk tests move through.
    for (QAbstractButton* button :
         m_window->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(!button->accessibleName().isEmpty(),
                 qPrintable(QStringLiteral("button at %1,%2").arg(button->x()).arg(button->y())));
        // Exactly TabFocus, not StrongFocus, so a mouse click does not move the keyboard focus.
        QCOMPARE(button->focusPolicy(), Qt::TabFocus);
    }
    QCOMPARE(m_window->Button(kKeyA)->accessibleName(), QStringLiteral("A"));
}

void MainWindowTest::trayMenuItemsAndDefault() {
    QMenu& menu = m_controller->Tray().Menu();
    const QList<QAction*> items = menu.actions();
    // The tray menu holds the very QAction objects of the window. A tray click and a window
    // command run the same code.
    QCOMPARE(items.size(), 4);
    const QStringList texts = {QStringLiteral("打开(&O)"), QStringLiteral("停止正在播放的宏(&S)"),
                               QStringLiteral("关于(&A)"), QStringLiteral("退出(&x)")};
    const MainWindowActions& actions = m_window->Actions();
    const QList<QAction*> commands = {actions.open, actions.stopMacro, actions.about, actions.exit};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(items[i]->text(), texts[i]);
        QCOMPARE(items[i], commands[i]);
    }
    // The default action is the one a double click on the tray icon runs, and here it must be
    // Open.
    QCOMPARE(menu.defaultAction(), items.first()); // drawn bold
    QVERIFY(m_window->isHidden());

    // With no macro playing, Stop neither opens the window nor raises the no-keyboard message.
    items[1]->trigger(); // stop macro: nothing the computer could stop
    QVERIFY(m_window->isHidden());
    QVERIFY(m_window->NoKeyboardMessage() == nullptr);
}

void MainWindowTest::startWithoutKeyboardNeverShowsTheWindow() {
    Start(false);
    // 128 is the tray icon for no keyboard, the same id unplugWhileShownHidesTheWindow waits for.
    QCOMPARE(m_controller->Tray().IconId(), 128);
    QCOMPARE(m_window->Button(kProfileName)->text(), QStringLiteral("<默认情景模式>"));
    // RunFirstItem stands for the double click. Without a keyboard it must raise the message box
    // and leave the window hidden.
    m_controller->Tray().RunFirstItem(); // what a double click does
    QVERIFY(m_window->isHidden());
    QMessageBox* message = m_window->NoKeyboardMessage();
    QVERIFY(message != nullptr);
    QCOMPARE(message->text(), QStringLiteral("未检测到设备，无法显示按键设置! "));
    QCOMPARE(message->standardButtons(), QMessageBox::Ok);
    // A second Open while the box is up returns the same box rather than stacking a new one.
    m_window->Open(); // a second refusal does not stack another box
    QCOMPARE(m_window->NoKeyboardMessage(), message);
    message->button(QMessageBox::Ok)->click();
    // QTRY because the box is released through the event loop after the click, not at once.
    QTRY_VERIFY(m_window->NoKeyboardMessage() == nullptr);
    // No frame was sent at any point, since there was no keyboard to send to.
    QCOMPARE(Keyboard().FramesReceived(), 0);
}

void MainWindowTest::keyboardThatMayNotBeOpenedIsExplained() {
    // The device is plugged but not openable, which the tray tooltip explains instead of saying no
    // keyboard.
    Start(false, true);
    QCOMPARE(m_controller->Tray().ToolTip(),
             QStringLiteral("游戏键盘：键盘已连接，但当前用户无权打开它"));
    m_controller->Tray().RunFirstItem();
    QVERIFY(m_window->isHidden());
    QMessageBox* message = m_window->NoKeyboardMessage();
    QVERIFY(message != nullptr);
    QVERIFY(message->text().startsWith(QStringLiteral("键盘已连接，但当前用户无权打开它")));
    // The message names the udev rule file and ends with the reload command, so the user can fix
    // access without leaving it.
    QVERIFY(message->text().contains(QStringLiteral("/lib/udev/rules.d/70-voltri-vx60.rules")));
    QVERIFY(
        message->text().endsWith(QStringLiteral("\n\nsudo udevadm control --reload-rules && sudo "
                                                "udevadm trigger --subsystem-match=hidraw")));
    // A picture of the box is saved under the build's bin folder, and the save must succeed.
    const std::filesystem::path shots = std::filesystem::path(TAVRIK_BIN_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    QVERIFY(message->grab().save(
        QString::fromStdString((shots / "keyboard-not-accessible.png").string())));
    message->button(QMessageBox::Ok)->click();
    QTRY_VERIFY(m_window->NoKeyboardMessage() == nullptr);

    // The rule is installed and the keyboard plugged in again.
    m_keyboard->SetNotAccessible(false);
    // After access is granted the editor must be told to check again. Only then does the tooltip
    // fall back to plain no keyboard.
    m_editor->RecheckKeyboardAccess();
    QCOMPARE(m_controller->Tray().ToolTip(), QStringLiteral("游戏键盘：未检测到键盘"));
    // The following plug goes through the normal attach, after which Open shows the window.
    Keyboard().Plug();
    WaitForAttach();
    m_controller->Tray().RunFirstItem();
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->NoKeyboardMessage() == nullptr);
}

void MainWindowTest::openWithKeyboardShowsTheWindow() {
    // The instance command reaches the window through the controller, as the tray's Open does.
    m_controller->HandleInstanceCommand(InstanceCommand::Open);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->NoKeyboardMessage() == nullptr);
    QVERIFY(m_window->Button(kProfile1)->CurrentLook() == ButtonLook::Lit);
    // The profile name shown comes from the keyboard just read, not from the default text seen
    // without one.
    QCOMPARE(m_window->Button(kProfileName)->text(), QStringLiteral("$Profile0"));
    // Cancel hides the window to the tray; it does not close the program.
    m_window->Button(kCancel)->click(); // sends it back to the tray
    QVERIFY(m_window->isHidden());
}

void MainWindowTest::trayStateChangesTheIcon() {
    // The second argument wins when it is not zero: (1, 0) gives 142, (0, 0) gives 141 and (0,
    // 128) gives 128.
    m_controller->SetTrayState(1, 0);
    QCOMPARE(m_controller->Tray().IconId(), 142);
    m_controller->SetTrayState(0, 0);
    QCOMPARE(m_controller->Tray().IconId(), 141);
    m_controller->SetTrayState(0, 128);
    QCOMPARE(m_controller->Tray().IconId(), 128);
}

void MainWindowTest::exitRemovesTheIconOnce() {
    // The spy shows exit runs its teardown once, even when a second exit request follows.
    QSignalSpy finished(m_controller.get(), &DesktopController::exitFinished);
    QVERIFY(m_state->namedEvents != nullptr);
    m_controller->Tray().Menu().actions().last()->trigger(); // "退出(&x)"
    QCOMPARE(finished.count(), 1);
    // After exit the tray is disabled, has no icon, and refuses new icons. The named events are
    // closed and the keyboard link is stopped.
    QVERIFY(!m_controller->Tray().IsEnabled());
    QCOMPARE(m_controller->Tray().IconId(), 0);
    QCOMPARE(m_state->namedEvents->OpenCount(), 0);
    QVERIFY(!m_window->IsInitialised()); // the face was released
    QVERIFY(!m_controller->Tray().SetIcon(141));
    QCOMPARE(m_editor->KeyboardCount(), 0);                     // the device link has stopped
    // Kill after Exit must not emit exitFinished again.
    m_controller->HandleInstanceCommand(InstanceCommand::Kill); // a second exit does nothing
    QCOMPARE(finished.count(), 1);
}

void MainWindowTest::enterAndEscapeDoNothing() {
    // The window is not a dialog here: Escape and Return must neither close nor accept it.
    m_window->Open();
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(m_window->isVisible());
}

// Slots for G keys run 256 to 264 in bank A and 265 to 273 in bank B. G9 is 264, and the macro
// button in bank B is 273.
void MainWindowTest::keyClickRouting_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<bool>("bankB");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("macroOnly");
    const int none = static_cast<int>(KeyClickAction::Nothing);
    const int paint = static_cast<int>(KeyClickAction::Paint);
    const int assign = static_cast<int>(KeyClickAction::Assign);
    QTest::newRow("key A") << kKeyA << false << false << assign << 0x1E << false;
    // In edit mode an ordinary key paints instead of opening its assignment, so it carries slot 0.
    QTest::newRow("key A, edit mode") << kKeyA << true << false << paint << 0 << false;
    QTest::newRow("E0 key: right Ctrl")
        << ButtonFromScan(0x11D) << false << false << assign << 0x9D << false;
    QTest::newRow("G1, bank A") << kG1 << false << false << assign << 256 << false;
    // G keys are assigned even in edit mode, and bank B moves G1 from 256 to 265.
    QTest::newRow("G1, bank B, edit mode") << kG1 << true << true << assign << 265 << false;
    QTest::newRow("G9 is macro only")
        << kMacroKeyButtons[8] << false << false << assign << 264 << true;
    // The macro button routes to the last bank-B slot and is marked macro-only like G9.
    QTest::newRow("macro button") << kMacro << true << true << assign << 273 << true;
    QTest::newRow("D1") << kFirstDKey << false << false << none << 0 << false;
    QTest::newRow("D6, edit mode") << kLastDKey << true << false << paint << 0 << false;
    QTest::newRow("hidden key piece") << kHiddenKeyPiece << false << false << none << 0 << false;
    QTest::newRow("Fn") << kFn << false << false << none << 0 << false;
    QTest::newRow("Fn, edit mode") << kFn << true << false << paint << 0 << false;
    // Apply is no key: every mode routes it to Nothing.
    QTest::newRow("Apply is no key") << kApply << true << false << none << 0 << false;
}

// RouteKeyClick is checked on its own, with no window or keyboard involved.
void MainWindowTest::keyClickRouting() {
    QFETCH(int, button);
    QFETCH(bool, editMode);
    QFETCH(bool, bankB);
    QFETCH(int, action);
    QFETCH(int, slot);
    QFETCH(bool, macroOnly);
    const KeyClickRoute expected{static_cast<KeyClickAction>(action), slot, macroOnly};
    QVERIFY(RouteKeyClick(button, editMode, bankB) == expected);
}

// The offscreen platform has no program for web pages, as a desktop without xdg-open has none.
void MainWindowTest::helpWithoutABrowserSaysWhereItIs() {
    m_window->Open();
    QTest::mouseClick(m_window->Button(kHelp), Qt::LeftButton);
    QMessageBox* box = nullptr;
    // The box may be modal or only a child of the window, so both places are searched.
    QTRY_VERIFY((box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) != nullptr ||
                (box = m_window->findChild<QMessageBox*>()) != nullptr);
    QVERIFY2(box->text().startsWith(QStringLiteral("没有可以打开网页的程序")),
             qPrintable(box->text()));
    QVERIFY2(box->text().endsWith(QStringLiteral("index.html")), qPrintable(box->text()));
    box->button(QMessageBox::Ok)->click();
}

void MainWindowTest::keyClickOpensTheAssignmentOnItsSlot() {
    // The signal carries the route and the button id. Key A gives slot 0x1E in bank A.
    QSignalSpy requested(m_window.get(), &MainWindow::assignmentRequested);
    m_window->Open();
    QTest::mouseClick(m_window->Button(kKeyA), Qt::LeftButton);
    QTest::mouseClick(m_window->Button(kMacro), Qt::LeftButton);
    QCOMPARE(requested.count(), 2);
    QVERIFY(requested[0][0].value<KeyClickRoute>() ==
            (KeyClickRoute{KeyClickAction::Assign, 0x1E, false}));
    QCOMPARE(requested[0][1].toInt(), kKeyA);
    // Outside edit mode and in bank A, the macro button gives 264, macro-only, the same as G9.
    QVERIFY(requested[1][0].value<KeyClickRoute>() ==
            (KeyClickRoute{KeyClickAction::Assign, 264, true}));
}

void MainWindowTest::assignedKeysCarryTheirMarkAndDescription() {
    // The remap is made in keyboard memory. Unplug and plug make the editor read it, as a keyboard
    // changed elsewhere would be.
    RemapOnKeyboard(Keyboard(), 0, kAPosition, kUsageB);
    Keyboard().Unplug();
    QTRY_COMPARE(m_editor->KeyboardCount(), 0);
    Keyboard().Plug();
    WaitForAttach();
    const ImageButton* a = m_window->Button(kKeyA);
    // A remapped key is drawn lit and its tooltip begins with the key name and its setting.
    // Untouched S stays normal with its bare name as tooltip.
    QCOMPARE(a->CurrentLook(), ButtonLook::Lit);
    QVERIFY2(a->TooltipText().startsWith(QStringLiteral("A按键，设定为: ")),
             qPrintable(a->TooltipText()));
    QCOMPARE(m_window->Button(kKeyS)->CurrentLook(), ButtonLook::Normal);
    QCOMPARE(m_window->Button(kKeyS)->TooltipText(), QStringLiteral("S"));
}

void MainWindowTest::applyWithNothingModifiedSendsNothing() {
    const int framesBefore = Keyboard().FramesReceived();
    QSignalSpy busy(m_editor.get(), &KeyboardEditor::busyChanged);
    // The indicator is counted by ShowToParent events because the window is hidden to the tray
    // before the job ends.
    ShowCounter indicator(*m_window->Busy());
    m_window->Open();
    // OK applies and hides in one click. With nothing modified the Apply still runs as a job, but
    // sends no frame.
    QTest::mouseClick(m_window->Button(kOk), Qt::LeftButton); // Apply, then hide
    // The Apply ran as one piece of work, and the busy indicator was put up for it once and
    // taken down again, though the window had gone to the tray.
    QTRY_COMPARE(busy.count(), 2);
    QCOMPARE(busy[0][0].toBool(), true);
    QCOMPARE(busy[1][0].toBool(), false);
    QTRY_COMPARE(indicator.shown, 1);
    QTRY_VERIFY(m_window->Busy()->isHidden());
    QCOMPARE(indicator.hidden, 1);
    // The animation must stop with the hide, or it would keep running behind a hidden window.
    QVERIFY(!m_window->Busy()->IsAnimating());
    QVERIFY(m_window->isHidden());
    QVERIFY(!m_window->Button(kApply)->isEnabled());
    QCOMPARE(Keyboard().FramesReceived(), framesBefore);
}

void MainWindowTest::applyAfterAChangeDownloadsAndDisablesApply() {
    EditKeyAToTypeB();
    // Drain lets the enabled state reach the Apply button before the click.
    Drain();
    QVERIFY(m_window->Button(kApply)->isEnabled());
    m_window->Open();
    QTest::mouseClick(m_window->Button(kApply), Qt::LeftButton);
    // Apply is disabled only once the download succeeded. The keyboard then holds usage B for A
    // and key map frames went out.
    QTRY_VERIFY(!m_window->Button(kApply)->isEnabled());
    QCOMPARE(UsageOnKeyboard(Keyboard(), 0, kAPosition), kUsageB);
    QVERIFY(m_keyboard->FramesOf(command::kWriteKeyMap) > 0);
    QVERIFY(m_messages.isEmpty());
}

void MainWindowTest::aRefusedWriteKeepsApplyAndNamesThePart() {
    // The hook runs before each frame reaches the emulated keyboard. Here it makes that keyboard
    // refuse the next frame, which is the key map write.
    m_keyboard->BeforeFrame([](const ConfigFrame& frame, EmulatedHidBridge& keyboard) {
        if (frame[frame::kCommand] == command::kWriteKeyMap)
            keyboard.SetFault(emu::Fault::RefuseFF, 1);
    });
    EditKeyAToTypeB();
    m_window->Open();
    QTest::mouseClick(m_window->Button(kApply), Qt::LeftButton);
    QTRY_COMPARE(m_messages.size(), 1);
    // The message names the part, the key map of hardware profile 1 counted from one, and the
    // refusal code 0xFF.
    QVERIFY2(m_messages[0].contains(QStringLiteral("写入硬件情景模式 1 的按键映射")),
             qPrintable(m_messages[0]));
    QVERIFY(m_messages[0].contains(QStringLiteral("0xFF")));
    // The refused frame was the only one that would have changed the keyboard.
    QVERIFY2(m_messages[0].contains(QStringLiteral("没有任何设定写入键盘")),
             qPrintable(m_messages[0]));
    Drain();
    // A failed Apply keeps Apply enabled and the editor modified, so the user can try again.
    QVERIFY(m_window->Button(kApply)->isEnabled());
    QVERIFY(m_editor->IsModified());
}

// The keyboard acknowledges the key map and stores one byte of it inverted: reading it back after
// the write shows it, and Apply fails as for a refused frame.
void MainWindowTest::aKeyMapStoredOtherwiseKeepsApplyAndNamesThePart() {
    // Shared so every copy of the hook sees the same flag, and only the first read-back frame is
    // tampered with.
    auto flipped = std::make_shared<bool>(false);
    m_keyboard->BeforeFrame([flipped](const ConfigFrame& frame, EmulatedHidBridge& keyboard) {
        if (frame[frame::kCommand] != command::kReadKeyMap || *flipped)
            return;
        *flipped = true;
        // The frame address spans all key maps: address / 512 picks the map and address % 512 the
        // byte. Address 56 gives keyMaps[0][56].
        const uint16_t address = FrameAddress(frame);
        keyboard.WithFirmware([address](emu::KeyboardFirmware& firmware) {
            firmware.Memory().keyMaps[address / 512][address % 512] ^= 0xFF;
        });
    });
    EditKeyAToTypeB(); // A's bytes lie in the key map's second frame: it alone is sent
    m_window->Open();
    QTest::mouseClick(m_window->Button(kApply), Qt::LeftButton);
    QTRY_COMPARE(m_messages.size(), 1);
    // A's usage byte 59 lies in bytes 56..111, so the part named is the key map's second frame of
    // profile 1.
    QVERIFY2(m_messages[0].contains(QStringLiteral("写入硬件情景模式 1 的按键映射 (字节 56..111)")),
             qPrintable(m_messages[0]));
    QVERIFY(m_messages[0].contains(QStringLiteral("写入后读回的数据不同")));
    Drain();
    QVERIFY(m_window->Button(kApply)->isEnabled());
    QVERIFY(m_editor->IsModified());
}

// The keyboard is unplugged in the middle of Apply: what the user meant to write stays in the
// store file, and when the keyboard comes back the program asks to finish, and does.
void MainWindowTest::anApplyCutOffIsFinishedAtTheNextAttach() {
    EditKeyAToTypeB();
    // UnplugAfter with 1 lets the Begin frame through and then pulls the keyboard. No write frame
    // reaches it.
    m_keyboard->BeforeFrame([](const ConfigFrame& frame, EmulatedHidBridge& keyboard) {
        if (frame[frame::kCommand] == command::kBegin)
            keyboard.SetFault(emu::Fault::UnplugAfter, 1);
    });
    m_window->Open();
    QTest::mouseClick(m_window->Button(kApply), Qt::LeftButton);
    QTRY_COMPARE(m_editor->KeyboardCount(), 0);
    QTRY_VERIFY(m_window->isHidden());
    // Key A still holds usage A, and the message says nothing was written.
    QCOMPARE(UsageOnKeyboard(Keyboard(), 0, kAPosition), kUsageA);
    // Gone before the first frame that writes: the failure says that nothing was written.
    QTRY_COMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains(QStringLiteral("没有任何设定写入键盘")),
             qPrintable(m_messages[0]));

    // The hook is removed and m_answer set to true, so the plug below is asked to finish and
    // answers yes.
    m_keyboard->BeforeFrame({});
    m_messages.clear();
    m_answer = true;
    Keyboard().Plug();
    WaitForAttach();
    QTRY_COMPARE(UsageOnKeyboard(Keyboard(), 0, kAPosition), kUsageB);
    // Exactly one message, the question. A second message would mean finishing the Apply also
    // failed.
    QCOMPARE(m_messages.size(), 1); // the question, and no failure
    QVERIFY(m_messages[0].contains(QStringLiteral("没有完成")));
    Drain();
    QVERIFY(!m_window->Button(kApply)->isEnabled());
    // After finishing, Apply is disabled and A is lit, as after a normal Apply.
    QCOMPARE(m_window->Button(kKeyA)->CurrentLook(), ButtonLook::Lit);
}

// The keyboard goes away after the macro image's first frames: its magic is cleared and the header
// that brings it back never came. The message says that part of it reached the keyboard and that
// it plays no macros until the download is finished.
void MainWindowTest::anApplyCutOffSaysWhatReachedTheKeyboard() {
    EditKeyAToTypeB();
    {
        LiveProfile& profile = m_editor->Stack().Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        MacroRecord macro{.name = u"m", .id = 1};
        macro.actions = {{.delayMs = 10, .key = 0x1E, .direction = KeyDirection::Press}};
        profile.Macros().push_back(macro);
    }
    m_keyboard->BeforeFrame([](const ConfigFrame& frame, EmulatedHidBridge& keyboard) {
        // Macro memory frames below address 16 still go out, so the keyboard holds only the start
        // of the image when it goes away.
        if (frame[frame::kCommand] == command::kWriteMacroMemory && FrameAddress(frame) >= 16)
            keyboard.SetFault(emu::Fault::UnplugAfter, 1);
    });
    m_window->Open();
    QTest::mouseClick(m_window->Button(kApply), Qt::LeftButton);
    QTRY_COMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains(QStringLiteral("键盘可能只收到了其中一部分")),
             qPrintable(m_messages[0]));
    QVERIFY(m_messages[0].contains(QStringLiteral("在写入完成之前键盘不会播放任何宏")));
    const std::vector<uint8_t> macroMemory = Keyboard().WithFirmware(
        [](emu::KeyboardFirmware& firmware) { return firmware.Memory().macroMemory; });
    // The first two bytes no longer both match the magic, so the keyboard treats the image as
    // absent.
    QVERIFY(macroMemory[0] != 0xAA || macroMemory[1] != 0x55); // the image's magic is gone
}

void MainWindowTest::applySendsEveryKeyMapOnlyWhenMacrosMoved_data() {
    QTest::addColumn<bool>("macrosMoved");
    QTest::addColumn<QList<int>>("profilesWritten");
    // A changed key writes only the first key map. A macro deletion rewrites all three, as in the
    // second row.
    QTest::newRow("a key changed") << false << QList<int>{0};
    QTest::newRow("a macro deletion moved the macros") << true << QList<int>{0, 1, 2};
}

void MainWindowTest::applySendsEveryKeyMapOnlyWhenMacrosMoved() {
    QFETCH(bool, macrosMoved);
    QFETCH(QList<int>, profilesWritten);
    // 512 bytes per key map, so a write at address 1024 counts as profile 2.
    constexpr uint16_t kKeyMapBlockStride = 512;
    auto written = std::make_shared<std::set<int>>();
    m_keyboard->BeforeFrame([written](const ConfigFrame& frame, EmulatedHidBridge&) {
        if (frame[frame::kCommand] == command::kWriteKeyMap)
            written->insert(FrameAddress(frame) / kKeyMapBlockStride);
    });
    // Every frame goes out, so the frames show which key maps the download covers.
    m_editor->Stack().Commands().WriteEveryFrame(true);
    // Apply is enabled with no edit. Only MarkAllProfilesChanged decides whether profiles 1 and 2
    // are included.
    m_editor->EnableApply(true);
    if (macrosMoved)
        m_editor->MarkAllProfilesChanged();
    m_window->Open();
    QTest::mouseClick(m_window->Button(kApply), Qt::LeftButton);
    QTRY_VERIFY(!m_window->Button(kApply)->isEnabled());
    QCOMPARE(QList<int>(written->begin(), written->end()), profilesWritten);
}

void MainWindowTest::profileButtonSwitchesTheKeyboard() {
    m_window->Open();
    // The second profile button makes profile 1, counted from zero, active on the keyboard itself.
    QTest::mouseClick(m_window->Button(kProfiles[1]), Qt::LeftButton);
    QTRY_COMPARE(ActiveProfileOnKeyboard(Keyboard()), uint8_t{1});
    Drain();
    QCOMPARE(m_window->Button(kProfiles[1])->CurrentLook(), ButtonLook::Lit);
    QCOMPARE(m_window->Button(kProfile1)->CurrentLook(), ButtonLook::Normal);
}

void MainWindowTest::theActiveProfileButtonSendsNothing() {
    // Clicking the profile already active must send no frame at all.
    const int framesBefore = Keyboard().FramesReceived();
    m_window->Open();
    QTest::mouseClick(m_window->Button(kProfile1), Qt::LeftButton);
    Drain();
    QCOMPARE(Keyboard().FramesReceived(), framesBefore);
    QCOMPARE(m_window->Button(kProfile1)->CurrentLook(), ButtonLook::Lit);
}

void MainWindowTest::flipTwiceGivesBackTheFirstSet() {
    const bool f1Enabled = m_window->Button(kF1)->isEnabled();
    m_window->Open();
    // Flip1 turns F1's enabled state over, and Flip2 turns it back. Each change also redraws the
    // Flip lamp.
    QTest::mouseClick(m_window->Button(kFlip1), Qt::LeftButton);
    QCOMPARE(m_window->Button(kF1)->isEnabled(), !f1Enabled);
    const QImage lampAfterOne = m_window->Button(kFlipLamp)->grab().toImage();
    QTest::mouseClick(m_window->Button(kFlip2), Qt::LeftButton);
    QCOMPARE(m_window->Button(kF1)->isEnabled(), f1Enabled);
    // The Flip lamp shows one picture for each setting.
    QVERIFY(m_window->Button(kFlipLamp)->grab().toImage() != lampAfterOne);
}

void MainWindowTest::defaultAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the remapped key") << false;
    QTest::newRow("Yes restores it on the keyboard") << true;
}

void MainWindowTest::defaultAsksFirst() {
    QFETCH(bool, yes);
    // The remap is read in through unplug and plug, so A is lit before Default.
    RemapOnKeyboard(Keyboard(), 0, kAPosition, kUsageB);
    Keyboard().Unplug();
    QTRY_COMPARE(m_editor->KeyboardCount(), 0);
    Keyboard().Plug();
    WaitForAttach();
    m_window->Open();
    // Must come before the click, since the click blocks in the modal question until the timer
    // answers it.
    AnswerNextMessageBox(yes ? QMessageBox::Yes : QMessageBox::No);
    QTest::mouseClick(m_window->Button(kDefault), Qt::LeftButton);
    Drain();
    QCOMPARE(UsageOnKeyboard(Keyboard(), 0, kAPosition), yes ? kUsageA : kUsageB);
    // No leaves usage B and A lit; Yes writes usage A back and A is drawn normal. Either way Apply
    // is disabled.
    QCOMPARE(m_window->Button(kKeyA)->CurrentLook(), yes ? ButtonLook::Normal : ButtonLook::Lit);
    QVERIFY(!m_window->Button(kApply)->isEnabled());
}

void MainWindowTest::plugWhileHiddenReadsTheKeyboard() {
    Start(false);
    // Memory is set before the plug, so the first read finds A remapped.
    RemapOnKeyboard(Keyboard(), 0, kAPosition, kUsageB);
    Keyboard().Plug();
    WaitForAttach();
    // Attaching reads the keyboard and redraws the buttons, but does not show the window.
    QVERIFY(m_window->isHidden());
    QCOMPARE(m_window->Button(kProfile1)->CurrentLook(), ButtonLook::Lit);
    QCOMPARE(m_window->Button(kKeyA)->CurrentLook(), ButtonLook::Lit);
    m_window->Open();
    QVERIFY(m_window->isVisible());
}

void MainWindowTest::unplugWhileShownHidesTheWindow() {
    m_window->Open();
    QVERIFY(m_window->isVisible());
    Keyboard().Unplug();
    // Losing the keyboard hides the window and sets the no-keyboard icon.
    QTRY_VERIFY(m_window->isHidden());
    QTRY_COMPARE(m_controller->Tray().IconId(), 128);
}

void MainWindowTest::bankToggleOnTheKeyboardRemarksTheGKeys() {
    {
        // G keys exist only on the computer: a function on G1 of bank B.
        LiveProfile& profile = m_editor->Stack().Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        // Slot 265 is G1 in bank B, so only after the bank toggle does G1 show as assigned.
        profile.Record().layers[0][265].type = KeyFunctionType::Disabled;
    }
    QCOMPARE(m_window->Button(kG1)->CurrentLook(), ButtonLook::Normal);
    const QImage bankA = m_window->Button(kBankLamp)->grab().toImage();
    // The consumer event stands for the keyboard's bank key. The window follows it without reading
    // memory.
    Keyboard().SendConsumerEvent(static_cast<uint16_t>(ConsumerEventCode::BankToggled));
    QTRY_COMPARE(m_window->Button(kG1)->CurrentLook(), ButtonLook::Lit);
    QVERIFY(m_window->Button(kBankLamp)->grab().toImage() != bankA);
    // The accessible name follows the bank: B1 in bank B, A1 in bank A.
    QCOMPARE(m_window->Button(kG1)->accessibleName(), QStringLiteral("B1"));
    Keyboard().SendConsumerEvent(static_cast<uint16_t>(ConsumerEventCode::BankToggled));
    QTRY_COMPARE(m_window->Button(kG1)->CurrentLook(), ButtonLook::Normal);
    QCOMPARE(m_window->Button(kBankLamp)->grab().toImage(), bankA);
    QCOMPARE(m_window->Button(kG1)->accessibleName(), QStringLiteral("A1"));
}

void MainWindowTest::macroPlayOnTheKeyboardShowsItsIcon() {
    // 142 while a macro plays, back to 141 when it stops.
    Keyboard().SendConsumerEvent(static_cast<uint16_t>(ConsumerEventCode::MacroStarted));
    QTRY_COMPARE(m_controller->Tray().IconId(), 142);
    Keyboard().SendConsumerEvent(static_cast<uint16_t>(ConsumerEventCode::MacroStopped));
    QTRY_COMPARE(m_controller->Tray().IconId(), 141);
}

void MainWindowTest::lightingChangeOnTheKeyboardIsReadAgain() {
    const uint8_t before = m_window->Lighting().State().effect;
    // A value different from the current one: 3 becomes 4, and anything else becomes 3.
    const uint8_t changed = before == 3 ? 4 : 3;
    Keyboard().WithFirmware(
        [changed](emu::KeyboardFirmware& firmware) { firmware.Memory().lighting[0] = changed; });
    // Memory alone changes nothing in the window; the LightingChanged event makes the editor read
    // the lighting again.
    Keyboard().SendConsumerEvent(static_cast<uint16_t>(ConsumerEventCode::LightingChanged));
    QTRY_COMPARE(m_window->Lighting().State().effect, changed);
}

void MainWindowTest::exportThenImportRoundTrips() {
    const std::filesystem::path file =
        std::filesystem::path(m_documents->path().toStdString()) / "backup.tvk";
    RemapOnKeyboard(Keyboard(), 0, kAPosition, kUsageB);
    Keyboard().Unplug();
    QTRY_COMPARE(m_editor->KeyboardCount(), 0);
    Keyboard().Plug();
    WaitForAttach();
    // The binary backup is written from the keyboard as read, with A typing B.
    m_editor->PostExport(file);
    Drain();
    QVERIFY(std::filesystem::is_regular_file(file));
    // The keyboard is set back to A directly. The import must then write B again, whatever the
    // editor last read.
    RemapOnKeyboard(Keyboard(), 0, kAPosition, kUsageA);
    m_editor->PostImport(file);
    Drain();
    QCOMPARE(UsageOnKeyboard(Keyboard(), 0, kAPosition), kUsageB);
    QVERIFY(m_messages.isEmpty());
}

void MainWindowTest::aTextBackupBringsBackTheKeysAndTheLighting() {
    constexpr size_t kBrightness = 1;
    const std::filesystem::path file =
        std::filesystem::path(m_documents->path().toStdString()) / "backup.txt";
    RemapOnKeyboard(Keyboard(), 0, kAPosition, kUsageB);
    // Brightness is lighting byte 1. It is set to 7 before export and 2 afterwards, so the import
    // must restore 7.
    Keyboard().WithFirmware(
        [](emu::KeyboardFirmware& firmware) { firmware.Memory().lighting[kBrightness] = 7; });
    Keyboard().Unplug();
    QTRY_COMPARE(m_editor->KeyboardCount(), 0);
    Keyboard().Plug();
    WaitForAttach();
    m_editor->PostExport(file, BackupForm::Text);
    Drain();
    std::string firstLine;
    std::getline(std::ifstream(file), firstLine);
    // A text backup starts with this header line.
    QCOMPARE(firstLine, std::string("tavrik-profile-text 1"));

    RemapOnKeyboard(Keyboard(), 0, kAPosition, kUsageA);
    Keyboard().WithFirmware(
        [](emu::KeyboardFirmware& firmware) { firmware.Memory().lighting[kBrightness] = 2; });
    m_editor->PostImport(file);
    Drain();
    QCOMPARE(UsageOnKeyboard(Keyboard(), 0, kAPosition), kUsageB);
    QCOMPARE(Keyboard().WithFirmware([](emu::KeyboardFirmware& firmware) {
        return firmware.Memory().lighting[kBrightness];
    }),
             uint8_t{7});
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
}

void MainWindowTest::aFaultyTextIsRefusedWithItsLineAndNothingIsSent() {
    const std::filesystem::path file =
        std::filesystem::path(m_documents->path().toStdString()) / "faulty.txt";
    std::ofstream(file) << "tavrik-profile-text 1\nlayer 0 \"No Such Key\" disabled\n";
    const auto memory = [this] {
        return Keyboard().WithFirmware(
            [](emu::KeyboardFirmware& firmware) { return firmware.Memory(); });
    };
    // A full copy of memory before the import; the whole memory must be unchanged afterwards.
    const emu::KeyboardMemory before = memory();
    const int framesBefore = Keyboard().FramesReceived();

    m_editor->PostImport(file);
    Drain();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains(QStringLiteral("文件格式错误，导入失败!")),
             qPrintable(m_messages[0]));
    QVERIFY2(m_messages[0].contains(QString::fromStdString(file.string() + ":2: ")),
             qPrintable(m_messages[0]));
    QCOMPARE(Keyboard().FramesReceived(), framesBefore);
    QVERIFY(memory() == before);
}

void MainWindowTest::anImportStoredOtherwiseKeepsApplyAndNamesThePart_data() {
    QTest::addColumn<int>("profile");
    // One row for the first key map written and one for the last, so the read-back failure is seen
    // both early and at the end.
    QTest::newRow("the first key map written") << 0;
    QTest::newRow("the last key map written") << 2;
}

// "还原" downloads all three hardware profiles; the keyboard acknowledges one of them and stores
// the byte the import changes inverted. However far the download got after it, the user is told
// which part differs, and Apply stays enabled to write everything again.
void MainWindowTest::anImportStoredOtherwiseKeepsApplyAndNamesThePart() {
    QFETCH(int, profile);
    const std::filesystem::path file =
        std::filesystem::path(m_documents->path().toStdString()) / "a types b.tvk";
    // Swaps the entry for A in the given profile and returns the old one. Drain first, so a queued
    // export finishes before the swap and the lock is not held against the worker.
    const auto setA = [this, profile](const KeyFunctionEntry& entry) {
        Drain(); // the worker is idle: the test may take the lock
        LiveProfile& live = m_editor->Stack().Profile();
        const LiveProfile::Lock lock = live.LockProfile();
        return std::exchange(live.Record().layers[profile][KeyIndexFromScan(0x1E)], entry);
    };
    // A file in which A types B; the live profile and the keyboard stay as they were.
    KeyFunctionEntry typesB;
    typesB.type = KeyFunctionType::SingleKey;
    typesB.value = 0x30; // B
    // The exported file has A typing B, and the live profile goes back to the original once the
    // export has run.
    const KeyFunctionEntry original = setA(typesB);
    m_editor->PostExport(file);
    setA(original);
    // For profile 0 this is byte 59 of the key maps. It is the byte the firmware will store
    // inverted.
    const uint16_t usageAddress =
        static_cast<uint16_t>(profile * emu::kKeyMapStride + kAPosition * kKeyMapEntrySize + 2);
    Keyboard().WithFirmware([usageAddress](emu::KeyboardFirmware& firmware) {
        firmware.SetStoredByteFlip(emu::StoredByteFlip{emu::Area::KeyMaps, usageAddress});
    });

    m_window->Open();
    m_editor->PostImport(file);
    Drain();
    // The keyboard acknowledged the write but holds the inverted usage, which the read-back
    // caught.
    QCOMPARE(UsageOnKeyboard(Keyboard(), profile, kAPosition), uint8_t(kUsageB ^ 0xFF));
    QCOMPARE(m_messages.size(), 1);
    const QString part = QStringLiteral("写入硬件情景模式 %1 的按键映射 (字节 56..111)");
    // The profile is counted from one in the message, and the part is the same second frame, bytes
    // 56..111.
    QVERIFY2(m_messages[0].contains(part.arg(profile + 1)), qPrintable(m_messages[0]));
    QVERIFY(m_messages[0].contains(QStringLiteral("写入后读回的数据不同")));
    QVERIFY(m_window->Button(kApply)->isEnabled());
    QVERIFY(m_editor->IsModified());

    // With a keyboard that stores what it is sent, Apply finishes the import.
    Keyboard().WithFirmware(
        [](emu::KeyboardFirmware& firmware) { firmware.SetStoredByteFlip(std::nullopt); });
    // With the flip cleared, Apply writes the import again. No new message is added, so the count
    // stays at one.
    QTest::mouseClick(m_window->Button(kApply), Qt::LeftButton);
    QTRY_VERIFY(!m_window->Button(kApply)->isEnabled());
    Drain();
    QCOMPARE(UsageOnKeyboard(Keyboard(), profile, kAPosition), kUsageB);
    QCOMPARE(m_messages.size(), 1);
}

void MainWindowTest::theProfileNameButtonOpensTheProfileManager() {
    m_window->Open();
    QTest::mouseClick(m_window->Button(kProfileName), Qt::LeftButton);
    // The profile name button opens the profile manager, and reject hides it again.
    QTRY_VERIFY(m_window->ProfileManager().isVisible());
    m_window->ProfileManager().reject();
    QVERIFY(!m_window->ProfileManager().isVisible());
}

void MainWindowTest::OpenActiveWithApply() {
    // Apply must be enabled, or it would leave the reachable set and break the end of the walk.
    EditKeyAToTypeB();
    Drain();
    m_window->Open();
    m_window->activateWindow();
    // Key clicks move focus only in the active window, so the walk waits for activation.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(m_window->Button(kApply)->isEnabled());
}

void MainWindowTest::tabVisitsEveryControlInReadingOrder() {
    OpenActiveWithApply();
    const QList<QWidget*> walk = TabWalk(m_window->Button(kProfile1), Qt::NoModifier);
    // The walk reaches each reachable control, and the equal size shows none is visited twice.
    QCOMPARE(std::set<QWidget*>(walk.begin(), walk.end()), ReachableControls(*m_window));
    QCOMPARE(walk.size(), qsizetype(ReachableControls(*m_window).size()));
    const auto at = [&walk, this](int id) { return walk.indexOf(m_window->Button(id)); };
    QVERIFY(at(kProfile1) < at(kProfileName));
    QVERIFY(at(kProfileName) < at(kMacroKeyButtons[0]));
    QVERIFY(at(kMacroKeyButtons[4]) < at(ButtonFromScan(0x001))); // G5 before Esc
    QVERIFY(at(ButtonFromScan(0x001)) < at(kF1));
    QVERIFY(at(kF1) < at(ButtonFromScan(0x03C)));
    // The keys come row by row, each row from left to right.
    QList<QWidget*> keys;
    for (const KeyButton& key : KeyButtons())
        keys << m_window->Button(key.controlId);
    keys << m_window->Button(kFn);
    // Keys are ordered by when Tab reached them. The loop then checks their positions rise row by
    // row, left to right.
    std::ranges::sort(keys, {}, [&walk](QWidget* key) { return walk.indexOf(key); });
    for (qsizetype index = 1; index < keys.size(); ++index) {
        const QPoint before = keys[index - 1]->pos();
        const QPoint after = keys[index]->pos();
        QVERIFY2(before.y() < after.y() || (before.y() == after.y() && before.x() < after.x()),
                 qPrintable(keys[index - 1]->accessibleName() + QStringLiteral(" then ") +
                            keys[index]->accessibleName()));
    }
    // Then the lighting panel, the bottom corner, and the title bar closes the circle.
    const qsizetype lightingSwitch =
        walk.indexOf(m_window->Lighting().Widget(lighting_control::kEditMode));
    // After the keys come the lighting panel and then the report rate buttons.
    QVERIFY(walk.indexOf(keys.last()) < lightingSwitch);
    QVERIFY(lightingSwitch < at(kReportRates[0]));
    const QList<QWidget*> end{m_window->Button(kOk),    m_window->Button(kCancel),
                              m_window->Button(kApply), m_window->Button(kMenu),
                              m_window->Button(kHelp),  m_window->Button(kMinimize),
                              m_window->Button(kClose)};
    // The walk ends with the seven bottom and title bar buttons, in this order, before coming back
    // to profile 1.
    QCOMPARE(walk.mid(walk.size() - end.size()), end);
}

void MainWindowTest::shiftTabGoesTheSameWayBack() {
    OpenActiveWithApply();
    QWidget* start = m_window->Button(kProfile1);
    const QList<QWidget*> forward = TabWalk(start, Qt::NoModifier);
    QList<QWidget*> back = TabWalk(start, Qt::ShiftModifier);
    // Shift+Tab from profile 1 goes first to Close, the last control of the forward walk.
    QCOMPARE(back.at(1), m_window->Button(kClose)); // from the side column up to the title bar
    // Reversing everything after the start turns the back walk into the forward one.
    std::reverse(back.begin() + 1, back.end());
    QCOMPARE(back, forward);
}

} // namespace tavrik

// Builds the QApplication the widgets need and runs each slot, with init and cleanup around it.
QTEST_MAIN(tavrik::MainWindowTest)
#include "tst_main_window.moc"
