// Reading a profile from text (profile_text.h). Every line is checked as it is read; the first
// fault ends the reading with its line and what was expected there.
#include "assign/key_function_tables.h"
#include "keys/text.h"
#include "names/action_text.h"
#include "names/function_names.h"
#include "names/key_names.h"
#include "profile/text_packing.h"
#include "profile_text/profile_lighting_text.h"
#include "profile_text/profile_text.h"
#include "profile_text/profile_text_words.h"
#include "profile_text/quoted_text.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <vector>

namespace tavrik {

namespace {

// Only one of word and text is filled, as quoted says; SplitLine leaves the other empty.
struct Token {
    bool quoted = false;
    std::string word;    // a bare word
    std::u16string text; // a quoted text
};

// Every check below throws this. Only ParseProfileText catches it, pairing the message with the
// reader's line number at that moment.
struct Fault {
    std::string message;
};

// A quoted token is quoted again with QuoteText. A bare word is wrapped in plain quotes with no
// escaping, so messages show both kinds in quotes.
std::string Shown(const Token& token) {
    return token.quoted ? QuoteText(token.text) : "\"" + token.word + "\"";
}

// Tokens are separated by spaces, tabs and carriage returns. A token that starts with '"' runs to
// the end ReadQuotedText finds, so quoted text may hold spaces; `layer 0 "Caps Lock" default`
// gives four tokens. A quote inside a bare word does not start quoting, so a"b stays one word.
std::vector<Token> SplitLine(std::string_view line) {
    std::vector<Token> tokens;
    size_t at = line.find_first_not_of(" \t\r");
    while (at != std::string_view::npos) {
        if (line[at] == '"') {
            const std::optional<QuotedToken> quoted = ReadQuotedText(line.substr(at));
            if (!quoted)
                throw Fault{"a quoted text that ends with '\"' (escapes: \\\" \\\\ \\n \\t "
                            "\\uXXXX)"};
            tokens.push_back({true, {}, quoted->text});
            at += quoted->length;
        } else {
            // At the last word, end is npos: substr takes the rest of the line, and the search
            // from npos below ends the loop.
            const size_t end = line.find_first_of(" \t\r", at);
            tokens.push_back({false, std::string(line.substr(at, end - at)), {}});
            at = end;
        }
        at = line.find_first_not_of(" \t\r", at);
    }
    return tokens;
}

// True when the trimmed line is exactly end, so an indented "  end" also closes a macro.
bool IsEndLine(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return first != std::string_view::npos &&
           line.substr(first, line.find_last_not_of(" \t\r") - first + 1) == "end";
}

// The tokens of one line, taken from the front.
class LineTokens {
public:
    explicit LineTokens(std::vector<Token> tokens)
        : m_tokens(std::move(tokens)) {}

    bool AtEnd() const { return m_next == m_tokens.size(); }
    const Token* Peek() const { return AtEnd() ? nullptr : &m_tokens[m_next]; }

    // Every reader of a token goes through here, so a short line reports what was still wanted.
    const Token& Take(std::string_view expected) {
        if (AtEnd())
            throw Fault{"expected " + std::string(expected) + " before the end of the line"};
        return m_tokens[m_next++];
    }
    std::string Word(std::string_view expected) {
        const Token& token = Take(expected);
        if (token.quoted)
            throw Fault{"expected " + std::string(expected) + ", found " + Shown(token)};
        return token.word;
    }
    std::u16string Quoted(std::string_view expected) {
        const Token& token = Take(expected);
        if (!token.quoted)
            throw Fault{"expected " + std::string(expected) + " in quotes, found " + Shown(token)};
        return token.text;
    }
    // For example, Number("the layer", 3) on "7" throws "expected the layer (a number from 0 to
    // 3), found "7"".
    uint32_t Number(std::string_view expected, uint32_t limit) {
        const std::string word = Word(expected);
        const std::optional<unsigned> value = ParseDecimal(word, limit);
        if (!value)
            throw Fault{"expected " + std::string(expected) + " (a number from 0 to " +
                        std::to_string(limit) + "), found \"" + word + "\""};
        return *value;
    }
    // Only the identity line calls this; the other line kinds read trailing fields until AtEnd.
    void ExpectEnd() {
        if (!AtEnd())
            throw Fault{"expected the end of the line, found " + Shown(m_tokens[m_next])};
    }

private:
    std::vector<Token> m_tokens;
    size_t m_next = 0;
};

// Unwraps a resolver's result. Its string alternative becomes a Fault that begins with what was
// expected and keeps the resolver's own reason.
template <typename Value>
Value Resolved(std::variant<Value, std::string> resolved, std::string_view expected) {
    if (auto* problem = std::get_if<std::string>(&resolved))
        throw Fault{"expected " + std::string(expected) + ": " + *problem};
    return std::get<Value>(resolved);
}

// A quoted name must resolve to a nonzero scan code and also map back to a slot. An unknown name
// throws first, in Resolved, with the resolver's reason. A bare word is tried as a macro-key word
// or slot:N.
size_t ReadSlot(LineTokens& tokens) {
    const Token& token = tokens.Take("a key name in quotes, G1/A..G9/B or slot:N");
    if (token.quoted) {
        const std::string name = Utf8From(token.text);
        const ScanCode scan = Resolved(ResolveKeyToken(name), "a key");
        if (const std::optional<size_t> slot = SlotFromKeyName(name); slot && scan != 0)
            return *slot;
        throw Fault{"expected a key, found " + Shown(token)};
    }
    if (const std::optional<size_t> slot = SlotFromWord(token.word))
        return *slot;
    throw Fault{"expected a key name in quotes, G1/A..G9/B or slot:N, found " + Shown(token)};
}

// A known word maps to its type. "raw" instead reads the type as a number up to 0xFFFF, so types
// without a word can still be written and read back.
KeyFunctionType ReadType(LineTokens& tokens) {
    const std::string word = tokens.Word("a function (default, disabled, key, program, macro, "
                                         "stop-macro, text, media, function or raw)");
    for (const FunctionWord& known : kFunctionWords)
        if (word == known.word)
            return known.type;
    if (word == kRawWord)
        return static_cast<KeyFunctionType>(tokens.Number("the function type", 0xFFFF));
    throw Fault{"expected a function (default, disabled, key, program, macro, stop-macro, text, "
                "media, function or raw), found \"" +
                word + "\""};
}

// The value the function names, and for program and text the text.
void ReadFunctionValue(LineTokens& tokens, KeyFunctionEntry& entry,
                       std::optional<std::u16string>& text, bool raw) {
    // After raw TYPE, the value is a plain 32-bit number whatever the type, matching what the
    // writer emits for entries it cannot name.
    if (raw) {
        entry.value = tokens.Number("the function value", 0xFFFFFFFF);
        return;
    }
    switch (entry.type) {
    case KeyFunctionType::SingleKey:
        entry.value = Resolved(ResolveKeyToken(Utf8From(tokens.Quoted("the key to send"))),
                               "the key to send");
        return;
    case KeyFunctionType::PlayMacro:
        entry.value = tokens.Number("the macro id", kMaxMacroId);
        // Together with the limit above, this makes the accepted range 1..kMaxMacroId, the same
        // range the writer names.
        if (entry.value == 0)
            throw Fault{"expected a macro id from 1 to " + std::to_string(kMaxMacroId)};
        return;
    case KeyFunctionType::Multimedia:
        entry.value = Resolved(ResolveMultimediaRow(Utf8From(tokens.Quoted("the media key"))),
                               "a multimedia key");
        return;
    case KeyFunctionType::FunctionKey:
        entry.value = Resolved(ResolveFunctionSlot(Utf8From(tokens.Quoted("the function"))),
                               "a keyboard function");
        return;
    case KeyFunctionType::LaunchProgram:
    case KeyFunctionType::TextBlock: {
        // Only a bare none means no text; a quoted "none" is taken as the text none.
        const Token* next = tokens.Peek();
        if (next && !next->quoted && next->word == kNoText)
            tokens.Take("none");
        else
            text = tokens.Quoted("the text, or none");
        return;
    }
    // Other types read no value here. entry.value keeps what the record held unless a value field
    // follows.
    default:
        return;
    }
}

void ReadExtraFields(LineTokens& tokens, KeyFunctionEntry& entry,
                     std::optional<std::u16string>& text) {
    // The trailing fields may come in any order, but each may appear only once.
    std::set<std::string> seen;
    while (!tokens.AtEnd()) {
        const std::string field =
            tokens.Word("code, value, flag, reserved or with-text, or the end of the line");
        if (!seen.insert(field).second)
            throw Fault{"expected each field once, found \"" + field + "\" again"};
        if (field == "code")
            entry.code = static_cast<uint16_t>(tokens.Number("the code", 0xFFFF));
        else if (field == "value")
            entry.value = tokens.Number("the value", 0xFFFFFFFF);
        else if (field == "flag")
            entry.selectionFlag = tokens.Number("the flag", 0xFFFFFFFF);
        else if (field == "reserved")
            entry.reserved = tokens.Number("the reserved field", 0xFFFFFFFF);
        else if (field == kWithTextWord && !CarriesText(entry) && !text)
            text = tokens.Quoted("the text");
        else
            throw Fault{"expected code, value, flag, reserved or with-text, found \"" + field +
                        "\""};
    }
}

// Reads the text once through m_rest. m_lineNumber is the number of the last raw line taken, and
// any Fault is reported against it. Read must finish before Lighting is asked for.
class ProfileTextReader {
public:
    explicit ProfileTextReader(std::string_view text)
        : m_rest(text) {}

    std::unique_ptr<ProfileContents> Read() {
        // Blank and comment lines before the header are skipped, so the header need not be the
        // file's first line.
        const std::optional<std::string_view> first = NextStatement();
        if (!first || *first != kProfileTextFirstLine)
            throw Fault{"expected \"" + std::string(kProfileTextFirstLine) +
                        "\" as the first line"};
        while (const std::optional<std::string_view> line = NextStatement())
            ReadStatement(*line);
        // Runs after the last line, so a fault about an incomplete lighting section is reported at
        // the last line read.
        if (const std::optional<std::string> missing = m_lighting.Missing())
            throw Fault{*missing};
        return std::move(m_contents);
    }

    std::optional<ProfileLighting> Lighting() const {
        // Nothing when no lighting line appeared at all.
        return m_lighting.Any() ? std::optional(m_lighting.Lighting()) : std::nullopt;
    }

    size_t LineNumber() const { return m_lineNumber; }

private:
    // Counts every raw line, including blank, comment and macro action lines, so reported numbers
    // match the file. A trailing '\r' is left in place.
    std::optional<std::string_view> NextLine() {
        if (m_rest.empty())
            return std::nullopt;
        ++m_lineNumber;
        const size_t end = m_rest.find('\n');
        const std::string_view line = m_rest.substr(0, end);
        m_rest = end == std::string_view::npos ? std::string_view{} : m_rest.substr(end + 1);
        return line;
    }

    // The next line that is neither blank nor a comment, without the spaces around it.
    std::optional<std::string_view> NextStatement() {
        while (const std::optional<std::string_view> line = NextLine()) {
            const size_t first = line->find_first_not_of(" \t\r");
            if (first == std::string_view::npos || (*line)[first] == '#')
                continue;
            // Trims both ends; for example, "  layer 0 \"Q\" default \r" becomes "layer 0 \"Q\"
            // default".
            return line->substr(first, line->find_last_not_of(" \t\r") - first + 1);
        }
        return std::nullopt;
    }

    // The lighting comes last: once it has begun, only lighting lines follow.
    void ReadStatement(std::string_view line) {
        constexpr std::string_view kLighting = "lighting ";
        // Lighting lines are not split into tokens here; everything after "lighting " goes to
        // LightingLineReader.
        if (line.starts_with(kLighting)) {
            if (const std::optional<std::string> fault =
                    m_lighting.Read(line.substr(kLighting.size())))
                throw Fault{*fault};
            return;
        }
        // Any() turns true with the first lighting line, so any later identity, layer or macro
        // line faults.
        if (m_lighting.Any())
            throw Fault{"expected only lighting lines after the first lighting line"};
        LineTokens tokens(SplitLine(line));
        const std::string word = tokens.Word("identity, layer, macro or lighting");
        if (word == "identity")
            ReadIdentity(tokens);
        else if (word == "layer")
            ReadEntry(tokens);
        else if (word == "macro")
            ReadMacro(tokens);
        else
            throw Fault{"expected identity, layer, macro or lighting, found \"" + word + "\""};
    }

    void ReadIdentity(LineTokens& tokens) {
        const std::string hex = tokens.Word("the identity block in hexadecimal");
        tokens.ExpectEnd();
        // Checks for exactly two digits per identity byte before decoding.
        if (hex.size() != 2 * record::kIdentitySize)
            throw Fault{"expected " + std::to_string(2 * record::kIdentitySize) +
                        " hexadecimal digits"};
        for (size_t at = 0; at < record::kIdentitySize; ++at) {
            const char* digits = hex.data() + 2 * at;
            const auto [end, error] =
                std::from_chars(digits, digits + 2, m_contents->record.identity[at], 16);
            // The end check rejects a pair whose second character is not a hexadecimal digit.
            if (error != std::errc{} || end != digits + 2)
                throw Fault{"expected hexadecimal digits, found \"" + hex + "\""};
        }
    }

    void ReadEntry(LineTokens& tokens) {
        // The entry number is layer * kLayerSlots + slot. For example, layer 1, slot 5 gives
        // kLayerSlots + 5; the writer reverses this with / and %.
        const size_t layer = tokens.Number("the layer", kLayerCount - 1);
        const size_t number = layer * kLayerSlots + ReadSlot(tokens);
        // Duplicates are found by entry number, so one key written once by name and once as slot:N
        // in the same layer is caught.
        if (!m_entriesSeen.insert(number).second)
            throw Fault{"expected each key once a layer, found this one again"};
        KeyFunctionEntry& entry = m_contents->record.Entry(number);
        const Token* typeToken = tokens.Peek();
        // The word is peeked before ReadType consumes it, because ReadType returns only the type
        // and cannot say whether raw was used.
        const bool raw = typeToken && !typeToken->quoted && typeToken->word == kRawWord;
        entry.type = ReadType(tokens);
        std::optional<std::u16string> text;
        ReadFunctionValue(tokens, entry, text, raw);
        ReadExtraFields(tokens, entry, text);
        // A text is stored by entry number only when one was given, either as the function's own
        // text or through with-text.
        if (text)
            m_contents->texts.Set(number, *text);
    }

    void ReadMacro(LineTokens& tokens) {
        // Checked before the line is read, so the macro that exceeds kMaxMacros faults at its own
        // line.
        if (m_contents->macros.size() == kMaxMacros)
            throw Fault{"expected at most " + std::to_string(kMaxMacros) + " macros"};
        MacroRecord macro;
        // Unlike a play-macro value, the macro's own id accepts 0; the limit 0xFFFF makes the cast
        // lossless.
        macro.id = static_cast<uint16_t>(tokens.Number("the macro id", 0xFFFF));
        macro.name = tokens.Quoted("the macro's name");
        // The length is counted in UTF-16 units, and an embedded NUL is refused.
        if (macro.name.size() > kMaxMacroNameLength ||
            macro.name.find(u'\0') != std::u16string::npos)
            throw Fault{"expected a name of at most " + std::to_string(kMaxMacroNameLength) +
                        " UTF-16 units without NUL"};
        // Word already throws when the token is missing or quoted; this catches any other word in
        // that place.
        if (tokens.Word("loop") != "loop")
            throw Fault{"expected loop after the macro's name"};
        macro.loopCount = static_cast<uint8_t>(tokens.Number("the loop count", 0xFF));
        ReadMacroFields(tokens, macro);
        macro.actions = ReadActions();
        m_contents->macros.push_back(std::move(macro));
    }

    static void ReadMacroFields(LineTokens& tokens, MacroRecord& macro) {
        std::set<std::string> seen;
        while (!tokens.AtEnd()) {
            const std::string field =
                tokens.Word("new, reserved501, reserved504, reserved510 or the end of the line");
            if (!seen.insert(field).second)
                throw Fault{"expected each field once, found \"" + field + "\" again"};
            if (field == "new")
                macro.isNew = true;
            else if (field == "reserved501")
                macro.reserved501 = static_cast<uint8_t>(tokens.Number(field, 0xFF));
            else if (field == "reserved504")
                macro.reserved504 = static_cast<uint16_t>(tokens.Number(field, 0xFFFF));
            else if (field == "reserved510")
                macro.reserved510 = static_cast<uint16_t>(tokens.Number(field, 0xFFFF));
            else
                throw Fault{"expected new, reserved501, reserved504 or reserved510, found \"" +
                            field + "\""};
        }
    }

    // The action lines up to "end", in the macro action format.
    std::vector<MacroAction> ReadActions() {
        // Taken before any action line is read, so this is the number of the line after the macro
        // line.
        const size_t firstLine = m_lineNumber + 1;
        std::string block;
        // Uses NextLine, not NextStatement: blank and comment lines inside the block are passed
        // untouched to ParseActionText.
        while (const std::optional<std::string_view> line = NextLine()) {
            if (IsEndLine(*line))
                return ParsedActions(block, firstLine);
            block += std::string(*line) + "\n";
        }
        // A text that ends without end faults at its last line.
        throw Fault{"expected \"end\" after the macro's actions"};
    }

    std::vector<MacroAction> ParsedActions(const std::string& block, size_t firstLine) {
        auto parsed = ParseActionText(block);
        if (auto* error = std::get_if<ActionTextError>(&parsed)) {
            m_lineNumber = firstLine + error->line - 1;
            throw Fault{"expected KEY down|up PAUSE_MS: " + error->message};
        }
        return std::get<std::vector<MacroAction>>(std::move(parsed));
    }

    std::string_view m_rest;
    size_t m_lineNumber = 0;
    std::unique_ptr<ProfileContents> m_contents = std::make_unique<ProfileContents>();
    std::set<size_t> m_entriesSeen;
    LightingLineReader m_lighting;
};

} // namespace

std::variant<std::unique_ptr<ProfileContents>, ProfileTextError>
ParseProfileText(std::string_view text, std::optional<ProfileLighting>* lighting) {
    ProfileTextReader reader(text);
    try {
        std::unique_ptr<ProfileContents> contents = reader.Read();
        if (lighting)
            *lighting = reader.Lighting();
        return contents;
    } catch (const Fault& fault) {
        return ProfileTextError{std::max<size_t>(reader.LineNumber(), 1), fault.message};
    }
}

} // namespace tavrik
