#pragma once
// The texts of key descriptions, exactly as the main window shows them.

#include "texts/ui_text.h"

#include <string_view>

namespace tavrik::assign_text {

// The key's name and what it does ("Q按键，设定为: 单键(W)").
inline constexpr UiText kAssignedAs = TAVRIK_UI_TEXT("assign", "%1按键，设定为: %2");
// What an assigned key does: the key, the macro, the multimedia function or the function key.
inline constexpr UiText kSingleKey = TAVRIK_UI_TEXT("assign", "单键(%1)");
inline constexpr UiText kMacro = TAVRIK_UI_TEXT("assign", "宏(%1)");
inline constexpr UiText kMultimedia = TAVRIK_UI_TEXT("assign", "多媒体(%1)");
inline constexpr UiText kFunctionKey = TAVRIK_UI_TEXT("assign", "功能键(%1)");
// The macro keys are G1..G9 in every language, as printed on the keyboard.
inline constexpr std::u16string_view kMacroKeyPrefix = u"G";
// What the functions without a detail are called in short.
inline constexpr UiText kDisabled = TAVRIK_UI_TEXT("assign", "禁用");
inline constexpr UiText kLaunchProgram = TAVRIK_UI_TEXT("assign", "运行程序");
inline constexpr UiText kStopMacro = TAVRIK_UI_TEXT("assign", "停止宏");
inline constexpr UiText kTextBlock = TAVRIK_UI_TEXT("assign", "文本");

} // namespace tavrik::assign_text
