// The plain-text formats of the command line: key names, the macro action format and JSON.
#include "cli/json.h"
#include "cli/system_messages.h"
#include "device/device_texts.h"
#include "macro/macro_texts.h"
#include "names/action_text.h"
#include "names/effect_names.h"
#include "names/function_names.h"
#include "names/key_names.h"
#include "names/name_matching.h"
#include "profile/profile_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace tavrik::cli {
namespace {

// Each case pairs a token with the scan code ScanFromKeyToken must return, or nullopt when the
// token names no key. A "scan:" token takes hex with or without "0x", so "scan:05a" gives 0x05A.
// Codes outside 0x001..0x07f and 0x100..0x17f are refused, so 0x000, 0x080 and 0x1ffff give
// nullopt.
TEST(CliKeyNames, TokensNameTheirKeys) {
    // Digits on the main row and on the keypad differ: "7" gives 0x008, while "Num 7", "KP_7" and
    // "key_kp7" all give 0x047. "-" and "_" both give 0x00C.
    const std::vector<std::pair<std::string, std::optional<ScanCode>>> cases{
        {"Q", 0x010},
        {"q", 0x010},
        {"F12", 0x058},
        {"Num 7", 0x047},
        {"num 7", 0x047},
        {"退格", 0x00E},
        {"Backspace", 0x00E},
        {"space", 0x039},
        {"Right Shift", 0x036},
        {"right-ctrl", 0x11D},
        {"volume_up", 0x130},
        {"\\", 0x02B},
        {"-", 0x00C},
        {"scan:0x136", 0x136},
        {"scan:05a", 0x05A},
        {"scan:0x000", std::nullopt},
        {"scan:0x080", std::nullopt},
        {"scan:0x1ffff", std::nullopt},
        {"scan:", std::nullopt},
        {"", std::nullopt},
        {"NoSuchKey", std::nullopt},
        // The captions of the main window's key buttons.
        {"PgUp", 0x149},
        {"PgDn", 0x151},
        {"PrtSc", 0x137},
        {"ScrLk", 0x046},
        {"Del", 0x153},
        {"Ins", 0x152},
        {"Num", 0x145},
        {"~", 0x029},
        {"_", 0x00C},
        // English, X and Linux input names, in any case and with '_', '-' and spaces alike.
        {"Escape", 0x001},
        {"ESCAPE", 0x001},
        {"Return", 0x01C},
        {"Left Shift", 0x02A},
        {"LShift", 0x02A},
        {"left_shift", 0x02A},
        {"Left Ctrl", 0x01D},
        {"left-ctrl", 0x01D},
        {"Control_R", 0x11D},
        {"RWin", 0x15C},
        {"AltGr", 0x138},
        {"KP_7", 0x047},
        {"kp-home", 0x047},
        {"Prior", 0x149},
        {"Page_Up", 0x149},
        {"pageup", 0x149},
        {"KEY_PAGEUP", 0x149},
        {"key_kp7", 0x047},
        {"KEY_LEFTMETA", 0x15B},
        {"KEY_SYSRQ", 0x137},
        {"KEY_COMPOSE", 0x15D},
        {"XF86AudioMute", 0x120},
        {"Menu", 0x15D},
        // The key table's own names win over another key's alias: Shift is the left one.
        {"Shift", 0x02A},
        {"Enter", 0x01C},
        {"7", 0x008},
        // The minus sign at the end of a name is no separator.
        {"Num -", 0x04A},
        {"num-", 0x04A},
        {"NUM_-", 0x04A},
        {"num*", 0x037},
        // Names several keys share name none of them.
        {"Super", std::nullopt},
        {"Control", std::nullopt},
        {"*", std::nullopt},
        {"+", std::nullopt},
    };
    // The token is streamed into the failure message, so a failing case names itself.
    for (const auto& [token, scan] : cases)
        EXPECT_EQ(ScanFromKeyToken(token), scan) << token;
}

// Why a token names no key: the closest names of an unknown one, the keys an ambiguous one could
// mean.
TEST(CliKeyNames, UnknownAndAmbiguousNamesSayWhatWasMeant) {
    // The expected text only has to occur somewhere in the message (checked with find below), so
    // "Lefft Shift" passes on its suggestion alone.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Escpe", "unknown key \"Escpe\"; did you mean \"Escape\"?"},
        {"Shitf", "unknown key \"Shitf\"; did you mean \"Shift\"?"},
        {"PgUpp", "unknown key \"PgUpp\"; did you mean \"PgUp\"?"},
        {"Lefft Shift", "did you mean \"Left Shift\"?"},
        {"KEY_PAGEUPP", "did you mean \"KEY_PAGEUP\"?"},
        {"xyzzy", "unknown key \"xyzzy\" (tavrikctl names keys lists the key names)"},
        {"Super", "\"Super\" names more than one key: \"Left Win\" or \"Right Win\"; name "
                  "the one you mean"},
        {"control", "\"control\" names more than one key: \"Left Ctrl\" or \"Right Ctrl\""},
        {"*", "\"*\" names more than one key: \"8\" or \"Num *\""},
        {"scan:0x200", "unknown key \"scan:0x200\" (a scan code is 0x001..0x07f or 0x100..0x17f)"},
    };
    for (const auto& [token, says] : cases) {
        const auto resolved = ResolveKeyToken(token);
        // ASSERT ends the test before std::get below, which would throw bad_variant_access if the
        // token had resolved to a key.
        ASSERT_TRUE(std::holds_alternative<std::string>(resolved)) << token;
        EXPECT_NE(std::get<std::string>(resolved).find(says), std::string::npos)
            << std::get<std::string>(resolved);
    }
}

// Every name of the alias table reaches its key, unless another key has the same name on
// purpose; no name is hidden behind another key's.
TEST(CliKeyNames, EveryNameOfAKeyLeadsToItUnlessKeysShareIt) {
    // Folded name mapped to every key carrying it. This pass covers all keys first, so the second
    // pass knows whether a name is shared. Folding makes "Page_Up" and "pageup" one entry, just as
    // tokens resolve regardless of case and separators.
    std::map<std::string, std::set<ScanCode>> keysOfName;
    for (const ScanCode scan : NamedKeys()) {
        for (const std::string& name : AllNamesOfKey(scan))
            keysOfName[FoldedName(name)].insert(scan);
    }
    for (const ScanCode scan : NamedKeys()) {
        for (const std::string& name : AllNamesOfKey(scan)) {
            const auto resolved = ResolveKeyToken(name);
            // A name only one key carries must resolve to that key. A shared one must instead give
            // a message quoting this key's display name among the choices, as "Super" quotes "Left
            // Win" and "Right Win".
            if (keysOfName[FoldedName(name)].size() == 1) {
                EXPECT_EQ(ResolvedValue(resolved), scan) << name;
                continue;
            }
            ASSERT_TRUE(std::holds_alternative<std::string>(resolved)) << name;
            EXPECT_NE(std::get<std::string>(resolved).find("\"" + KeyDisplayName(scan) + "\""),
                      std::string::npos)
                << std::get<std::string>(resolved);
        }
    }
}

// Messages and `names keys` name every key in English: left and right keys alike.
TEST(CliKeyNames, EveryKeyHasAnEnglishNameAndPairsAreNamedAlike) {
    for (const ScanCode scan : NamedKeys()) {
        const std::string name = KeyDisplayName(scan);
        // Only printable ASCII 0x20..0x7E passes. The bytes of a UTF-8 character are 0x80 or more,
        // so they fail whether char is signed (negative) or unsigned (at least 0x7F).
        EXPECT_TRUE(std::ranges::all_of(name, [](char c) { return c >= 0x20 && c < 0x7F; }))
            << name;
    }
    // Scan code pairs from the first test: Left/Right Ctrl (0x01D/0x11D), Left/Right Shift
    // (0x02A/0x036), 0x038 with 0x138 (AltGr), and the Win keys (0x15B/0x15C).
    const std::vector<std::pair<ScanCode, ScanCode>> pairs{
        {0x01D, 0x11D}, {0x02A, 0x036}, {0x038, 0x138}, {0x15B, 0x15C}};
    for (const auto& [left, right] : pairs) {
        // "Left " is five characters and "Right " six. The next line compares what follows them,
        // as "Ctrl" against "Ctrl".
        EXPECT_EQ(KeyDisplayName(left).substr(0, 5), "Left ");
        EXPECT_EQ(KeyDisplayName(right).substr(0, 6), "Right ");
        EXPECT_EQ(KeyDisplayName(left).substr(5), KeyDisplayName(right).substr(6));
    }
}

// Folding lowercases and drops spaces, '_' and '-' used as separators. A '-' that ends a name or
// is the whole name is kept, so "num_-" becomes "num-" and "-" stays "-". Characters outside ASCII
// pass unchanged.
TEST(CliNameMatching, FoldingAndEditDistance) {
    const std::vector<std::pair<std::string, std::string>> folded{
        {"Page_Up", "pageup"},
        {"page-up", "pageup"},
        {"PAGE UP", "pageup"},
        {"Num -", "num-"},
        {"num_-", "num-"},
        {"Num *", "num*"},
        {"-", "-"},
        {"_", "_"},
        {"右边 Shift", "右边shift"},
        {" Tab ", "tab"},
    };
    for (const auto& [name, expected] : folded)
        EXPECT_EQ(FoldedName(name), expected) << name;
    // Distances are counted on UTF-16 strings. "静态常量" and "静态常亮" differ in their last character
    // only, giving 1.
    EXPECT_EQ(EditDistance(u"escpe", u"escape"), 1u);
    EXPECT_EQ(EditDistance(u"shitf", u"shift"), 1u); // a swap of neighbours is one edit
    EXPECT_EQ(EditDistance(u"", u"abc"), 3u);
    EXPECT_EQ(EditDistance(u"静态常量", u"静态常亮"), 1u);
    // Suggestions are quoted, joined by commas with "or" before the last. An empty list gives an
    // empty string, so a caller can append the result whatever it holds.
    EXPECT_EQ(DidYouMean(std::vector<std::string>{"A", "B", "C"}),
              "; did you mean \"A\", \"B\" or \"C\"?");
    EXPECT_EQ(DidYouMean(std::vector<std::string>{}), "");
}

// Round trip: the token KeyToken gives each table row from index 1 up must parse back to that
// row's scan code.
TEST(CliKeyNames, EveryKeyIsNamedByATokenThatLeadsBackToIt) {
    for (int index = 1; index < kKeyTableSize; ++index) {
        const ScanCode scan = ScanFromKeyIndex(static_cast<KeyIndex>(index));
        EXPECT_EQ(ScanFromKeyToken(KeyToken(scan)), scan) << KeyToken(scan);
    }
    // The second right Shift row shares its name with the first; unnamed rows have none.
    EXPECT_EQ(KeyToken(0x136), "scan:0x136");
    // The fallback token zero-pads to three lowercase hex digits, a form the first test shows
    // ScanFromKeyToken reads back.
    EXPECT_EQ(KeyToken(0x05A), "scan:0x05a");
    // KeyToken gives the table's own name, not the English display name. That name still parses,
    // because the table's names win over aliases.
    EXPECT_EQ(KeyToken(0x036), "右边 Shift");
}

// Rows and slots come from numbers or names. Rows run 0..17, so "17" is accepted and "18" refused.
// Names may be X or Linux input names, English names with separators, or the table's Chinese
// names.
TEST(CliKeyNames, MultimediaRowsAndFunctionSlots) {
    EXPECT_EQ(MultimediaRowFromToken("XF86AudioRaiseVolume"), 6u);
    EXPECT_EQ(MultimediaRowFromToken("KEY_MUTE"), 7u);
    EXPECT_EQ(MultimediaRowFromToken("volume-up"), 6u);
    EXPECT_EQ(FunctionSlotFromToken("SELECT_ALL"), 8u);
    EXPECT_EQ(MultimediaRowFromToken("0"), 0u);
    EXPECT_EQ(MultimediaRowFromToken("17"), 17u);
    EXPECT_EQ(MultimediaRowFromToken("18"), std::nullopt);
    EXPECT_EQ(MultimediaRowFromToken("播放/暂停"), 1u);
    EXPECT_EQ(MultimediaRowFromToken("Mail"), 17u);
    // Unlike ScanFromKeyToken, "Q" is not a multimedia function, so the token spaces are separate.
    EXPECT_EQ(MultimediaRowFromToken("Q"), std::nullopt); // a key, but no multimedia function
    EXPECT_EQ(FunctionSlotFromToken("放大"), 10u);
    EXPECT_EQ(FunctionSlotFromToken("zoom-in"), 10u);
    EXPECT_EQ(FunctionSlotFromToken("0"), 0u);
    EXPECT_EQ(FunctionSlotFromToken("11"), std::nullopt); // A1: only from the keyboard
    EXPECT_EQ(FunctionSlotFromToken("A1"), std::nullopt);
}

TEST(CliKeyNames, UnknownFunctionsSayWhatWasMeant) {
    // Each case holds an already resolved variant, either an index or a message. The message must
    // match exactly, unlike the substring checks for keys.
    const std::vector<std::pair<std::variant<size_t, std::string>, std::string>> cases{
        {ResolveMultimediaRow("volume-upp"),
         "unknown multimedia function \"volume-upp\"; did you mean \"Volume Up\"?"},
        {ResolveMultimediaRow("Q"),
         "unknown multimedia function \"Q\" (tavrikctl names media lists them)"},
        {ResolveFunctionSlot("zoom-inn"), "unknown keyboard function \"zoom-inn\"; did you mean "
                                          "\"Zoom In\"?"},
        {ResolveFunctionSlot("A1"), "unknown keyboard function \"A1\" (tavrikctl names fn lists "
                                    "them)"},
    };
    for (const auto& [resolved, says] : cases) {
        ASSERT_TRUE(std::holds_alternative<std::string>(resolved)) << says;
        EXPECT_EQ(std::get<std::string>(resolved), says);
    }
}

// Effects by number, by English name, and by the name the skin gives them.
TEST(CliEffectNames, NumbersEnglishNamesAndTheSkinsNames) {
    // This skin lookup answers only section "Mode" with keys "3" and "9". Any other query gives
    // nullopt, as a skin without that entry would.
    const SkinValueLookup skin = [](std::u16string_view section,
                                    std::u16string_view key) -> std::optional<std::u16string> {
        if (section == u"Mode" && key == u"3")
            return u"静态常亮";
        if (section == u"Mode" && key == u"9")
            return u"霓虹渐变";
        return std::nullopt;
    };
    // Each tuple holds a token, a skin lookup (empty means none) and either the effect number or a
    // substring of the error. "STATIC" with a skin shows English names still work beside skin
    // names. The Chinese name without a skin is refused.
    const std::vector<std::tuple<std::string, SkinValueLookup, std::variant<int, std::string>>>
        cases{
            {"3", {}, 3},
            {"static", {}, 3},
            {"STATIC", skin, 3},
            {"per key", {}, 6},
            {"Per-Key", {}, 6},
            {"aurora", {}, 10},
            {"静态常亮", skin, 3},
            {"霓虹渐变", skin, 9},
            {"静态常亮",
             {},
             "unknown effect \"静态常亮\" (an effect is a number from 1 to 10 or a "
             "name tavrikctl names effects lists)"},
            {"0", {}, "unknown effect \"0\""},
            {"11", {}, "unknown effect \"11\""},
            {"staic", {}, "unknown effect \"staic\"; did you mean \"static\"?"},
            {"静态常量", skin, "did you mean \"静态常亮\"?"},
        };
    for (const auto& [token, lookup, expected] : cases) {
        const auto resolved = ResolveEffect(token, lookup);
        // get_if chooses which kind of expectation the case holds, a number or a message.
        if (const int* effect = std::get_if<int>(&expected)) {
            EXPECT_EQ(ResolvedValue(resolved), *effect) << token;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::string>(resolved)) << token;
        EXPECT_NE(std::get<std::string>(resolved).find(std::get<std::string>(expected)),
                  std::string::npos)
            << std::get<std::string>(resolved);
    }
    // A skin that names no effect gives no names, not the rule's "1".
    const SkinValueLookup empty = [](std::u16string_view, std::u16string_view) {
        return std::optional<std::u16string>();
    };
    EXPECT_EQ(EffectSkinName(4, empty), "");
    // The English name does not depend on any skin.
    EXPECT_EQ(EffectEnglishName(4), "breathing");
}

// Designated initializers must follow MacroAction's declaration order: delayMs, key, direction.
MacroAction Action(uint32_t delayMs, ScanCode key, KeyDirection direction) {
    return {.delayMs = delayMs, .key = key, .direction = direction};
}

constexpr KeyDirection kDown = KeyDirection::Press;
constexpr KeyDirection kUp = KeyDirection::Release;

// The input mixes a UTF-8 byte order mark, CRLF and LF endings, a comment line, a trailing
// comment, a blank line and runs of spaces. It also has key names containing spaces ("Num 7",
// "Volume Up") and ends without a newline. Each pause is stored as the delayMs of the action on
// its own line.
TEST(CliActionText, ReadsActionsCommentsAndNamesWithSpaces) {
    const std::string text = "\xEF\xBB\xBF# a greeting\r\n"
                             "Shift down 0\n"
                             "  H   down  10   # capital H\n"
                             "H up 0\r\n"
                             "\n"
                             "Shift up 40000\n"
                             "Num 7 down 5\n"
                             "scan:0x05a up 0\n"
                             "Volume Up down 0";
    const auto parsed = ParseActionText(text);
    // The streamed std::get runs only when the assertion fails, that is, when the parse did give
    // an ActionTextError.
    ASSERT_TRUE(std::holds_alternative<std::vector<MacroAction>>(parsed))
        << std::get<ActionTextError>(parsed).message;
    const std::vector<MacroAction> expected{Action(0, 0x02A, kDown), Action(10, 0x023, kDown),
                                            Action(0, 0x023, kUp),   Action(40000, 0x02A, kUp),
                                            Action(5, 0x047, kDown), Action(0, 0x05A, kUp),
                                            Action(0, 0x130, kDown)};
    EXPECT_EQ(std::get<std::vector<MacroAction>>(parsed), expected);
}

TEST(CliActionText, ErrorsNameTheLine) {
    struct Case {
        std::string text;
        size_t line;
        std::string says;
    };
    // A pause must be a whole number from 0 to 40000. A sign, a fraction or 40001 all give the
    // same range message.
    const std::vector<Case> cases{
        {"A down 0\nA\n", 2, "expected KEY down|up PAUSE_MS"},
        {"A down\n", 1, "expected KEY down|up PAUSE_MS"},
        {"# x\n\nNoSuchKey down 0\n", 3, "unknown key \"NoSuchKey\""},
        {"A press 0\n", 1, "down or up"},
        {"A down 40001\n", 1, "from 0 to 40000"},
        {"A down -1\n", 1, "from 0 to 40000"},
        {"A down 1.5\n", 1, "from 0 to 40000"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseActionText(c.text);
        ASSERT_TRUE(std::holds_alternative<ActionTextError>(parsed)) << c.text;
        const ActionTextError& error = std::get<ActionTextError>(parsed);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    }
}

// Exactly kMaxMacroActions lines parse. One more fails, and the error names the first line over
// the limit.
TEST(CliActionText, AtMostTwoThousandActions) {
    std::string text;
    for (size_t i = 0; i < kMaxMacroActions; ++i)
        text += "A down 0\n";
    EXPECT_TRUE(std::holds_alternative<std::vector<MacroAction>>(ParseActionText(text)));
    const auto parsed = ParseActionText(text + "A up 0\n");
    ASSERT_TRUE(std::holds_alternative<ActionTextError>(parsed));
    EXPECT_EQ(std::get<ActionTextError>(parsed).line, kMaxMacroActions + 1);
}

// The round trip covers 0x136, which only a "scan:" token names, and the largest pause, 40000.
TEST(CliActionText, WhatIsPrintedReadsBackAsTheSameActions) {
    MacroRecord macro;
    macro.id = 4;
    macro.name = u"Two\nlines";
    macro.loopCount = 3;
    macro.actions = {Action(0, 0x136, kDown), Action(1230, 0x047, kDown), Action(40000, 0x047, kUp),
                     Action(0, 0x05A, kUp),   Action(10, 0x122, kDown),   Action(0, 0x039, kUp)};
    const std::string text = FormatActionText(macro);
    // rfind from position 0 matches only at the start, so the header must open the text. The
    // newline in the name is printed as a space, keeping the header on one comment line.
    EXPECT_EQ(text.rfind("# macro 4 \"Two lines\", loop count 3\n", 0), 0u) << text;
    const auto parsed = ParseActionText(text);
    ASSERT_TRUE(std::holds_alternative<std::vector<MacroAction>>(parsed));
    EXPECT_EQ(std::get<std::vector<MacroAction>>(parsed), macro.actions);
}

TEST(CliJson, EscapesStringsAndKeepsMemberOrder) {
    JsonValue document = JsonValue::MakeObject();
    document.Set("name", "a \"quoted\" \\ name\n\x01")
        .Set("count", 3)
        .Set("on", true)
        .Set("none", JsonValue())
        .Set("list", JsonValue::MakeArray().Append(-1).Append("宏"))
        .Set("empty", JsonValue::MakeObject());
    EXPECT_EQ(document.Text(false),
              "{\"name\":\"a \\\"quoted\\\" \\\\ name\\n\\u0001\",\"count\":3,"
              "\"on\":true,\"none\":null,\"list\":[-1,\"宏\"],\"empty\":{}}");
    // Text(true) puts each element on its own line, indented by two spaces.
    EXPECT_EQ(JsonValue::MakeArray().Append(1).Text(true), "[\n  1\n]");
}

// The command line speaks English: the desktop program's Chinese messages are said in English
// alone, whatever follows their fixed part (a path) kept as it is.
TEST(CliSystemMessages, SaidInEnglishAlone) {
    // Translated gives the Chinese text the desktop program shows, and ExplainSystemMessage maps
    // it to English.
    EXPECT_EQ(ExplainSystemMessage(Translated(macro_text::kMacroNamesLeftOut)),
              "the macro memory is too small for the macro names; the macros were sent without "
              "them");
    // The text after the fixed Chinese part, here a newline and indented path, comes out as just
    // the path after ": ".
    EXPECT_EQ(ExplainSystemMessage(u"文件格式错误，恢复为默认值: \n  /tmp/a.tvk"),
              "the file is not a valid profile file: /tmp/a.tvk");
    // A message with no known fixed part is returned unchanged.
    EXPECT_EQ(ExplainSystemMessage(u"something else"), "something else");
    // Every listed message must come out as printable ASCII, so none may fall through unchanged as
    // Chinese.
    for (const UiText message :
         {profile_text::kFormatErrorRestoringDefaults, profile_text::kImportFailed,
          macro_text::kMacroMemoryTooSmall, macro_text::kMacroNamesLeftOut,
          macro_text::kTooManyMacros, macro_text::kDelayTooLong, macro_text::kDeleteReferencedMacro,
          macro_text::kClearActions, kDefaultLayoutReadFailed}) {
        const std::string english = ExplainSystemMessage(Translated(message));
        EXPECT_TRUE(std::ranges::all_of(english, [](char c) { return c >= 0x20 && c < 0x7F; }))
            << english;
    }
}

} // namespace
} // namespace tavrik::cli
