#pragma once
// AppPaths: every folder and file name the program needs, derived once at start from the
// program file's own location and the window's language, so the build tree and an installed
// tree both work. The Chinese skin and help lie in the program's folder, the English ones in its
// folder "en"; without an English skin there, the Chinese one is used.

#include "app/ui_language.h"
#include "gui/dialog_skin.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavrik {

struct AppPaths {
    std::string exeFileName;         // the program file's name, no folder
    std::filesystem::path appFolder; // the program file's folder
    // appFolder, or appFolder/en for English: where Skins/ and Help/ of the language start.
    std::filesystem::path languageFolder;
    std::filesystem::path helpFolder;   // languageFolder/Help
    std::filesystem::path skinFolder;   // languageFolder/Skins: the folder of every skin file
    std::filesystem::path mainSkinFile; // Skins/Main.ini
    std::filesystem::path profileSkinFile;
    std::filesystem::path compositeSkinFile;
    std::filesystem::path iconFolder;        // appFolder/icons
    std::filesystem::path translationFolder; // appFolder/translations: the ".qm" files
    std::filesystem::path daemonPath;        // the sibling program "VoZurade"
};

AppPaths AppPathsFromExecutable(const std::filesystem::path& executable,
                                UiLanguage language = UiLanguage::Chinese);

// The files the main window reads: its skin and its dialogs' skins, the help, the icons.
MainWindowFiles WindowFilesOf(const AppPaths& paths);

// The running program's own file (symbolic links resolved), nothing when it cannot be read.
std::optional<std::filesystem::path> CurrentExecutable();

} // namespace tavrik
