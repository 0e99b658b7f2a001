// The lighting operations against the emulated keyboard: the bytes each one leaves in the
// keyboard's LightingParams and KeyColourTable, and the frames it sends.

#include "lighting/lighting_model.h"
#include "tests/device/keyboard_rig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>

namespace tavrik {
namespace {

using test::KeyboardRig;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Command bytes as the emulated keyboard logs them. kBegin and kEnd bracket each group of lighting
// or colour frames, while kReadSettings is sent on its own before a read's bracket.
constexpr uint8_t kBegin = 1;
constexpr uint8_t kEnd = 2;
constexpr uint8_t kReadSettings = 3;
constexpr uint8_t kReadLighting = 5;
constexpr uint8_t kWriteLighting = 6;
constexpr uint8_t kReadColours = 16;
constexpr uint8_t kWriteColours = 17;

// One configuration frame as the tests look at it.
struct LoggedFrame {
    uint8_t command = 0;
    uint16_t address = 0;
    std::vector<uint8_t> data; // the data bytes the length byte covers
};

// The length byte is clamped to kFrameDataSize, so a length larger than the data area still copies
// only bytes inside the frame. A colour chunk frame with length 54 gives 54 data bytes.
LoggedFrame Parsed(const ConfigFrame& frame) {
    const size_t length = std::min<size_t>(frame[frame::kLength], kFrameDataSize);
    return {
        frame[frame::kCommand], FrameAddress(frame),
        std::vector<uint8_t>(frame.begin() + frame::kData, frame.begin() + frame::kData + length)};
}

// The offered list is zeroed before the given effects are copied to its front, so only those
// effects are offered. An empty list, as DarkKeyboardTest uses, leaves every entry zero.
emu::FirmwareConfig OfferingEffects(std::initializer_list<uint8_t> effects) {
    emu::FirmwareConfig config;
    config.offeredEffects.fill(0);
    std::copy(effects.begin(), effects.end(), config.offeredEffects.begin());
    return config;
}

// An attached keyboard and a lighting model on it.
class LightingTest : public ::testing::Test {
protected:
    // A default FirmwareConfig offers the ten effects 1-10 that the read test expects.
    explicit LightingTest(emu::FirmwareConfig config = {})
        : m_rig(std::move(config)) {}

    // The lighting model after a first read, with the frame log emptied.
    LightingModel& ReadModel(bool withKeyTable = true) {
        // EXPECT rather than ASSERT lets the test go on after a failed read. Clearing the log
        // afterwards leaves only the frames of the action under test, which every check of Frames,
        // Commands and LightingWrites counts on.
        EXPECT_EQ(m_model.ReadLightingState(withKeyTable), DeviceResult::Done);
        m_rig.log.Clear();
        return m_model;
    }

    // Reads the emulated firmware's memory directly, not through the model, so the tests can
    // compare the keyboard's bytes with the model's copy.
    emu::LightingBytes KeyboardLighting() {
        return m_rig.keyboard.WithFirmware(
            [](emu::KeyboardFirmware& f) { return f.Memory().lighting; });
    }
    // Returns the whole colour area. The key table fills its first 480 bytes, three per position
    // for 160 positions, and the tests compare only that part.
    std::array<uint8_t, emu::kColourAreaSize> KeyboardColours() {
        return m_rig.keyboard.WithFirmware(
            [](emu::KeyboardFirmware& f) { return f.Memory().colours; });
    }
    // The (address, data) of every lighting parameter write, bracket frames left out.
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> LightingWrites() const {
        std::vector<std::pair<uint16_t, std::vector<uint8_t>>> writes;
        for (const LoggedFrame& logged : Frames()) {
            if (logged.command == kWriteLighting)
                writes.emplace_back(logged.address, logged.data);
        }
        return writes;
    }
    std::vector<LoggedFrame> Frames() const {
        std::vector<LoggedFrame> frames;
        for (const ConfigFrame& frame : m_rig.log.Frames())
            frames.push_back(Parsed(frame));
        return frames;
    }
    std::vector<uint8_t> Commands() const { return m_rig.log.Commands(); }

    // Declaration order matters: m_rig and m_storedPreferences are built before m_model, whose
    // initializer takes m_rig.commands and a lambda over this. The lambda returns
    // m_storedPreferences when it is called. The {3, true} shows up as reportRateButton 3 and
    // editMode true in the read test.
    KeyboardRig m_rig;
    LightingPreferences m_storedPreferences{3, true};
    LightingModel m_model{m_rig.commands, [this] { return m_storedPreferences; }};
};

struct WriteCase {
    const char* name;
    std::function<void(LightingModel&)> action;
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> writes; // each in its own bracket
};

// Every case reads the model afresh, runs one change and expects its writes between a single
// kBegin and kEnd. The slider cases fit a speed of 25 minus the slider, floored at 0, so 20 gives
// 5 and 40 gives 0. Effects 4 and 5 add a second write of a rainbow flag, which is 0 until a reset
// has been done.
TEST_F(LightingTest, EachChangeWritesItsBytesInOneBracket) {
    const WriteCase cases[] = {
        {"speed slider 0", [](LightingModel& m) { m.SetSpeedFromSlider(0); }, {{2, {25}}}},
        {"speed slider 20", [](LightingModel& m) { m.SetSpeedFromSlider(20); }, {{2, {5}}}},
        {"speed slider 25", [](LightingModel& m) { m.SetSpeedFromSlider(25); }, {{2, {0}}}},
        {"speed slider past the end",
         [](LightingModel& m) { m.SetSpeedFromSlider(40); },
         {{2, {0}}}},
        {"brightness 13", [](LightingModel& m) { m.SetBrightness(13); }, {{1, {13}}}},
        {"brightness below 0", [](LightingModel& m) { m.SetBrightness(-3); }, {{1, {0}}}},
        {"direction right",
         [](LightingModel& m) { m.SetDirection(LightingDirection::Right); },
         {{4, {1}}}},
        {"effect 3", [](LightingModel& m) { m.SelectEffect(3); }, {{0, {3}}}},
        {"effect 4 then rainbow flag B",
         [](LightingModel& m) { m.SelectEffect(4); },
         {{0, {4}}, {23, {0}}}},
        {"effect 5 then rainbow flag A",
         [](LightingModel& m) { m.SelectEffect(5); },
         {{0, {5}}, {18, {0}}}},
        {"effect 10 by its own number", [](LightingModel& m) { m.SelectEffect(10); }, {{0, {10}}}},
        {"grid trigger",
         [](LightingModel& m) { m.SetOption(LightingOption::TriggerArea, TwoWayChoice::Second); },
         {{7, {1}}}},
        {"alternating breathing",
         [](LightingModel& m) { m.SetOption(LightingOption::Breathing, TwoWayChoice::Second); },
         {{9, {1}}}},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        LightingModel& model = ReadModel();
        // The keyboard keeps what earlier cases wrote, so the expected bytes start from a snapshot
        // taken just before this case's change.
        const emu::LightingBytes before = KeyboardLighting();
        c.action(model);

        EXPECT_EQ(LightingWrites(), c.writes);
        // One kBegin, one kWriteLighting per expected write and one kEnd; for example, the effect
        // 4 case expects begin, write, write, end.
        std::vector<uint8_t> commands{kBegin};
        commands.insert(commands.end(), c.writes.size(), kWriteLighting);
        commands.push_back(kEnd);
        EXPECT_EQ(Commands(), commands);
        emu::LightingBytes expected = before;
        // Each write here carries one byte. Applying data[0] at its address to the snapshot gives
        // the bytes the keyboard should now hold, and every other byte must be unchanged.
        for (const auto& [address, data] : c.writes)
            expected[address] = data[0];
        EXPECT_EQ(KeyboardLighting(), expected);
    }
}

// Effects run from 1 to 10 and key positions from 0 to 159. A value outside these ranges is
// refused before any frame goes out, not even a bracket.
TEST_F(LightingTest, InvalidEffectsAndPositionsSendNothing) {
    LightingModel& model = ReadModel();
    EXPECT_EQ(model.SelectEffect(0), DeviceResult::BadBlockIndex);
    EXPECT_EQ(model.SelectEffect(11), DeviceResult::BadBlockIndex);
    EXPECT_EQ(model.PaintKey(160), DeviceResult::BadBlockIndex);
    EXPECT_THAT(Frames(), IsEmpty());
}

// A choice the copy already marks is answered Done with no frames. The second of two identical
// calls is also silent, because the first one records the new value 1 in the copy.
TEST_F(LightingTest, TheMarkedChoiceSendsNothingAndTheOtherSendsOnce) {
    LightingModel& model = ReadModel(); // the factory lighting has every first choice marked
    EXPECT_EQ(model.SetOption(LightingOption::TriggerMode, TwoWayChoice::First),
              DeviceResult::Done);
    EXPECT_THAT(Frames(), IsEmpty());

    model.SetOption(LightingOption::TriggerMode, TwoWayChoice::Second);
    model.SetOption(LightingOption::TriggerMode, TwoWayChoice::Second);
    EXPECT_EQ(LightingWrites(), (decltype(LightingWrites()){{5, {1}}}));
    EXPECT_EQ(model.State().Option(LightingOption::TriggerMode), 1);
}

// A value the keyboard holds beyond the two choices marks neither, so either choice is sent.
TEST_F(LightingTest, AValueBeyondBothChoicesMarksNeither) {
    // Puts 2 straight into the firmware's trigger mode and direction bytes, a value matching
    // neither choice.
    m_rig.keyboard.WithFirmware([](emu::KeyboardFirmware& f) {
        f.Memory().lighting[lighting_byte::kTriggerMode] = 2;
        f.Memory().lighting[lighting_byte::kDirection] = 2;
    });
    LightingModel& model = ReadModel();
    for (const TwoWayChoice choice : {TwoWayChoice::First, TwoWayChoice::Second})
        EXPECT_FALSE(model.State().Marks(LightingOption::TriggerMode, choice));
    for (const LightingDirection direction : {LightingDirection::Left, LightingDirection::Right})
        EXPECT_FALSE(model.State().Marks(direction));

    model.SetOption(LightingOption::TriggerMode, TwoWayChoice::First);
    model.SetDirection(LightingDirection::Right);
    // Both choices go out, even though First is 0 and Right is 1. From then on, the copy marks
    // only the choice that was sent.
    EXPECT_EQ(LightingWrites(), (decltype(LightingWrites()){{5, {0}}, {4, {1}}}));
    EXPECT_TRUE(model.State().Marks(LightingOption::TriggerMode, TwoWayChoice::First));
    EXPECT_FALSE(model.State().Marks(LightingOption::TriggerMode, TwoWayChoice::Second));
    EXPECT_TRUE(model.State().Marks(LightingDirection::Right));
    EXPECT_FALSE(model.State().Marks(LightingDirection::Left));
}

// The 480 key bytes travel as nine 54-byte chunks: eight full chunks carry 432 bytes, and the
// ninth carries the last 48 followed by six padding zeros, 486 bytes in all. With kBegin and kEnd,
// that makes 11 frames per call.
TEST_F(LightingTest, AllKeysGoOutInNineChunksWithThePaddingZero) {
    LightingModel& model = ReadModel();
    for (bool lit : {false, true}) {
        SCOPED_TRACE(lit ? "lit" : "dark");
        m_rig.log.Clear();
        model.SetAllKeys(lit);

        const std::vector<LoggedFrame> frames = Frames();
        ASSERT_EQ(frames.size(), 11u);
        EXPECT_EQ(frames.front().command, kBegin);
        EXPECT_EQ(frames.back().command, kEnd);
        const uint8_t value = lit ? 0xFF : 0x00;
        for (int chunk = 0; chunk < kColourChunkCount; ++chunk) {
            // Chunk frames follow the kBegin at index 0, and each chunk's address is its byte
            // offset, chunk * 54.
            const LoggedFrame& written = frames[static_cast<size_t>(chunk) + 1];
            EXPECT_EQ(written.command, kWriteColours);
            EXPECT_EQ(written.address, chunk * 54);
            ASSERT_EQ(written.data.size(), 54u);
            const size_t keyBytes = chunk == kColourChunkCount - 1 ? 48 : 54;
            EXPECT_THAT(std::vector(written.data.begin(), written.data.begin() + keyBytes),
                        Each(value));
            EXPECT_THAT(std::vector(written.data.begin() + keyBytes, written.data.end()),
                        Each(0x00));
        }
        const auto colours = KeyboardColours();
        EXPECT_THAT(std::vector(colours.begin(), colours.begin() + 480), Each(value));
        EXPECT_THAT(model.State().colours.Bytes(), Each(value));
    }
}

TEST_F(LightingTest, AGivenColourTableReachesTheKeyboardByteForByte) {
    LightingModel& model = ReadModel();
    KeyColourTable colours;
    // Each position gets a different triple, so a byte out of place shows; the casts keep the low
    // 8 bits.
    for (KeyPosition position = 0; position < kKeyPositionCount; ++position)
        colours.SetTriple(position,
                          {static_cast<uint8_t>(position), static_cast<uint8_t>(~position),
                           static_cast<uint8_t>(position * 7 + 1)});
    m_rig.log.Clear();

    EXPECT_EQ(model.SetKeyColours(colours), DeviceResult::Done);
    const std::vector<LoggedFrame> frames = Frames();
    ASSERT_EQ(frames.size(), 2u + kColourChunkCount);
    EXPECT_EQ(frames.front().command, kBegin);
    EXPECT_EQ(frames.back().command, kEnd);
    const auto keyboard = KeyboardColours();
    EXPECT_TRUE(std::equal(colours.Bytes().begin(), colours.Bytes().end(), keyboard.begin()));
    EXPECT_EQ(model.State().colours, colours);
    // Position 159 gives 159, then ~159 = 0x60 = 96, then 159 * 7 + 1 = 1114, whose low byte is
    // 90.
    EXPECT_EQ(model.State().colours.Triple(159), (ColourTriple{159, 96, 90}));
}

TEST_F(LightingTest, PaintKeyWritesOneTripleByTheTool) {
    LightingModel& model = ReadModel();
    model.SetAllKeys(false);
    m_rig.log.Clear();

    // Position 37's triple starts at byte 37 * 3 = 111, so the write covers bytes 111-113. The
    // tool the model starts with lights the key, writing 1 to each byte.
    model.PaintKey(37);
    EXPECT_EQ(KeyboardColours()[111], 1);
    EXPECT_EQ(KeyboardColours()[113], 1);
    EXPECT_TRUE(model.State().colours.KeyLit(37));
    model.SetKeyLightTool(KeyLightTool::Darken);
    model.PaintKey(37);
    EXPECT_EQ(KeyboardColours()[111], 0);
    EXPECT_FALSE(model.State().colours.KeyLit(37));

    // Two changes of one frame each, both bracketed (begin, write, end twice), so the writes sit
    // at indices 1 and 4.
    const std::vector<LoggedFrame> frames = Frames();
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[1].command, kWriteColours);
    EXPECT_EQ(frames[1].address, 111);
    EXPECT_THAT(frames[1].data, ElementsAre(1, 1, 1));
    EXPECT_THAT(frames[4].data, ElementsAre(0, 0, 0));
}

// Reset goes out in three brackets. The first holds the eleven default bytes from address 0
// (effect 9, brightness 0x14 = 20, speed 5, the rest zero). The second writes effect 9 again on
// its own, and the third sends the lit key table in nine chunks.
TEST_F(LightingTest, ResetWritesTheDefaultsSelectsEffectNineAndLightsEveryKey) {
    LightingModel& model = ReadModel();
    model.SetBrightness(3);
    model.SetAllKeys(false);
    m_rig.log.Clear();

    EXPECT_EQ(model.ResetLighting(), DeviceResult::Done);

    EXPECT_EQ(LightingWrites(), (decltype(LightingWrites()){
                                    {0, {0x09, 0x14, 0x05, 0, 0, 0, 0, 0, 0, 0, 0}}, {0, {9}}}));
    std::vector<uint8_t> expected{kBegin,         kWriteLighting, kEnd,  kBegin,
                                  kWriteLighting, kEnd,           kBegin};
    expected.insert(expected.end(), 9, kWriteColours);
    expected.push_back(kEnd);
    EXPECT_EQ(Commands(), expected);
    const emu::LightingBytes lighting = KeyboardLighting();
    EXPECT_THAT(std::vector(lighting.begin(), lighting.begin() + 11),
                ElementsAre(9, 20, 5, 0, 0, 0, 0, 0, 0, 0, 0));
    const auto colours = KeyboardColours();
    EXPECT_THAT(std::vector(colours.begin(), colours.begin() + 480), Each(0xFF));

    const LightingState& state = model.State();
    EXPECT_EQ(state.effect, 9);
    EXPECT_EQ(state.brightness, 20);
    // The stored speed 5 reads back as slider 20, the inverse of the slider mapping in the first
    // test.
    EXPECT_EQ(SliderFromSpeed(state.speed), 20);
    EXPECT_EQ(state.rainbowA, 1);
    EXPECT_EQ(state.rainbowB, 1);

    // From now on the rainbow effects carry their flag.
    m_rig.log.Clear();
    model.SelectEffect(5);
    EXPECT_EQ(LightingWrites(), (decltype(LightingWrites()){{0, {5}}, {18, {1}}}));
}

// Without a reset, choosing either rainbow effect writes its flag byte as 0, so both bytes read 0
// on the keyboard afterwards.
TEST_F(LightingTest, RainbowFlagsAreZeroUntilAReset) {
    LightingModel& model = ReadModel();
    model.SelectEffect(4);
    model.SelectEffect(5);
    EXPECT_EQ(KeyboardLighting()[23], 0);
    EXPECT_EQ(KeyboardLighting()[18], 0);
}

// A keyboard that offers only effects 1, 2 and 3.
class PlainKeyboardTest : public LightingTest {
protected:
    PlainKeyboardTest()
        : LightingTest(OfferingEffects({1, 2, 3})) {}
};

// Only the defaults bracket goes out, with neither the repeated effect write nor the key table.
// The copy still reports effect 9, because the default bytes put 9 in the effect byte.
TEST_F(PlainKeyboardTest, ResetWithoutEffectsNineAndSixSendsOnlyTheDefaults) {
    LightingModel& model = ReadModel();
    model.ResetLighting();
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kBegin, kWriteLighting, kEnd}));
    EXPECT_EQ(model.State().effect, 9); // what the keyboard now runs
}

// Asking for the key table is not enough here. With this offer list, the read sends no colour
// chunk reads, only the settings read and the lighting read in its bracket, and the effect list
// comes from the offer.
TEST_F(PlainKeyboardTest, ReadingWithTheKeyTableSkipsItWithoutThePerKeyEffect) {
    m_rig.log.Clear();
    m_model.ReadLightingState(true);
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kReadSettings, kBegin, kReadLighting, kEnd}));
    EXPECT_THAT(m_model.Effects().Effects(), ElementsAre(1, 2, 3));
}

class DarkKeyboardTest : public LightingTest {
protected:
    DarkKeyboardTest()
        : LightingTest(OfferingEffects({})) {}
};

// An all-zero offer yields an empty list, and IndexOf answers -1 for an effect not in it.
TEST_F(DarkKeyboardTest, NoOfferedEffectsGiveAnEmptyList) {
    LightingModel& model = ReadModel();
    EXPECT_TRUE(model.Effects().Empty());
    EXPECT_EQ(model.Effects().IndexOf(1), -1);
}

// A full read sends the settings read first, then, inside one bracket, the nine colour chunks
// before the lighting parameters. The model takes the raw bytes: speed stays 8, not a slider
// value.
TEST_F(LightingTest, ReadTakesTheKeyboardsParametersTableAndPreferences) {
    m_rig.keyboard.WithFirmware([](emu::KeyboardFirmware& f) {
        emu::KeyboardMemory& memory = f.Memory();
        // Bytes 3 and 6 hold 3 and 6, values that no expected field has, so the expectations also
        // show that those bytes are not taken as direction or options.
        memory.lighting = {5, 17, 8, 3, 1, 1, 6, 1, 1, 1};
        // The counting wraps at 256, since the values are uint8_t; the expected vector counts the
        // same way.
        std::iota(memory.colours.begin(), memory.colours.begin() + 480, uint8_t{0});
    });
    m_rig.log.Clear();

    EXPECT_EQ(m_model.ReadLightingState(true), DeviceResult::Done);

    std::vector<uint8_t> expected{kReadSettings, kBegin};
    expected.insert(expected.end(), 9, kReadColours);
    expected.insert(expected.end(), {kReadLighting, kEnd});
    EXPECT_EQ(Commands(), expected);
    const LightingState& state = m_model.State();
    EXPECT_EQ(state.effect, 5);
    EXPECT_EQ(state.brightness, 17);
    EXPECT_EQ(state.speed, 8);
    EXPECT_EQ(state.direction, 1);
    EXPECT_THAT(state.options, ElementsAre(1, 1, 1, 1));
    const auto table = state.colours.Bytes();
    std::vector<uint8_t> counting(480);
    std::iota(counting.begin(), counting.end(), uint8_t{0});
    EXPECT_THAT(table, ElementsAreArray(counting));
    // The preferences come from the stored-preferences lambda, not from the keyboard.
    EXPECT_EQ(state.preferences.reportRateButton, 3);
    EXPECT_TRUE(state.preferences.editMode);
    EXPECT_THAT(m_model.Effects().Effects(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
}

// With false, the colour reads are left out, and the copy keeps its table even though the
// keyboard's was zeroed in between.
TEST_F(LightingTest, ReadWithoutTheKeyTableLeavesTheCopyAlone) {
    LightingModel& model = ReadModel();
    const KeyColourTable before = model.State().colours;
    m_rig.keyboard.WithFirmware([](emu::KeyboardFirmware& f) { f.Memory().colours.fill(0); });

    model.ReadLightingState(false);

    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kReadSettings, kBegin, kReadLighting, kEnd}));
    EXPECT_EQ(model.State().colours, before);
}

TEST_F(LightingTest, AFailingSettingsReadStopsBeforeAnyLightingCommand) {
    LightingModel& model = ReadModel();
    model.SetBrightness(4);
    const LightingState before = model.State();
    m_rig.log.Clear();
    // The refusal covers three frames, and the log shows the settings read sent three times and
    // nothing after it. So the read gives up before its bracket, and the copy, including the
    // effect list, stays as it was.
    m_rig.keyboard.SetFault(emu::Fault::RefuseFE, 3);

    EXPECT_EQ(model.ReadLightingState(true), DeviceResult::RefusedFE);

    EXPECT_EQ(Commands(), (std::vector<uint8_t>{kReadSettings, kReadSettings, kReadSettings}));
    EXPECT_EQ(model.State().brightness, before.brightness);
    EXPECT_EQ(model.State().colours, before.colours);
    EXPECT_EQ(model.Effects().Size(), 10); // still the list of the last good read
}

TEST_F(LightingTest, AFailedColourChunkKeepsItsPartOfTheCopy) {
    LightingModel& model = ReadModel(); // the factory table: every key 0xFF
    m_rig.keyboard.WithFirmware([](emu::KeyboardFirmware& f) { f.Memory().colours.fill(0); });
    // The fifth chunk read (frame 6 after the settings read and begin) is refused three times.
    m_rig.FaultFromFrame(6, emu::Fault::RefuseFF, 3);

    EXPECT_EQ(model.ReadLightingState(true), DeviceResult::Done); // the parameters came

    // The failed chunk keeps the copy's old 0xFF bytes while every other chunk takes the
    // keyboard's zeros, and the bracket is still closed.
    const auto table = model.State().colours.Bytes();
    for (int chunk = 0; chunk < kColourChunkCount; ++chunk) {
        const auto first = table.begin() + chunk * 54;
        // The last chunk ends at 480, not 486, because the copy holds no padding.
        const auto last = table.begin() + std::min(chunk * 54 + 54, 480);
        SCOPED_TRACE(chunk);
        EXPECT_THAT(std::vector(first, last), Each(chunk == 4 ? 0xFF : 0x00));
    }
    EXPECT_EQ(Commands().back(), kEnd);
}

// A change the keyboard does not take leaves the copy holding what the keyboard holds: read
// again where the keyboard answers, as it was before the change where it does not. The failure
// is handed on before anything is read.
TEST_F(LightingTest, AFailedChangeLeavesTheCopyAsTheKeyboardHoldsIt) {
    // Each case runs its change through Change, whose failure callback records how many frames had
    // gone out. The reread must start exactly there, so nothing precedes it but the change's own
    // frames, and a Done case gets no callback and no read at all. Afterwards, the copy must match
    // the keyboard's lighting bytes and key table.
    const struct {
        const char* name;
        std::function<DeviceResult(LightingModel&)> change;
        std::function<void(KeyboardRig&)> fault;
        DeviceResult result;
    } cases[] = {
        {"brightness refused", [](LightingModel& m) { return m.SetBrightness(13); },
         [](KeyboardRig& rig) { rig.FaultOnCommand(kWriteLighting, emu::Fault::RefuseFF); },
         DeviceResult::RefusedFF},
        {"effect refused", [](LightingModel& m) { return m.SelectEffect(3); },
         [](KeyboardRig& rig) { rig.FaultOnCommand(kWriteLighting, emu::Fault::RefuseFE); },
         DeviceResult::RefusedFE},
        {"direction written, the end of its bracket refused: the keyboard holds it",
         [](LightingModel& m) { return m.SetDirection(LightingDirection::Right); },
         [](KeyboardRig& rig) { rig.FaultOnCommand(kEnd, emu::Fault::RefuseFF); },
         DeviceResult::RefusedFF},
        {"all keys dark, the third chunk refused: the others went",
         [](LightingModel& m) { return m.SetAllKeys(false); },
         [](KeyboardRig& rig) { rig.FaultFromFrame(3, emu::Fault::RefuseFF, 3); },
         DeviceResult::RefusedFF},
        {"a key lit by the tool, the key's write lost",
         [](LightingModel& m) {
             m.SetKeyLightTool(KeyLightTool::Light);
             return m.PaintKey(30);
         },
         [](KeyboardRig& rig) { rig.FaultOnCommand(kWriteColours, emu::Fault::Silent); },
         DeviceResult::NoAnswer},
        {"speed taken",
         [](LightingModel& m) { return m.SetSpeedFromSlider(20); },
         {},
         DeviceResult::Done},
        {"direction with the keyboard unplugged",
         [](LightingModel& m) { return m.SetDirection(LightingDirection::Left); },
         [](KeyboardRig& rig) { rig.keyboard.Unplug(); }, DeviceResult::NoKeyboard},
    };
    m_rig.keyboard.WithFirmware(
        [](emu::KeyboardFirmware& f) { f.Memory().lighting[lighting_byte::kDirection] = 1; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadModel();
        // The speed case has no fault; an empty std::function tests false and is skipped.
        if (c.fault)
            c.fault(m_rig);
        std::optional<size_t> framesBeforeFailure;
        const DeviceResult result = m_model.Change(c.change, [&](DeviceResult failed) {
            EXPECT_EQ(failed, c.result);
            framesBeforeFailure = m_rig.log.Frames().size();
        });
        m_rig.log.BeforeFrame({});
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(framesBeforeFailure.has_value(), c.result != DeviceResult::Done);
        const std::vector<uint8_t> commands = Commands();
        // For a Done case, find returns the end, which value_or(commands.size()) expects. For a
        // failure, the first settings read must be the frame right after those counted in the
        // callback.
        const auto firstRead = std::ranges::find(commands, kReadSettings);
        EXPECT_EQ(static_cast<size_t>(firstRead - commands.begin()),
                  framesBeforeFailure.value_or(commands.size()));
        const LightingState& copy = m_model.State();
        const emu::LightingBytes held = KeyboardLighting();
        EXPECT_EQ(copy.effect, held[lighting_byte::kEffect]);
        EXPECT_EQ(copy.brightness, held[lighting_byte::kBrightness]);
        EXPECT_EQ(copy.speed, held[lighting_byte::kSpeed]);
        EXPECT_EQ(copy.direction, held[lighting_byte::kDirection]);
        // Each option's enum value serves as its byte address in the lighting bytes.
        for (const LightingOption option : kLightingOptions)
            EXPECT_EQ(copy.Option(option), held[static_cast<size_t>(option)]);
        const auto colours = KeyboardColours();
        EXPECT_THAT(copy.colours.Bytes(),
                    ElementsAreArray(colours.begin(), colours.begin() + kKeyColourTableBytes));
    }
}

// The lookup answers only for section "Mode" with the effect number in decimal as the key. Both
// misses, effect 1 with this lookup and effect 3 with an empty one, give "1", so an empty lookup
// counts as a miss.
TEST(EffectNameTest, TakesTheModeSectionAndFallsBackToOne) {
    const SkinValueLookup skin = [](std::u16string_view section,
                                    std::u16string_view key) -> std::optional<std::u16string> {
        if (section == u"Mode" && key == u"10")
            return u"自定义";
        return std::nullopt;
    };
    EXPECT_EQ(EffectName(10, skin), u"自定义");
    EXPECT_EQ(EffectName(1, skin), u"1");
    EXPECT_EQ(EffectName(3, {}), u"1");
}

} // namespace
} // namespace tavrik
