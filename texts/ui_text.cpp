/*
 * Looks up a UiText through Qt's translate and, for the argument form, fills markers into the
 * translated pattern in one left-to-right scan.
 */
#include "texts/ui_text.h"

#include <QCoreApplication>

namespace tavrik {

std::u16string Translated(UiText text) {
    return QCoreApplication::translate(text.context, text.source).toStdU16String();
}

std::u16string Translated(UiText text, std::initializer_list<std::u16string_view> args) {
    const std::u16string pattern = Translated(text);
    std::u16string result;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A non-digit after '%', a trailing '%', or "%0" gives a number outside 1..args.size(), so
        // the '%' is copied as text.
        const int number = pattern[i] == u'%' && i + 1 < pattern.size() ? pattern[i + 1] - u'0' : 0;
        if (number >= 1 && static_cast<size_t>(number) <= args.size()) {
            result += args.begin()[number - 1];
            ++i;
        } else {
            result.push_back(pattern[i]);
        }
    }
    return result;
}

} // namespace tavrik
