/*
 * The macro tab's editing rules: MacroEditor holds private copies of the records, and the shown
 * macro lives apart from its record, as loop-count text plus action rows. Selecting, adding or
 * showing a key's macro first writes the shown text and rows back with StoreShownMacro, then
 * ShowMacro reloads them from the new current record; reversing that pair would lose the edits.
 * Edits set the modified flag. Numbers typed into edit boxes go through ParseDecimal and are
 * clamped where they are used.
 */
#include "macro/macro_editor.h"

#include "macro/macro_texts.h"

#include <algorithm>

namespace tavrik {

namespace {

// Caps the running value so value * 10 + 9 stays far inside int64_t (at most 10'000'000'009).
inline constexpr int64_t kParseLimit = 1'000'000'000;

// A leading decimal number as an edit box's text is read: optional sign, then digits; 0 when
// there is none. Saturates far above every limit that applies.
int64_t ParseDecimal(std::u16string_view text) {
    // Example: "-12ab" skips the sign, reads 12 and returns -12; "abc" and a bare "+" give 0;
    // eleven nines saturate at kParseLimit.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == u'-';
    if (!text.empty() && (text[0] == u'-' || text[0] == u'+')) {
        i = 1;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = std::min(value * 10 + (text[i] - u'0'), kParseLimit);
    }
    return negative ? -value : value;
}

// std::to_string yields only ASCII digits and '-', which widen to char16_t unchanged.
std::u16string DecimalText(int64_t value) {
    std::u16string text;
    for (const char digit : std::to_string(value)) {
        text.push_back(static_cast<char16_t>(digit));
    }
    return text;
}

// Only a..z fold, so any other letter must match exactly.
char16_t FoldAsciiCase(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// A record name that merely begins with the candidate also counts as a match.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && std::ranges::equal(text.substr(0, prefix.size()), prefix,
                                                              {}, FoldAsciiCase, FoldAsciiCase);
}

// Loop count 1 and isNew set, so CanDeleteMacro lets the record go without asking.
MacroRecord NewMacroRecord(std::u16string name, uint16_t id) {
    MacroRecord record;
    record.name = std::move(name);
    record.loopCount = 1;
    record.isNew = true;
    record.id = id;
    return record;
}

} // namespace

// Rounds down, never up: 9 ms plays as 0.
uint32_t PlayedDelayMs(uint32_t delayMs) {
    return delayMs - delayMs % kDelayStepMs;
}

// Linear scan per id; with ids {1, 2, 4} in use it returns 3.
uint16_t AllocateMacroId(std::span<const MacroRecord> records) {
    for (uint16_t id = 1; id <= kMaxMacroId; ++id) {
        if (std::ranges::find(records, id, &MacroRecord::id) == records.end()) {
            return id;
        }
    }
    return 0;
}

bool IsMacroReferenced(const KeyFunctionLayers& layers, uint16_t id) {
    return std::ranges::any_of(layers, [id](const KeyFunctionLayer& layer) {
        return std::ranges::any_of(layer, [id](const KeyFunctionEntry& entry) {
            return entry.type == KeyFunctionType::PlayMacro && entry.value == id;
        });
    });
}

bool CanDeleteMacro(const MacroRecord& record, const KeyFunctionLayers& layers,
                    UserPrompts& prompts) {
    // New records skip the layer scan entirely; only a referenced, older macro makes the user
    // choose.
    if (record.isNew || !IsMacroReferenced(layers, record.id)) {
        return true;
    }
    return prompts.AskYesNo(Translated(macro_text::kDeleteReferencedMacro));
}

MacroEditor::MacroEditor(std::vector<MacroRecord> liveMacros, MacroNameCounter& nameCounter,
                         UserPrompts& prompts, DeleteCheck canDelete)
    : m_records(std::move(liveMacros))
    , m_nameCounter(nameCounter)
    , m_prompts(prompts)
    , m_canDelete(std::move(canDelete)) {
    // Every copy starts as not new, so deleting one that keys play asks first.
    for (MacroRecord& record : m_records) {
        record.isNew = false;
    }
}

uint16_t MacroEditor::LoopCount() const {
    // The clamp starts at 0 here, so text with no number reads as 0.
    return static_cast<uint16_t>(std::clamp<int64_t>(ParseDecimal(m_loopCountText), 0, 255));
}

// With no records the current index is dropped, so an empty list always shows nothing.
void MacroEditor::ShowMacro() {
    if (m_records.empty()) {
        m_current.reset();
    }
    m_rows.clear();
    m_selectedRow.reset();
    if (!m_current) {
        return;
    }
    const MacroRecord& record = m_records[*m_current];
    m_loopCountText = DecimalText(record.loopCount);
    // Loaded with fromRecorder false: rows are appended in stored order, the selection stays
    // cleared and the modified flag is not touched.
    for (const MacroAction& action : StoredMacroActions(record)) {
        AddRecordedAction(action.delayMs, action.key, static_cast<uint16_t>(action.direction),
                          false);
    }
}

void MacroEditor::StoreShownMacro(std::optional<size_t> index) {
    if (!index || *index >= m_records.size()) {
        return;
    }
    MacroRecord& record = m_records[*index];
    // Keeps only the low byte of the parsed number; text set through SetLoopCountText is already
    // within 1..255.
    record.loopCount = static_cast<uint8_t>(ParseDecimal(m_loopCountText) & 0xFF);
    record.actions = m_rows;
}

void MacroEditor::Restore(std::vector<MacroRecord> records, Place place) {
    m_records = std::move(records);
    // A kept index past the restored records is dropped, and SelectRow then checks the row against
    // the rebuilt rows.
    m_current = place.current && *place.current < m_records.size() ? place.current : std::nullopt;
    ShowMacro();
    SelectRow(place.selectedRow);
    m_modified = true;
}

void MacroEditor::ShowMacroForValue(uint32_t value) {
    StoreShownMacro();
    const auto macro = std::ranges::find(m_records, value, &MacroRecord::id);
    // An unknown id or 0 falls back to index 0; when there are no records ShowMacro clears that
    // again.
    m_current = macro != m_records.end() ? static_cast<size_t>(macro - m_records.begin()) : 0;
    ShowMacro();
}

void MacroEditor::SelectMacro(size_t index) {
    // An out-of-range index changes nothing, not even storing the shown macro.
    if (index >= m_records.size()) {
        return;
    }
    StoreShownMacro();
    m_current = index;
    ShowMacro();
}

std::u16string MacroEditor::NextDefaultName() {
    for (;;) {
        // The counter advances for every candidate, rejected ones too, so no number is offered
        // twice.
        const std::string number = std::to_string(m_nameCounter.Next());
        std::u16string name =
            Translated(macro_text::kNewMacroName, {std::u16string(number.begin(), number.end())});
        const bool taken = std::ranges::any_of(m_records, [&name](const MacroRecord& record) {
            return StartsWithIgnoringCase(record.name, name);
        });
        if (!taken) {
            return name;
        }
    }
}

void MacroEditor::AppendNewMacro(std::u16string name) {
    // Stored before push_back so the pending edits land in the old record, not the new one.
    StoreShownMacro();
    m_records.push_back(NewMacroRecord(std::move(name), AllocateMacroId(m_records)));
    m_current = m_records.size() - 1;
    ShowMacro();
    m_modified = true;
}

void MacroEditor::AddMacro() {
    if (m_records.size() >= kMaxMacros) {
        m_prompts.ShowMessage(Translated(macro_text::kTooManyMacros));
        return;
    }
    AppendNewMacro(NextDefaultName());
}

void MacroEditor::TypeMacroName(std::u16string_view text) {
    // Cut to kMaxMacroNameLength code units before use.
    std::u16string name(text.substr(0, kMaxMacroNameLength));
    if (m_records.empty()) {
        // Typing into an empty list creates the first macro; its id is 1, as no record uses one.
        m_records.push_back(NewMacroRecord(std::move(name), AllocateMacroId(m_records)));
        m_current = 0;
        ShowMacro();
        m_modified = true;
        return;
    }
    if (!m_current) {
        return; // no macro shown: the text names nothing
    }
    m_records[*m_current].name = std::move(name);
    m_modified = true;
}

void MacroEditor::DeleteMacro() {
    if (!m_current || (m_canDelete && !m_canDelete(m_records[*m_current]))) {
        return;
    }
    // The shown edits are not stored: they belong to the record being erased.
    const size_t deleted = *m_current;
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(deleted));
    // Deleting index 2 of three shows index 1; deleting index 0 shows the new index 0, and an
    // emptied list shows nothing.
    m_current = deleted > 0 ? deleted - 1 : 0;
    ShowMacro();
    m_modified = true;
}

std::u16string MacroEditor::SetLoopCountText(std::u16string_view text) {
    // The field shows the number the keyboard will play, never what else was typed around it.
    m_loopCountText = DecimalText(std::clamp<int64_t>(ParseDecimal(text), 1, 255));
    m_modified = true;
    return m_loopCountText;
}

void MacroEditor::SelectRow(std::optional<size_t> row) {
    m_selectedRow = row && *row < m_rows.size() ? row : std::nullopt;
}

void MacroEditor::DeleteAction() {
    if (!m_selectedRow) {
        return;
    }
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(*m_selectedRow));
    // The selection is cleared, not moved to a neighbour.
    m_selectedRow.reset();
    m_modified = true;
}

void MacroEditor::ClearActions() {
    // The question is asked only when there are rows to clear.
    if (m_rows.empty() || !m_prompts.AskYesNo(Translated(macro_text::kClearActions))) {
        return;
    }
    m_rows.clear();
    m_selectedRow.reset();
    m_modified = true;
}

void MacroEditor::MoveAction(RowMove move) {
    m_modified = true;
    if (!m_selectedRow) {
        return;
    }
    // A selection is only ever set below m_rows.size(), so the rows are non-empty here and last
    // cannot wrap.
    const size_t from = *m_selectedRow;
    const size_t last = m_rows.size() - 1;
    size_t to = from;
    switch (move) {
    case RowMove::ToTop:
        to = 0;
        break;
    case RowMove::Up:
        to = from > 0 ? from - 1 : 0;
        break;
    case RowMove::Down:
        to = std::min(from + 1, last);
        break;
    case RowMove::ToBottom:
        to = last;
        break;
    }
    const MacroAction moved = m_rows[from];
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(from));
    // Erase then insert at to, which is at most the shortened size; from 1 Down in five rows lands
    // after the old row 2.
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(to), moved);
    m_selectedRow = to;
}

void MacroEditor::SetRowKeyCode(size_t row, KeyCode code) {
    // Compared as key codes, so choosing the code a row already has neither rewrites it nor marks
    // the editor modified.
    if (row >= m_rows.size() || KeyCodeFromScan(m_rows[row].key) == code) {
        return;
    }
    m_rows[row].key = ScanFromKeyCode(code);
    m_modified = true;
}

void MacroEditor::SetRowDirection(size_t row, KeyDirection direction) {
    if (row >= m_rows.size() || m_rows[row].direction == direction) {
        return;
    }
    m_rows[row].direction = direction;
    m_modified = true;
}

uint32_t MacroEditor::SetRowDelayText(size_t row, std::u16string_view digits) {
    if (row >= m_rows.size()) {
        return 0;
    }
    // Negative input counts as 0; an over-long delay is reported, capped, then cut to the 10 ms
    // step ("1234" stores 1230), and the stored value is returned for the cell to show.
    int64_t delay = std::max<int64_t>(ParseDecimal(digits), 0);
    if (delay > kMaxEditedDelayMs) {
        m_prompts.ShowMessage(Translated(macro_text::kDelayTooLong));
        delay = kMaxEditedDelayMs;
    }
    m_rows[row].delayMs = PlayedDelayMs(static_cast<uint32_t>(delay));
    m_modified = true;
    return m_rows[row].delayMs;
}

void MacroEditor::InsertRow(size_t position, MacroAction action) {
    // position must not exceed m_rows.size(); both callers pass the end or the row after the
    // selection.
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(position), action);
}

void MacroEditor::AddRecordedAction(uint32_t delayMs, ScanCode key, uint16_t direction,
                                    bool fromRecorder) {
    // Rows past kMaxMacroActions are dropped without a message, whether recorded or loaded.
    if (m_rows.size() >= kMaxMacroActions) {
        return;
    }
    MacroAction action{.delayMs = delayMs, .key = key, .direction = DirectionFromStored(direction)};
    if (!fromRecorder) {
        InsertRow(m_rows.size(), action);
        return;
    }
    // Selected row + 1 is at least 1, so position is 0 only when nothing is selected and there are
    // no rows.
    const size_t position = m_selectedRow ? *m_selectedRow + 1 : m_rows.size();
    if (position == 0) {
        action.delayMs = 0; // the time before the first key is not kept
    } else {
        // The measured time is the pause after the previous step; the new step takes over the
        // pause that followed the previous one, so inserting splits the gap.
        // It is kept as the keyboard will play it, in its 10 ms steps, as a typed pause is:
        // the row shows, and the store file holds, what the keyboard gives back.
        MacroAction& previous = m_rows[position - 1];
        // Example: rows A (300 ms) and B, A selected, 124 ms measured: the new row gets 300 and
        // A's pause becomes 120.
        action.delayMs = previous.delayMs;
        previous.delayMs = PlayedDelayMs(std::min(delayMs, kMaxEditedDelayMs));
    }
    InsertRow(position, action);
    m_selectedRow = position;
    m_modified = true;
}

} // namespace tavrik
