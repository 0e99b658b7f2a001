/*
 * Models the assignment dialog's state. The current KeyFunctionType decides which tab is in force,
 * the captured key, multimedia row and function-key slot are seeded from the edited entry, and a
 * modified flag tracks whether anything changed. Tab clicks, key captures and row or slot choices
 * update the type and set modified, and Choice packs everything together with the macro tab's
 * values for ApplyAssignment.
 */
#include "assign/assignment_state.h"

namespace tavrik {

AssignmentTab TabForType(KeyFunctionType type) {
    switch (type) {
    case KeyFunctionType::PlayMacro:
        return AssignmentTab::Macro;
    case KeyFunctionType::Multimedia:
        return AssignmentTab::Multimedia;
    case KeyFunctionType::FunctionKey:
        return AssignmentTab::FunctionKey;
    default:
        return AssignmentTab::SingleKey;
    }
}

// The SingleKey case breaks out so that it, and any value outside the enum, yields SingleKey.
KeyFunctionType TypeOfTab(AssignmentTab tab) {
    switch (tab) {
    case AssignmentTab::Macro:
        return KeyFunctionType::PlayMacro;
    case AssignmentTab::Multimedia:
        return KeyFunctionType::Multimedia;
    case AssignmentTab::FunctionKey:
        return KeyFunctionType::FunctionKey;
    case AssignmentTab::SingleKey:
        break;
    }
    return KeyFunctionType::SingleKey;
}

// m_firstMacroVisit calls Tab(), which reads m_type. This works because m_type is declared, and so
// initialised, before it. In macro-only mode the dialog opens on the macro tab, so no first visit
// remains.
AssignmentState::AssignmentState(const KeyFunctionEntry& edited, bool macroOnly)
    : m_type(macroOnly ? KeyFunctionType::PlayMacro : edited.type)
    , m_macroOnly(macroOnly)
    , m_initialValue(edited.value)
    , m_firstMacroVisit(Tab() != AssignmentTab::Macro) {
    switch (Tab()) {
    case AssignmentTab::SingleKey:
        // A key sent before, or the key itself kept by a Default entry.
        if (IsValidScan(static_cast<ScanCode>(edited.value)) && edited.value <= 0xFFFF)
            m_capturedKey = static_cast<ScanCode>(edited.value);
        break;
    case AssignmentTab::Multimedia:
        m_multimediaRow = edited.value;
        break;
    case AssignmentTab::FunctionKey:
        m_functionKeySlot = edited.value;
        break;
    case AssignmentTab::Macro:
        break;
    }
}

bool AssignmentState::IsTabOffered(AssignmentTab tab) const {
    return !m_macroOnly || tab == AssignmentTab::Macro;
}

ScanCode AssignmentState::ShownKey() const {
    return m_type == KeyFunctionType::SingleKey ? m_capturedKey : ScanCode{0};
}

bool AssignmentState::ChooseTab(AssignmentTab tab) {
    // A Default or SingleKey entry counts as already on the single-key tab, so clicking it does
    // nothing. From PlayMacro, the same click switches to SingleKey even when no key was captured.
    const bool inForce = tab == AssignmentTab::SingleKey ? m_type == KeyFunctionType::Default ||
                                                               m_type == KeyFunctionType::SingleKey
                                                         : tab == Tab();
    if (inForce || !IsTabOffered(tab))
        return false;
    m_type = TypeOfTab(tab);
    m_modified = true;
    return true;
}

bool AssignmentState::TakeFirstMacroVisit() {
    if (!m_firstMacroVisit || Tab() != AssignmentTab::Macro)
        return false;
    m_firstMacroVisit = false;
    // True only when the key played no macro, so the tab's first macro is preselected just for
    // unassigned keys.
    return m_initialValue == 0;
}

void AssignmentState::Clear() {
    if (!IsClearOffered())
        return;
    // From another tab this switches to SingleKey, and the next step lowers it to Default. From
    // SingleKey, ChooseTab does nothing and only the second step acts.
    ChooseTab(AssignmentTab::SingleKey);
    if (m_type == KeyFunctionType::SingleKey)
        m_type = KeyFunctionType::Default;
}

void AssignmentState::CaptureKey(ScanCode key) {
    // A zero key is ignored, as are presses while another tab is shown.
    if (Tab() != AssignmentTab::SingleKey || key == 0)
        return;
    m_capturedKey = key;
    m_type = KeyFunctionType::SingleKey;
    m_modified = true;
}

// Choosing the row already held leaves the modified flag alone.
void AssignmentState::ChooseMultimediaRow(uint32_t row) {
    if (row == m_multimediaRow)
        return;
    m_multimediaRow = row;
    m_modified = true;
}

void AssignmentState::ChooseFunctionKeySlot(uint32_t slot) {
    if (slot == m_functionKeySlot)
        return;
    m_functionKeySlot = slot;
    m_modified = true;
}

AssignmentChoice AssignmentState::Choice(std::optional<size_t> currentMacro,
                                         uint16_t loopCount) const {
    return {.type = m_type,
            .capturedKey = m_capturedKey,
            .currentMacro = currentMacro,
            .loopCount = loopCount,
            .multimediaRow = m_multimediaRow,
            .functionKeySlot = m_functionKeySlot};
}

} // namespace tavrik
