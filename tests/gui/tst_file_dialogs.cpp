// The program's file dialogs on Qt's own dialog (the offscreen platform loads no desktop theme):
// what their filters show and match, the folder "还原" and "备份" open in and when it moves, and
// the suffix "备份" adds to a name typed without one.

#include "gui/backup_file_dialogs.h"
#include "gui/profile_file_dialogs.h"
#include "profile/native_path.h"
#include "temp_folder.h"

#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QTest>

#include <optional>

namespace tavrik {

using OpenDialog = std::function<void(QWidget&, const UserPreferences&, ChosenFile)>;

// The folders of a test in its home folder.
enum class Folder { None, Last, Documents, Home, AFile, Missing };

} // namespace tavrik

Q_DECLARE_METATYPE(tavrik::Folder)
Q_DECLARE_METATYPE(tavrik::OpenDialog)

namespace tavrik {

using testing::TempFolder;

namespace {

// Gives the backup chooser for restoring the signature shared by every OpenDialog, so one data
// table can carry all four choosers.
void OpenRestore(QWidget& parent, const UserPreferences& preferences, ChosenFile chosen) {
    ChooseBackupToRestore(parent, preferences, std::move(chosen));
}

// Gives the backup chooser for writing the same signature as the restore wrapper.
void OpenWrite(QWidget& parent, const UserPreferences& preferences, ChosenFile chosen) {
    ChooseBackupToWrite(parent, preferences, std::move(chosen));
}

// The profile choosers take neither the preferences nor the test's callback. They are given the
// home folder that HOME names, which init points at the test's temporary folder.
void OpenProfileLoad(QWidget& parent, const UserPreferences&, ChosenFile) {
    ChooseProfileFileToLoad(parent, FromQtPath(QDir::homePath()), {});
}

void OpenProfileAdd(QWidget& parent, const UserPreferences&, ChosenFile) {
    // Proposes the name x.tvk in the home folder, so the chooser opens for a new file there.
    ChooseNewProfileFile(parent, FromQtPath(QDir::homePath()) / "x.tvk", {});
}

// Collects the item texts in combo order, so a comparison with a list checks both the order and
// that no label appears twice.
QStringList ComboTexts(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// Reads the names under the list view's current root, which is the folder on show. It relies on
// Qt's widget dialog naming its list view "listView". The names are sorted so the comparison does
// not depend on the model's row order.
QStringList ListedFiles(const QFileDialog& dialog) {
    const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    const QModelIndex root = view->rootIndex();
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        names << view->model()->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

} // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theStartFolder_data();
    void theStartFolder();
    void eachFilterShowsItsLabelOnce_data();
    void eachFilterShowsItsLabelOnce();
    void eachFilterListsItsFiles_data();
    void eachFilterListsItsFiles();
    void theFirstDialogOpensInDocuments_data();
    void theFirstDialogOpensInDocuments();
    void aChosenFileMovesTheFolder();
    void aCancelLeavesTheFolder();
    void backupAddsTheSuffixOfItsFilter_data();
    void backupAddsTheSuffixOfItsFilter();

private:
    // Maps each Folder to a path under the test's home. None gives an empty path, Missing a path
    // that is never created, and AFile the plain file that init writes.
    std::filesystem::path Path(Folder folder) const;
    // Finds the dialog among the parent's children. Without one, every later step of a test is
    // meaningless, so qFatal ends the run.
    QFileDialog& Dialog();
    // Opens a dialog that records what it reports in m_chosen.
    QFileDialog& Open(const OpenDialog& open);

    // Recreated by each init and removed by cleanup, so no test sees another test's files.
    std::unique_ptr<TempFolder> m_home;
    // Each dialog is opened as a child of this widget, which is how Dialog and the QTRY checks
    // find it.
    std::unique_ptr<QWidget> m_parent;
    // The test object outlives its test functions, so init clears the last folder stored here
    // before each test.
    const UserPreferences m_preferences{QCoreApplication::applicationName()};
    // Empty until the dialog's callback reports a file, and stays empty after a cancel.
    std::optional<QString> m_chosen;
};

void FileDialogsTest::init() {
    m_home = std::make_unique<TempFolder>();
    // The Documents folder is $HOME/Documents while no user-dirs.dirs says otherwise.
    qputenv("HOME", QByteArray::fromStdString(m_home->Path().string()));
    std::filesystem::create_directories(Path(Folder::Documents));
    std::filesystem::create_directories(Path(Folder::Last));
    // A plain file where a folder is expected, for the "a file where it was" row.
    m_home->Write("a file", "");
    m_parent = std::make_unique<QWidget>();
    m_preferences.SetLastFolder({});
    m_chosen.reset();
}

void FileDialogsTest::cleanup() {
    // The parent goes first, so a dialog still open is deleted with it before its folder on disk
    // is removed.
    m_parent.reset();
    m_home.reset();
}

std::filesystem::path FileDialogsTest::Path(Folder folder) const {
    switch (folder) {
    case Folder::None:
        return {};
    case Folder::Last:
        return *m_home / "backups";
    case Folder::Documents:
        return *m_home / "Documents";
    case Folder::Home:
        return m_home->Path();
    case Folder::AFile:
        return *m_home / "a file";
    case Folder::Missing:
        return *m_home / "gone";
    }
    return {};
}

QFileDialog& FileDialogsTest::Dialog() {
    auto* dialog = m_parent->findChild<QFileDialog*>();
    if (dialog == nullptr)
        qFatal("no file dialog is open");
    return *dialog;
}

QFileDialog& FileDialogsTest::Open(const OpenDialog& open) {
    open(*m_parent, m_preferences, [this](const QString& file) { m_chosen = file; });
    return Dialog();
}

void FileDialogsTest::theStartFolder_data() {
    QTest::addColumn<Folder>("last");
    QTest::addColumn<bool>("documentsExist");
    QTest::addColumn<Folder>("expected");
    // With documents present, an absent, missing or non-folder last path falls back to Documents.
    // With Documents absent as well, both "no Documents" and "neither" fall back to Home.
    QTest::newRow("the first time") << Folder::None << true << Folder::Documents;
    QTest::newRow("the folder used last") << Folder::Last << true << Folder::Last;
    QTest::newRow("the folder used last, gone") << Folder::Missing << true << Folder::Documents;
    QTest::newRow("a file where it was") << Folder::AFile << true << Folder::Documents;
    QTest::newRow("no Documents") << Folder::None << false << Folder::Home;
    QTest::newRow("neither") << Folder::Missing << false << Folder::Home;
}

void FileDialogsTest::theStartFolder() {
    QFETCH(Folder, last);
    QFETCH(bool, documentsExist);
    QFETCH(Folder, expected);
    // An absent Documents folder is modelled by passing the path that is never created, not by
    // deleting the folder.
    const std::filesystem::path documents =
        documentsExist ? Path(Folder::Documents) : Path(Folder::Missing);
    QCOMPARE(BackupStartFolder(Path(last), documents), ToQtPath(Path(expected)));
}

void FileDialogsTest::eachFilterShowsItsLabelOnce_data() {
    QTest::addColumn<OpenDialog>("open");
    QTest::addColumn<QStringList>("labels");
    // Each label is the bare pattern; a description or a repeated pattern would change the list
    // and fail the comparison.
    const QStringList backup{"(*.tvk)", "(*.txt)", "(*.*)"};
    const QStringList profile{"(*.tvk)", "(*.*)"};
    QTest::newRow("还原") << OpenDialog(OpenRestore) << backup;
    QTest::newRow("备份") << OpenDialog(OpenWrite) << backup;
    QTest::newRow("载入") << OpenDialog(OpenProfileLoad) << profile;
    QTest::newRow("添加") << OpenDialog(OpenProfileAdd) << profile;
}

void FileDialogsTest::eachFilterShowsItsLabelOnce() {
    QFETCH(OpenDialog, open);
    QFETCH(QStringList, labels);
    // fileTypeCombo is the filter combo inside Qt's own dialog.
    const auto* combo = Open(open).findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(combo != nullptr);
    QCOMPARE(ComboTexts(*combo), labels);
}

void FileDialogsTest::eachFilterListsItsFiles_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("listed");
    // The int indexes BackupFileFilters(), whose order matches the combo labels.
    QTest::newRow("(*.tvk)") << 0 << QStringList{"a.tvk"};
    QTest::newRow("(*.txt)") << 1 << QStringList{"b.txt"};
    // Every file: a name without a dot too.
    QTest::newRow("(*.*)") << 2 << QStringList{"README", "a.tvk", "b.txt"};
}

void FileDialogsTest::eachFilterListsItsFiles() {
    QFETCH(int, filter);
    QFETCH(QStringList, listed);
    for (const char* name : {"a.tvk", "b.txt", "README"})
        m_home->Write(std::string("backups/") + name, "");
    // The restore dialog opens in the backups folder because it is stored as the last folder.
    m_preferences.SetLastFolder(Path(Folder::Last));
    QFileDialog& dialog = Open(OpenRestore);
    dialog.selectNameFilter(BackupFileFilters().at(filter));
    // QTRY, because the dialog's file model fills the list asynchronously after the filter
    // changes.
    QTRY_COMPARE(ListedFiles(dialog), listed);
}

void FileDialogsTest::theFirstDialogOpensInDocuments_data() {
    QTest::addColumn<OpenDialog>("open");
    QTest::newRow("还原") << OpenDialog(OpenRestore);
    QTest::newRow("备份") << OpenDialog(OpenWrite);
}

void FileDialogsTest::theFirstDialogOpensInDocuments() {
    QFETCH(OpenDialog, open);
    // init cleared the last folder, so both backup dialogs take the first-time path and open in
    // Documents.
    QCOMPARE(Open(open).directory().absolutePath(), ToQtPath(Path(Folder::Documents)));
}

void FileDialogsTest::aChosenFileMovesTheFolder() {
    const std::filesystem::path file = m_home->Write("backups/mine.tvk", "");
    QFileDialog& restore = Open(OpenRestore);
    restore.selectFile(ToQtPath(file));
    // The call goes through QDialog, but accept is virtual, so the file dialog's own accept runs
    // and reports the selection.
    static_cast<QDialog&>(restore).accept();
    QCOMPARE(m_chosen, ToQtPath(file));
    // The chosen file's folder, backups, becomes the last folder.
    QCOMPARE(m_preferences.LastFolder(), Path(Folder::Last));
    // Waits until the closed dialog is gone; otherwise the next Open could find the old dialog
    // under the parent.
    QTRY_VERIFY(m_parent->findChild<QFileDialog*>() == nullptr);
    // The other of the two dialogs opens there as well.
    QCOMPARE(Open(OpenWrite).directory().absolutePath(), ToQtPath(Path(Folder::Last)));
}

void FileDialogsTest::aCancelLeavesTheFolder() {
    m_preferences.SetLastFolder(Path(Folder::Last));
    QFileDialog& dialog = Open(OpenWrite);
    // Moves to another folder and types a name first, so the check below would catch a cancel that
    // stored either of them.
    dialog.setDirectory(ToQtPath(Path(Folder::Home)));
    dialog.selectFile(QStringLiteral("other"));
    dialog.reject();
    QCOMPARE(m_chosen, std::nullopt);
    QCOMPARE(m_preferences.LastFolder(), Path(Folder::Last));
    QTRY_VERIFY(m_parent->findChild<QFileDialog*>() == nullptr);
    QCOMPARE(Open(OpenRestore).directory().absolutePath(), ToQtPath(Path(Folder::Last)));
}

void FileDialogsTest::backupAddsTheSuffixOfItsFilter_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("(*.tvk)") << 0 << "mine.tvk";
    QTest::newRow("(*.txt)") << 1 << "mine.txt";
    // The all-files filter has no suffix of its own, so the name gets .tvk.
    QTest::newRow("(*.*)") << 2 << "mine.tvk";
}

void FileDialogsTest::backupAddsTheSuffixOfItsFilter() {
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFileDialog& dialog = Open(OpenWrite);
    auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // setCurrentIndex does not emit activated or textActivated; those come only from user
    // interaction, so they are emitted by hand to run whatever the dialog connects to a pick.
    combo->setCurrentIndex(filter);
    // As a click in the list reports it.
    emit combo->activated(filter);
    emit combo->textActivated(combo->itemText(filter));
    // "mine" carries no suffix, and the dialog is in Documents because init cleared the last
    // folder.
    dialog.selectFile(QStringLiteral("mine"));
    static_cast<QDialog&>(dialog).accept();
    QCOMPARE(m_chosen, ToQtPath(Path(Folder::Documents) / written.toStdString()));
}

} // namespace tavrik

QTEST_MAIN(tavrik::FileDialogsTest)
#include "tst_file_dialogs.moc"
