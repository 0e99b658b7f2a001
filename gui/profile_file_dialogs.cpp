/*
 * Both dialogs share one setup: the desktop file dialog with the profile filters, the "tvk"
 * suffix, and a callback that turns the chosen QString back into a filesystem path before calling
 * `chosen`. They differ only in mode: saving under any name in the suggestion's folder, or opening
 * an existing file in the given folder.
 */
#include "gui/profile_file_dialogs.h"

#include "gui/file_dialogs.h"
#include "profile/native_path.h"

namespace tavrik {
namespace {

QFileDialog& ProfileFileDialog(QWidget& parent, const QString& title, FileChosen chosen) {
    // Names that are not valid UTF-8 are not listed, and could not be returned (see the header).
    QFileDialog& dialog = NewFileDialog(
        parent, title, ProfileFileFilters(),
        [chosen = std::move(chosen)](const QString& file) { chosen(FromQtPath(file)); });
    dialog.setDefaultSuffix(QStringLiteral("tvk"));
    return dialog;
}

} // namespace

void ChooseNewProfileFile(QWidget& parent, const std::filesystem::path& suggestion,
                          FileChosen chosen) {
    QFileDialog& dialog = ProfileFileDialog(parent, QStringLiteral("添加"), std::move(chosen));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Starts in the suggestion's folder, with the suggested name already filled in.
    dialog.setDirectory(ToQtPath(suggestion.parent_path()));
    dialog.selectFile(ToQtPath(suggestion));
    dialog.open();
}

void ChooseProfileFileToLoad(QWidget& parent, const std::filesystem::path& folder,
                             FileChosen chosen) {
    QFileDialog& dialog = ProfileFileDialog(parent, QStringLiteral("载入"), std::move(chosen));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(ToQtPath(folder));
    dialog.open();
}

} // namespace tavrik
