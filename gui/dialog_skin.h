#pragma once
// Where a skinned dialog finds its skin: its skin file, the folder of that file (where the
// background and mask pictures it names start) and the skin's root, the folder where the names
// of the button pictures ("Skins/main_normal.jpg") and the skin's link start: the program's
// folder for the Chinese skin, "en" in it for the English one. The main window also finds its
// dialogs' skins, the help and the program's icons.

#include <filesystem>

namespace tavrik {

struct DialogSkinPaths {
    std::filesystem::path skinFile;
    std::filesystem::path skinFolder;
    std::filesystem::path skinRoot;
};

struct MainWindowFiles {
    std::filesystem::path mainSkinFile;
    std::filesystem::path profileSkinFile;
    std::filesystem::path compositeSkinFile;
    std::filesystem::path skinFolder;
    std::filesystem::path skinRoot;
    std::filesystem::path helpFolder;
    std::filesystem::path iconFolder;
};

} // namespace tavrik
