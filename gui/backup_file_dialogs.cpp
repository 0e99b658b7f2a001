/*
 * Opens the backup dialogs in restore or save mode over one shared setup: a file dialog with the
 * backup filters, started in a remembered folder, that stores the chosen file's folder in the
 * preferences and then hands the file on.
 */
#include "gui/backup_file_dialogs.h"

#include "profile/native_path.h"
#include "profile/storage_paths.h"

#include <QDir>
#include <QFileInfo>

namespace tavrik {
namespace {

QFileDialog& BackupFileDialog(QWidget& parent, const UserPreferences& preferences,
                              ChosenFile chosen) {
    QFileDialog& dialog =
        NewFileDialog(parent, QString(), BackupFileFilters(),
                      [preferences, chosen = std::move(chosen)](const QString& file) {
                          // The folder is stored before the caller's callback runs, and only here,
                          // since NewFileDialog calls this only for a non-empty chosen file.
                          preferences.SetLastFolder(FromQtPath(QFileInfo(file).absolutePath()));
                          chosen(file);
                      });
    dialog.setDirectory(BackupStartFolder(preferences.LastFolder(), DocumentsFolder()));
    return dialog;
}

} // namespace

QString BackupStartFolder(const std::filesystem::path& lastFolder,
                          const std::filesystem::path& documents) {
    // An empty path gives an empty name and is passed over, as is a path that no longer exists or
    // is not a folder.
    for (const std::filesystem::path& folder : {lastFolder, documents}) {
        const QString name = ToQtPath(folder);
        if (!name.isEmpty() && QFileInfo(name).isDir())
            return name;
    }
    return QDir::homePath();
}

void ChooseBackupToRestore(QWidget& parent, const UserPreferences& preferences, ChosenFile chosen) {
    QFileDialog& dialog = BackupFileDialog(parent, preferences, std::move(chosen));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.open();
}

void ChooseBackupToWrite(QWidget& parent, const UserPreferences& preferences, ChosenFile chosen) {
    QFileDialog& dialog = BackupFileDialog(parent, preferences, std::move(chosen));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("tvk"));
    // Keeps the default suffix in step with the chosen filter; the dialog is the connection's
    // context, so the link goes with it.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(IsProfileTextFilter(filter) ? QStringLiteral("txt")
                                                                : QStringLiteral("tvk"));
        });
    dialog.open();
}

} // namespace tavrik
