#pragma once
// Messages the device link shows to the user, exactly as the keyboard's users know them.

#include "texts/ui_text.h"

namespace tavrik {

// "Reading the default keyboard layout failed": shown once per arrival when command 15 fails.
inline constexpr UiText kDefaultLayoutReadFailed = TAVRIK_UI_TEXT("device", "读取默认键盘布局失败");

} // namespace tavrik
