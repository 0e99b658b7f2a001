// The skin and help of each language as the build writes them, and the program's choice of them.

#include "app/app_paths.h"
#include "skin/skin_names.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavrik {
namespace {

// TAVRIK_BIN_DIR comes from the compile definitions, so these tests read the skins and help as
// written into the build's output folder.
const std::filesystem::path kBin = TAVRIK_BIN_DIR;

std::set<std::string> FileNamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // Only regular files count, so subfolders of the skin folder are not compared.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file())
            names.insert(entry.path().filename().string());
    }
    return names;
}

// A skin file's lines by section, without comments and blank lines.
std::map<std::string, std::vector<std::string>> SectionsOf(const std::filesystem::path& file) {
    // Lines before any header go under the empty section name. A header is kept with its brackets
    // and matched by exact text, so both files must spell it alike.
    std::map<std::string, std::vector<std::string>> sections;
    std::ifstream in(file);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[')
            section = line;
        else
            sections[section].push_back(line);
    }
    return sections;
}

std::vector<std::string> KeysOf(const std::vector<std::string>& lines) {
    std::vector<std::string> keys;
    for (const std::string& line : lines)
        keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

bool HasChineseCharacters(const std::string& utf8) {
    // Every CJK ideograph is three bytes in UTF-8, led by 0xE4..0xE9.
    return std::ranges::any_of(utf8, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xE4 && byte <= 0xE9;
    });
}

TEST(SkinLanguages, TheEnglishSkinHasEveryFileOfTheChineseOne) {
    // The sets are compared whole, so the English folder may have neither a missing nor an extra
    // file.
    const std::set<std::string> chinese = FileNamesIn(kBin / skin::kFolder);
    ASSERT_TRUE(chinese.contains("Main.ini"));
    EXPECT_EQ(FileNamesIn(kBin / "en" / skin::kFolder), chinese);
}

// The program's hit areas come from the rectangles: both languages place every control alike,
// and only the effect names differ.
TEST(SkinLanguages, TheEnglishSkinPlacesEveryControlAsTheChineseOne) {
    for (const std::string_view file :
         {skin::kMainFile, skin::kProfileFile, skin::kCompositeFile}) {
        auto chinese = SectionsOf(kBin / file);
        auto english = SectionsOf(kBin / "en" / file);
        ASSERT_TRUE(chinese.contains("[BUTTONINFO]")) << file;
        // The effect names may differ, but the keys naming them must match in order, and no
        // English name may hold Chinese characters.
        EXPECT_EQ(KeysOf(english["[Mode]"]), KeysOf(chinese["[Mode]"])) << file;
        for (const std::string& line : english["[Mode]"])
            EXPECT_FALSE(HasChineseCharacters(line)) << line;
        // With the Mode sections removed, every remaining section must match line for line.
        chinese.erase("[Mode]");
        english.erase("[Mode]");
        EXPECT_EQ(english, chinese) << file;
    }
}

TEST(SkinLanguages, EachLanguageHasItsHelpPage) {
    const std::string chinese = testing::ReadFile(kBin / "Help" / "index.html");
    const std::string english = testing::ReadFile(kBin / "en" / "Help" / "index.html");
    // Each page declares its language, and the English page has no Chinese characters anywhere.
    EXPECT_NE(chinese.find("lang=\"zh-CN\""), std::string::npos);
    EXPECT_NE(english.find("lang=\"en\""), std::string::npos);
    EXPECT_FALSE(HasChineseCharacters(english));
}

struct LanguageFolderCase {
    UiLanguage language;
    bool englishSkinThere;
    bool englishFolderChosen;
};

TEST(SkinLanguages, ThePathsAreThoseOfTheLanguageElseTheChineseOnes) {
    const LanguageFolderCase cases[] = {
        {UiLanguage::Chinese, true, false},
        {UiLanguage::Chinese, false, false},
        {UiLanguage::English, true, true},
        {UiLanguage::English, false, false}, // never a window without a skin
    };
    for (const LanguageFolderCase& c : cases) {
        // A fresh folder for each case, with the Chinese skin always present and the English one
        // only when the case asks for it.
        const testing::TempFolder folder;
        folder.Write("app/Skins/Main.ini", "[SCREEN]\n");
        if (c.englishSkinThere)
            folder.Write("app/en/Skins/Main.ini", "[SCREEN]\n");
        const std::filesystem::path app = folder / "app";
        const AppPaths paths = AppPathsFromExecutable(app / "tavrik", c.language);
        SCOPED_TRACE(std::string(UiLanguageCode(c.language)) +
                     (c.englishSkinThere ? " with" : " without") + " an English skin");
        EXPECT_EQ(paths.appFolder, app);
        // Of these cases, only English with its skin present moves the language folder to en.
        // Icons and translations stay under the app folder either way.
        EXPECT_EQ(paths.languageFolder, c.englishFolderChosen ? app / "en" : app);
        EXPECT_EQ(paths.mainSkinFile, paths.languageFolder / skin::kMainFile);
        EXPECT_EQ(paths.skinFolder, paths.languageFolder / skin::kFolder);
        EXPECT_EQ(paths.helpFolder, paths.languageFolder / "Help");
        EXPECT_EQ(paths.iconFolder, app / "icons");
        EXPECT_EQ(paths.translationFolder, app / "translations");
        const MainWindowFiles window = WindowFilesOf(paths);
        // The window takes its skin root and composite skin file from the chosen language folder.
        EXPECT_EQ(window.skinRoot, paths.languageFolder);
        EXPECT_EQ(window.compositeSkinFile, paths.languageFolder / skin::kCompositeFile);
    }
}

} // namespace
} // namespace tavrik
