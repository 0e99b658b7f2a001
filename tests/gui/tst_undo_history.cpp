// Undo, redo and the changes waiting for Apply in the running main window and its assignment
// dialog, on the real drawn skin and the emulated keyboard in this process. What the keyboard
// holds is read back from the emulated keyboard's memory after the window's Apply.

#include "gui/assignment_controls.h"
#include "gui/assignment_dialog.h"
#include "gui/main_controls.h"
#include "gui/pending_changes_dialog.h"
#include "main_window_rig.h"
#include "support/keyboard_under_test.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <linux/input-event-codes.h>

namespace tavrik {
namespace {

using namespace composite_id;
using test::FunctionOnKeyboard;

// The controls below are addressed through these ids; kMainApply is the window's own Apply, not
// the dialog's kApply used in the last test.
constexpr int kMainApply = control::kApply;
constexpr int kProfile2 = control::kProfiles[1];
const int kKeyQ = ButtonFromScan(0x010);
const int kKeyA = ButtonFromScan(0x01E);
// QOnKeyboard reads the emulated keyboard's entry at this slot, so the tests see only what an
// Apply actually wrote, never the window's pending state.
constexpr size_t kSlotQ = 0x10;
constexpr ScanCode kW = 0x011;
// Passed with KEY_W and Qt::Key_W so the key field receives a native event carrying the evdev
// code, the X keysym and the Qt key together, as a real key press would.
constexpr uint32_t XK_w = 0x0077;

// Gives the row texts in list order; an empty list gives an empty QStringList, which the revert
// test checks after Revert All.
QStringList Lines(const QListWidget& list) {
    QStringList lines;
    for (int row = 0; row < list.count(); ++row)
        lines << list.item(row)->text();
    return lines;
}

} // namespace

// Each test function and each data row gets a newly built rig in init, so no undo history, pending
// change or keyboard contents carry over between them.
class UndoHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void undoneAssignmentsReachTheKeyboardAtTheNextApply();
    void theShortcutsAreTheDesktops_data();
    void theShortcutsAreTheDesktops();
    void revertAllIsOneStepBackToTheKeyboard();
    void theHistoryEndsWhereTheProfileIsReplaced_data();
    void theHistoryEndsWhereTheProfileIsReplaced();
    void theDialogUndoesItsOwnEditsThenTheAppliedSteps();

private:
    // Q sends W, through the assignment dialog as the user gives it.
    void AssignQToW();
    // Undo and Redo go through Press, so they reach the window as keyboard shortcuts and are
    // drained before anything is checked.
    void Undo() { Press(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Press(Qt::Key_Y, Qt::ControlModifier); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers);
    void Apply();
    // The drawn button for the Q key; its CornerMark is valid exactly while the tests expect an
    // unapplied change on Q.
    ImageButton& Q() { return *Window().Button(kKeyQ); }
    bool ApplyEnabled() { return Window().Button(kMainApply)->isEnabled(); }
    KeyFunctionEntry QOnKeyboard() { return FunctionOnKeyboard(m_rig->Keyboard(), 0, kSlotQ); }
    MainWindow& Window() { return m_rig->Window(); }
    AssignmentDialog& Dialog() { return Window().Assignment(); }

    // Created in init and destroyed in cleanup, which also tears down the window and the emulated
    // keyboard.
    std::unique_ptr<test::MainWindowRig> m_rig;
};

// The window opens only after the keyboard has attached, so it starts from what the keyboard
// holds; a failed QVERIFY here fails the test before it runs.
void UndoHistoryTest::init() {
    m_rig = std::make_unique<test::MainWindowRig>();
    QVERIFY(m_rig->WaitForAttach());
    Window().Open();
    QVERIFY(QTest::qWaitForWindowActive(&Window()));
}

void UndoHistoryTest::cleanup() {
    m_rig.reset();
}

// QTRY waits because the dialog appears asynchronously after the click; the final Drain lets Ok's
// change reach the window and its history before the caller checks either.
void UndoHistoryTest::AssignQToW() {
    QTest::mouseClick(&Q(), Qt::LeftButton);
    QTRY_VERIFY(Dialog().isVisible());
    test::SendNativeKey(Dialog().Control(composite_id::kKeyField), QEvent::KeyPress, KEY_W, XK_w,
                        Qt::Key_W);
    Dialog().Button(kOk)->click();
    QVERIFY(m_rig->Drain());
}

void UndoHistoryTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Window shortcuts: the keys go to the active window, as the desktop delivers them.
    Window().activateWindow();
    // Window shortcuts fire only in the active window, and after a dialog closes the focus may be
    // elsewhere, so the window is activated and waited for first.
    QVERIFY(QTest::qWaitForWindowActive(&Window()));
    QTest::keyClick(&Window(), key, modifiers);
    QVERIFY(m_rig->Drain());
}

// Apply must be enabled beforehand; afterwards no message may have been shown (its text is printed
// on failure) and Apply must be disabled again, meaning nothing is left pending.
void UndoHistoryTest::Apply() {
    QVERIFY(ApplyEnabled());
    QTest::mouseClick(Window().Button(kMainApply), Qt::LeftButton);
    QVERIFY(m_rig->Drain());
    QVERIFY2(m_rig->messages.isEmpty(), qPrintable(m_rig->messages.join(u'\n')));
    QVERIFY(!ApplyEnabled());
}

void UndoHistoryTest::undoneAssignmentsReachTheKeyboardAtTheNextApply() {
    AssignQToW();
    QCOMPARE(Window().UndoAction()->text(), QStringLiteral("撤销: 分配 Q → W"));
    QVERIFY(Q().CornerMark().isValid());
    QVERIFY(Q().TooltipText().endsWith(QStringLiteral("\n已更改: Q → W")));
    QVERIFY(!Window().Button(kKeyA)->CornerMark().isValid());

    // The only step is undone, so the undo action is disabled and the assignment waits on the redo
    // stack.
    Undo(); // before Apply: back to what the keyboard holds, nothing to write
    QVERIFY(!Q().CornerMark().isValid());
    QVERIFY(!ApplyEnabled());
    QCOMPARE(Window().RedoAction()->text(), QStringLiteral("重做: 分配 Q → W"));
    QVERIFY(!Window().UndoAction()->isEnabled());

    Redo();
    QVERIFY(Q().CornerMark().isValid());
    Apply();
    // Apply wrote the single-key entry whose value is the W scan code into the Q slot, and the
    // change mark is gone because window and keyboard agree again.
    QCOMPARE(QOnKeyboard(), (KeyFunctionEntry{.type = KeyFunctionType::SingleKey, .value = kW}));
    QVERIFY(!Q().CornerMark().isValid());

    Undo(); // after Apply: the window is modified again and says what Apply will undo
    QVERIFY(ApplyEnabled());
    QVERIFY(Q().TooltipText().endsWith(QStringLiteral("\n已更改: W → Q")));
    Apply();
    // The default-constructed entry is what the Q slot held before the assignment, so undoing
    // after Apply and applying again restores the keyboard's original contents.
    QCOMPARE(QOnKeyboard(), KeyFunctionEntry{});

    Redo();
    Apply();
    QCOMPARE(QOnKeyboard().value, uint32_t{kW});
}

// Rows with undoes false first undo the assignment, so the pressed shortcut has something to redo.
void UndoHistoryTest::theShortcutsAreTheDesktops_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("undoes");
    QTest::newRow("Ctrl+Z undoes") << int(Qt::Key_Z) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift+Z redoes")
        << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Y redoes") << int(Qt::Key_Y) << int(Qt::ControlModifier) << false;
}

void UndoHistoryTest::theShortcutsAreTheDesktops() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, undoes);
    AssignQToW();
    if (!undoes)
        Undo();
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Undoing clears the mark and enables redo; redoing brings the mark back and leaves the redo
    // stack empty.
    QCOMPARE(Q().CornerMark().isValid(), !undoes);
    QCOMPARE(Window().RedoAction()->isEnabled(), undoes);
}

void UndoHistoryTest::revertAllIsOneStepBackToTheKeyboard() {
    AssignQToW();
    PendingChangesDialog& pending = Window().PendingChanges();
    // The pending list shows one line per changed key in the form key: old → new.
    Window().Actions().pendingChanges->trigger(); // the Button Menu's "待应用的更改..."
    QVERIFY(pending.isVisible());
    QCOMPARE(Lines(*pending.List()), QStringList{QStringLiteral("Q: Q → W")});

    // Revert All discards every pending change at once and is recorded as a single undo step named
    // 全部还原.
    pending.RevertAllButton()->click();
    QVERIFY(m_rig->Drain());
    QVERIFY(Lines(*pending.List()).isEmpty());
    QVERIFY(!pending.RevertAllButton()->isEnabled());
    QVERIFY(!Q().CornerMark().isValid());
    QVERIFY(!ApplyEnabled());
    QCOMPARE(Window().UndoAction()->text(), QStringLiteral("撤销: 全部还原"));

    Window().UndoAction()->trigger(); // the edits come back
    QVERIFY(m_rig->Drain());
    QCOMPARE(Lines(*pending.List()), QStringList{QStringLiteral("Q: Q → W")});
    QVERIFY(ApplyEnabled());
}

// Apply keeps the history; a profile switch or a reread of the keyboard replaces the profile being
// edited and drops the history before it.
void UndoHistoryTest::theHistoryEndsWhereTheProfileIsReplaced_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("undoable");
    QTest::newRow("Apply keeps it") << "apply" << true;
    QTest::newRow("a profile switch ends it") << "switch" << false;
    QTest::newRow("a reload from the keyboard ends it") << "reload" << false;
}

// The trailing undo is the proof: where history survives it makes the window modified again and
// enables Apply, and where it does not, Apply must stay disabled.
void UndoHistoryTest::theHistoryEndsWhereTheProfileIsReplaced() {
    QFETCH(QString, event);
    QFETCH(bool, undoable);
    AssignQToW();
    if (event == QLatin1String("apply")) {
        Apply();
    } else if (event == QLatin1String("switch")) {
        m_rig->answer = false; // the edits are not saved
        // Clicking another profile with unapplied edits asks the question the rig answers from
        // answer.
        QTest::mouseClick(Window().Button(kProfile2), Qt::LeftButton);
        QVERIFY(m_rig->Drain());
    } else {
        // The keyboard comes again and is read whole.
        m_rig->Keyboard().Unplug();
        // Plugging in only after the editor counts no keyboard makes the reattach a new attach
        // that reads the keyboard whole.
        QTRY_COMPARE(m_rig->Editor().KeyboardCount(), 0);
        m_rig->Keyboard().Plug();
        QVERIFY(m_rig->WaitForAttach());
    }
    QCOMPARE(Window().UndoAction()->isEnabled(), undoable);
    Window().UndoAction()->trigger();
    QVERIFY(m_rig->Drain());
    QCOMPARE(ApplyEnabled(), undoable);
}

// A macro is added (default name 宏1) and renamed to ab by typing; each edit is a step in the
// dialog's own undo history, separate from the window's.
void UndoHistoryTest::theDialogUndoesItsOwnEditsThenTheAppliedSteps() {
    QTest::mouseClick(Window().Button(kKeyA), Qt::LeftButton);
    QTRY_VERIFY(Dialog().isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&Dialog()));
    Dialog().Button(kMacroTab)->click();
    Dialog().Button(kMacroAdd)->click();
    auto* macros = qobject_cast<QComboBox*>(Dialog().Control(kMacroList));
    macros->lineEdit()->setFocus(); // the user clicks into the name
    // Selecting all makes the typed ab replace the default name instead of being appended to it.
    macros->lineEdit()->selectAll();
    QTest::keyClicks(macros->lineEdit(), QStringLiteral("ab"));
    QCOMPARE(Dialog().UndoAction()->text(), QStringLiteral("撤销: 重命名宏 宏1 → ab"));

    // Ctrl+Z typed into the name goes to the dialog's history, not to the edit's own.
    QTest::keyClick(macros->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(macros->currentText(), QStringLiteral("宏1"));
    QCOMPARE(Dialog().UndoAction()->text(), QStringLiteral("撤销: 添加宏 宏1"));
    Dialog().UndoAction()->trigger();
    QCOMPARE(macros->count(), 0);
    // The first redo restores the added macro and the second its rename to ab.
    Dialog().RedoAction()->trigger();
    Dialog().RedoAction()->trigger();
    QCOMPARE(macros->currentText(), QStringLiteral("ab"));

    // The dialog's Apply hands its edits to the window, whose history then has the add, the rename
    // and the assignment as separate steps, the assignment last.
    Dialog().Button(kApply)->click();
    QVERIFY(m_rig->Drain());
    QCOMPARE(Window().UndoAction()->text(), QStringLiteral("撤销: 分配 A → 宏(ab)"));
    // Nothing of its own left: the dialog steps over the applied steps, one by one, and shows
    // the key as it is after each.
    QCOMPARE(Dialog().UndoAction()->text(), QStringLiteral("撤销: 分配 A → 宏(ab)"));
    Dialog().UndoAction()->trigger();
    QVERIFY(m_rig->Drain());
    // Undoing the assignment rereads the key, now back on a single key, which the dialog shows
    // asynchronously, hence QTRY.
    QTRY_COMPARE(Dialog().State()->Tab(), AssignmentTab::SingleKey);
    QCOMPARE(Dialog().UndoAction()->text(), QStringLiteral("撤销: 重命名宏 宏1 → ab"));
    Dialog().UndoAction()->trigger();
    QVERIFY(m_rig->Drain());
    QTRY_COMPARE(Dialog().UndoAction()->text(), QStringLiteral("撤销: 添加宏 宏1"));
    QTRY_COMPARE(macros->itemText(0), QStringLiteral("宏1")); // the key read again
    Dialog().Button(kMacroTab)->click();
    QCOMPARE(macros->currentText(), QStringLiteral("宏1"));
    // Cancel leaves the window's history as it is: the rename is the next step to redo.
    Dialog().Button(kCancel)->click();
    QCOMPARE(Window().RedoAction()->text(), QStringLiteral("重做: 重命名宏 宏1 → ab"));
}

} // namespace tavrik

QTEST_MAIN(tavrik::UndoHistoryTest)
#include "tst_undo_history.moc"
