/*
 * Replaces the profile as a whole; both paths count the replacement, but only ReleaseAll takes the
 * profile lock, so Install's caller must hold it.
 */
#include "profile/live_profile.h"

namespace tavrik {

void LiveProfile::ReleaseAll() {
    const Lock lock = LockProfile();
    ++m_replacements;
    ReleaseTexts();
    ReleaseMacros();
    ReleaseProfileRecord();
}

void LiveProfile::Install(ProfileContents&& contents) noexcept {
    ++m_replacements;
    m_record = contents.record;
    m_macros = std::move(contents.macros);
    m_texts = std::move(contents.texts);
}

} // namespace tavrik
