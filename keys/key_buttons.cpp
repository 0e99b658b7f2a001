// The main window's buttons: which key each one shows and where that key sits in the keyboard's
// per-key tables.
#include "keys/key_table.h"

#include "keys/key_table_data.h"

#include <algorithm>

namespace tavrik {

namespace {

// G1-G5 map by offset: id 1003 gives 1003 - 1000 + 1 = 4.
constexpr int kFirstGKeyButton = 1000; // G1-G5: 1000-1004, positions 1-5
constexpr int kGKeyButtonsWithPosition = 5;
constexpr KeyPosition kFnPosition = 53;
// G6-G9 (1140-1143) sit in no per-key slot and give position 0 like any unknown id.

constexpr bool ButtonsAreWellFormed() {
    const auto& buttons = key_data::kKeyButtons;
    for (size_t i = 0; i < std::size(buttons); ++i) {
        // Strictly ascending ids are what let FindKeyButton binary-search the table. The other
        // checks keep every position below kKeyPositionCount and every scan in a valid range.
        if (buttons[i].position >= kKeyPositionCount || !IsValidScan(buttons[i].scan) ||
            (i > 0 && buttons[i - 1].controlId >= buttons[i].controlId)) {
            return false;
        }
    }
    return true;
}
// A table breaking any of these rules fails the build instead of misbehaving at run time.
static_assert(ButtonsAreWellFormed(), "key buttons: ascending ids, real keys, positions < 160");

// lower_bound yields the first button whose id is not below controlId.
const KeyButton* FindKeyButton(int controlId) {
    const std::span<const KeyButton> buttons = KeyButtons();
    const auto found =
        std::lower_bound(buttons.begin(), buttons.end(), controlId,
                         [](const KeyButton& button, int id) { return button.controlId < id; });
    // Only an exact match counts, so an id falling between two buttons gives nullptr.
    return found != buttons.end() && found->controlId == controlId ? &*found : nullptr;
}

} // namespace

std::span<const KeyButton> KeyButtons() {
    return key_data::kKeyButtons;
}

KeyPosition PositionFromButton(int controlId) {
    // A listed button's own position wins over the G-key and Fn rules below.
    if (const KeyButton* button = FindKeyButton(controlId)) {
        return button->position;
    }
    if (controlId >= kFirstGKeyButton && controlId < kFirstGKeyButton + kGKeyButtonsWithPosition) {
        return static_cast<KeyPosition>(controlId - kFirstGKeyButton + 1);
    }
    // Fn is the only id here with a slot beyond G1-G5; every other id gives 0.
    return controlId == kFnButton ? kFnPosition : 0;
}

ScanCode ScanFromButton(int controlId) {
    const KeyButton* button = FindKeyButton(controlId);
    return button != nullptr ? button->scan : 0;
}

int ButtonFromScan(ScanCode scan) {
    const std::span<const KeyButton> buttons = KeyButtons();
    const auto found = std::ranges::find(buttons, scan, &KeyButton::scan);
    // Scan 0 gives 0 even if a button lists it. When two buttons show one key, the first in id
    // order is returned.
    return scan != 0 && found != buttons.end() ? found->controlId : 0;
}

} // namespace tavrik
