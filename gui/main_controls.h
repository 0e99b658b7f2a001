#pragma once
// The main window's named controls, declared once for the window, the click routing and the
// tests: the control ids, and for each image button besides the key buttons the key of section
// "BUTTONINFO" of "Skins/Main.ini" that places it, which pictures give its five looks, its
// tooltip, and its caption (its name for screen readers; the skin's pictures show the words).
// The key buttons take their ids from the key table (KeyButtons, ButtonFromScan), the G keys
// from kMacroKeyButtons.

#include "assign/key_description.h"
#include "keys/key_table.h"
#include "texts/ui_text.h"

#include <array>
#include <span>
#include <string_view>

namespace tavrik {

// Which main pictures a button takes for (normal, hover, pressed, disabled, lit).
enum class MainLooks {
    Link,      // normal, over, disable, normal, normal
    Command,   // normal, over, down, normal, normal
    Apply,     // normal, over, down, disable, normal
    Indicator, // normal four times, lit = over
    FlipLamp,  // normal four times, lit = disable
    Toggle,    // normal, over, down, normal, lit = disable
    Plate,     // normal five times
};

struct MainControl {
    int id;
    std::u16string_view skinKey;
    MainLooks looks;
    UiText tooltip; // {}: none
    UiText caption;
    bool alwaysDisabled = false;

    // Its name for screen readers and for its command: the tooltip, or the caption without one.
    constexpr UiText Name() const { return tooltip.source == nullptr ? caption : tooltip; }
};

namespace control {

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kProfileName = 1005;
inline constexpr int kApply = 1006;
inline constexpr int kMacro = 1007;
inline constexpr int kLink = 1121;
inline constexpr int kHelp = 1122;
inline constexpr int kMinimize = 1123;
inline constexpr int kClose = 1124;
inline constexpr int kCapsLamp = 1125;
inline constexpr int kNumLamp = 1126;
inline constexpr int kScrollLamp = 1127;
inline constexpr int kBankLamp = 1128;
inline constexpr int kFlipLamp = 1129;
inline constexpr int kFlip1 = 1130;
inline constexpr int kFlip2 = 1131;
inline constexpr int kLeftArrow = 1132;
inline constexpr int kRightArrow = 1133;
inline constexpr int kVersion = 1134;
// The three hardware profiles, then "Default".
inline constexpr std::array<int, 3> kProfiles{1135, 1136, 1137};
inline constexpr int kDefault = 1138;
inline constexpr int kMenu = 1139;
// Report rate 1..4: a stored choice the keyboard is never told.
inline constexpr std::array<int, 4> kReportRates{1147, 1168, 1169, 1170};
inline constexpr int kFn = kFnButton;
// D1-D6 and the hidden key piece stand for no key: they only ever paint.
inline constexpr int kFirstDKey = 1016;
inline constexpr int kLastDKey = 1021;
inline constexpr int kHiddenKeyPiece = 1057;

// The blocks of the window Tab visits, in this order with the keyboard picture (its G keys, then
// its keys) after the strip above it and the lighting panel before the bottom corner. Within a
// block Tab goes by the skin's rows.
inline constexpr std::array kTitleBar{kMenu, kHelp, kMinimize, kClose};
inline constexpr std::array kSideColumn{kProfiles[0], kProfiles[1], kProfiles[2], kProfileName,
                                        kMacro,       kDefault,     kVersion,     kLink};
inline constexpr std::array kKeyboardStrip{kBankLamp, kFlip1,     kFlipLamp,
                                           kFlip2,    kLeftArrow, kRightArrow,
                                           kCapsLamp, kNumLamp,   kScrollLamp};
inline constexpr std::array kBottomCorner{
    kReportRates[0], kReportRates[1], kReportRates[2], kReportRates[3], kOk, kCancel, kApply};

} // namespace control

std::span<const MainControl> MainWindowControls();

} // namespace tavrik
