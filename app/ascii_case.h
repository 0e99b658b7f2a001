#pragma once
// Words of the command line and the settings compared as their users type them: the letters A-Z
// and a-z alike, every other byte as it is.

#include <algorithm>
#include <string_view>

namespace tavrik {

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    };
    return std::ranges::equal(a, b, [&lower](char x, char y) { return lower(x) == lower(y); });
}

} // namespace tavrik
