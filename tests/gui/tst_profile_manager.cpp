// The profile manager on the real drawn skin, wired to the emulated keyboard in this process
// through the keyboard editor: its rows, its check boxes, its file dialogs and its Apply down to
// the keyboard. What the keyboard holds is read back from the emulated keyboard's memory, and
// what Apply stores from the per-user settings, never from the dialog.

#include "app/app_paths.h"
#include "gui/file_dialogs.h"
#include "gui/keyboard_editor.h"
#include "gui/profile_manager_dialog.h"
#include "gui/profile_manager_list.h"
#include "keys/key_table.h"
#include "profile/native_path.h"
#include "profile/profile_file.h"
#include "profile/profile_messages.h"
#include "profile/storage_paths.h"
#include "profile/user_preferences.h"
#include "skin/ini_file.h"
#include "skin/skin_rect.h"
#include "support/hooked_keyboard.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fstream>

namespace tavrik {

namespace {

using namespace profile_manager_id;

// Scan codes of keys A and B. editsTheKeyboardStoresOtherwiseStopTheApply uses
// KeyIndexFromScan(kScanA) to find key A's slot, then sets that slot to type kScanB.
constexpr uint8_t kScanA = 0x1E;
constexpr uint8_t kScanB = 0x30;
// Where the keyboard keeps the HID usage that key A types in hardware profile 1.
constexpr uint16_t kUsageOfAAddress = 19 * 3 + 2;
// The byte expected at kUsageOfAAddress once key A types B. While the stored byte is flipped, the
// keyboard holds its inverse instead: 0x05 ^ 0xFF = 0xFA.
constexpr uint8_t kUsageB = 0x05;

// Copies the emulated keyboard's memory inside WithFirmware. Checks therefore compare a snapshot
// of what the keyboard holds, not what the dialog shows, and two snapshots compare with == to
// prove that a refused Apply wrote nothing.
emu::KeyboardMemory MemoryOf(EmulatedHidBridge& keyboard) {
    return keyboard.WithFirmware([](emu::KeyboardFirmware& firmware) { return firmware.Memory(); });
}

// Reads a control's placement from the skin's BUTTONINFO section as a QRect, so it can be compared
// directly with a widget's geometry.
QRect SkinRectOf(const IniFile& skin, std::u16string_view key) {
    const SkinRect rect = ReadSkinRect(skin, u"BUTTONINFO", key);
    return {rect.x, rect.y, rect.width, rect.height};
}

// Truncates any file already at the path and writes the bytes raw. Used to make files that are not
// valid profiles.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace

// Each test gets a fresh editor, emulated keyboard, documents folder and dialog from init. Every
// message and question reaches the test through the editor's UserDialogs callbacks and lands in
// m_messages, and each question is answered with m_answer.
class ProfileManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlsSitWhereTheSkinPutsThem_data();
    void controlsSitWhereTheSkinPutsThem();
    void opensOnTheKeyboardsThreeProfilesWithTheActiveOneChecked_data();
    void opensOnTheKeyboardsThreeProfilesWithTheActiveOneChecked();
    void checkingARowUnchecksTheOthersAndEnablesApply();
    void applySelectsTheCheckedProfileAndStoresTheList();
    void aFourthRowIsRefusedByTheKeyboardAndTheUserIsTold();
    void editsTheKeyboardStoresOtherwiseStopTheApply();
    void addWritesADefaultProfileThroughTheFileDialog();
    void loadOfADamagedFileAppendsAMarkedRow();
    void aFileThatWentMissingIsSaid();
    void deleteSelectsTheNextRow();
    void okAppliesAndClosesCancelOnlyCloses();
    void whileAnApplyRunsOnlyOkAndCancelAct();
    void theDialogClosesWhenTheKeyboardGoes();
    void f1AsksForHelp();
    void screenshot();

private:
    // Waits until the editor has run every job queued before this call. It then processes pending
    // events, so results posted back to the GUI thread reach the dialog before the test checks it.
    void Drain();
    // An edit of the first key slot of profile 1 in the live profile, left unapplied.
    void EditLiveProfile(const KeyFunctionEntry& entry);
    // Reads back the slot EditLiveProfile writes, under the profile lock, after Drain so the
    // worker is idle.
    KeyFunctionEntry LiveEntry();
    // Clicks the centre of the row's check cell in the viewport, so the list's own mouse handling
    // turns the check as a user's click would.
    void ClickCheckOf(int row);
    // Fails the test if the button is disabled. A click on a disabled button would do nothing, and
    // the test would then go on checking unchanged state.
    void ClickButton(int id);
    // Finds the file dialog the manager opened as its child. Aborts the run with qFatal if there
    // is none, since callers use the returned reference at once.
    QFileDialog& FileDialog();
    // What the user's choice in the open file dialog does: the file named, then its OK.
    void ChooseInFileDialog(const QString& file);
    // The row as the user sees it: "x" if checked and empty otherwise, then the name text and the
    // path text.
    QStringList ShownRow(int row);
    EmulatedHidBridge& Keyboard() { return m_keyboard->Keyboard(); }
    const StoragePaths& Storage() { return m_editor->Stack().Store().Paths(); }
    // Reads a per-user setting through UserPreferences, which is where Apply stores the profile
    // list.
    QString Stored(const QString& name) const { return m_preferences.StoredValue(name); }

    // Resolved from the built executable's folder, so the dialog loads the same skin and language
    // files the program does.
    const AppPaths m_paths =
        AppPathsFromExecutable(std::filesystem::path(TAVRIK_BIN_DIR) / "tavrik");
    const UserPreferences m_preferences{QCoreApplication::applicationName()};
    // Holds the per-user settings for the whole run. initTestCase points QSettings' native user
    // scope at it, so no test touches the real settings.
    QTemporaryDir m_settings;
    // Replaced in every init, so each test starts with an empty documents folder for the profile
    // store.
    std::unique_ptr<QTemporaryDir> m_documents;
    // The editor owns the keyboard once init moves it in; this pointer is only a view of it.
    test::HookedKeyboard* m_keyboard = nullptr;
    QStringList m_messages;
    bool m_answer = false; // to every question
    std::unique_ptr<KeyboardEditor> m_editor;
    std::unique_ptr<QWidget> m_mainWindow; // stands in for the window the dialog opens over
    // Its Qt parent is m_mainWindow, so resetting the window in cleanup deletes the dialog; only
    // this pointer is cleared.
    ProfileManagerDialog* m_dialog = nullptr;
};

void ProfileManagerTest::initTestCase() {
    QVERIFY(m_settings.isValid());
    // Takes effect before any test, so every QSettings in the process, including UserPreferences,
    // reads and writes inside m_settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

void ProfileManagerTest::init() {
    // Clears what an earlier test stored, so Stored reads empty until an Apply in this test writes
    // the list.
    QSettings(QLatin1String(kSettingsOrganisation), QCoreApplication::applicationName()).clear();
    m_documents = std::make_unique<QTemporaryDir>();
    QVERIFY(m_documents->isValid());
    // The keyboard is created here and its raw pointer kept before ownership moves into the
    // editor.
    auto keyboard = std::make_unique<test::HookedKeyboard>(true);
    m_keyboard = keyboard.get();
    m_messages.clear();
    m_answer = false;
    // Both callbacks append to m_messages, so a test can check the order in which the user was
    // asked and told.
    m_editor = std::make_unique<KeyboardEditor>(
        std::move(keyboard), StoragePathsIn(FromQtPath(m_documents->path())),
        LightingPreferencesSource{},
        KeyboardEditor::UserDialogs{[this](const QString& text) { m_messages << text; },
                                    [this](const QString& question) {
                                        m_messages << question;
                                        return m_answer;
                                    }});
    m_editor->SetReady();
    m_editor->Start();
    // The keyboard attaches on the editor's worker, so QTRY_COMPARE polls until it is counted.
    // Drain then lets the attach jobs finish before the dialog reads the keyboard's profiles.
    QTRY_COMPARE(m_editor->KeyboardCount(), 1);
    Drain();
    // The dialog is window-modal, so it needs a shown parent window to open over.
    m_mainWindow = std::make_unique<QWidget>();
    m_mainWindow->show();
    m_dialog = new ProfileManagerDialog(
        *m_editor, {m_paths.profileSkinFile, m_paths.skinFolder, m_paths.languageFolder},
        m_mainWindow.get());
    // Every test begins with the manager open on the keyboard's rows.
    m_dialog->OpenManager();
    QVERIFY(m_dialog->isVisible());
}

// The window goes first and deletes the dialog while the editor the dialog refers to still exists.
// The editor is destroyed before the folder its store lives in.
void ProfileManagerTest::cleanup() {
    m_mainWindow.reset();
    m_dialog = nullptr;
    m_editor.reset();
    m_documents.reset();
}

void ProfileManagerTest::Drain() {
    // Shared so the flag outlives this call even if the job runs late, and atomic because the job
    // and the polling GUI thread may be on different threads.
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_editor->PostAfterQueuedJobs([done] { *done = true; });
    QTRY_VERIFY(done->load());
    // Runs what the finished jobs posted back to the GUI thread.
    QCoreApplication::processEvents();
}

void ProfileManagerTest::EditLiveProfile(const KeyFunctionEntry& entry) {
    Drain(); // the worker is idle: the test may take the lock
    {
        LiveProfile& profile = m_editor->Stack().Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        // Layer 0, slot index 1: the same slot LiveEntry reads.
        profile.Record().layers[0][1] = entry;
    }
    // Marks the editor modified the way the main window does, so a later Apply first asks whether
    // to keep these edits.
    m_editor->EnableApply(true);
}

KeyFunctionEntry ProfileManagerTest::LiveEntry() {
    Drain();
    LiveProfile& profile = m_editor->Stack().Profile();
    const LiveProfile::Lock lock = profile.LockProfile();
    return profile.Record().layers[0][1];
}

void ProfileManagerTest::ClickCheckOf(int row) {
    ProfileManagerList& list = m_dialog->List();
    // kActiveColumn is the column holding the check box.
    const QRect cell = list.visualItemRect(list.item(row, kActiveColumn));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
}

void ProfileManagerTest::ClickButton(int id) {
    QVERIFY(m_dialog->Button(id)->isEnabled());
    QTest::mouseClick(m_dialog->Button(id), Qt::LeftButton);
}

QFileDialog& ProfileManagerTest::FileDialog() {
    auto* dialog = m_dialog->findChild<QFileDialog*>();
    if (dialog == nullptr)
        qFatal("no file dialog is open");
    return *dialog;
}

void ProfileManagerTest::ChooseInFileDialog(const QString& file) {
    QFileDialog& dialog = FileDialog();
    dialog.selectFile(file);
    // Accepts the dialog as its OK button would, so the manager receives the selected file.
    static_cast<QDialog&>(dialog).accept();
}

QStringList ProfileManagerTest::ShownRow(int row) {
    const ProfileManagerList& list = m_dialog->List();
    const bool checked = list.item(row, kActiveColumn)->checkState() == Qt::Checked;
    return {checked ? QStringLiteral("x") : QString(), list.item(row, kNameColumn)->text(),
            list.item(row, kPathColumn)->text()};
}

// Each row pairs a button id with its BUTTONINFO key in the skin and the accessible name the
// button must carry.
void ProfileManagerTest::controlsSitWhereTheSkinPutsThem_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::newRow("OK") << kOk << "CONTROL_OK"
                        << "确定";
    QTest::newRow("Cancel") << kCancel << "CONTROL_CANCEL"
                            << "取消";
    QTest::newRow("Add") << kAdd << "FUNC_ADD"
                         << "添加";
    QTest::newRow("Load") << kLoad << "FUNC_LOAD"
                          << "载入";
    QTest::newRow("Delete") << kDelete << "FUNC_DELETE"
                            << "删除";
    QTest::newRow("Apply") << kApply << "CONTROL2_APPLY"
                           << "应用";
}

void ProfileManagerTest::controlsSitWhereTheSkinPutsThem() {
    QFETCH(int, id);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    const IniFile skin(m_paths.profileSkinFile);
    QCOMPARE(m_dialog->size(), QSize(520, 404)); // the background picture's size
    QCOMPARE(m_dialog->windowModality(), Qt::WindowModal);
    const std::u16string skinKey = key.toStdU16String();
    // Requires the skin to place this key, so the geometry comparison below checks a real
    // placement.
    QVERIFY(!IsUnplacedRect(ReadSkinRect(skin, u"BUTTONINFO", skinKey)));
    QCOMPARE(m_dialog->Button(id)->geometry(), SkinRectOf(skin, skinKey));
    QCOMPARE(m_dialog->Button(id)->accessibleName(), caption);
    // The list's placement comes from the skin's PROGRAM_LIST key.
    QCOMPARE(m_dialog->List().geometry(), SkinRectOf(skin, u"PROGRAM_LIST"));
}

// Indexes 0 and 2: the first and last of the keyboard's three profiles.
void ProfileManagerTest::opensOnTheKeyboardsThreeProfilesWithTheActiveOneChecked_data() {
    QTest::addColumn<int>("active");
    QTest::newRow("profile 1") << 0;
    QTest::newRow("profile 3") << 2;
}

void ProfileManagerTest::opensOnTheKeyboardsThreeProfilesWithTheActiveOneChecked() {
    QFETCH(int, active);
    // Closes the dialog, switches profiles and reopens it, so the rows are read again from the
    // keyboard's new active profile.
    m_dialog->reject();
    m_editor->PostSwitchProfile(active);
    Drain();
    m_dialog->OpenManager();

    const ProfileManagerList& list = m_dialog->List();
    // All three rows show the name $Profile0 and the storage folder with a trailing slash; only
    // the check moves.
    QCOMPARE(list.rowCount(), 3);
    const QString folder = ToQtPath(Storage().folder) + u'/';
    for (int row = 0; row < 3; ++row) {
        const QString check = row == active ? QStringLiteral("x") : QString();
        QCOMPARE(ShownRow(row), (QStringList{check, QStringLiteral("$Profile0"), folder}));
    }
    QStringList headers;
    QList<int> widths;
    for (int column = 0; column < list.columnCount(); ++column) {
        headers << list.horizontalHeaderItem(column)->text();
        widths << list.horizontalHeader()->sectionSize(column);
    }
    QCOMPARE(headers, (QStringList{"激活", "名称", "路径"}));
    // Column widths: 60 + 120 + 230 = 410 pixels in all.
    QCOMPARE(widths, (QList<int>{60, 120, 230}));
    QVERIFY(list.showGrid());
    QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
    // Nothing has changed since opening, so Apply starts disabled.
    QVERIFY(!m_dialog->Button(kApply)->isEnabled());
}

void ProfileManagerTest::checkingARowUnchecksTheOthersAndEnablesApply() {
    // Apply has a look of its own while there is nothing to apply: neither a button to press nor
    // one being pressed.
    QAbstractButton& apply = *m_dialog->Button(kApply);
    // Taken while Apply is still disabled, so it can be compared with the enabled look and the
    // pressed look.
    const QImage disabledLook = apply.grab().toImage();
    // Row 0 was checked on opening; checking row 2 clears it.
    ClickCheckOf(2);
    QVERIFY(apply.grab().toImage() != disabledLook);
    // The pressed look must also differ from the disabled look.
    apply.setDown(true);
    QVERIFY(apply.grab().toImage() != disabledLook);
    apply.setDown(false);
    QCOMPARE(ShownRow(0).first(), QString());
    QCOMPARE(ShownRow(2).first(), QStringLiteral("x"));
    QVERIFY(m_dialog->Button(kApply)->isEnabled());

    ClickCheckOf(2); // unchecked again: no row is checked, the dialog stays modified
    for (int row = 0; row < 3; ++row)
        QCOMPARE(ShownRow(row).first(), QString());
    QVERIFY(m_dialog->Button(kApply)->isEnabled());

    // The space bar turns the check of the current row.
    ProfileManagerList& list = m_dialog->List();
    list.setFocus();
    // The current cell is in the name column, yet the space bar still turns the row's check.
    list.setCurrentCell(1, kNameColumn);
    QTest::keyClick(&list, Qt::Key_Space);
    // FirstCheckedRow reads the model, so this confirms the key press reached the model and not
    // just the view.
    QCOMPARE(m_dialog->Model().FirstCheckedRow(), std::optional<size_t>(1));
    QCOMPARE(ShownRow(1).first(), QStringLiteral("x"));
}

void ProfileManagerTest::applySelectsTheCheckedProfileAndStoresTheList() {
    // Created before the click so it records the signal the editor emits once the keyboard has
    // switched.
    QSignalSpy active(m_editor.get(), &KeyboardEditor::activeProfileChanged);
    ClickCheckOf(1);
    ClickButton(kApply);
    Drain();
    QVERIFY(!m_dialog->Button(kApply)->isEnabled());
    // Read from the emulated keyboard's memory: row 1 is profile index 1.
    QCOMPARE(MemoryOf(Keyboard()).ActiveProfile(), uint8_t{1});
    QCOMPARE(active.last().first().toInt(), 1); // what the main window marks

    // All three rows point at this one file, since each shows $Profile0 in the storage folder.
    const QString stored = ToQtPath(Storage().folder / "$Profile0.tvk");
    // PROFILE00 holds the row count, 3, and PROFILE01 to PROFILE03 hold each row's file path.
    QCOMPARE(Stored("PROFILE00"), QStringLiteral("3"));
    for (const char* row : {"PROFILE01", "PROFILE02", "PROFILE03"})
        QCOMPARE(Stored(QString::fromLatin1(row)), stored);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
    // Apply leaves the dialog open; only OK closes it.
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(ShownRow(1).first(), QStringLiteral("x"));
}

void ProfileManagerTest::aFourthRowIsRefusedByTheKeyboardAndTheUserIsTold() {
    // A valid profile file outside the store, loaded as a fourth row that the keyboard cannot
    // take.
    const std::filesystem::path fourth = FromQtPath(m_documents->path()) / "fourth.tvk";
    QVERIFY(CreateDefaultProfileFile(fourth));
    ClickButton(kLoad);
    ChooseInFileDialog(ToQtPath(fourth));
    QCOMPARE(m_dialog->List().rowCount(), 4);
    ClickCheckOf(3);
    // Writes 7 to PROFILE00 under the PROFILES group, so reading 7 back later shows the refused
    // Apply stored no list.
    QSettings(QLatin1String(kSettingsOrganisation), QCoreApplication::applicationName())
        .setValue(QStringLiteral("PROFILES/PROFILE00"), QStringLiteral("7"));
    const KeyFunctionEntry edit{.type = KeyFunctionType::Disabled};
    EditLiveProfile(edit); // in the main window, not applied
    // Taken after the edit and before Apply, to compare with memory after the refusal.
    const emu::KeyboardMemory before = MemoryOf(Keyboard());

    ClickButton(kApply);
    // Two messages come: the save question first, then the refusal. m_answer is false, so the
    // edits are neither kept on the keyboard nor dropped from the editor.
    QTRY_COMPARE(m_messages.size(), 2);
    Drain();
    const QString refusal = QStringLiteral("键盘没有切换到第 4 行的情景模式，键盘上的设定没有改变。"
                                           "\n键盘只有三个情景模式。");
    // Asked first whether to keep the main window's edits (No), then told of the refusal.
    QCOMPARE(m_messages,
             (QStringList{QString::fromStdU16String(Translated(profile_text::kSaveProfileQuestion)),
                          refusal}));
    QVERIFY(MemoryOf(Keyboard()) == before);
    // The editor's cached active profile also stays at index 0.
    QCOMPARE(m_editor->Stack().Keyboard().CachedActiveProfileIndex(), 0);
    QCOMPARE(Stored("PROFILE00"), QStringLiteral("7"));
    // The unapplied edit is still pending.
    QVERIFY(m_editor->IsModified());
    QCOMPARE(LiveEntry(), edit);
    // The dialog keeps the choice, ready for another row.
    QVERIFY(m_dialog->Button(kApply)->isEnabled());
    QCOMPARE(ShownRow(3).first(), QStringLiteral("x"));

    // OK is refused the same way and leaves the dialog open.
    ClickButton(kOk);
    // OK asks the same question again and is refused again, bringing the count to four.
    QTRY_COMPARE(m_messages.size(), 4);
    Drain();
    QCOMPARE(m_messages.last(), refusal);
    QVERIFY(m_dialog->isVisible());
    QVERIFY(MemoryOf(Keyboard()) == before);
    QCOMPARE(LiveEntry(), edit);
}

// The user has the main window's edits applied first, and the keyboard acknowledges them but
// stores a byte they change inverted: the user is told which part differs, and the Apply goes
// no further, since its reload would replace the edits with what the keyboard holds. The
// profile stays, the list is not stored, and both Apply buttons stay enabled; once the keyboard
// stores what it is sent, the same Apply does it all.
void ProfileManagerTest::editsTheKeyboardStoresOtherwiseStopTheApply() {
    // Key A is set to type B so that Apply has an edit to write before it switches profiles.
    KeyFunctionEntry typesB;
    typesB.type = KeyFunctionType::SingleKey;
    typesB.value = kScanB;
    Drain(); // the worker is idle: the test may take the lock
    {
        LiveProfile& profile = m_editor->Stack().Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        // Set under the lock while the worker is idle, as EditLiveProfile does, but at key A's own
        // slot.
        profile.Record().layers[0][KeyIndexFromScan(kScanA)] = typesB;
    }
    m_editor->EnableApply(true);
    // Yes to the save question, so Apply writes the edits before it switches.
    m_answer = true;
    Keyboard().WithFirmware([](emu::KeyboardFirmware& firmware) {
        // The firmware stores the byte at kUsageOfAAddress, 19 * 3 + 2 = 59, inverted in the key
        // maps. The readback differs, and 59 lies inside the 56..111 range the expected message
        // names.
        firmware.SetStoredByteFlip(emu::StoredByteFlip{emu::Area::KeyMaps, kUsageOfAAddress});
    });
    // keyMaps[0] is hardware profile 1's key map.
    const auto usageOfA = [this] { return MemoryOf(Keyboard()).keyMaps[0][kUsageOfAAddress]; };

    ClickCheckOf(1);
    ClickButton(kApply);
    // The question, then the report of the mismatch.
    QTRY_COMPARE(m_messages.size(), 2);
    Drain();
    QCOMPARE(m_messages[0],
             QString::fromStdU16String(Translated(profile_text::kSaveProfileQuestion)));
    QVERIFY2(m_messages[1].contains(QStringLiteral("写入硬件情景模式 1 的按键映射 (字节 56..111)")),
             qPrintable(m_messages[1]));
    QVERIFY(m_messages[1].contains(QStringLiteral("写入后读回的数据不同")));
    // 0x05 ^ 0xFF = 0xFA: the inverted byte is what the keyboard stored.
    QCOMPARE(usageOfA(), uint8_t(kUsageB ^ 0xFF));
    // The switch to profile index 1 never happened.
    QCOMPARE(MemoryOf(Keyboard()).ActiveProfile(), uint8_t{0});
    // Empty, because init cleared the settings and the stopped Apply stored no list.
    QCOMPARE(Stored("PROFILE00"), QString());
    QVERIFY(m_editor->IsModified());
    {
        LiveProfile& profile = m_editor->Stack().Profile();
        const LiveProfile::Lock lock = profile.LockProfile();
        // No reload replaced the edit, so key A still types B.
        QCOMPARE(profile.Record().layers[0][KeyIndexFromScan(kScanA)], typesB);
    }
    QVERIFY(m_dialog->Button(kApply)->isEnabled());
    QCOMPARE(ShownRow(1).first(), QStringLiteral("x"));

    // From here the keyboard stores bytes as sent.
    Keyboard().WithFirmware(
        [](emu::KeyboardFirmware& firmware) { firmware.SetStoredByteFlip(std::nullopt); });
    ClickButton(kApply);
    // Only the question is added, so the count is three: no failure was reported.
    QTRY_COMPARE(m_messages.size(), 3); // asked again, and nothing failed
    Drain();
    QVERIFY(!m_dialog->Button(kApply)->isEnabled());
    QCOMPARE(usageOfA(), kUsageB);
    QCOMPARE(MemoryOf(Keyboard()).ActiveProfile(), uint8_t{1});
    // The full Apply stored the three-row list.
    QCOMPARE(Stored("PROFILE00"), QStringLiteral("3"));
    QVERIFY(!m_editor->IsModified());
}

void ProfileManagerTest::addWritesADefaultProfileThroughTheFileDialog() {
    ClickButton(kAdd);
    QFileDialog& dialog = FileDialog();
    // A save dialog that adds the tvk suffix, filters profile files and asks before overwriting.
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("tvk"));
    QCOMPARE(dialog.nameFilters(), ProfileFileFilters());
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // The proposed file is the default profile name in the storage folder.
    QCOMPARE(dialog.selectedFiles(), QStringList{ToQtPath(Storage().folder / "新情景模式.tvk")});
    // The default suffix makes this game.tvk, in the folder the dialog proposed.
    ChooseInFileDialog(QStringLiteral("game")); // typed without its suffix

    const std::filesystem::path written = Storage().folder / "game.tvk";
    // Add wrote a valid default profile file.
    QCOMPARE(ValidateProfileFile(written, {}), ProfileFileCheck::Acceptable);
    QCOMPARE(m_dialog->List().rowCount(), 4);
    QCOMPARE(ShownRow(3),
             (QStringList{QString(), QStringLiteral("game"), ToQtPath(Storage().folder) + u'/'}));
    // A row whose file is fine has no tool tip; the damaged and missing cases below do.
    QCOMPARE(m_dialog->List().item(3, kNameColumn)->toolTip(), QString());
    QVERIFY(m_dialog->Button(kApply)->isEnabled());

    // A file that cannot be written adds no row and says why.
    ClickButton(kAdd);
    // Its folder does not exist, so the write must fail.
    const std::filesystem::path nowhere = Storage().folder / "no folder" / "x.tvk";
    // fileSelected is emitted directly with the path, and the dialog is then rejected so it closes
    // without selecting again.
    FileDialog().setFileMode(QFileDialog::AnyFile);
    emit FileDialog().fileSelected(ToQtPath(nowhere));
    FileDialog().reject();
    // The only message names the path that could not be written.
    QCOMPARE(m_messages,
             QStringList{QString::fromStdU16String(Translated(
                 profile_text::kCannotWriteFile, {ToQtPath(nowhere).toStdU16String()}))});
    QCOMPARE(m_dialog->List().rowCount(), 4);
}

void ProfileManagerTest::loadOfADamagedFileAppendsAMarkedRow() {
    const std::filesystem::path folder = FromQtPath(m_documents->path());
    const std::filesystem::path damaged = folder / "broken.tvk";
    WriteFile(damaged, "not a profile file");
    ClickButton(kLoad);
    // Load asks for an existing file and opens in the storage folder.
    QCOMPARE(FileDialog().fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(FileDialog().directory().absolutePath(), ToQtPath(Storage().folder));
    ChooseInFileDialog(ToQtPath(damaged));

    QCOMPARE(m_dialog->List().rowCount(), 4);
    const QString problem = QString::fromStdU16String(Translated(profile_text::kFileDamaged));
    // A damaged file's path cell shows the problem in brackets before the file's folder.
    QCOMPARE(ShownRow(3), (QStringList{QString(), QStringLiteral("broken"),
                                       QStringLiteral("[%1] %2/").arg(problem, ToQtPath(folder))}));
    QCOMPARE(m_dialog->List().item(3, kNameColumn)->toolTip(),
             QStringLiteral("%1: %2").arg(problem, ToQtPath(damaged)));
    // The model marks the row Damaged; the row is still appended and Apply enabled.
    QCOMPARE(m_dialog->Model().Rows()[3].fileState, ProfileFileState::Damaged);
    QVERIFY(m_dialog->Button(kApply)->isEnabled());
    // Judged, never loaded: the file is as it was, and the rows of the keyboard say nothing.
    std::ifstream in(damaged, std::ios::binary);
    QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}),
             std::string("not a profile file"));
    QCOMPARE(m_dialog->List().item(0, kNameColumn)->toolTip(), QString());
    QVERIFY(m_messages.isEmpty());
}

void ProfileManagerTest::aFileThatWentMissingIsSaid() {
    const std::filesystem::path file = FromQtPath(m_documents->path()) / "gone.tvk";
    QVERIFY(CreateDefaultProfileFile(file));
    ClickButton(kLoad);
    ChooseInFileDialog(ToQtPath(file));
    // Loaded while the file exists, so the row starts as Present.
    QCOMPARE(m_dialog->Model().Rows()[3].fileState, ProfileFileState::Present);

    // Removed behind the dialog's back.
    std::filesystem::remove(file);
    // The user comes back to the dialog from wherever the file was removed.
    QEvent activate(QEvent::WindowActivate);
    // Activating the dialog rechecks its files, so the row's path cell gains the missing mark and
    // a tool tip.
    QCoreApplication::sendEvent(m_dialog, &activate);
    QVERIFY(ShownRow(3).last().startsWith(
        u'[' + QString::fromStdU16String(Translated(profile_text::kFileMissing)) + u']'));
    QCOMPARE(
        m_dialog->List().item(3, kPathColumn)->toolTip(),
        QStringLiteral("%1: %2").arg(
            QString::fromStdU16String(Translated(profile_text::kFileMissing)), ToQtPath(file)));
}

void ProfileManagerTest::deleteSelectsTheNextRow() {
    ProfileManagerList& list = m_dialog->List();
    ClickButton(kDelete); // nothing is selected when the dialog opens: nothing goes
    QCOMPARE(list.rowCount(), 3);
    QVERIFY(!m_dialog->Button(kApply)->isEnabled());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(1, kNameColumn)).center());
    ClickButton(kDelete);
    QCOMPARE(list.rowCount(), 2);
    QCOMPARE(list.SelectedRow(), std::optional<size_t>(1)); // the row after it
    QVERIFY(m_dialog->Button(kApply)->isEnabled());
    ClickButton(kDelete); // the last row: the one before it is selected
    QCOMPARE(list.rowCount(), 1);
    QCOMPARE(list.SelectedRow(), std::optional<size_t>(0));
    // Rows 1 and 2 are gone; profile 1's row keeps its check.
    QCOMPARE(ShownRow(0).first(), QStringLiteral("x")); // profile 1, still checked
}

void ProfileManagerTest::okAppliesAndClosesCancelOnlyCloses() {
    ClickCheckOf(2);
    // Cancel closes without applying the check on row 2.
    ClickButton(kCancel);
    QVERIFY(!m_dialog->isVisible());
    // Lets any queued work finish before memory and settings are read.
    Drain();
    QCOMPARE(MemoryOf(Keyboard()).ActiveProfile(), uint8_t{0});
    QCOMPARE(Stored("PROFILE00"), QString());

    m_dialog->OpenManager(); // the rows are the keyboard's again
    QCOMPARE(m_dialog->Model().FirstCheckedRow(), std::optional<size_t>(0));
    ClickCheckOf(2);
    ClickButton(kOk);
    // OK closes only once the keyboard has answered, so the check polls.
    QTRY_VERIFY(!m_dialog->isVisible());
    QCOMPARE(MemoryOf(Keyboard()).ActiveProfile(), uint8_t{2});
    QCOMPARE(Stored("PROFILE00"), QStringLiteral("3"));
    // The model closes together with the dialog.
    QVERIFY(!m_dialog->Model().IsOpen());

    // OK with nothing changed only closes.
    m_dialog->OpenManager();
    // With nothing changed, OK asks nothing and closes at once.
    ClickButton(kOk);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_messages.isEmpty());
}

void ProfileManagerTest::whileAnApplyRunsOnlyOkAndCancelAct() {
    ProfileManagerList& list = m_dialog->List();
    ClickCheckOf(1);
    // Selects row 2, so that a working Delete would remove it.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.item(2, kNameColumn)).center());
    // The keyboard's answer comes back through the window's event loop, which no click runs.
    ClickButton(kApply);
    ClickButton(kDelete); // the rows being applied stay as they are
    QCOMPARE(list.rowCount(), 3);
    ClickButton(kOk); // closes once the keyboard has answered
    // Just after the click the dialog is still open, because the keyboard's answer has not yet
    // been processed.
    QVERIFY(m_dialog->isVisible());
    QTRY_VERIFY(!m_dialog->isVisible());
    QCOMPARE(MemoryOf(Keyboard()).ActiveProfile(), uint8_t{1});
    QCOMPARE(Stored("PROFILE00"), QStringLiteral("3")); // the list stored has every row
}

void ProfileManagerTest::theDialogClosesWhenTheKeyboardGoes() {
    // Losing the keyboard closes the dialog and its model.
    Keyboard().Unplug();
    QTRY_VERIFY(!m_dialog->isVisible());
    QVERIFY(!m_dialog->Model().IsOpen());
}

void ProfileManagerTest::f1AsksForHelp() {
    // Records helpRequested, which F1 must emit exactly once.
    QSignalSpy help(m_dialog, &ProfileManagerDialog::helpRequested);
    QTest::keyClick(m_dialog, Qt::Key_F1);
    QCOMPARE(help.count(), 1);
    // Asking for help leaves the dialog open.
    QVERIFY(m_dialog->isVisible());
}

void ProfileManagerTest::screenshot() {
    const std::filesystem::path folder = FromQtPath(m_documents->path()) / "键盘配置";
    std::filesystem::create_directories(folder);
    QVERIFY(CreateDefaultProfileFile(folder / "FPS 竞技.tvk"));
    WriteFile(folder / "旧配置.tvk", "damaged");
    // Three rows: a valid file, a damaged one, and one never created, which shows as missing. Each
    // goes in through fileSelected, so the absent file is accepted too.
    for (const char* name : {"FPS 竞技.tvk", "旧配置.tvk", "已删除.tvk"}) {
        ClickButton(kLoad);
        FileDialog().setFileMode(QFileDialog::AnyFile);
        emit FileDialog().fileSelected(ToQtPath(folder / FromQtPath(QString::fromUtf8(name))));
        FileDialog().reject();
    }
    // The loaded files are rows 3 to 5; row 3 is checked and selected for the picture.
    ClickCheckOf(3);
    m_dialog->List().selectRow(3);
    const QImage shot = m_dialog->grab().toImage();
    // The picture is saved next to the built binaries.
    const std::filesystem::path shots = std::filesystem::path(TAVRIK_BIN_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    QVERIFY(shot.save(ToQtPath(shots / "profile-manager.png")));
    // Row 5 is the file never created, so its state is Missing.
    QCOMPARE(m_dialog->Model().Rows()[5].fileState, ProfileFileState::Missing);
}

} // namespace tavrik

// Creates the application the widgets need and runs each private slot as a test, with init before
// it and cleanup after it.
QTEST_MAIN(tavrik::ProfileManagerTest)
#include "tst_profile_manager.moc"
