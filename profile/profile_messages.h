#pragma once
// The texts this subsystem shows to the user, exactly as the keyboard's users know them.

#include "texts/ui_text.h"

namespace tavrik::profile_text {

// With the file's path.
inline constexpr UiText kFormatErrorRestoringDefaults =
    TAVRIK_UI_TEXT("profile", "文件格式错误，恢复为默认值: \n  %1");
inline constexpr UiText kImportFailed = TAVRIK_UI_TEXT("profile", "文件格式错误，导入失败! ");
inline constexpr UiText kCloseEditorFirst =
    TAVRIK_UI_TEXT("profile", "当快速切换情景模式时，您首先必须关闭编辑对话框.");
inline constexpr UiText kSaveProfileQuestion =
    TAVRIK_UI_TEXT("profile", "是否保存这个情景模式所做的设定? ");
inline constexpr UiText kDefaultProfileCaption = TAVRIK_UI_TEXT("profile", "<默认情景模式>");
// With the caption of the profile in force.
inline constexpr UiText kCurrentProfileTooltip = TAVRIK_UI_TEXT("profile", "当前情景模式: %1");
// The name "添加" proposes for a new profile file; the user may change it before it is written.
inline constexpr UiText kNewProfileFileName = TAVRIK_UI_TEXT("profile", "新情景模式");
// With the number of the profile manager's checked row (from 1) when the keyboard refuses it.
inline constexpr UiText kProfileNotSelected =
    TAVRIK_UI_TEXT("profile", "键盘没有切换到第 %1 行的情景模式，键盘上的设定没有改变。");
// A line of its own after that when the row lies beyond the keyboard's profiles.
inline constexpr UiText kOnlyThreeProfiles = TAVRIK_UI_TEXT("profile", "键盘只有三个情景模式。");
// What the profile manager's list says about a row's file.
inline constexpr UiText kFileMissing = TAVRIK_UI_TEXT("profile", "文件不存在");
inline constexpr UiText kFileDamaged = TAVRIK_UI_TEXT("profile", "文件格式错误");
inline constexpr UiText kFileUnreadable = TAVRIK_UI_TEXT("profile", "无法读取文件");
// With the file's path.
inline constexpr UiText kCannotWriteFile = TAVRIK_UI_TEXT("profile", "无法保存文件: %1");

} // namespace tavrik::profile_text
