#pragma once
// The core's texts are UTF-16, as Qt's are: handed over without re-encoding.

#include <QString>

#include <string_view>

namespace tavrik {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tavrik
