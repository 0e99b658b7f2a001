/*
 * Static tables for the assignment dialog. Each control has an id, a skin key, a tab, a picture
 * set and texts, and the tab buttons are listed in tab order. Two mappings are also given: from a
 * picture set to its skin pictures, and from a tab to the set drawing its page. The dialog walks
 * CompositeControls three times: to create an image button for each entry with a picture set, to
 * place every entry by its skin key, and to show or hide the entries that have a tab.
 * CompositeTabButtons tells it which button to light for the tab in force.
 */
#include "gui/assignment_controls.h"

namespace tavrik {

std::span<const CompositeControl> CompositeControls() {
    using enum AssignmentTab;
    using namespace composite_id;
    // A null tab marks a control shown on every tab; the dialog's ShowPage leaves such controls
    // visible.
    constexpr std::nullopt_t kEveryTab = std::nullopt;
    constexpr CompositePictures kKeySet = CompositePictures::Key;
    constexpr CompositePictures kMacroSet = CompositePictures::Macro;
    // The page surface first: every other control lies above it.
    static constexpr CompositeControl kControls[] = {
        {kMask, u"CONTROL_MASK", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "Mask")},
        {kTitle, u"CONTROL_TITLE", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "Title")},
        {kSingleKeyTab, u"CONTROL_KEY", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "单键")},
        {kMacroTab, u"CONTROL_MACRO", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "宏")},
        {kMultimediaTab, u"CONTROL_MEDIA", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "多媒体")},
        {kFunctionKeyTab, u"CONTROL_FUNCTION", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "功能键")},
        {kClear, u"CONTROL_CLEAR", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "清除"),
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "恢复按键默认功能")},
        {kOk, u"CONTROL_OK", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "确定")},
        {kCancel, u"CONTROL_CANCEL", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "取消")},
        {kApply, u"CONTROL2_APPLY", kEveryTab, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "应用")},
        {kKeyField, u"FUNC_KEY_INPUT", SingleKey},
        {kOnScreenKeyboard, u"CONTROL_OSK", SingleKey, kKeySet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "Osk"),
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "打开屏幕键盘")},
        {kMultimediaList, u"FUNC_MEDIA_SELECT", Multimedia},
        {kFunctionKeyList, u"FUNC_FUNCTION_SELECT", FunctionKey},
        {kMacroList, u"FUNC_MACRO_LIST", Macro},
        {kMacroAdd, u"FUNC_MACRO_ADD", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "添加")},
        {kMacroDelete, u"FUNC_MACRO_DELETE", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "删除")},
        {kLoopCountLabel, u"FUNC_MACRO_CYCLES_PROMPT", Macro},
        {kLoopCount, u"FUNC_MACRO_CYCLES", Macro},
        {kActionList, u"FUNC_MACRO_LIST2", Macro},
        {kRecord, u"FUNC_MACRO_RECORD", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "录制...")},
        {kActionToTop, u"FUNC_MACRO_UP_TOP", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "上移到顶")},
        {kActionUp, u"FUNC_MACRO_UP", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "上移")},
        {kActionDown, u"FUNC_MACRO_DOWN", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "下移")},
        {kActionToBottom, u"FUNC_MACRO_DOWN_BOTTOM", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "下移到底")},
        {kActionDelete, u"FUNC_MACRO_DELETE2", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "删除")},
        {kActionsClear, u"FUNC_MACRO_CLEAR", Macro, kMacroSet,
         TAVRIK_UI_TEXT("tavrik::AssignmentDialog", "清空")},
        {kRecordDelays, u"FUNC_MACRO_RECORD_DELAY", Macro},
        {kRecordDelaysLabel, u"FUNC_MACRO_RECORD_DELAY2", Macro},
    };
    // The array is static constexpr, so the span returned points at storage that outlives the
    // call.
    return kControls;
}

std::span<const CompositeTabButton> CompositeTabButtons() {
    using namespace composite_id;
    // Listed in tab order; the dialog lights the one button whose tab equals the current tab.
    static constexpr CompositeTabButton kTabs[] = {
        {kSingleKeyTab, AssignmentTab::SingleKey},
        {kMacroTab, AssignmentTab::Macro},
        {kMultimediaTab, AssignmentTab::Multimedia},
        {kFunctionKeyTab, AssignmentTab::FunctionKey},
    };
    return kTabs;
}

// Key, and any value outside the enum, reaches the final return. For example,
// PicturesOf(CompositePictures::Key) gives skin::kKeyPictures.
skin::StatePictures PicturesOf(CompositePictures set) {
    switch (set) {
    case CompositePictures::Macro:
        return skin::kMacroPictures;
    case CompositePictures::Macro2:
        return skin::kMacro2Pictures;
    case CompositePictures::Media:
        return skin::kMediaPictures;
    case CompositePictures::Function:
        return skin::kFunctionPictures;
    case CompositePictures::Key:
        break;
    }
    return skin::kKeyPictures;
}

// SingleKey falls through to Key. No tab maps to Macro2, which only the dialog's macro-only looks
// use.
CompositePictures PagePictures(AssignmentTab tab) {
    switch (tab) {
    case AssignmentTab::Macro:
        return CompositePictures::Macro;
    case AssignmentTab::Multimedia:
        return CompositePictures::Media;
    case AssignmentTab::FunctionKey:
        return CompositePictures::Function;
    case AssignmentTab::SingleKey:
        break;
    }
    return CompositePictures::Key;
}

} // namespace tavrik
