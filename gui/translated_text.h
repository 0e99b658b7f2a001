#pragma once
// A text marked with TAVRIK_UI_TEXT as the widgets show it: in the window's language, its
// Chinese source where no translator has it. No text ({}) is the empty string.

#include "texts/ui_text.h"

#include <QCoreApplication>
#include <QString>

namespace tavrik {

inline QString TranslatedText(UiText text) {
    return text.source == nullptr ? QString()
                                  : QCoreApplication::translate(text.context, text.source);
}

} // namespace tavrik
