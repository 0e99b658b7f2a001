/*
 * Performs the reads made when a keyboard attaches: first the default key layout, then the
 * settings. Each value is stored in facts only when its read succeeds, and both results are
 * returned.
 */
#include "device/attach_reads.h"

#include "device/device_texts.h"

namespace tavrik {

namespace {

inline constexpr int kMacroCapacityUnitBytes = 128;

} // namespace

DeviceResult ReadMacroCapacity(DeviceCommands& commands, KeyboardFacts& facts) {
    DeviceSettings settings{};
    const DeviceResult result = commands.ReadSettings(settings);
    if (result == DeviceResult::Done)
        facts.SetMacroCapacity(settings[settings_byte::kMacroCapacityUnits] *
                               kMacroCapacityUnitBytes);
    return result;
}

AttachReadResults ReadAttachedKeyboard(DeviceCommands& commands, KeyboardFacts& facts,
                                       const DeviceMessageCallback& showMessage) {
    AttachReadResults results;
    KeyMapBlock layout{};
    results.defaultLayout = commands.ReadDefaultLayout(layout);
    // A failed layout read does not stop the settings read. It only shows a message when a
    // callback was given.
    if (results.defaultLayout == DeviceResult::Done)
        facts.SetDefaultLayout(layout);
    else if (showMessage)
        showMessage(Translated(kDefaultLayoutReadFailed));

    results.settings = ReadMacroCapacity(commands, facts);
    return results;
}

} // namespace tavrik
