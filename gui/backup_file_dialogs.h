#pragma once
// The Button Menu's "还原" and "备份": a profile file, or the whole configuration as text, in the
// desktop's own file dialog (gui/file_dialogs.h). Both open in the folder of the file last chosen
// in either (UserPreferences::LastFolder), the first time in the user's Documents folder. Only a
// file chosen moves that folder: a cancelled dialog leaves it where it was.

#include "gui/file_dialogs.h"
#include "profile/user_preferences.h"

#include <QWidget>

#include <filesystem>

namespace tavrik {

// The folder a dialog opens in: `lastFolder` while it is a folder, else `documents` while it is
// one, else the home folder.
QString BackupStartFolder(const std::filesystem::path& lastFolder,
                          const std::filesystem::path& documents);

// "还原": an existing file.
void ChooseBackupToRestore(QWidget& parent, const UserPreferences& preferences, ChosenFile chosen);

// "备份": where to write. A name typed without a suffix gets "txt" while the text filter is
// chosen, "tvk" otherwise; a file that exists is replaced only after the dialog's own question.
void ChooseBackupToWrite(QWidget& parent, const UserPreferences& preferences, ChosenFile chosen);

} // namespace tavrik
