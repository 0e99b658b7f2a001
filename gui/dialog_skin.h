#pragma once
// Where a skinned dialog finds its skin: its skin file, the folder of that file (where the
// background and mask pictures it names start) and the program's folder (where the names of the
// button pictures start). The main window also finds its dialogs' skins, the help and the
// program's icons.

#include <filesystem>

namespace tavrik {

struct DialogSkinPaths {
    std::filesystem::path skinFile;
    std::filesystem::path skinFolder;
    std::filesystem::path appFolder;
};

struct MainWindowFiles {
    std::filesystem::path mainSkinFile;
    std::filesystem::path profileSkinFile;
    std::filesystem::path compositeSkinFile;
    std::filesystem::path skinFolder;
    std::filesystem::path appFolder;
    std::filesystem::path helpFolder;
    std::filesystem::path iconFolder;
};

} // namespace tavrik
