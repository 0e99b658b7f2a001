#pragma once
// The language of the desktop program's window: Chinese, in which its texts are written, or
// English, its one translation. Chosen by `--lang zh|en`, else by "Language" in the program's
// settings, else by the desktop's language as gettext reads it: Chinese for any zh locale,
// English for every other language until more translations exist.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

enum class UiLanguage { Chinese, English };

inline constexpr std::string_view kLanguageFlag = "--lang";

// "zh" or "en", as the command line and the settings file take them (any case).
std::optional<UiLanguage> ParseUiLanguage(std::string_view name);
// "zh" or "en".
std::string_view UiLanguageCode(UiLanguage language);
// The locale whose Qt translations go with the language: "zh_CN" or "en".
std::string_view UiLanguageLocale(UiLanguage language);

// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The desktop's language. The locale of messages is the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty. Unless that locale is C or POSIX, LANGUAGE's list (entries
// separated by ':') comes first: its first Chinese or English entry decides. Otherwise the
// locale's language does.
UiLanguage DesktopLanguage(const EnvironmentLookup& environment);

struct UiLanguageChoice {
    UiLanguage language = UiLanguage::Chinese;
    // A settings value that is neither zh nor en, which was passed over, or empty.
    std::string ignoredSetting;
};

// `--lang` when given (it was checked with the command line), else the settings' value when
// it is zh or en, else the desktop's language.
UiLanguageChoice ChooseUiLanguage(std::optional<UiLanguage> flag, std::string_view setting,
                                  const EnvironmentLookup& environment);

} // namespace tavrik
