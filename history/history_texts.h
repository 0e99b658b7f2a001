#pragma once
// Every text of the undo history and of the list of changes waiting for Apply, as the program
// shows them.

#include "texts/ui_text.h"

namespace tavrik::history_text {

// The Button Menu's items: with the step's name, or alone when there is no step.
inline constexpr UiText kUndo = TAVRIK_UI_TEXT("history", "撤销");
inline constexpr UiText kRedo = TAVRIK_UI_TEXT("history", "重做");
inline constexpr UiText kUndoStep = TAVRIK_UI_TEXT("history", "撤销: %1");
inline constexpr UiText kRedoStep = TAVRIK_UI_TEXT("history", "重做: %1");

// Steps of the live profile: the key and what it does now; the file imported.
inline constexpr UiText kAssign = TAVRIK_UI_TEXT("history", "分配 %1 → %2");
inline constexpr UiText kRestoreDefaults = TAVRIK_UI_TEXT("history", "恢复默认设置");
inline constexpr UiText kImport = TAVRIK_UI_TEXT("history", "导入 %1");
inline constexpr UiText kRevertAll = TAVRIK_UI_TEXT("history", "全部还原");

// Steps of the macro editor with the macro's name; a rename with the old and the new name, a
// loop count with the new count.
inline constexpr UiText kAddMacro = TAVRIK_UI_TEXT("history", "添加宏 %1");
inline constexpr UiText kRenameMacro = TAVRIK_UI_TEXT("history", "重命名宏 %1 → %2");
inline constexpr UiText kDeleteMacro = TAVRIK_UI_TEXT("history", "删除宏 %1");
inline constexpr UiText kLoopCount = TAVRIK_UI_TEXT("history", "循环次数 %1 → %2");
inline constexpr UiText kEditAction = TAVRIK_UI_TEXT("history", "编辑动作 %1");
inline constexpr UiText kMoveAction = TAVRIK_UI_TEXT("history", "移动动作 %1");
inline constexpr UiText kDeleteAction = TAVRIK_UI_TEXT("history", "删除动作 %1");
inline constexpr UiText kClearActions = TAVRIK_UI_TEXT("history", "清空动作 %1");
inline constexpr UiText kRecord = TAVRIK_UI_TEXT("history", "录制 %1");

// The changes waiting for Apply: a key's tooltip line ("已更改: Q → W"), the list's lines for a
// key of the active profile and of another, and for a macro.
inline constexpr UiText kChanged = TAVRIK_UI_TEXT("history", "已更改: %1 → %2");
inline constexpr UiText kActiveProfileKey = TAVRIK_UI_TEXT("history", "%1: %2 → %3");
inline constexpr UiText kOtherProfileKey = TAVRIK_UI_TEXT("history", "情景模式 %1 · %2: %3 → %4");
inline constexpr UiText kMacroAdded = TAVRIK_UI_TEXT("history", "新宏 %1");
inline constexpr UiText kMacroChanged = TAVRIK_UI_TEXT("history", "已更改的宏 %1");
inline constexpr UiText kMacroDeleted = TAVRIK_UI_TEXT("history", "已删除的宏 %1");

} // namespace tavrik::history_text
