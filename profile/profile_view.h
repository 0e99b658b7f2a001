#pragma once
// What the profile operations tell whoever shows the live profile: the key descriptions and the
// profile caption changed, there are unsaved edits or none. The desktop program's keyboard editor
// turns these into queued signals for its window; a program without a view (the command line)
// leaves the store without one, and this class as it stands then shows nothing.
//
// Every member is called on the thread that runs the profile operation (the desktop program's
// keyboard worker, a test's own thread), never on the desktop window's thread; none may block on
// the profile lock.

#include <string_view>

namespace tavrik {

class ProfileView {
public:
    virtual ~ProfileView() = default;

    // The live profile's key functions changed: describe the key and macro-key buttons from the
    // active layer again. Called with the profile lock held.
    virtual void KeyDescriptionsChanged() {}
    // The caption and tooltip of the profile button.
    virtual void ProfileCaptionChanged(std::u16string_view /*caption*/,
                                       std::u16string_view /*tooltip*/) {}
    // Unsaved edits exist or not (the Apply button is enabled exactly then). Told at every
    // ProfileStore::SetModified, whether the state changed or not.
    virtual void ModifiedChanged(bool /*modified*/) {}

    // A key's assignment is being edited; switching the hardware profile is refused meanwhile.
    // Any thread; never blocks.
    virtual bool IsKeyAssignmentOpen() const { return false; }
};

} // namespace tavrik
