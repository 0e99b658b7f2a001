// The key assignment dialog on the real drawn skin, opened from the main window
// and wired to the emulated keyboard in this process: its placement, its tabs,
// keys taken from native key events (the codes X11 sends) and Apply down to the
// keyboard. What the keyboard holds is read back from the emulated keyboard's
// memory, never from the dialog.

#include "app/app_paths.h"
#include "assign/key_map_conversion.h"
#include "events/consumer_event.h"
#include "gui/assignment_dialog.h"
#include "gui/dialog_placement.h"
#include "gui/main_controls.h"
#include "gui/main_window.h"
#include "gui/translated_text.h"
#include "keys/key_table.h"
#include "profile/profile_messages.h"
#include "profile/storage_paths.h"
#include "profile/user_preferences.h"
#include "skin/ini_file.h"
#include "skin/skin_rect.h"
#include "support/hooked_keyboard.h"
#include "support/keyboard_under_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <linux/input-event-codes.h>

#include <atomic>
#include <set>

namespace tavrik {

namespace {

using namespace composite_id;
using test::FunctionOnKeyboard;
using test::SendNativeKey;

// Names for the controls this file drives. The keys A, Q and W are located by the scan codes that
// the native-key data rows below also pair with KEY_A, KEY_Q and KEY_W.
constexpr int kMainApply = control::kApply;
constexpr int kMacroButton = control::kMacro;
const int kKeyA = ButtonFromScan(0x01E);
const int kKeyQ = ButtonFromScan(0x010);
const int kKeyW = ButtonFromScan(0x011);
// The layer-0 slot used for Q in every layer access here; it has the same number as Q's scan code,
// and it is the slot the dialog opened from Q is expected to write.
constexpr size_t kSlotQ = 0x10;

// X keysyms (X11/keysymdef.h).
constexpr uint32_t XK_a = 0x0061;
// These keysyms are handed to SendNativeKey next to the Linux code. The Linux code, not the
// keysym, decides which key the dialog records, as the AZERTY row shows.
constexpr uint32_t XK_q = 0x0071;
constexpr uint32_t XK_w = 0x0077;
constexpr uint32_t XK_Tab = 0xFF09;
constexpr uint32_t XK_Return = 0xFF0D;
constexpr uint32_t XK_Shift_L = 0xFFE1;
constexpr uint32_t XK_Control_L = 0xFFE3;
constexpr uint32_t XK_Escape = 0xFF1B;
constexpr uint32_t XK_Print = 0xFF61;
constexpr uint32_t XK_Menu = 0xFF67;
constexpr uint32_t XK_KP_Home = 0xFF95;

// Reads the active hardware profile from the emulated firmware's memory rather than from the
// editor. A refused switch therefore shows up as 0 staying put, not as whatever the main window
// believes.
uint8_t ActiveProfileOnKeyboard(EmulatedHidBridge& keyboard) {
    return keyboard.WithFirmware(
        [](emu::KeyboardFirmware& firmware) { return firmware.Memory().ActiveProfile(); });
}

// Counts the key events that reach a widget itself.
class KeyEventCounter : public QObject {
public:
    // The filter is installed in the constructor, so only events delivered after construction are
    // counted. The counter must therefore be created before the keys are sent.
    explicit KeyEventCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    // Returns false, so every event still reaches the widget after being counted. A count of 0
    // proves the dialog took the key before delivery; a count of 1 proves it let the key through.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++count;
        return false;
    }
};

// Chinese text arrives from the input method, not as key presses.
void TypeThroughTheInputMethod(QWidget* widget, const QString& text) {
    // Only a commit string is set, with no preedit, so the widget receives finished text in one
    // synchronous send, the way a completed input-method composition arrives.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Reads a control's rectangle from the skin's BUTTONINFO section and converts it to a QRect.
// Widget geometry and grab regions can then be compared with it directly.
QRect SkinRectOf(const IniFile& skin, std::u16string_view key) {
    const SkinRect rect = ReadSkinRect(skin, u"BUTTONINFO", key);
    return {rect.x, rect.y, rect.width, rect.height};
}

} // namespace

// Each slot runs between init and cleanup, so every case gets a fresh temporary documents folder,
// a new editor over a new hooked emulated keyboard, and a new main window.
class AssignmentDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsSitWhereTheSkinPutsThem();
    void opensOnTheTabOfTheKeysFunction_data();
    void opensOnTheTabOfTheKeysFunction();
    void placementBesideTheKey_data();
    void placementBesideTheKey();
    void opensBesideTheClickedKeyOnItsScreen();
    void theClickedKeyIsHighlightedWhileOpen();
    void nativeKeysAreCapturedAndConsumed_data();
    void nativeKeysAreCapturedAndConsumed();
    void releasesAndRepeatsAreTakenButNotCaptured();
    void otherTabsLetKeysThrough();
    void theKeyFieldTakesOneKeyAndTheFocusMovesOn();
    void elsewhereTabMovesTheFocusAndTakesNoKey();
    void combinationsLeaveTheKeyFieldWithoutAKey_data();
    void combinationsLeaveTheKeyFieldWithoutAKey();
    void applyReachesTheKeyboardThroughTheMainWindow_data();
    void applyReachesTheKeyboardThroughTheMainWindow();
    void macroTabEditsReachTheKeyboard_data();
    void macroTabEditsReachTheKeyboard();
    void recordingTakesTheApplicationsKeys_data();
    void recordingTakesTheApplicationsKeys();
    void recordingStopsOnATabChangeAndOnEditingAPause();
    void actionCellsAreEditedInPlace_data();
    void actionCellsAreEditedInPlace();
    void theRecordDelaysOptionIsKept();
    void measuredPausesAreShownAsTheKeyboardPlaysThem();
    void macrosAreNamedByTyping();
    void actionButtonsMoveDeleteAndClear();
    void whatOkWritesIntoTheLiveProfile_data();
    void whatOkWritesIntoTheLiveProfile();
    void newMacrosAreNumberedAcrossOpenings();
    void theDialogClosesWhenTheKeyboardGoes();
    void aMissingOnScreenKeyboardIsSaid();
    void cancelWritesNothing();
    void profileSwitchIsRefusedWhileOpen();
    void enterAndEscapeAreSwallowed();
    void f1AsksForHelpWhereKeysAreNotTaken();
    void screenshotsOfEveryTab();

private:
    // Waits for the editor's worker to finish everything queued so far, then lets the GUI take the
    // results.
    void Drain();
    void OpenOn(int buttonId);
    void SetEntry(size_t slot, const KeyFunctionEntry& entry);
    void ApplyInTheMainWindow();
    // What the keyboard types for a press and release of Q, until any macro it plays has ended.
    std::vector<emu::HidEvent> TypedByKeyQ();
    void PutMacrosOnTheKeyboard();
    void OpenOnANewMacro();
    QTableWidget& Actions();
    QStringList ShownRow(int row);
    KeyFunctionEntry LiveEntry(size_t slot);
    AssignmentDialog& Dialog() { return m_window->Assignment(); }
    QLineEdit* KeyField() { return qobject_cast<QLineEdit*>(Dialog().Control(kKeyField)); }
    EmulatedHidBridge& Keyboard() { return m_keyboard->Keyboard(); }

    // Paths are found from the build's binary folder. The composite skin file and the window files
    // are therefore read from the built tree, not from an installed copy.
    const AppPaths m_paths =
        AppPathsFromExecutable(std::filesystem::path(TAVRIK_BIN_DIR) / "tavrik");
    // The temporary folder lives for one test function; every profile and settings file the editor
    // writes goes into it.
    std::unique_ptr<QTemporaryDir> m_documents;
    // Points at the keyboard after its ownership has moved into the editor. It is valid only while
    // m_editor lives, which is why cleanup resets the editor before anything else can use it.
    test::HookedKeyboard* m_keyboard = nullptr;
    // Gathers every text and every question the editor puts through its user dialogs.
    // ApplyInTheMainWindow fails on any entry, and the profile-switch test compares the list
    // exactly.
    QStringList m_messages;
    std::unique_ptr<KeyboardEditor> m_editor;
    std::unique_ptr<MainWindow> m_window;
};

// Steps must run in this order: the window is prepared before the editor starts, the test waits
// until the window is ready and one keyboard is seen, the start-up jobs are drained, and only then
// does the window open. A test therefore begins with an idle worker and a shown window.
void AssignmentDialogTest::init() {
    m_documents = std::make_unique<QTemporaryDir>();
    QVERIFY(m_documents->isValid());
    const std::filesystem::path documents = m_documents->path().toStdString();
    // The raw pointer is taken before the unique_ptr is moved into the editor; after the move,
    // only the editor owns the keyboard.
    auto keyboard = std::make_unique<test::HookedKeyboard>(true);
    m_keyboard = keyboard.get();
    m_messages.clear();
    m_editor = std::make_unique<KeyboardEditor>(
        std::move(keyboard), StoragePathsIn(documents), LightingPreferencesSource{},
        KeyboardEditor::UserDialogs{[this](const QString& text) { m_messages << text; },
                                    [this](const QString& question) {
                                        // Questions are recorded and always answered false, so any
                                        // confirmation the editor asks for is declined. It also
                                        // leaves a message that ApplyInTheMainWindow would report.
                                        m_messages << question;
                                        return false;
                                    }});
    m_window = std::make_unique<MainWindow>(WindowFilesOf(m_paths), *m_editor,
                                            SettingsFile(SettingsFilePath(documents)));
    m_window->PrepareOpening();
    m_editor->Start();
    QTRY_VERIFY(m_window->IsReady());
    QTRY_COMPARE(m_editor->KeyboardCount(), 1);
    Drain();
    m_window->Open();
}

// Teardown runs in the reverse order of construction. The window was built over the editor, and
// the editor over storage paths inside the temporary folder, so the folder is removed last.
void AssignmentDialogTest::cleanup() {
    m_window.reset();
    m_editor.reset();
    m_documents.reset();
}

void AssignmentDialogTest::Drain() {
    // The flag is shared and atomic because the posted job may set it from the worker. If
    // QTRY_VERIFY times out and returns early, the job can still run later, and the shared
    // ownership keeps the flag alive for it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_editor->PostAfterQueuedJobs([done] { *done = true; });
    QTRY_VERIFY(done->load());
    // One more event pass delivers the signals the finished jobs queued to the GUI thread, so the
    // window reflects the drained work.
    QCoreApplication::processEvents();
}

void AssignmentDialogTest::OpenOn(int buttonId) {
    // Opens the dialog through the real click path on the main window's key button, not by calling
    // the dialog directly.
    QTest::mouseClick(m_window->Button(buttonId), Qt::LeftButton);
    QTRY_VERIFY(Dialog().isVisible());
    // A visible dialog without a State would mean no editing session was set up; every later
    // State() call dereferences it.
    QVERIFY(Dialog().State() != nullptr);
    // Native key events only reach a window the desktop has activated. Without this wait, the
    // first simulated key could arrive before the dialog is active.
    QVERIFY(QTest::qWaitForWindowActive(&Dialog())); // the desktop gives it the keys
}

// Writes one entry of layer 0 directly into the live profile. It only changes the editor's copy;
// nothing reaches the keyboard until an Apply.
void AssignmentDialogTest::SetEntry(size_t slot, const KeyFunctionEntry& entry) {
    Drain(); // the worker is idle: the test may take the lock
    LiveProfile& profile = m_editor->Stack().Profile();
    const LiveProfile::Lock lock = profile.LockProfile();
    // The lock object lives until the end of the function, so the write finishes before anything
    // else may read the record.
    profile.Record().layers[0][slot] = entry;
}

void AssignmentDialogTest::ApplyInTheMainWindow() {
    // The button must first be enabled, showing the editor holds unsent changes. It then has to
    // turn disabled again, which is taken as the sign the download ended.
    QTRY_VERIFY(m_window->Button(kMainApply)->isEnabled());
    QTest::mouseClick(m_window->Button(kMainApply), Qt::LeftButton);
    QTRY_VERIFY(!m_window->Button(kMainApply)->isEnabled());
    // Anything the editor showed or asked during the download fails the test, and the collected
    // texts are printed one per line.
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
}

std::vector<emu::HidEvent> AssignmentDialogTest::TypedByKeyQ() {
    // Runs inside the firmware: press and release Q's matrix position, run until no macro step is
    // pending, then take every HID event the keyboard emitted. Key-up events are included, each
    // with its time.
    return Keyboard().WithFirmware([](emu::KeyboardFirmware& firmware) {
        const uint8_t q = PositionFromButton(kKeyQ);
        firmware.Press(q);
        firmware.Release(q);
        firmware.RunUntilIdle();
        return firmware.TakeTyped();
    });
}

// The dialog opened from A is compared with the composite skin file control by control.
void AssignmentDialogTest::controlsSitWhereTheSkinPutsThem() {
    OpenOn(kKeyA);
    const IniFile skin(m_paths.compositeSkinFile);
    QCOMPARE(Dialog().size(), QSize(560, 436)); // the background picture's size
    for (const CompositeControl& control : CompositeControls()) {
        // Each control's skin key is turned into Latin-1 bytes so it can label a failing check.
        const QByteArray key = QStringView(control.skinKey).toLatin1();
        QWidget* widget = Dialog().Control(control.id);
        QVERIFY2(widget != nullptr, key.constData());
        // A rectangle left unplaced in the skin would let a control sit anywhere; the skin must
        // place each one.
        QVERIFY2(!IsUnplacedRect(ReadSkinRect(skin, u"BUTTONINFO", control.skinKey)),
                 key.constData());
        QCOMPARE(widget->geometry(), SkinRectOf(skin, control.skinKey));
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // Every clickable control must have an accessible name, because drawn image buttons
            // carry no visible text of their own.
            QVERIFY2(!button->accessibleName().isEmpty(), key.constData());
        }
    }
    QCOMPARE(Dialog().Button(kClear)->TooltipText(), QStringLiteral("恢复按键默认功能"));
    QCOMPARE(Dialog().Button(kOnScreenKeyboard)->TooltipText(), QStringLiteral("打开屏幕键盘"));
    // The mask and title buttons are placed as pictures only and never take a click.
    QVERIFY(!Dialog().Button(kMask)->isEnabled());
    QVERIFY(!Dialog().Button(kTitle)->isEnabled());
    QVERIFY(!Dialog().Button(kApply)->isEnabled()); // nothing changed yet
    auto* multimedia = qobject_cast<QComboBox*>(Dialog().Control(kMultimediaList));
    // These are the fixed entry counts of the multimedia and function-key drop-down lists.
    QCOMPARE(multimedia->count(), 18);
    QCOMPARE(qobject_cast<QComboBox*>(Dialog().Control(kFunctionKeyList))->count(), 11);
}

void AssignmentDialogTest::opensOnTheTabOfTheKeysFunction_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("tabButton");
    // The column takes -1 whenever the list must show no row: for any tab without a list, and for
    // a stored function-key value that has no row in the list.
    QTest::addColumn<int>("selectedRow"); // in the tab's drop-down list, -1 for none
    QTest::addColumn<QString>("keyField");
    using enum KeyFunctionType;
    // Every row except the last opens on Q. The last row opens on the macro button and checks the
    // bank-A macro slot instead.
    const auto row = [](const char* name, int type, uint value, int tab, int selected,
                        const QString& field) {
        QTest::newRow(name) << kKeyQ << type << value << tab << selected << field;
    };
    row("Default", int(Default), 0, kSingleKeyTab, -1, QString());
    row("a single key", int(SingleKey), 0x011, kSingleKeyTab, -1, QStringLiteral("W"));
    row("disabled, taken over", int(Disabled), 0, kSingleKeyTab, -1, QString());
    row("multimedia row 5", int(Multimedia), 5, kMultimediaTab, 5, QString());
    row("function key slot 10", int(FunctionKey), 10, kFunctionKeyTab, 10, QString());
    // Value 20 is outside the offered list, so the function-key tab opens with nothing selected
    // rather than a wrong row.
    row("a function key the dialog does not offer", int(FunctionKey), 20, kFunctionKeyTab, -1,
        QString());
    row("a macro", int(PlayMacro), 1, kMacroTab, -1, QString());
    QTest::newRow("the macro button")
        << kMacroButton << int(Default) << 0u << kMacroTab << -1 << QString();
}

void AssignmentDialogTest::opensOnTheTabOfTheKeysFunction() {
    QFETCH(int, button);
    QFETCH(int, type);
    QFETCH(uint, value);
    QFETCH(int, tabButton);
    QFETCH(int, selectedRow);
    QFETCH(QString, keyField);
    const size_t slot =
        button == kMacroButton ? MacroKeySlot(kMacroKeysPerBank - 1, false) : kSlotQ;
    SetEntry(slot, {.type = static_cast<KeyFunctionType>(type), .value = value});
    OpenOn(button);
    AssignmentTab tab{};
    for (const CompositeTabButton& tabs : CompositeTabButtons()) {
        // Exactly one tab button is lit: the one expected for the stored entry. Its AssignmentTab
        // is kept for the visibility check that follows.
        QCOMPARE(Dialog().Button(tabs.id)->CurrentLook() == ButtonLook::Lit, tabs.id == tabButton);
        if (tabs.id == tabButton)
            tab = tabs.tab;
    }
    // Every control of a tab shows with its tab only.
    for (const CompositeControl& control : CompositeControls()) {
        // Controls with no tab (nullopt) are shared and always shown; any other control is visible
        // only on its own tab.
        QCOMPARE(Dialog().Control(control.id)->isVisible(), !control.tab || *control.tab == tab);
    }
    QCOMPARE(qobject_cast<QLineEdit*>(Dialog().Control(kKeyField))->text(), keyField);
    if (tab == AssignmentTab::Multimedia || tab == AssignmentTab::FunctionKey) {
        const int list = tab == AssignmentTab::Multimedia ? kMultimediaList : kFunctionKeyList;
        QCOMPARE(qobject_cast<QComboBox*>(Dialog().Control(list))->currentIndex(), selectedRow);
    }
    // The macro button offers only the macro tab.
    const bool macroOnly = button == kMacroButton;
    // Opened from the macro button, the single-key, multimedia and function-key tabs and Clear are
    // disabled, leaving only the macro tab. Opened from a key, they are all enabled.
    for (const int id : {kSingleKeyTab, kMultimediaTab, kFunctionKeyTab, kClear})
        QCOMPARE(Dialog().Button(id)->isEnabled(), !macroOnly);
    QCOMPARE(Dialog().Button(kMacroTab)->isEnabled(), true);
}

void AssignmentDialogTest::placementBesideTheKey_data() {
    QTest::addColumn<QRect>("key");
    QTest::addColumn<QPoint>("expected");
    // A 560 x 436 dialog on a 1920 x 1080 screen opens at a corner of the key.
    QTest::newRow("room right and below") << QRect(100, 100, 40, 40) << QPoint(140, 140);
    // A key at y 800: its bottom edge is at 840, and 840 + 436 = 1276 is past 1080. The dialog
    // goes above the key instead, at 800 − 436 = 364, next to its right edge at x 140.
    QTest::newRow("only room above") << QRect(100, 800, 40, 40) << QPoint(140, 364);
    // A key at x 1500: its right edge is at 1540, and 1540 + 560 = 2100 is past 1920. The dialog
    // goes to the left, at 1500 − 560 = 940, below the key at y 140.
    QTest::newRow("only room to the left") << QRect(1500, 100, 40, 40) << QPoint(940, 140);
    QTest::newRow("room only left and above") << QRect(1500, 800, 40, 40) << QPoint(940, 364);
    // The dialog's corner at 1360 + 560 = 1920 and 644 + 436 = 1080 touches the screen's edges
    // exactly and still counts as fitting.
    QTest::newRow("fits exactly right and below") << QRect(1320, 604, 40, 40) << QPoint(1360, 644);
    // One pixel lower, 645 + 436 = 1081 overflows, so the dialog goes above the key: 605 − 436 =
    // 169.
    QTest::newRow("one pixel too far: above") << QRect(1320, 605, 40, 40) << QPoint(1360, 169);
    // No side fits: right 1400 + 560 = 1960, left 500 − 560 < 0, below 700 + 436 = 1136, above 400
    // − 436 < 0. The dialog falls back to the key's bottom-right corner and may run off the
    // screen.
    QTest::newRow("no room anywhere: right and below")
        << QRect(500, 400, 900, 300) << QPoint(1400, 700);
}

void AssignmentDialogTest::placementBesideTheKey() {
    QFETCH(QRect, key);
    QFETCH(QPoint, expected);
    // This calls the placement function alone, with a fixed 1920 x 1080 screen, so the arithmetic
    // is tested apart from any real monitor.
    QCOMPARE(PlaceBeside(key, QSize(560, 436), QRect(0, 0, 1920, 1080)), expected);
}

void AssignmentDialogTest::opensBesideTheClickedKeyOnItsScreen() {
    // Two different keys are used, so a dialog that stayed at its first place would fail on the
    // second.
    for (const int button : {kKeyA, kKeyW}) {
        OpenOn(button);
        const ImageButton* key = m_window->Button(button);
        // The key's rectangle is taken in global coordinates, the same space as the screen's
        // available geometry and the dialog's position.
        const QRect keyRect(key->mapToGlobal(QPoint(0, 0)), key->size());
        QCOMPARE(Dialog().pos(),
                 PlaceBeside(keyRect, Dialog().size(), m_window->screen()->availableGeometry()));
        // Cancel closes the dialog between openings. OpenOn then needs it to become visible again
        // from the next click.
        Dialog().Button(kCancel)->click();
        QVERIFY(!Dialog().isVisible());
    }
}

void AssignmentDialogTest::theClickedKeyIsHighlightedWhileOpen() {
    ImageButton* key = m_window->Button(kKeyQ);
    // The key is grabbed before opening, to give a reference picture for both the highlight and
    // its removal.
    const QImage normal = key->grab().toImage();
    OpenOn(kKeyQ);
    const QImage highlighted = key->grab().toImage();
    QVERIFY(highlighted != normal);
    QCOMPARE(key->CurrentLook(),
             ButtonLook::Normal); // not pressed, not hovered: highlighted
    Dialog().Button(kCancel)->click();
    // After Cancel, the key must be drawn exactly as before, pixel for pixel.
    QCOMPARE(key->grab().toImage(), normal);
}

void AssignmentDialogTest::nativeKeysAreCapturedAndConsumed_data() {
    QTest::addColumn<uint>("linuxCode");
    QTest::addColumn<uint>("keysym");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<uint>("scan");
    QTest::newRow("A") << uint(KEY_A) << XK_a << int(Qt::Key_A) << 0x01Eu;
    // Physical key A with the keysym and Qt key of q: the expected scan is still A's. The dialog
    // records the key's position, not the character the layout gives it.
    QTest::newRow("the A key of an AZERTY layout")
        << uint(KEY_A) << XK_q << int(Qt::Key_Q) << 0x01Eu;
    QTest::newRow("Enter") << uint(KEY_ENTER) << XK_Return << int(Qt::Key_Return) << 0x01Cu;
    QTest::newRow("Esc") << uint(KEY_ESC) << XK_Escape << int(Qt::Key_Escape) << 0x001u;
    QTest::newRow("Tab") << uint(KEY_TAB) << XK_Tab << int(Qt::Key_Tab) << 0x00Fu;
    QTest::newRow("Print Screen") << uint(KEY_SYSRQ) << XK_Print << int(Qt::Key_Print) << 0x137u;
    QTest::newRow("number pad 7, Num Lock off")
        << uint(KEY_KP7) << XK_KP_Home << int(Qt::Key_Home) << 0x047u;
    QTest::newRow("the menu key, which Qt cannot name")
        << uint(KEY_COMPOSE) << XK_Menu << int(Qt::Key_unknown) << 0x15Du;
    QTest::newRow("Shift on its own, taken when let go")
        << uint(KEY_LEFTSHIFT) << XK_Shift_L << int(Qt::Key_Shift) << 0x02Au;
}

void AssignmentDialogTest::nativeKeysAreCapturedAndConsumed() {
    QFETCH(uint, linuxCode);
    QFETCH(uint, keysym);
    QFETCH(int, qtKey);
    QFETCH(uint, scan);
    OpenOn(kKeyQ);
    QWidget* target = KeyField();
    // The counter goes on the key field itself. A count of 0 after press and release means the
    // dialog consumed both before the field could act on them.
    KeyEventCounter reached(target);
    QVERIFY(SendNativeKey(target, QEvent::KeyPress, linuxCode, keysym, qtKey));
    // The release goes where the focus is now.
    QVERIFY(
        SendNativeKey(QApplication::focusWidget(), QEvent::KeyRelease, linuxCode, keysym, qtKey));
    QCOMPARE(reached.count, 0);
    // Enter and Esc are captured as keys here, not taken as accept or reject, so the dialog stays
    // open.
    QVERIFY(Dialog().isVisible()); // neither Enter nor Esc closed it
    const auto expected = static_cast<ScanCode>(scan);
    // The field shows the key's name made from the expected scan code. The name depends on the
    // scan, not on the keysym or Qt key.
    QCOMPARE(KeyField()->text(), QString::fromStdU16String(KeyNameFromScan(expected)));
    QVERIFY(Dialog().Button(kApply)->isEnabled());

    Dialog().Button(kOk)->click();
    QVERIFY(!Dialog().isVisible());
    ApplyInTheMainWindow();
    const KeyFunctionEntry onKeyboard = FunctionOnKeyboard(Keyboard(), 0, kSlotQ);
    QCOMPARE(onKeyboard.type, KeyFunctionType::SingleKey);
    // The value is compared through UsageFromScan, so only the HID usage the keyboard will send
    // has to match. Two scan codes with the same usage both pass.
    QCOMPARE(UsageFromScan(static_cast<ScanCode>(onKeyboard.value)), UsageFromScan(expected));
}

void AssignmentDialogTest::releasesAndRepeatsAreTakenButNotCaptured() {
    OpenOn(kKeyQ);
    QWidget* target = KeyField();
    KeyEventCounter reached(target);
    // A release with no press before it must be swallowed without being recorded.
    QVERIFY(SendNativeKey(target, QEvent::KeyRelease, KEY_W, XK_w, Qt::Key_W));
    // The trailing true marks an auto-repeat press, which is taken but not recorded either.
    QVERIFY(SendNativeKey(target, QEvent::KeyPress, KEY_W, XK_w, Qt::Key_W, true));
    // Before a press the window system asks whether a shortcut may have the key:
    // it may not.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_W, Qt::NoModifier, KEY_W + 8, XK_w, 0);
    shortcut.ignore();
    QApplication::sendEvent(target, &shortcut);
    QVERIFY(shortcut.isAccepted());
    QCOMPARE(reached.count, 0);
    QCOMPARE(Dialog().State()->Type(), KeyFunctionType::Default);
    QVERIFY(KeyField()->text().isEmpty());
    QVERIFY(!Dialog().Button(kApply)->isEnabled());
}

void AssignmentDialogTest::theKeyFieldTakesOneKeyAndTheFocusMovesOn() {
    OpenOn(kKeyQ);
    // When opened, the key field already has focus, so the first key typed is captured without a
    // click.
    QCOMPARE(QApplication::focusWidget(), KeyField()); // opened ready for the key
    QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, KEY_TAB, XK_Tab, Qt::Key_Tab));
    // Tab itself is recorded as the key (scan 0x00F, as in the data rows), not used to move focus.
    // The dialog then moves focus itself, to the on-screen keyboard button.
    QCOMPARE(Dialog().State()->ShownKey(), ScanCode{0x00F});
    QCOMPARE(QApplication::focusWidget(), Dialog().Button(kOnScreenKeyboard));
    // The next Tab is the keyboard's again: it goes on to OK, and back to the field re-arms it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Dialog().Button(kOk));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // Two steps back from OK go through the on-screen keyboard button to the key field. Reaching
    // the field again makes it ready to take one more key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), KeyField());
    QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, KEY_W, XK_w, Qt::Key_W));
    QCOMPARE(Dialog().State()->ShownKey(), ScanCode{0x011});
}

void AssignmentDialogTest::elsewhereTabMovesTheFocusAndTakesNoKey() {
    OpenOn(kKeyQ);
    // Focus starts on OK, outside the key field, so none of the keys below can be captured.
    Dialog().Button(kOk)->setFocus(Qt::TabFocusReason);
    for (const auto& [code, keysym, key] :
         {std::tuple{KEY_TAB, XK_Tab, Qt::Key_Tab}, std::tuple{KEY_ESC, XK_Escape, Qt::Key_Escape},
          std::tuple{KEY_ENTER, XK_Return, Qt::Key_Return}}) {
        // Tab moves focus from OK to Cancel. Esc and Enter, sent after it at Cancel, neither close
        // the dialog nor move focus.
        QVERIFY(SendNativeKey(QApplication::focusWidget(), QEvent::KeyPress, code, keysym, key));
        QVERIFY(SendNativeKey(QApplication::focusWidget(), QEvent::KeyRelease, code, keysym, key));
    }
    QVERIFY(Dialog().isVisible()); // Esc and Enter are swallowed
    QCOMPARE(QApplication::focusWidget(), Dialog().Button(kCancel));
    QVERIFY(!Dialog().Button(kApply)->isEnabled());
    // Tab from Cancel wraps round to the first tab button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // round to the first tab
    QCOMPARE(QApplication::focusWidget(), Dialog().Button(kSingleKeyTab));
    QCOMPARE(Dialog().State()->Type(), KeyFunctionType::Default);
    QVERIFY(KeyField()->text().isEmpty());
}

void AssignmentDialogTest::combinationsLeaveTheKeyFieldWithoutAKey_data() {
    QTest::addColumn<uint>("modifierCode");
    QTest::addColumn<uint>("modifierKeysym");
    QTest::addColumn<int>("modifierKey");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<int>("focusedAfter");
    QTest::newRow("Shift+Tab, back") << uint(KEY_LEFTSHIFT) << XK_Shift_L << int(Qt::Key_Shift)
                                     << int(Qt::ShiftModifier) << int(kClear);
    QTest::newRow("Ctrl+Tab, on") << uint(KEY_LEFTCTRL) << XK_Control_L << int(Qt::Key_Control)
                                  << int(Qt::ControlModifier) << int(kOnScreenKeyboard);
}

void AssignmentDialogTest::combinationsLeaveTheKeyFieldWithoutAKey() {
    QFETCH(uint, modifierCode);
    QFETCH(uint, modifierKeysym);
    QFETCH(int, modifierKey);
    QFETCH(int, modifier);
    QFETCH(int, focusedAfter);
    OpenOn(kKeyQ);
    QCOMPARE(QApplication::focusWidget(), KeyField());
    const auto modifiers = Qt::KeyboardModifiers(modifier);
    // The modifier is pressed while the field has focus, and its later release does not record it
    // as a lone key, because Tab came in between.
    QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, modifierCode, modifierKeysym, modifierKey));
    QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, KEY_TAB, XK_Tab, Qt::Key_Tab, false,
                          modifiers));
    // Focus has moved by the time Tab is released, so both releases go to the widget that now has
    // it, as a real window system would send them.
    QWidget* left = QApplication::focusWidget();
    QVERIFY(
        SendNativeKey(left, QEvent::KeyRelease, KEY_TAB, XK_Tab, Qt::Key_Tab, false, modifiers));
    QVERIFY(SendNativeKey(left, QEvent::KeyRelease, modifierCode, modifierKeysym, modifierKey,
                          false, modifiers));
    QCOMPARE(left, Dialog().Button(focusedAfter));
    QCOMPARE(Dialog().State()->Type(), KeyFunctionType::Default);
    QVERIFY(KeyField()->text().isEmpty());
    // Apply stays disabled because leaving the field with a combination changed nothing.
    QVERIFY(!Dialog().Button(kApply)->isEnabled());
}

void AssignmentDialogTest::otherTabsLetKeysThrough() {
    OpenOn(kKeyQ);
    // The multimedia tab takes no keys, so a key typed at its list must reach the list as usual.
    Dialog().Button(kMultimediaTab)->click();
    auto* list = qobject_cast<QComboBox*>(Dialog().Control(kMultimediaList));
    KeyEventCounter reached(list);
    QVERIFY(SendNativeKey(list, QEvent::KeyPress, KEY_W, XK_w, Qt::Key_W));
    QCOMPARE(reached.count, 1);
    QCOMPARE(Dialog().State()->Type(), KeyFunctionType::Multimedia);
    Dialog().Button(kSingleKeyTab)->click(); // and back: the key field takes keys again
    QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, KEY_W, XK_w, Qt::Key_W));
    // The counter on the multimedia list stays at 1: the key typed on the single-key tab went to
    // the key field and was captured there.
    QCOMPARE(reached.count, 1);
    QCOMPARE(Dialog().State()->ShownKey(), ScanCode{0x011});
}

void AssignmentDialogTest::applyReachesTheKeyboardThroughTheMainWindow_data() {
    QTest::addColumn<int>("tabButton");
    QTest::addColumn<int>("row"); // in the tab's drop-down list
    QTest::addColumn<bool>("okRatherThanApply");
    QTest::addColumn<int>("type");
    QTest::addColumn<uint>("value");
    using enum KeyFunctionType;
    QTest::newRow("multimedia row 5, Apply")
        << kMultimediaTab << 5 << false << int(Multimedia) << 5u;
    QTest::newRow("function key slot 3, OK")
        << kFunctionKeyTab << 3 << true << int(FunctionKey) << 3u;
    QTest::newRow("Clear, OK") << kClear << -1 << true << int(Default) << 0u;
}

void AssignmentDialogTest::applyReachesTheKeyboardThroughTheMainWindow() {
    QFETCH(int, tabButton);
    QFETCH(int, row);
    QFETCH(bool, okRatherThanApply);
    QFETCH(int, type);
    QFETCH(uint, value);
    // Q is first given a non-default entry and sent to the keyboard. Each row below then has to
    // replace a real entry; for Clear, that means going back to Default.
    SetEntry(kSlotQ, {.type = KeyFunctionType::SingleKey, .value = 0x011}); // Q sends W
    // The entry was written straight into the profile, so the main window's Apply is enabled by
    // hand for that first download.
    m_editor->EnableApply(true);
    ApplyInTheMainWindow();
    QCOMPARE(FunctionOnKeyboard(Keyboard(), 0, kSlotQ).type, KeyFunctionType::SingleKey);

    OpenOn(kKeyQ);
    Dialog().Button(tabButton)->click();
    if (row >= 0) {
        const int list = tabButton == kMultimediaTab ? kMultimediaList : kFunctionKeyList;
        auto* combo = qobject_cast<QComboBox*>(Dialog().Control(list));
        combo->setCurrentIndex(row);
        // setCurrentIndex alone does not emit activated, and activated is the signal a user's
        // choice sends, so it is emitted here.
        emit combo->activated(row); // what choosing the row from the drop-down list sends
    }
    if (okRatherThanApply) {
        Dialog().Button(kOk)->click();
        QVERIFY(!Dialog().isVisible());
    } else {
        QVERIFY(Dialog().Button(kApply)->isEnabled());
        Dialog().Button(kApply)->click();
        // Apply sends the change to the main window and turns its own button off, but the dialog
        // stays open. OK sends the change and closes.
        QVERIFY(!Dialog().Button(kApply)->isEnabled());
        QVERIFY(Dialog().isVisible());
    }
    ApplyInTheMainWindow();
    const KeyFunctionEntry onKeyboard = FunctionOnKeyboard(Keyboard(), 0, kSlotQ);
    QCOMPARE(int(onKeyboard.type), type);
    QCOMPARE(onKeyboard.value, value);
    // The key's mark follows: assigned or not.
    QCOMPARE(m_window->Button(kKeyQ)->CurrentLook() == ButtonLook::Lit,
             type != int(KeyFunctionType::Default));
}

// Q's dialog on the macro tab, showing a new empty macro.
void AssignmentDialogTest::OpenOnANewMacro() {
    OpenOn(kKeyQ);
    Dialog().Button(kMacroTab)->click();
    Dialog().Button(kMacroAdd)->click();
    // The live profile starts without macros, so Add leaves exactly one entry in the list.
    QCOMPARE(qobject_cast<QComboBox*>(Dialog().Control(kMacroList))->count(), 1);
}

QTableWidget& AssignmentDialogTest::Actions() {
    return *qobject_cast<QTableWidget*>(Dialog().Control(kActionList));
}

QStringList AssignmentDialogTest::ShownRow(int row) {
    QStringList cells;
    for (int column = 0; column < Actions().columnCount(); ++column)
        cells << Actions().item(row, column)->text().trimmed();
    return cells;
}

// Two macros (ids 1 and 2) in the live profile and on the keyboard; W of the
// second hardware profile plays macro 2.
void AssignmentDialogTest::PutMacrosOnTheKeyboard() {
    // Drained first so the worker is idle while the lock is held, as in SetEntry.
    Drain();
    {
        LiveProfile& profile = m_editor->Stack().Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        using enum KeyDirection;
        const std::vector<MacroAction> copy{
            {30, 0x01D, Press}, {40, 0x02E, Press}, {20, 0x02E, Release}, {0, 0x01D, Release}};
        profile.Macros() = {MacroRecord{.name = u"连招", .id = 1, .actions = copy},
                            MacroRecord{.name = u"跳跃", .id = 2}};
        // Layer 1 here is the second hardware profile. W's slot is found through its scan code,
        // the same mapping Q's slot uses.
        profile.Record().layers[1][KeyIndexFromScan(ScanFromButton(kKeyW))] = {
            .type = KeyFunctionType::PlayMacro, .value = 2};
    }
    // Marking every profile changed makes the Apply write all profiles, so macros and W's entry
    // reach the keyboard before any checks.
    m_editor->MarkAllProfilesChanged();
    m_editor->EnableApply(true);
    ApplyInTheMainWindow();
}

void AssignmentDialogTest::macroTabEditsReachTheKeyboard_data() {
    QTest::addColumn<bool>("deleteFirst"); // else: add a macro
    QTest::addColumn<uint>("qPlaysPosition");
    QTest::addColumn<QList<int>>("profilesWritten");
    QTest::newRow("a macro added for Q") << false << 3u << QList<int>{0};
    // The second macro moves to the first place: W of the second profile must
    // follow it. The third profile plays no macro: its key map is the same and
    // the keyboard holds it already.
    QTest::newRow("the first macro deleted") << true << 1u << QList<int>{0, 1};
}

void AssignmentDialogTest::macroTabEditsReachTheKeyboard() {
    QFETCH(bool, deleteFirst);
    QFETCH(uint, qPlaysPosition);
    QFETCH(QList<int>, profilesWritten);
    PutMacrosOnTheKeyboard();
    auto written = std::make_shared<std::set<int>>();
    // The hook sees each configuration frame before the emulated keyboard handles it. For a
    // key-map write, the address divided by the key-map stride is the profile being written.
    m_keyboard->BeforeFrame([written](const ConfigFrame& frame, EmulatedHidBridge&) {
        if (frame[frame::kCommand] == command::kWriteKeyMap)
            written->insert(FrameAddress(frame) / emu::kKeyMapStride);
    });

    OpenOn(kKeyQ);
    Dialog().Button(kMacroTab)->click();
    auto* macros = qobject_cast<QComboBox*>(Dialog().Control(kMacroList));
    QCOMPARE(macros->count(), 2);
    QCOMPARE(macros->currentIndex(),
             0); // a key that played no macro: the first one
    if (deleteFirst) {
        // Macro 1 is played by no key, so deleting it asks no question. A question would have been
        // declined and logged, and the later Apply would fail on it.
        Dialog().Button(kMacroDelete)->click(); // no key plays it: no question
        QCOMPARE(macros->count(), 1);
        QCOMPARE(macros->itemText(0), QStringLiteral("跳跃"));
    } else {
        Dialog().Button(kMacroAdd)->click();
        QCOMPARE(macros->count(), 3);
        // The new macro gets the default name, numbered 1 in a fresh session.
        QCOMPARE(macros->currentText(), QStringLiteral("宏1"));
    }
    Dialog().Button(kOk)->click();
    ApplyInTheMainWindow();

    const KeyFunctionEntry q = FunctionOnKeyboard(Keyboard(), 0, kSlotQ);
    QCOMPARE(q.type, KeyFunctionType::PlayMacro);
    // When adding, Q plays the new third macro, position 3. After deleting, Q plays the only macro
    // left, position 1.
    QCOMPARE(q.value, qPlaysPosition); // macros are read back as position + 1
    const KeyFunctionEntry w =
        FunctionOnKeyboard(Keyboard(), 1, KeyIndexFromScan(ScanFromButton(kKeyW)));
    QCOMPARE(w.type, KeyFunctionType::PlayMacro);
    QCOMPARE(w.value,
             1u + (deleteFirst ? 0u : 1u)); // macro 2, wherever it now lies
    QCOMPARE(QList<int>(written->begin(), written->end()), profilesWritten);
}

void AssignmentDialogTest::recordingTakesTheApplicationsKeys_data() {
    // Each event is four numbers: Linux code, keysym, a release flag and a repeat flag, as the
    // lambda below builds them.
    QTest::addColumn<QList<QList<uint>>>("events"); // Linux code, keysym, release, repeat
    QTest::addColumn<QList<uint>>("keys");          // scan codes of the rows, in order
    QTest::addColumn<QList<uint>>("releases");      // whether each row is a release
    const QList<uint> a{KEY_A, XK_a};
    const QList<uint> b{KEY_B, 0x0062};
    const QList<uint> print{KEY_SYSRQ, XK_Print};
    const auto event = [](const QList<uint>& key, bool release, bool repeat = false) {
        return QList<uint>{key[0], key[1], release ? 1u : 0u, repeat ? 1u : 0u};
    };
    QTest::newRow("A then B") << QList<QList<uint>>{event(a, false), event(a, true),
                                                    event(b, false), event(b, true)}
                              << QList<uint>{0x01E, 0x01E, 0x030, 0x030} << QList<uint>{0, 1, 0, 1};
    // The repeated release and press in the middle are swallowed, leaving one press row and one
    // release row.
    QTest::newRow("A held down: its repeats are taken, not recorded")
        << QList<QList<uint>>{event(a, false), event(a, true, true), event(a, false, true),
                              event(a, true)}
        << QList<uint>{0x01E, 0x01E} << QList<uint>{0, 1};
    QTest::newRow("Print Screen, whose press X11 reports")
        << QList<QList<uint>>{event(print, false), event(print, true)} << QList<uint>{0x137, 0x137}
        << QList<uint>{0, 1};
}

void AssignmentDialogTest::recordingTakesTheApplicationsKeys() {
    QFETCH(QList<QList<uint>>, events);
    QFETCH(QList<uint>, keys);
    QFETCH(QList<uint>, releases);
    OpenOnANewMacro();
    Dialog().Button(kRecord)->click();
    // The record button switches to its recording text, and adding or picking another macro is
    // blocked while recording goes on.
    QCOMPARE(Dialog().Button(kRecord)->text(), QStringLiteral("停止录制"));
    QVERIFY(!Dialog().Button(kMacroAdd)->isEnabled());
    QVERIFY(!Dialog().Control(kMacroList)->isEnabled());
    // Typed at the action list, which would move its selection with keys of its
    // own.
    KeyEventCounter reached(&Actions());
    for (const QList<uint>& e : events) {
        // The Qt key is 0, so only the native code can tell the dialog which key this is. Events
        // are sent to the action list, which would otherwise move its selection.
        QVERIFY(SendNativeKey(&Actions(), e[2] ? QEvent::KeyRelease : QEvent::KeyPress, e[0], e[1],
                              0, e[3] != 0));
    }
    QCOMPARE(reached.count, 0);
    QCOMPARE(Actions().rowCount(), keys.size());
    const QString press = QStringLiteral("↓");
    const QString release = QStringLiteral("↑");
    for (int row = 0; row < keys.size(); ++row) {
        // Each row's pause is the wait before the next step; the last row has nothing after it and
        // shows 0.
        const bool last = row == keys.size() - 1;
        QCOMPARE(ShownRow(row),
                 (QStringList{QString::fromStdU16String(KeyNameFromScan(ScanCode(keys[row]))),
                              releases[row] ? release : press,
                              last ? QStringLiteral("0") : QStringLiteral("50")}));
    }
    Dialog().Button(kOk)->click();
    ApplyInTheMainWindow();

    // The keyboard plays the macro for Q: the keys, 50 ms apart.
    const std::vector<emu::HidEvent> typed = TypedByKeyQ();
    QCOMPARE(typed.size(), size_t(keys.size()));
    for (size_t step = 0; step < typed.size(); ++step) {
        const auto row = static_cast<int>(step);
        // Each typed event must have the HID usage of its row's scan code and the direction of its
        // row. Its time from the first event must be 50 ms times its index: with four rows, 0, 50,
        // 100, 150.
        QCOMPARE(typed[step].usage, UsageFromScan(ScanCode(keys[row])).usage);
        QCOMPARE(typed[step].down, releases[row] == 0);
        QCOMPARE(typed[step].timeMs - typed[0].timeMs, uint64_t(50 * step));
    }
}

void AssignmentDialogTest::recordingStopsOnATabChangeAndOnEditingAPause() {
    OpenOnANewMacro();
    Dialog().Button(kRecord)->click();
    // One A press is recorded before the tab change.
    QVERIFY(SendNativeKey(&Actions(), QEvent::KeyPress, KEY_A, XK_a, Qt::Key_A));
    Dialog().Button(kFunctionKeyTab)->click();
    // Changing tab stops recording; the record button shows its idle text again.
    QCOMPARE(Dialog().Button(kRecord)->text(), QStringLiteral("录制..."));
    auto* list = Dialog().Control(kFunctionKeyList);
    KeyEventCounter reached(list);
    // On the function-key tab, a key typed at the list reaches it, so recording no longer takes
    // the application's keys.
    SendNativeKey(list, QEvent::KeyPress, KEY_B, 0x0062, Qt::Key_B);
    QCOMPARE(reached.count, 1); // no longer taken

    Dialog().Button(kMacroTab)->click();
    // Only the A row recorded before the tab change is still there.
    QCOMPARE(Actions().rowCount(), 1);
    Dialog().Button(kRecord)->click();
    QCOMPARE(Dialog().Button(kRecord)->text(), QStringLiteral("停止录制"));
    // Starting to edit a pause cell also stops recording, so the numbers typed into the cell are
    // not recorded as keys.
    Actions().editItem(Actions().item(0, 2)); // the pause of the first row
    QCOMPARE(Dialog().Button(kRecord)->text(), QStringLiteral("录制..."));
    QVERIFY(Dialog().Control(kMacroList)->isEnabled());
    KeyEventCounter reachedTheList(&Actions());
    SendNativeKey(&Actions(), QEvent::KeyPress, KEY_B, 0x0062, Qt::Key_B);
    QCOMPARE(reachedTheList.count, 1);
    // The B press reached the list and was not added as a row.
    QCOMPARE(Actions().rowCount(), 1);
}

void AssignmentDialogTest::actionCellsAreEditedInPlace_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed"); // digits typed, or the index of the choice picked
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("a pause above the longest")
        << 2 << QStringLiteral("40005") << QStringLiteral("40000")
        << QStringLiteral("最大延迟时间为: 40000(毫秒)  ");
    // 1234 becomes 1230: pauses are kept in 10 ms steps, and the extra 4 ms are dropped.
    QTest::newRow("a pause in 10 ms steps")
        << 2 << QStringLiteral("1234") << QStringLiteral("1230") << QString();
    QTest::newRow("the direction") << 1 << QStringLiteral("1") << QStringLiteral("↑") << QString();
    // For the key column, the combo box index is the key code of scan 0x030, the scan the
    // recording data pairs with KEY_B. The cell must then show that key's name.
    QTest::newRow("the key") << 0 << QString::number(KeyCodeFromScan(0x030))
                             << QString::fromStdU16String(KeyNameFromScan(0x030)) << QString();
}

void AssignmentDialogTest::actionCellsAreEditedInPlace() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    OpenOnANewMacro();
    Dialog().Button(kRecord)->click();
    // Record one A press, then stop, leaving a single row to edit.
    SendNativeKey(&Actions(), QEvent::KeyPress, KEY_A, XK_a, Qt::Key_A);
    Dialog().Button(kRecord)->click();
    QCOMPARE(Actions().rowCount(), 1);
    Actions().selectRow(0);
    Actions().editItem(Actions().item(0, column));
    // The delegate's editor takes focus inside the viewport, which is how it is found without
    // knowing its type.
    QWidget* editor = Actions().viewport()->focusWidget();
    QVERIFY(editor != nullptr);
    if (auto* digits = qobject_cast<QLineEdit*>(editor)) {
        digits->setText(typed);
        // Return commits the text typed into the line editor to the cell.
        QTest::keyClick(digits, Qt::Key_Return);
    } else {
        auto* choices = qobject_cast<QComboBox*>(editor);
        QVERIFY(choices != nullptr);
        choices->setCurrentIndex(typed.toInt());
        emit choices->activated(typed.toInt()); // what picking it from the list sends
    }
    // QTRY allows for the cell being updated after the editor commits through the event loop.
    QTRY_COMPARE(Actions().item(0, column)->text().trimmed(), shown);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // When no message box is open the expected message is empty, so any unexpected box, or a
    // missing one, fails the row.
    QCOMPARE(box != nullptr ? box->text() : QString(), message);
    if (box != nullptr)
        box->button(QMessageBox::Ok)->click();
    Dialog().Button(kOk)->click();
    ApplyInTheMainWindow();
    // What the live profile now holds for the macro's one step.
    Drain();
    LiveProfile& profile = m_editor->Stack().Profile();
    const LiveProfile::Lock lock = profile.LockProfile();
    QCOMPARE(profile.Macros().size(), size_t(1));
    // The one step stored in the live profile must agree with what the cell showed: the key's
    // name, the direction's arrow, or the pause in milliseconds.
    const MacroAction step = profile.Macros()[0].actions.at(0);
    const QString stored =
        column == 0 ? QString::fromStdU16String(KeyNameFromScan(step.key))
        : column == 1
            ? (step.direction == KeyDirection::Release ? QStringLiteral("↑") : QStringLiteral("↓"))
            : QString::number(step.delayMs);
    QCOMPARE(stored, shown);
}

void AssignmentDialogTest::macrosAreNamedByTyping() {
    OpenOn(kKeyQ);
    Dialog().Button(kMacroTab)->click();
    auto* macros = qobject_cast<QComboBox*>(Dialog().Control(kMacroList));
    QCOMPARE(macros->count(), 0);
    // The macro list is editable. Text committed into its empty line edit creates a macro named
    // with that text, with no Add click.
    TypeThroughTheInputMethod(macros->lineEdit(), QStringLiteral("连招"));
    QCOMPARE(macros->count(), 1); // typing into an empty list creates the macro
    Dialog().Button(kMacroAdd)->click();
    // The line edit is cleared first; the committed text then replaces the name of the macro just
    // added.
    macros->lineEdit()->clear();
    TypeThroughTheInputMethod(macros->lineEdit(), QStringLiteral("跳"));
    QCOMPARE(macros->count(), 2);
    QCOMPARE(macros->itemText(1),
             QStringLiteral("跳")); // typing renames the shown one
    Dialog().Button(kOk)->click();
    // OK hands the edit to the editor's worker; draining lets the names reach the live profile
    // before they are read.
    Drain();
    LiveProfile& profile = m_editor->Stack().Profile();
    const LiveProfile::Lock lock = profile.LockProfile();
    QStringList names;
    for (const MacroRecord& macro : profile.Macros())
        names << QString::fromStdU16String(macro.name);
    QCOMPARE(names, (QStringList{QStringLiteral("连招"), QStringLiteral("跳")}));
}

void AssignmentDialogTest::actionButtonsMoveDeleteAndClear() {
    OpenOnANewMacro();
    Dialog().Button(kRecord)->click();
    for (const uint code : {KEY_A, KEY_B, KEY_C})
        SendNativeKey(&Actions(), QEvent::KeyPress, code, 0, 0);
    Dialog().Button(kRecord)->click();
    const auto keyColumn = [this] {
        QStringList keys;
        for (int row = 0; row < Actions().rowCount(); ++row)
            keys << Actions().item(row, 0)->text();
        return keys;
    };
    QCOMPARE(keyColumn(), (QStringList{"A", "B", "C"}));
    Actions().selectRow(2);
    // To top moves the selected C from row 2 to row 0.
    Dialog().Button(kActionToTop)->click();
    QCOMPARE(keyColumn(), (QStringList{"C", "A", "B"}));
    QCOMPARE(Actions().selectedRanges().first().topRow(), 0); // it stays selected
    // Down moves the still-selected C from row 0 to row 1.
    Dialog().Button(kActionDown)->click();
    QCOMPARE(keyColumn(), (QStringList{"A", "C", "B"}));
    // Delete removes the selected row, C at row 1, leaving A and B.
    Dialog().Button(kActionDelete)->click();
    QCOMPARE(keyColumn(), (QStringList{"A", "B"}));
    QString asked;
    // Clear opens a modal box, which runs its own event loop. The zero timer fires inside that
    // loop to record the question and answer Yes.
    QTimer::singleShot(0, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    Dialog().Button(kActionsClear)->click();
    QCOMPARE(asked, QStringLiteral("确实需要清空宏动作?  "));
    QCOMPARE(Actions().rowCount(), 0);
}

void AssignmentDialogTest::theRecordDelaysOptionIsKept() {
    // Preferences are stored under the application's name, outside the temporary documents folder,
    // so the user's own setting is read first and restored at the end.
    const UserPreferences preferences(QCoreApplication::applicationName());
    const bool before = preferences.LoadRecordDelay();
    OpenOnANewMacro();
    auto* option = qobject_cast<QCheckBox*>(Dialog().Control(kRecordDelays));
    QCOMPARE(option->isChecked(), before);
    option->click();
    // A click stores the new setting immediately, "1" for on and "0" for off, without waiting for
    // OK.
    QCOMPARE(preferences.StoredValue(QStringLiteral("RecordDelay")),
             before ? QStringLiteral("0") : QStringLiteral("1"));
    Dialog().Button(kCancel)->click();
    // The dialog is reused across openings. Opened again from W, the same check box still shows
    // the changed setting.
    OpenOn(kKeyW);
    QCOMPARE(option->isChecked(), !before);
    // Clicking once more restores the setting found at the start.
    option->click(); // as it was
    QCOMPARE(option->isChecked(), before);
}

// Recorded with the record-delays option, each pause is shown as the keyboard
// plays it (in its 10 ms steps), and the keyboard plays the macro with the
// pauses shown.
void AssignmentDialogTest::measuredPausesAreShownAsTheKeyboardPlaysThem() {
    OpenOnANewMacro();
    auto* option = qobject_cast<QCheckBox*>(Dialog().Control(kRecordDelays));
    const bool before = option->isChecked();
    // The option is switched on only if it was off, and switched back after recording.
    if (!before)
        option->click();
    Dialog().Button(kRecord)->click();
    // A pressed and released with pauses of a few milliseconds between, which a
    // clock measures off the 10 ms steps nearly every time.
    const int waitsMs[] = {13, 27, 6, 34, 18, 21};
    for (size_t event = 0; event < std::size(waitsMs); ++event) {
        QVERIFY(SendNativeKey(&Actions(), event % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease,
                              KEY_A, XK_a, Qt::Key_A));
        // qWait runs the event loop, so the clock measures real time between sending one event and
        // the next.
        QTest::qWait(waitsMs[event]);
    }
    Dialog().Button(kRecord)->click();
    if (!before)
        option->click(); // as it was
    QCOMPARE(Actions().rowCount(), int(std::size(waitsMs)));
    QList<uint64_t> shown;
    for (int row = 0; row < Actions().rowCount(); ++row) {
        const QString text = Actions().item(row, 2)->text().trimmed();
        shown << text.toULongLong();
        // Each pause the table shows must be a multiple of 10.
        QVERIFY2(shown.last() % 10 == 0, qPrintable(text));
    }
    Dialog().Button(kOk)->click();
    ApplyInTheMainWindow();
    const std::vector<emu::HidEvent> typed = TypedByKeyQ();
    QCOMPARE(typed.size(), std::size(waitsMs));
    // The gap between typed events n − 1 and n must equal the pause shown on row n − 1: each row's
    // pause is played after its step.
    for (size_t step = 1; step < typed.size(); ++step)
        QCOMPARE(typed[step].timeMs - typed[step - 1].timeMs, shown[qsizetype(step) - 1]);
}

KeyFunctionEntry AssignmentDialogTest::LiveEntry(size_t slot) {
    Drain();
    LiveProfile& profile = m_editor->Stack().Profile();
    const LiveProfile::Lock lock = profile.LockProfile();
    // Returns a copy of the slot's entry, taken under the lock after the worker has gone idle.
    return profile.Record().layers[0][slot];
}

void AssignmentDialogTest::whatOkWritesIntoTheLiveProfile_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("bankB");
    QTest::addColumn<bool>("macros"); // two macros in the profile, or none
    QTest::addColumn<int>("type");    // the key's entry when the dialog opens: type and value,
    // The selection flag 7 and reserved word 9 are written into the entry before opening, so any
    // change to them by OK shows up.
    QTest::addColumn<uint>("value");  // selection flag 7 and reserved word 9
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("writtenType");  // what OK writes: type, code and value; the
    // The loop count is written into the code field; it is 0 where the function has no loop count.
    QTest::addColumn<uint>("writtenCode"); // selection flag and reserved word always kept
    QTest::addColumn<uint>("writtenValue");
    using enum KeyFunctionType;
    const int q = int(kSlotQ);
    // Slot of the last macro key of bank B, written from the macro button while bank B is active.
    const int g9BankB = int(MacroKeySlot(kMacroKeysPerBank - 1, true));
    QTest::newRow("multimedia row 5, nothing changed")
        << kKeyQ << false << false << int(Multimedia) << 5u << QStringList{} << q << int(Multimedia)
        << 0u << 5u;
    QTest::newRow("the key itself pressed")
        << kKeyQ << false << false << int(Default) << 0u << QStringList{"press Q"} << q
        << int(Default) << 0u << 0x010u;
    QTest::newRow("a disabled key taken to the single-key tab, no key pressed")
        << kKeyQ << false << false << int(Disabled) << 0u << QStringList{"single-key tab"} << q
        << int(Default) << 0u << 0u;
    QTest::newRow("the macro tab without macros")
        << kKeyQ << false << false << int(Default) << 0u << QStringList{"macro tab"} << q
        << int(Default) << 0u << 0u;
    QTest::newRow("a key playing a macro, loop count typed")
        << kKeyQ << false << true << int(PlayMacro) << 2u << QStringList{"loop count 300"} << q
        << int(PlayMacro) << 255u << 2u;
    QTest::newRow("the macro button writes G9 of bank B")
        << kMacroButton << true << true << int(Default) << 0u << QStringList{} << g9BankB
        << int(PlayMacro) << 1u << 1u;
}

void AssignmentDialogTest::whatOkWritesIntoTheLiveProfile() {
    QFETCH(int, button);
    QFETCH(bool, bankB);
    QFETCH(bool, macros);
    QFETCH(int, type);
    QFETCH(uint, value);
    QFETCH(QStringList, steps);
    QFETCH(int, slot);
    QFETCH(int, writtenType);
    QFETCH(uint, writtenCode);
    QFETCH(uint, writtenValue);
    if (macros)
        PutMacrosOnTheKeyboard();
    if (bankB) {
        // The emulated keyboard reports a bank toggle as a consumer event, which the editor turns
        // into its bank-B state.
        Keyboard().SendConsumerEvent(static_cast<uint16_t>(ConsumerEventCode::BankToggled));
        QTRY_VERIFY(m_editor->BankB());
    }
    // The entry is written after any macros are put on the keyboard, so that download cannot
    // overwrite it.
    SetEntry(static_cast<size_t>(slot), {.type = static_cast<KeyFunctionType>(type),
                                         .value = value,
                                         .selectionFlag = 7,
                                         .reserved = 9});
    OpenOn(button);
    for (const QString& step : steps) {
        if (step == QLatin1String("press Q")) {
            QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, KEY_Q, XK_q, Qt::Key_Q));
        } else if (step == QLatin1String("single-key tab")) {
            Dialog().Button(kSingleKeyTab)->click();
        } else if (step == QLatin1String("macro tab")) {
            Dialog().Button(kMacroTab)->click();
        } else {
            auto* loopCount = qobject_cast<QLineEdit*>(Dialog().Control(kLoopCount));
            loopCount->clear();
            QTest::keyClicks(loopCount, QStringLiteral("300"));
            QCOMPARE(loopCount->text(), QStringLiteral("255"));
        }
    }
    Dialog().Button(kOk)->click();
    QCOMPARE(LiveEntry(static_cast<size_t>(slot)),
             (KeyFunctionEntry{.type = static_cast<KeyFunctionType>(writtenType),
                               .code = static_cast<uint16_t>(writtenCode),
                               .value = writtenValue,
                               .selectionFlag = 7,
                               .reserved = 9}));
    // The dialog only edits the live profile. The main window then has a change to download, so
    // its Apply turns on.
    QTRY_VERIFY(m_window->Button(kMainApply)->isEnabled()); // the main window downloads it
}

void AssignmentDialogTest::newMacrosAreNumberedAcrossOpenings() {
    // The list widget is found before the first opening: the dialog and its controls exist before
    // they are shown.
    auto* macros = qobject_cast<QComboBox*>(Dialog().Control(kMacroList));
    for (const QString& name : {QStringLiteral("宏1"), QStringLiteral("宏2")}) {
        OpenOn(kKeyQ);
        Dialog().Button(kMacroTab)->click();
        Dialog().Button(kMacroAdd)->click();
        // Numbering goes on from one opening to the next even though Cancel threw the first new
        // macro away.
        QCOMPARE(macros->currentText(), name);
        Dialog().Button(kCancel)->click();
    }
}

void AssignmentDialogTest::theDialogClosesWhenTheKeyboardGoes() {
    OpenOn(kKeyQ);
    Keyboard().Unplug();
    // Unplugging the only keyboard hides the main window, and the dialog with it.
    QTRY_VERIFY(m_window->isHidden());
    QVERIFY(!Dialog().isVisible());
    QVERIFY(!m_editor->IsKeyAssignmentOpen());
    // Without a keyboard there is no active layer to edit: nothing opens.
    Dialog().Request(kSlotQ, false, m_window->Button(kKeyQ));
    // Drained in case the request goes through the worker before it could open anything.
    Drain();
    QVERIFY(!Dialog().isVisible());
    QVERIFY(!Dialog().IsOpenOrRequested());
    QVERIFY(!m_editor->IsKeyAssignmentOpen());
}

void AssignmentDialogTest::aMissingOnScreenKeyboardIsSaid() {
    // A PATH without the on-screen keyboard, whether or not this machine has it.
    const QTemporaryDir emptyFolder;
    const QByteArray path = qgetenv("PATH");
    // PATH is pointed at an empty folder, so no on-screen keyboard program can be found, whatever
    // this machine has installed.
    qputenv("PATH", emptyFolder.path().toLocal8Bit());
    // The guard restores PATH when the function returns, including the early return of a failed
    // check.
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
    OpenOn(kKeyQ);
    QString said;
    // The message box is modal. The zero timer runs inside its event loop to read the text and
    // press OK.
    QTimer::singleShot(0, [&said] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        said = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Dialog().Button(kOnScreenKeyboard)->click();
    QCOMPARE(said, TranslatedText(kNoOnScreenKeyboardText));
    // Keys are taken again once the message is read.
    QVERIFY(QTest::qWaitForWindowActive(&Dialog()));
    // Once the box is closed the key field has focus again, and the next native key is captured as
    // usual.
    QCOMPARE(QApplication::focusWidget(), KeyField());
    QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, KEY_W, XK_w, Qt::Key_W));
    QCOMPARE(Dialog().State()->ShownKey(), ScanCode{0x011});
}

void AssignmentDialogTest::cancelWritesNothing() {
    OpenOn(kKeyQ);
    // W is captured, so there is an unsaved change that Cancel must throw away.
    QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, KEY_W, XK_w, Qt::Key_W));
    QVERIFY(Dialog().Button(kApply)->isEnabled());
    Dialog().Button(kCancel)->click();
    QVERIFY(!Dialog().isVisible());
    Drain();
    // After draining, the editor holds no change, the main window's Apply stays off, and the
    // keyboard still has Default for Q.
    QVERIFY(!m_editor->IsModified());
    QVERIFY(!m_window->Button(kMainApply)->isEnabled());
    QCOMPARE(FunctionOnKeyboard(Keyboard(), 0, kSlotQ).type, KeyFunctionType::Default);
}

void AssignmentDialogTest::profileSwitchIsRefusedWhileOpen() {
    const QString refusal = QString::fromStdU16String(Translated(profile_text::kCloseEditorFirst));
    OpenOn(kKeyQ);
    QVERIFY(m_editor->IsKeyAssignmentOpen());
    // The second profile button is clicked while the dialog is open.
    QTest::mouseClick(m_window->Button(control::kProfiles[1]), Qt::LeftButton);
    Drain();
    QCOMPARE(m_messages, QStringList{refusal});
    // The editor's refusal was logged and the keyboard's active profile stayed 0.
    QCOMPARE(ActiveProfileOnKeyboard(Keyboard()), uint8_t{0});

    Dialog().Button(kCancel)->click();
    QVERIFY(!m_editor->IsKeyAssignmentOpen());
    QTest::mouseClick(m_window->Button(control::kProfiles[1]), Qt::LeftButton);
    // With the dialog closed, the same click switches the keyboard to profile 1, and no second
    // message is logged.
    QTRY_COMPARE(ActiveProfileOnKeyboard(Keyboard()), uint8_t{1});
    QCOMPARE(m_messages.size(), 1);
}

void AssignmentDialogTest::enterAndEscapeAreSwallowed() {
    OpenOn(kKeyQ);
    // The function-key tab is used so that the keys below go to the dialog's own key handling
    // rather than being captured.
    Dialog().Button(kFunctionKeyTab)->click(); // no key is taken on this tab
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        // Escape, Return and keypad Enter would close an ordinary dialog; here none of them closes
        // it.
        QTest::keyClick(&Dialog(), key);
        QVERIFY(Dialog().isVisible());
    }
    QCOMPARE(Dialog().State()->Type(), KeyFunctionType::FunctionKey);
    // Swallowed Enter did not act as OK either, so the editor holds no change.
    QVERIFY(!m_editor->IsModified()); // nothing was applied either
}

void AssignmentDialogTest::f1AsksForHelpWhereKeysAreNotTaken() {
    OpenOn(kKeyQ);
    // Counted here rather than opening the help page in a browser.
    QObject::disconnect(&Dialog(), &AssignmentDialog::helpRequested, nullptr, nullptr);
    QSignalSpy help(&Dialog(), &AssignmentDialog::helpRequested);
    QVERIFY(SendNativeKey(KeyField(), QEvent::KeyPress, KEY_F1, 0xFFBE, Qt::Key_F1));
    QCOMPARE(help.count(), 0); // the key field takes F1 as the key
    // On the key field, F1 is captured as the key (scan 0x03B) and no help is asked for.
    QCOMPARE(Dialog().State()->ShownKey(), ScanCode{0x03B});
    Dialog().Button(kMultimediaTab)->click();
    // On the multimedia tab, where keys are not taken, F1 asks for help once.
    QTest::keyClick(&Dialog(), Qt::Key_F1);
    QCOMPARE(help.count(), 1);
}

void AssignmentDialogTest::screenshotsOfEveryTab() {
    // Screenshots go to a screenshots folder under the build's binary folder, created if missing.
    const std::filesystem::path folder = std::filesystem::path(TAVRIK_BIN_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    // Macros and a Q entry are set first, so the tabs show filled lists rather than empty ones.
    PutMacrosOnTheKeyboard();
    SetEntry(kSlotQ, {.type = KeyFunctionType::SingleKey, .value = 0x011});
    OpenOn(kKeyQ);
    // The CONTROL_MASK rectangle from the skin marks the area where each tab draws its own page.
    const QRect page = SkinRectOf(IniFile(m_paths.compositeSkinFile), u"CONTROL_MASK");
    QList<QImage> pages;
    for (const CompositeTabButton& tab : CompositeTabButtons()) {
        Dialog().Button(tab.id)->click();
        if (tab.tab == AssignmentTab::Macro) // Q sent a key: no macro is shown yet
            qobject_cast<QComboBox*>(Dialog().Control(kMacroList))->setCurrentIndex(0);
        const QImage shot = Dialog().grab().toImage();
        // Each file is named by its tab button's id; a later run overwrites the earlier pictures.
        const QString file = QStringLiteral("assignment-%1.png").arg(tab.id);
        QVERIFY(shot.save(QString::fromStdString((folder / file.toStdString()).string())));
        // Each tab draws a page of its own.
        const QImage pageShot = shot.copy(page);
        // The page area must differ from every earlier tab's, so each tab has to draw a page of
        // its own.
        QVERIFY(!pages.contains(pageShot));
        pages << pageShot;
    }
}

} // namespace tavrik

// QTEST_MAIN makes the QApplication and runs each private slot in turn. The moc include supplies
// the meta-object code that Q_OBJECT needs for a class defined in this .cpp file.
QTEST_MAIN(tavrik::AssignmentDialogTest)
#include "tst_assignment_dialog.moc"
