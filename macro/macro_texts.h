#pragma once
// Every text the macro subsystem shows: messages, questions and the action list's cells.

#include "texts/ui_text.h"

#include <string_view>

namespace tavrik::macro_text {

// The name a macro added in the editor takes, around its number; a macro read from the keyboard
// without a name keeps the stored form (DefaultMacroName), whatever the window's language.
inline constexpr UiText kNewMacroName = TAVRIK_UI_TEXT("macro", "宏%1");
inline constexpr UiText kTooManyMacros = TAVRIK_UI_TEXT("macro", "最大宏个数为: 100  ");
inline constexpr UiText kDelayTooLong = TAVRIK_UI_TEXT("macro", "最大延迟时间为: 40000(毫秒)  ");
inline constexpr UiText kDeleteReferencedMacro =
    TAVRIK_UI_TEXT("macro", "检测到某些按键设定指向这个宏,  \n  确实需要删除此宏?  ");
inline constexpr UiText kClearActions = TAVRIK_UI_TEXT("macro", "确实需要清空宏动作?  ");
inline constexpr UiText kMacroMemoryTooSmall = TAVRIK_UI_TEXT(
    "macro", "宏空间大小超出了硬件空间大小。\r\n请减少宏个数或宏的动作个数，然后再下载。");
inline constexpr UiText kMacroNamesLeftOut =
    TAVRIK_UI_TEXT("macro", "硬件空间紧张，取消了宏名的存储。");

// The action list: column titles and the direction cells (arrows in every language).
inline constexpr UiText kKeyColumn = TAVRIK_UI_TEXT("macro", "按键");
inline constexpr UiText kDirectionColumn = TAVRIK_UI_TEXT("macro", "动作");
inline constexpr UiText kDelayColumn = TAVRIK_UI_TEXT("macro", "延时(毫秒)");
inline constexpr std::u16string_view kPress = u"↓";
inline constexpr std::u16string_view kRelease = u"  ↑";

} // namespace tavrik::macro_text
