/*
 * Holds the one table of the main window's skinned image buttons that have an entry here and hands
 * it out as a read-only span. Each entry ties a control id from the control namespace to its key
 * in the skin's button section, the MainLooks that picks its pictures, an optional tooltip, a
 * caption, and whether it is always disabled. Callers look entries up by id (the window actions
 * name their commands this way), so each id appears once. The arrows, the D keys and the hidden
 * key piece have no entry.
 */
#include "gui/main_controls.h"

namespace tavrik {

std::span<const MainControl> MainWindowControls() {
    using namespace control;
    // Static constexpr, so the table is built at compile time and lives for the whole run, and the
    // span returned below never dangles. A trailing true marks the controls that are always
    // disabled: the lamps, the flip lamp, the version plate and G6 to G9.
    static constexpr MainControl kControls[] = {
        {kLink, u"OMBRIX_LINK", MainLooks::Link, u"", u"VOLTRI"},
        {kProfileName, u"FUNC_PROFILES", MainLooks::Command, u"", u"<默认情景模式>"},
        {kMacro, u"FUNC_MACRO", MainLooks::Command, u"", u"宏编辑..."},
        {kOk, u"CONTROL_OK", MainLooks::Command, u"", u"确定"},
        {kCancel, u"CONTROL_CANCEL", MainLooks::Command, u"", u"取消"},
        {kHelp, u"CONTROL_HELP", MainLooks::Command, u"帮助", u"Help"},
        {kClose, u"CONTROL_CLOSE", MainLooks::Command, u"关闭", u"Close"},
        {kMinimize, u"CONTROL_MINIMIZE", MainLooks::Command, u"最小化", u"Minimize"},
        {kMenu, u"CONTROL_MENU", MainLooks::Command, u"菜单", u"Button Menu"},
        {kApply, u"CONTROL2_APPLY", MainLooks::Apply, u"", u"应用"},
        {kCapsLamp, u"LOCK_CAPS", MainLooks::Indicator, u"", u"Caps", true},
        {kNumLamp, u"LOCK_NUM", MainLooks::Indicator, u"", u"Num", true},
        {kScrollLamp, u"LOCK_SCROLL", MainLooks::Indicator, u"", u"Scroll", true},
        {kBankLamp, u"LOCK_AB", MainLooks::Indicator, u"", u"AB", true},
        {kFlipLamp, u"FLIP_0", MainLooks::FlipLamp, u"", u"Flip0", true},
        {kFlip1, u"FLIP_1", MainLooks::Toggle, u"", u"Flip1"},
        {kFlip2, u"FLIP_2", MainLooks::Toggle, u"", u"Flip2"},
        {kVersion, u"OMBRIX_VER", MainLooks::Plate, u"", u"DRIVER VERSION V0.2", true},
        {kProfiles[0], u"FUNC_PROFILE1", MainLooks::Toggle, u"", u"Profile1"},
        {kProfiles[1], u"FUNC_PROFILE2", MainLooks::Toggle, u"", u"Profile2"},
        {kProfiles[2], u"FUNC_PROFILE3", MainLooks::Toggle, u"", u"Profile3"},
        {kDefault, u"FUNC_DEFAULT", MainLooks::Toggle, u"", u"Default"},
        {kReportRates[0], u"FUNC_REPORT1", MainLooks::Toggle, u"", u"report1"},
        {kReportRates[1], u"FUNC_REPORT2", MainLooks::Toggle, u"", u"report2"},
        {kReportRates[2], u"FUNC_REPORT3", MainLooks::Toggle, u"", u"report3"},
        {kReportRates[3], u"FUNC_REPORT4", MainLooks::Toggle, u"", u"report4"},
        {kFn, u"KEY_FN", MainLooks::Toggle, u"", u"Fn"},
        {kMacroKeyButtons[0], u"FUNC_G1", MainLooks::Toggle, u"", u"G1"},
        {kMacroKeyButtons[1], u"FUNC_G2", MainLooks::Toggle, u"", u"G2"},
        {kMacroKeyButtons[2], u"FUNC_G3", MainLooks::Toggle, u"", u"G3"},
        {kMacroKeyButtons[3], u"FUNC_G4", MainLooks::Toggle, u"", u"G4"},
        {kMacroKeyButtons[4], u"FUNC_G5", MainLooks::Toggle, u"", u"G5"},
        {kMacroKeyButtons[5], u"FUNC_G6", MainLooks::Toggle, u"", u"G6", true},
        {kMacroKeyButtons[6], u"FUNC_G7", MainLooks::Toggle, u"", u"G7", true},
        {kMacroKeyButtons[7], u"FUNC_G8", MainLooks::Toggle, u"", u"G8", true},
        {kMacroKeyButtons[8], u"FUNC_G9", MainLooks::Toggle, u"", u"G9", true},
    };
    // The array converts to a span of all 36 entries; nothing is copied.
    return kControls;
}

} // namespace tavrik
