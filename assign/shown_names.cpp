/*
 * Turns the fixed Chinese names of keys and function keys into the names the window shows.
 * ShownKeyName looks up the key table's name among the translatable key names and translates it
 * when it is listed. ShownFunctionKeyName translates the eleven assignable function key slots by
 * index and passes every other slot's name through unchanged. Nothing here changes the stored
 * names, so profile texts keep the Chinese ones.
 */
#include "assign/shown_names.h"

#include "assign/key_function_tables.h"
#include "keys/text.h"
#include "texts/ui_text.h"

#include <algorithm>
#include <array>

namespace tavrik {

namespace {

// Every name of the key table that is Chinese, as a text to translate.
constexpr std::array kChineseKeyNames{
    TAVRIK_UI_TEXT("keys", "退格"),           TAVRIK_UI_TEXT("keys", "右边 Shift"),
    TAVRIK_UI_TEXT("keys", "空格"),           TAVRIK_UI_TEXT("keys", "上一曲"),
    TAVRIK_UI_TEXT("keys", "下一曲"),         TAVRIK_UI_TEXT("keys", "右边 Ctrl"),
    TAVRIK_UI_TEXT("keys", "静音"),           TAVRIK_UI_TEXT("keys", "计算器"),
    TAVRIK_UI_TEXT("keys", "播放/暂停"),      TAVRIK_UI_TEXT("keys", "停止播放"),
    TAVRIK_UI_TEXT("keys", "音量减"),         TAVRIK_UI_TEXT("keys", "音量加"),
    TAVRIK_UI_TEXT("keys", "主页"),           TAVRIK_UI_TEXT("keys", "右边 Alt"),
    TAVRIK_UI_TEXT("keys", "右边 Win"),       TAVRIK_UI_TEXT("keys", "电源"),
    TAVRIK_UI_TEXT("keys", "睡眠"),           TAVRIK_UI_TEXT("keys", "唤醒"),
    TAVRIK_UI_TEXT("keys", "搜索"),           TAVRIK_UI_TEXT("keys", "收藏夹"),
    TAVRIK_UI_TEXT("keys", "刷新"),           TAVRIK_UI_TEXT("keys", "停止"),
    TAVRIK_UI_TEXT("keys", "前进"),           TAVRIK_UI_TEXT("keys", "后退"),
    TAVRIK_UI_TEXT("keys", "我的电脑"),       TAVRIK_UI_TEXT("keys", "邮件"),
    TAVRIK_UI_TEXT("keys", "媒体播放器"),     TAVRIK_UI_TEXT("keys", "左摆"),
    TAVRIK_UI_TEXT("keys", "右摆"),           TAVRIK_UI_TEXT("keys", "鼠标双击"),
    TAVRIK_UI_TEXT("keys", "鼠标左键"),       TAVRIK_UI_TEXT("keys", "鼠标右键"),
    TAVRIK_UI_TEXT("keys", "鼠标中键"),       TAVRIK_UI_TEXT("keys", "缩小"),
    TAVRIK_UI_TEXT("keys", "放大"),           TAVRIK_UI_TEXT("keys", "复制"),
    TAVRIK_UI_TEXT("keys", "剪切"),           TAVRIK_UI_TEXT("keys", "粘贴"),
    TAVRIK_UI_TEXT("keys", "最小化"),         TAVRIK_UI_TEXT("keys", "最大化"),
    TAVRIK_UI_TEXT("keys", "启动Word"),       TAVRIK_UI_TEXT("keys", "启动Excel"),
    TAVRIK_UI_TEXT("keys", "启动PowerPoint"), TAVRIK_UI_TEXT("keys", "启动日历"),
};

// The function keys the assignment dialog offers (slots 0..10), as texts to translate; the
// others are named by letter and number.
constexpr std::array<UiText, kAssignableFunctionKeys> kChineseFunctionKeyNames{
    TAVRIK_UI_TEXT("assign", "打开"), TAVRIK_UI_TEXT("assign", "新建"),
    TAVRIK_UI_TEXT("assign", "撤销"), TAVRIK_UI_TEXT("assign", "保存"),
    TAVRIK_UI_TEXT("assign", "复制"), TAVRIK_UI_TEXT("assign", "剪切"),
    TAVRIK_UI_TEXT("assign", "粘贴"), TAVRIK_UI_TEXT("assign", "查找"),
    TAVRIK_UI_TEXT("assign", "全选"), TAVRIK_UI_TEXT("assign", "缩小"),
    TAVRIK_UI_TEXT("assign", "放大"),
};

} // namespace

std::u16string ShownKeyName(ScanCode scan) {
    std::u16string name = KeyNameFromScan(scan);
    // The translatable texts keep their source as UTF-8, so the name is converted before the
    // lookup, and a match needs the same bytes.
    const std::string source = Utf8From(name);
    const auto text = std::ranges::find(kChineseKeyNames, source, &UiText::source);
    // A key name not in kChineseKeyNames is returned as the key table gives it.
    return text == kChineseKeyNames.end() ? name : Translated(*text);
}

std::u16string ShownFunctionKeyName(uint32_t slot) {
    // This relies on kChineseFunctionKeyNames following kFunctionKeyTable's order for slots 0..10:
    // slot 3 gives the translation of "保存" in both.
    if (slot < kChineseFunctionKeyNames.size())
        return Translated(kChineseFunctionKeyNames[slot]);
    // Slot 11 gives "A1" untranslated; slot 16, or any slot from 29 up, gives an empty string.
    return std::u16string(FunctionKeyName(slot));
}

} // namespace tavrik
