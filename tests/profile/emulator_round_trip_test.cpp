// A whole profile through the emulated keyboard: exported from one computer's live profile,
// imported onto a fresh keyboard, read back from that keyboard and compared. What the keyboard
// can hold comes back; texts stay on the computer.

#include "emulator/emulated_hid_bridge.h"
#include "events/device_link.h"
#include "profile/device_profile_keyboard.h"
#include "profile/profile_file.h"
#include "profile/profile_switcher.h"
#include "profile/profile_transfer.h"
#include "profile/text_packing.h"
#include "profile_fakes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

// The keyboard's events and the presence monitor's messages, dropped; the tests reload the
// profile themselves.
class QuietEvents : public KeyboardEventSink, public UserPrompts {
public:
    void ReloadFromKeyboard() override {}
    void Hide() override {}
    bool IsReady() const override { return true; }
    void SetTrayState(int, int) override {}
    void RefreshGKeyMarks() override {}
    void SetBankLook(bool) override {}
    void RequestLightingReread() override {}
    void ShowMessage(std::u16string_view) override {}
    bool AskYesNo(std::u16string_view) override { return false; }
};

// One emulated keyboard with the program's device link and profile operations on it.
class Computer {
public:
    // The constructor returns only after the link has started, the bridge has delivered what it
    // had pending and the presence monitor has handled it, so a test's first profile operation
    // does not overlap the link's start-up.
    Computer(const std::filesystem::path& documents, uint8_t activeProfile)
        : m_bridge(Keyboard(activeProfile))
        , m_store(m_profile, StoragePathsIn(documents), m_keyboard, m_frontEnd, &m_frontEnd) {
        m_link.Start();
        m_bridge.WaitDelivered();
        m_link.Presence().WaitUntilHandled();
    }

    LiveProfile& Profile() { return m_profile; }
    ProfileStore& Store() { return m_store; }
    test::RecordingFrontEnd& FrontEnd() { return m_frontEnd; }

private:
    // Each test picks the hardware profile the fresh keyboard starts on: the exporting computer
    // uses 0, the importing one 1, the reload test 2.
    static emu::FirmwareConfig Keyboard(uint8_t activeProfile) {
        emu::FirmwareConfig config;
        config.macroCapacityUnits = 255; // room for 100 macros with their names
        config.activeProfile = activeProfile;
        return config;
    }

    // Members are built in declaration order. The link needs the bridge, facts and sinks above it,
    // and the profile keyboard needs the link's commands. The store, built last in the initializer
    // list, takes references to the profile, keyboard and front end, so moving any of these below
    // it would hand it unbuilt members.
    EmulatedHidBridge m_bridge;
    KeyboardFacts m_facts;
    QuietEvents m_quiet;
    DeviceLink m_link{m_bridge, m_facts, m_quiet, m_quiet};
    DeviceProfileKeyboard m_keyboard{m_link.Commands(), m_facts};
    LiveProfile m_profile;
    test::RecordingFrontEnd m_frontEnd;
    ProfileStore m_store;
};

constexpr ScanCode kA = 0x1E, kB = 0x30, kC = 0x2E, kD = 0x20, kE = 0x12, kF = 0x21, kG = 0x22,
                   kH = 0x23, kShift = 0x2A;

// One assignment written into the computer's profile, paired with the entry expected from the
// keyboard after the round trip. The two differ where the keyboard cannot keep a part: a
// PlayMacro's code comes back empty, and a LaunchProgram comes back as a default entry.
struct Remap {
    size_t layer;
    ScanCode key;
    KeyFunctionEntry set;      // what the computer's profile holds
    KeyFunctionEntry readBack; // what the keyboard gives back
};

// Used both to fill the profile and to build the expected read-back layers, so the two sides
// cannot drift apart. Only layers 0 to 2 are touched, and layer 2's kA and layer 0's kD reuse keys
// remapped on another layer.
std::vector<Remap> Remaps() {
    using T = KeyFunctionType;
    return {
        {0, kA, {.type = T::SingleKey, .value = kB}, {.type = T::SingleKey, .value = kB}},
        {0, kB, {.type = T::SingleKey, .value = kShift}, {.type = T::SingleKey, .value = kShift}},
        {0, kC, {.type = T::Disabled}, {.type = T::Disabled}},
        {1, kD, {.type = T::PlayMacro, .code = 3, .value = 7}, {.type = T::PlayMacro, .value = 7}},
        {1, kE, {.type = T::StopMacro}, {.type = T::StopMacro}},
        {1, kF, {.type = T::Multimedia, .value = 1}, {.type = T::Multimedia, .value = 1}},
        {2, kG, {.type = T::FunctionKey, .value = 3}, {.type = T::FunctionKey, .value = 3}},
        {2, kH, {.type = T::PlayMacro, .value = 100}, {.type = T::PlayMacro, .value = 100}},
        // Texts stay on the computer: a program key keeps its default function, a text block
        // key sends nothing.
        {2, kA, {.type = T::LaunchProgram}, {}},
        {0, kD, {.type = T::TextBlock}, {.type = T::Disabled}},
    };
}

// Flat entry number across layers. For example, layer 1 and kD give 1 * kLayerSlots +
// KeyIndexFromScan(0x20).
size_t EntryNumber(size_t layer, ScanCode key) {
    return layer * kLayerSlots + KeyIndexFromScan(key);
}

// Deterministic, so the test can rebuild the original profile after the exporting computer is gone
// and compare against it. Texts are only set on entries whose function CarriesText accepts.
void FillProfile(LiveProfile& profile) {
    for (const Remap& remap : Remaps()) {
        profile.Record().Entry(EntryNumber(remap.layer, remap.key)) = remap.set;
        if (CarriesText(remap.set))
            profile.Texts().Set(EntryNumber(remap.layer, remap.key), u"text of a key");
    }
    // A change outside the Remaps list. The read-back comparison builds its expected layers from
    // Remaps alone.
    profile.Record().Entry(EntryNumber(3, kA)) = {.type = KeyFunctionType::Disabled};
    // The expected layers take this macro-key slot from EmptyLayerWithMacroKeyCodes and not from
    // this assignment.
    profile.Record().layers[0][MacroKeySlot(0, false)] = {
        .type = KeyFunctionType::PlayMacro, .code = 1, .value = 1};
    // One hundred macros with ids 1 to 100, the most a profile file accepts, since 101 is rejected
    // by validation. Names repeat every ten ids: id 13 gets the digit '3'. The first action's
    // delay is 10 * id ms, so id 7 waits 70 ms.
    for (uint16_t id = 1; id <= 100; ++id) {
        MacroRecord macro;
        macro.name = u"宏" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10));
        macro.id = id;
        macro.loopCount = static_cast<uint8_t>(id);
        macro.actions = {{static_cast<uint32_t>(10 * id), kA, KeyDirection::Press},
                         {0, kA, KeyDirection::Release}};
        profile.Macros().push_back(macro);
    }
}

TEST(EmulatorRoundTrip, ExportImportAndReadBackKeepWhatTheKeyboardHolds) {
    test::TempFolder documents;
    const auto backup = documents / "backup.tvk";
    {
        Computer first(documents.Path(), 0);
        FillProfile(first.Profile());
        ASSERT_TRUE(ExportProfile(first.Store(), backup));
    }

    test::TempFolder otherDocuments;
    // The second keyboard starts on hardware profile 1, not 0, so the import cannot pass by
    // matching the exporter's state.
    Computer second(otherDocuments.Path(), 1);
    ASSERT_EQ(ImportProfile(second.Store(), backup), ImportOutcome::Downloaded);
    EXPECT_TRUE(second.FrontEnd().messages.empty());
    LiveProfile original;
    FillProfile(original);
    // Texts are restored from the file on the computer even though the keyboard never holds them.
    EXPECT_EQ(second.Profile().Texts(), original.Texts());

    const auto readBackPath = otherDocuments / "read back.tvk";
    // Reading the keyboard into a new file and loading that file isolates what the keyboard itself
    // kept from what the importing computer still remembers.
    ASSERT_TRUE(second.Store().ReadKeyboardToProfileFile(readBackPath));
    LiveProfile readBack;
    ASSERT_TRUE(LoadProfileFile(readBack, readBackPath));

    // Every layer below kHardwareProfileCount starts as an empty layer with its macro-key codes,
    // and then each Remap's read-back entry is laid over it.
    KeyFunctionLayers expected{};
    for (size_t layer = 0; layer < kHardwareProfileCount; ++layer)
        expected[layer] = EmptyLayerWithMacroKeyCodes();
    for (const Remap& remap : Remaps())
        expected[remap.layer][KeyIndexFromScan(remap.key)] = remap.readBack;
    EXPECT_EQ(readBack.Record().layers, expected);
    EXPECT_EQ(readBack.Texts().Total(), 0u);

    // The macros must return in the order they were sent, each one matching the original's name,
    // id, loop count and actions.
    ASSERT_EQ(readBack.Macros().size(), 100u);
    for (size_t i = 0; i < 100; ++i) {
        const MacroRecord& got = readBack.Macros()[i];
        const MacroRecord& sent = original.Macros()[i];
        EXPECT_EQ(got.name, sent.name) << i;
        EXPECT_EQ(got.id, sent.id) << i;
        EXPECT_EQ(got.loopCount, sent.loopCount) << i;
        EXPECT_EQ(got.actions, sent.actions) << i;
    }
}

TEST(EmulatorRoundTrip, ReloadMirrorsTheKeyboardAndSwitchingSelectsItsProfile) {
    test::TempFolder documents;
    Computer computer(documents.Path(), 2);
    // On a fresh keyboard with nothing reloaded yet, saving to the store fails.
    EXPECT_FALSE(computer.Store().SaveProfileToStore());
    // A fresh keyboard yields empty layers from profile 3 onwards and no macros.
    EXPECT_TRUE(computer.Store().ReloadProfileFromKeyboard(false));
    EXPECT_EQ(computer.Profile().Record().layers[3], KeyFunctionLayer{});
    EXPECT_TRUE(computer.Profile().Macros().empty()); // a fresh keyboard holds no image

    // The edit is saved, downloaded and read back again; it must survive the whole cycle.
    computer.Profile().Record().Entry(EntryNumber(2, kA)) = {.type = KeyFunctionType::Disabled};
    EXPECT_TRUE(computer.Store().SaveProfileToStore());
    EXPECT_TRUE(computer.Store().ApplyProfileToKeyboard(false).downloaded);
    EXPECT_TRUE(computer.Store().ReloadProfileFromKeyboard(false));
    EXPECT_EQ(computer.Profile().Record().Entry(EntryNumber(2, kA)).type,
              KeyFunctionType::Disabled);

    ProfileManagerModel manager;
    ProfileSwitcher switcher(computer.Store(), manager);
    // Switching to store profile 4 succeeds but leaves the keyboard's active hardware profile at
    // 0, and the rebuilt menu caption names profile 0.
    EXPECT_TRUE(switcher.SwitchProfile(4));
    EXPECT_EQ(computer.Store().Keyboard().GetActiveProfileIndex(), 0);
    computer.Store().BuildProfileMenu();
    EXPECT_EQ(computer.FrontEnd().caption, u"$Profile0");
}

} // namespace
} // namespace tavrik
