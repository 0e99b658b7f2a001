/*
 * Turns a translated system message into one English line. The fixed part of each known message,
 * up to its %1 placeholder, is tried in table order as a prefix of the text. The first match gives
 * its English wording plus the rest of the text collapsed to one line. Text that matches no known
 * message is only collapsed.
 */
#include "cli/system_messages.h"

#include "device/device_texts.h"
#include "keys/text.h"
#include "macro/macro_texts.h"
#include "profile/profile_messages.h"

#include <algorithm>
#include <array>

namespace tavrik::cli {

namespace {

struct KnownMessage {
    UiText text; // the whole text, or the fixed part before the path it is shown with
    std::string_view english;
};

// The first entry whose fixed part prefixes the text wins. So an entry whose fixed part is a
// prefix of another entry's must come after that entry.
constexpr std::array<KnownMessage, 9> kKnownMessages{{
    {profile_text::kFormatErrorRestoringDefaults, "the file is not a valid profile file:"},
    {profile_text::kImportFailed, "the profile file was not imported"},
    {macro_text::kMacroMemoryTooSmall,
     "the macros do not fit the keyboard's macro memory even without their names; nothing "
     "was sent"},
    {macro_text::kMacroNamesLeftOut,
     "the macro memory is too small for the macro names; the macros were sent without them"},
    {macro_text::kTooManyMacros, "a profile holds at most 100 macros"},
    {macro_text::kDelayTooLong, "the longest pause is 40000 ms"},
    {macro_text::kDeleteReferencedMacro, "keys still play this macro"},
    {macro_text::kClearActions, "all actions of the macro would be removed"},
    {kDefaultLayoutReadFailed, "reading the keyboard's default key layout failed"},
}};

// Each run of newlines, carriage returns and spaces becomes one space, and trailing spaces are
// dropped, but a leading space is kept. For example, "a\n\n b " gives "a b".
std::string OneLine(std::u16string_view text) {
    std::string line;
    bool lastWasSpace = false;
    for (const char c : Utf8From(text)) {
        const bool space = c == '\n' || c == '\r' || c == ' ';
        if (space && lastWasSpace)
            continue;
        line.push_back(space ? ' ' : c);
        lastWasSpace = space;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// What a message begins with: all of it, or what comes before its path.
std::u16string FixedPart(UiText message) {
    std::u16string fixed = Translated(message);
    // When there is no %1, find returns npos and min keeps the whole text. Otherwise the text is
    // cut just before %1.
    fixed.resize(std::min(fixed.find(u"%1"), fixed.size()));
    return fixed;
}

} // namespace

std::string ExplainSystemMessage(std::u16string_view text) {
    for (const KnownMessage& known : kKnownMessages) {
        const std::u16string fixed = FixedPart(known.text);
        if (!text.starts_with(fixed))
            continue;
        const std::u16string_view rest = text.substr(fixed.size());
        std::string explained(known.english);
        // The remainder is appended after a space only when the text is longer than the fixed
        // part.
        if (!rest.empty())
            explained += " " + OneLine(rest);
        return explained;
    }
    return OneLine(text);
}

} // namespace tavrik::cli
