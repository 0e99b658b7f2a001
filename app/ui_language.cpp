/*
 * Decides the window's language. A `--lang` flag wins, then a settings value of zh or en, then the
 * desktop's language. The desktop's language is taken from the first non-empty LC_ALL, LC_MESSAGES
 * or LANG, with LANGUAGE's colon list consulted first unless that locale is plain C or POSIX. When
 * nothing matches, the result is English.
 */
#include "app/ui_language.h"

#include "app/ascii_case.h"

namespace tavrik {
namespace {

// The language of a locale name ("zh_CN.UTF-8", "en_GB", "zh", "de_DE@euro"): its letters before
// '_', '.', '@' or '-'.
std::string_view LanguageOf(std::string_view locale) {
    // Without a separator, npos keeps the whole string: "zh_CN.UTF-8" gives "zh", "de_DE@euro"
    // gives "de", "en" stays "en".
    return locale.substr(0, locale.find_first_of("_.@-"));
}

std::optional<UiLanguage> TranslatedLanguage(std::string_view locale) {
    return ParseUiLanguage(LanguageOf(locale));
}

// An empty value counts as unset. The result is an empty view when no listed variable has a value.
std::string_view FirstSet(const EnvironmentLookup& environment,
                          std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = environment(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

// The first entry of LANGUAGE's list that has a translation.
std::optional<UiLanguage> FromLanguageList(std::string_view list) {
    // For "de:zh_TW:en", "de" has no translation and "zh_TW" gives Chinese. Empty entries, as in
    // "::en", parse to nothing and are skipped.
    while (!list.empty()) {
        const size_t colon = list.find(':');
        if (const auto language = TranslatedLanguage(list.substr(0, colon)))
            return language;
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<UiLanguage> ParseUiLanguage(std::string_view name) {
    if (EqualsIgnoringCase(name, "zh"))
        return UiLanguage::Chinese;
    if (EqualsIgnoringCase(name, "en"))
        return UiLanguage::English;
    return std::nullopt;
}

std::string_view UiLanguageCode(UiLanguage language) {
    return language == UiLanguage::Chinese ? "zh" : "en";
}

std::string_view UiLanguageLocale(UiLanguage language) {
    return language == UiLanguage::Chinese ? "zh_CN" : "en";
}

UiLanguage DesktopLanguage(const EnvironmentLookup& environment) {
    const std::string_view locale = FirstSet(environment, {"LC_ALL", "LC_MESSAGES", "LANG"});
    // gettext ignores LANGUAGE under the C locale, so it is read only for real locales.
    const bool plainLocale =
        locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
    if (!plainLocale) {
        if (const auto listed = FromLanguageList(FirstSet(environment, {"LANGUAGE"})))
            return *listed;
    }
    // "C" or an empty locale parses to nothing and falls back to English.
    return TranslatedLanguage(locale).value_or(UiLanguage::English);
}

UiLanguageChoice ChooseUiLanguage(std::optional<UiLanguage> flag, std::string_view setting,
                                  const EnvironmentLookup& environment) {
    if (flag)
        return {*flag, {}};
    if (const auto chosen = ParseUiLanguage(setting))
        return {*chosen, {}};
    // The setting is kept only on this path, so the caller learns that it was passed over. An
    // empty setting gives an empty string.
    return {DesktopLanguage(environment), std::string(setting)};
}

} // namespace tavrik
