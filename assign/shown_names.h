#pragma once
// The names of keys and of the keyboard's function keys as the window shows them. The key table
// and the function key table hold the names in Chinese, and those names are also what profile
// texts and tavrikctl read and write, so they never change; only what the window shows is looked
// up in its language.

#include "keys/key_table.h"

#include <cstdint>
#include <string>

namespace tavrik {

// The key's name (KeyNameFromScan) in the window's language.
std::u16string ShownKeyName(ScanCode scan);

// The function key's name (FunctionKeyName) in the window's language; empty for a slot without
// one.
std::u16string ShownFunctionKeyName(uint32_t slot);

} // namespace tavrik
