/*
 * Builds every path the program uses from the location of its own executable and the chosen window
 * language. LanguageFolder picks the folder that holds the language's skins and help.
 * AppPathsFromExecutable derives the other paths either from that folder or from the executable's
 * own folder. WindowFilesOf copies out the subset the main window reads. CurrentExecutable
 * supplies the executable's path by reading the process's /proc/self/exe link.
 */
#include "app/app_paths.h"

#include "skin/skin_names.h"

#include <system_error>

namespace tavrik {
namespace {

// The folder of the language's skin and help: the program's own for Chinese, the one named by
// the language's code when its main skin file is there, else the program's own again.
std::filesystem::path LanguageFolder(const std::filesystem::path& appFolder, UiLanguage language) {
    if (language == UiLanguage::Chinese) {
        return appFolder;
    }
    // The candidate folder is appFolder joined with the language's code. It is used only when that
    // language's main skin file is actually present there.
    const std::filesystem::path folder = appFolder / UiLanguageCode(language);
    // The error_code overload makes a missing or unreadable folder count as absent instead of
    // throwing. Such a language then falls back to the program's own folder.
    std::error_code error;
    return std::filesystem::is_regular_file(folder / skin::kMainFile, error) ? folder : appFolder;
}

} // namespace

AppPaths AppPathsFromExecutable(const std::filesystem::path& executable, UiLanguage language) {
    AppPaths paths;
    paths.exeFileName = executable.filename().string();
    // Every path below hangs off this folder, so the paths follow the program file wherever it
    // lies, provided its data lies beside it.
    paths.appFolder = executable.parent_path();
    paths.languageFolder = LanguageFolder(paths.appFolder, language);
    paths.helpFolder = paths.languageFolder / "Help";
    paths.skinFolder = paths.languageFolder / skin::kFolder;
    paths.mainSkinFile = paths.languageFolder / skin::kMainFile;
    paths.profileSkinFile = paths.languageFolder / skin::kProfileFile;
    paths.compositeSkinFile = paths.languageFolder / skin::kCompositeFile;
    // Icons, translations and the daemon serve all languages, so they hang off appFolder rather
    // than languageFolder.
    paths.iconFolder = paths.appFolder / "icons";
    paths.translationFolder = paths.appFolder / "translations";
    paths.daemonPath = paths.appFolder / "VoZurade";
    return paths;
}

MainWindowFiles WindowFilesOf(const AppPaths& paths) {
    return {.mainSkinFile = paths.mainSkinFile,
            .profileSkinFile = paths.profileSkinFile,
            .compositeSkinFile = paths.compositeSkinFile,
            .skinFolder = paths.skinFolder,
            .skinRoot = paths.languageFolder,
            .helpFolder = paths.helpFolder,
            .iconFolder = paths.iconFolder};
}

std::optional<std::filesystem::path> CurrentExecutable() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    // The link cannot be read where /proc is absent. The error_code overload turns that failure
    // into an empty optional instead of an exception.
    if (error || path.empty()) {
        return std::nullopt;
    }
    return path;
}

} // namespace tavrik
