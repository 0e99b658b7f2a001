/*
 * Builds the profile menu: the default profile, a separator, then one entry per hardware profile
 * captioned with the store file name, with the active one checked.
 */
#include "profile/profile_menu.h"

#include "assign/key_function_entry.h"
#include "profile/native_path.h"
#include "profile/profile_messages.h"

namespace tavrik {

ProfileMenu BuildProfileMenu(int activeProfileIndex, const StoragePaths& paths) {
    ProfileMenu menu;
    menu.items.push_back(
        {kDefaultProfileCommand, Translated(profile_text::kDefaultProfileCaption)});
    menu.items.push_back({0, {}});
    const std::u16string storeName = PathText(paths.storeFile.filename());
    for (int i = 0; i < static_cast<int>(kHardwareProfileCount); ++i)
        menu.items.push_back({kFirstHardwareProfileCommand + i, storeName});

    // Index i skips the default entry and the separator to land on i+2, so 1 gives 3; a negative
    // index checks the default. An index of 3 or more leaves checkedPosition and caption
    // untouched.
    const size_t position =
        activeProfileIndex < 0 ? 0 : static_cast<size_t>(activeProfileIndex) + 2;
    if (position < menu.items.size()) {
        menu.checkedPosition = position;
        menu.caption = menu.items[position].caption;
    }
    menu.tooltip = Translated(profile_text::kCurrentProfileTooltip, {menu.caption});
    return menu;
}

} // namespace tavrik
