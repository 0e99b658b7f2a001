/*
 * Maps a clicked button id to a KeyClickRoute, checked in order: the G-key buttons and the macro
 * button go to a G-key slot of the current bank; after them, key buttons, Fn and keyless buttons
 * paint in lighting edit mode, and only key buttons assign otherwise.
 */
#include "gui/key_click_route.h"

#include "assign/key_description.h"
#include "events/g_key_indicator_state.h"
#include "gui/main_controls.h"
#include "keys/key_table.h"

#include <algorithm>
#include <iterator>

namespace tavrik {
namespace {

constexpr bool IsKeylessButton(int id) {
    return (id >= control::kFirstDKey && id <= control::kLastDKey) ||
           id == control::kHiddenKeyPiece;
}

// Example: the third G-key button in bank B gives kGKeyBankBSlot + 2.
int GKeySlot(int gIndex, bool bankB) {
    return (bankB ? kGKeyBankBSlot : kGKeyBankASlot) + gIndex;
}

} // namespace

KeyClickRoute RouteKeyClick(int buttonId, bool lightingEditMode, bool bankB) {
    const auto gKey = std::ranges::find(kMacroKeyButtons, buttonId);
    if (gKey != kMacroKeyButtons.end()) {
        const int gIndex = static_cast<int>(std::distance(kMacroKeyButtons.begin(), gKey));
        return {KeyClickAction::Assign, GKeySlot(gIndex, bankB),
                buttonId == kMacroKeyButtons.back()};
    }
    if (buttonId == control::kMacro)
        return {KeyClickAction::Assign, GKeySlot(kGKeyCount - 1, bankB), true};
    const ScanCode scan = ScanFromButton(buttonId);
    const bool keyButton = scan != 0;
    // Any other button does nothing in either mode; Fn and keyless buttons get past here only to
    // paint.
    if (!keyButton && buttonId != control::kFn && !IsKeylessButton(buttonId))
        return {};
    if (lightingEditMode)
        return {KeyClickAction::Paint};
    if (keyButton)
        return {KeyClickAction::Assign, KeyIndexFromScan(scan)};
    return {};
}

} // namespace tavrik
