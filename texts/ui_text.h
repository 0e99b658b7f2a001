#pragma once
// A text the user reads in the desktop program. It is written in Chinese, the words the
// keyboard's users have always read, and shown in the window's language through Qt's
// translation system: lupdate collects every TAVRIK_UI_TEXT into the ".ts" files (it reads the
// macro as QT_TRANSLATE_NOOP), and Translated() looks the text up in the translators the program
// installed at start.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavrik {

struct UiText {
    const char* context; // the translation context: the part of the program the text belongs to
    const char* source;  // the Chinese text, UTF-8
};

// The text in the window's language; its Chinese source where no translator has it (no
// application, a Chinese window, a missing or damaged translation).
std::u16string Translated(UiText text);

// The same with "%1" .. "%9" replaced by the arguments, so that a translator sees the whole
// sentence around a number or a name. The replacement is one pass: a "%1" inside an argument (a
// file or macro named so) stays as it is. A marker without its argument stays too.
std::u16string Translated(UiText text, std::initializer_list<std::u16string_view> args);

} // namespace tavrik

#define TAVRIK_UI_TEXT(context, source) (::tavrik::UiText{(context), (source)})
