/*
 * Checks the command line before Qt or any window starts. ParseStartSwitches only scans for the
 * two slash switches. CheckCommandLine walks the arguments left to right and skips the value word
 * that follows --device, --lang or a Qt option taking a separate value. It stops at the first
 * help, version or refused word. Qt's own options are recognised from two name tables, so they
 * pass through instead of being refused. The usage and version texts come from constants; the
 * version falls back to a fixed word when the build does not define it.
 */
#include "app/command_line.h"

#include "app/ascii_case.h"
#include "transport/backend_selection.h"

#include <algorithm>

#ifndef TAVRIK_VERSION
// Builds that do not pass the version define still compile; --version then prints "tavrik
// unknown".
#define TAVRIK_VERSION "unknown"
#endif

namespace tavrik {
namespace {

constexpr std::string_view kUsage =
    "usage: tavrik [--device hid|demo|emu:PATH] [--lang zh|en] [/Start]\n"
    "       tavrik /Kill\n"
    "       tavrik --help | --version\n"
    "\n"
    "The configuration utility of the VOLTRI VX60 keyboard. It starts in the notification area;\n"
    "a click on its icon, or a second start, opens its window while a keyboard is attached.\n"
    "\n"
    "  --device hid|demo|emu:PATH  the keyboard: hid (the default) a real one, demo an emulated\n"
    "                              one inside the program, emu:PATH one served by\n"
    "                              `tavrik-emu serve PATH`; also from TAVRIK_DEVICE\n"
    "  --lang zh|en                the window's language: Chinese or English; without it,\n"
    "                              \"Language\" in the settings, else the desktop's language\n"
    "  /Start                      the start at login: stay in the notification area\n"
    "  /Kill                       end the running program\n"
    "  -h, --help                  this help\n"
    "  --version                   the program's version\n"
    "\n"
    "Qt's own options (-platform NAME, -display DISPLAY, -style NAME, ...) are accepted too.\n"
    "See tavrik(1).\n";

// Qt's options, which Qt takes out of the arguments when the program starts. Qt accepts each
// with one dash or two.
constexpr std::string_view kQtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowtitle",
    "title",
    "qwindowicon",
    "icon",
    "session",
    "display",
    "name",
    "style",
    "stylesheet",
    "visual",
};
constexpr std::string_view kQtFlags[] = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "cmap", "testability", "qmljsdebugger",
};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

// "-style", "--style", "-style=fusion" → "style"; words that are no option give nothing.
std::string_view OptionName(std::string_view word) {
    // A lone dash, or any word not starting with a dash, is no option. For example, "-" and
    // "/Start" both give an empty name, so CheckCommandLine lets them through.
    if (word.size() < 2 || word[0] != '-') {
        return {};
    }
    // Two dashes or one are stripped, so "--style=fusion" becomes "style=fusion" and then "style".
    // When there is no '=', find returns npos and substr keeps the whole rest.
    word.remove_prefix(word.starts_with("--") ? 2 : 1);
    return word.substr(0, word.find('='));
}

bool IsQtOptionWithSeparateValue(std::string_view word) {
    // With an '=' the value sits inside the word, so the next argument must not be consumed.
    // "-style fusion" spans two words; "-style=fusion" is one.
    return word.find('=') == std::string_view::npos &&
           Contains(kQtOptionsWithValue, OptionName(word));
}

bool IsQtOption(std::string_view word) {
    const std::string_view name = OptionName(word);
    return Contains(kQtOptionsWithValue, name) || Contains(kQtFlags, name);
}

CommandLineCheck Refuse(std::string problem) {
    return {CommandLineCheck::Request::Refused, std::move(problem), std::nullopt};
}

// The value of `--lang VALUE` or `--lang=VALUE`; nothing and the problem when it is neither zh
// nor en.
std::optional<UiLanguage> LanguageValue(std::string_view value, std::string& problem) {
    const std::optional<UiLanguage> language = ParseUiLanguage(value);
    if (!language)
        problem = "option --lang takes zh or en, not \"" + std::string(value) + "\"";
    return language;
}

} // namespace

StartSwitches ParseStartSwitches(std::span<const std::string_view> arguments) {
    StartSwitches switches;
    for (std::string_view argument : arguments) {
        // Only whole arguments match. "/kill" and "/KILL" set the switch, but "/Killer" or
        // "--kill" set nothing.
        if (EqualsIgnoringCase(argument, "/Kill")) {
            switches.kill = true;
        } else if (EqualsIgnoringCase(argument, "/Start")) {
            switches.start = true;
        }
    }
    return switches;
}

CommandLineCheck CheckCommandLine(std::span<const std::string_view> arguments) {
    CommandLineCheck run;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        // Words after "--" are not examined at all, so an unknown option written after it is never
        // refused.
        if (word == "--") {
            break;
        }
        if (word == "--help" || word == "-h") {
            return {CommandLineCheck::Request::Help, {}, std::nullopt};
        }
        if (word == "--version") {
            return {CommandLineCheck::Request::Version, {}, std::nullopt};
        }
        std::optional<std::string_view> language;
        if (word == kDeviceFlag || word == kLanguageFlag || IsQtOptionWithSeparateValue(word)) {
            // A value-taking option given as the last word has nothing to consume. For example,
            // the arguments ["--lang"] give "option --lang needs a value".
            if (i + 1 == arguments.size()) {
                return Refuse("option " + std::string(word) + " needs a value");
            }
            // The value word is stepped over, so a value that starts with a dash is not itself
            // checked as an option. Only the value of --lang is kept for parsing; the value of
            // --device is not examined here.
            ++i;
            if (word == kLanguageFlag)
                language = arguments[i];
        } else if (word.starts_with("--lang=")) {
            language = word.substr(word.find('=') + 1);
        } else if (!OptionName(word).empty() && !word.starts_with("--device=") &&
                   !IsQtOption(word)) {
            // Reached for any dash word that is not --device=..., --lang=... or a known Qt option
            // or flag, for example "--verbose" or "-x". Plain words such as "/Start" never get
            // here.
            return Refuse("unknown option " + std::string(word));
        }
        if (language) {
            std::string problem;
            // Each --lang overwrites the one before it, so the last one wins. An invalid value
            // refuses the whole line, even if a later --lang would be valid.
            run.language = LanguageValue(*language, problem);
            if (!run.language)
                return Refuse(std::move(problem));
        }
    }
    return run;
}

std::string_view DesktopUsage() {
    return kUsage;
}

std::string_view VersionNumber() {
    return TAVRIK_VERSION;
}

std::string DesktopVersion() {
    return "tavrik " + std::string(VersionNumber());
}

} // namespace tavrik
