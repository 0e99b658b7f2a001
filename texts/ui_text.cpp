#include "texts/ui_text.h"

#include <QCoreApplication>

namespace tavrik {

std::u16string Translated(UiText text) {
    return QCoreApplication::translate(text.context, text.source).toStdU16String();
}

} // namespace tavrik
