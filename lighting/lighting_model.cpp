#include "lighting/lighting_model.h"

#include "device/frame_exchange.h"
#include "device/lighting_readout.h"

#include <array>

namespace tavrik {

namespace {

// The first result that is not Done, or Done.
DeviceResult Then(DeviceResult earlier, DeviceResult later) {
    return earlier != DeviceResult::Done ? earlier : later;
}

// What the lighting reset writes from address 0: effect 9, brightness 20, speed 5, then
// direction left and every option at its first choice. Bytes 6 and 10 have no meaning to the
// keyboard in these effects and are never read back; they go out as 0 like every other
// unused byte, so the keyboard is left with a known value there.
constexpr std::array<uint8_t, 11> kResetFrame = {0x09, 0x14, 0x05, 0x00, 0x00, 0x00,
                                                 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr uint8_t kResetBrightness = kResetFrame[lighting_byte::kBrightness];
constexpr uint8_t kResetSpeed = kResetFrame[lighting_byte::kSpeed];
static_assert(kResetFrame[lighting_byte::kEffect] == kResetEffect);
static_assert(kResetFrame.size() == lighting_byte::kBreathing + 2);

} // namespace

LightingModel::LightingModel(DeviceCommands& commands, LightingPreferencesSource preferences)
    : m_commands(commands)
    , m_preferences(std::move(preferences)) {}

template <typename Body>
DeviceResult LightingModel::Bracketed(Body&& body) {
    // No other thread's frames between begin and end.
    return m_commands.Exchange().RunBracketed([&] {
        const DeviceResult begin = m_commands.BeginConfiguration();
        const DeviceResult work = body();
        return Then(Then(begin, work), m_commands.EndConfiguration());
    });
}

DeviceResult LightingModel::WriteByte(uint16_t address, uint8_t value) {
    const std::array<uint8_t, 1> data{value};
    return m_commands.WriteLighting(data, address);
}

DeviceResult LightingModel::SelectEffect(int effect) {
    if (!IsEffect(effect))
        return DeviceResult::BadBlockIndex;
    // Every effect, 10 included, is selected by its own number at byte 0; that is also what a
    // read gives back, so the panel shows the effect the user chose.
    m_state.effect = static_cast<uint8_t>(effect);
    return Bracketed([&] {
        DeviceResult result = WriteByte(lighting_byte::kEffect, m_state.effect);
        if (effect == kRainbowBreathingEffect)
            result = Then(result, WriteByte(lighting_byte::kRainbowB, m_state.rainbowB));
        if (effect == kRainbowReactiveEffect)
            result = Then(result, WriteByte(lighting_byte::kRainbowA, m_state.rainbowA));
        return result;
    });
}

DeviceResult LightingModel::SetBrightness(int level) {
    m_state.brightness = ClampLevel(level);
    return Bracketed([&] { return WriteByte(lighting_byte::kBrightness, m_state.brightness); });
}

DeviceResult LightingModel::SetSpeedFromSlider(int position) {
    m_state.speed = SpeedFromSlider(position);
    return Bracketed([&] { return WriteByte(lighting_byte::kSpeed, m_state.speed); });
}

DeviceResult LightingModel::SetDirection(LightingDirection direction) {
    m_state.direction = static_cast<uint8_t>(direction);
    return Bracketed([&] { return WriteByte(lighting_byte::kDirection, m_state.direction); });
}

DeviceResult LightingModel::SetOption(LightingOption option, TwoWayChoice choice) {
    if (m_state.Marks(option, choice))
        return DeviceResult::Done;
    const auto value = static_cast<uint8_t>(choice);
    m_state.SetOptionValue(option, value);
    return Bracketed([&] { return WriteByte(static_cast<uint16_t>(option), value); });
}

DeviceResult LightingModel::PaintKey(KeyPosition position) {
    if (position >= kKeyPositionCount)
        return DeviceResult::BadBlockIndex;
    const uint8_t value = m_state.tool == KeyLightTool::Light ? kKeyLitByTool : kKeyDark;
    m_state.colours.SetKey(position, value);
    const std::array<uint8_t, kColourTripleSize> triple{value, value, value};
    return Bracketed([&] { return m_commands.WriteKeyColours(position, triple); });
}

DeviceResult LightingModel::SetAllKeys(bool lit) {
    m_state.colours.Fill(lit ? kKeyLitAll : kKeyDark);
    return Bracketed([&] { return WriteColourTable(); });
}

DeviceResult LightingModel::SetKeyColours(const KeyColourTable& colours) {
    m_state.colours = colours;
    return Bracketed([&] { return WriteColourTable(); });
}

DeviceResult LightingModel::WriteColourTable() {
    DeviceResult result = DeviceResult::Done;
    for (int chunk = 0; chunk < kColourChunkCount; ++chunk) {
        const ColourChunkBytes bytes = m_state.colours.Chunk(chunk);
        result = Then(result, m_commands.WriteKeyColours(KeyColourTable::ChunkStart(chunk), bytes));
    }
    return result;
}

DeviceResult LightingModel::WriteResetFrame() {
    return Bracketed([&] { return m_commands.WriteLighting(kResetFrame, lighting_byte::kEffect); });
}

DeviceResult LightingModel::ResetLighting() {
    return m_commands.Exchange().RunBracketed([this] { return ResetLightingLocked(); });
}

DeviceResult LightingModel::ResetLightingLocked() {
    DeviceResult result = WriteResetFrame();
    // The keyboard now runs effect 9 whether or not it lists it; the copy follows the keyboard.
    m_state.effect = kResetEffect;
    if (m_state.effects.Offers(kResetEffect))
        result = Then(result, SelectEffect(kResetEffect));
    m_state.brightness = kResetBrightness;
    m_state.speed = kResetSpeed;
    m_state.direction = static_cast<uint8_t>(LightingDirection::Left);
    m_state.options.fill(static_cast<uint8_t>(TwoWayChoice::First));
    m_state.rainbowA = 1;
    m_state.rainbowB = 1;
    if (m_state.effects.Offers(kPerKeyEffect))
        result = Then(result, SetAllKeys(true));
    return result;
}

DeviceResult LightingModel::Change(const std::function<DeviceResult(LightingModel&)>& change,
                                   const std::function<void(DeviceResult)>& failed) {
    const LightingState before = m_state;
    const DeviceResult result = change(*this);
    if (result == DeviceResult::Done)
        return result;
    if (failed)
        failed(result);
    const bool coloursTouched = !(m_state.colours == before.colours);
    const KeyLightTool tool = m_state.tool;
    m_state = before;
    m_state.tool = tool;
    ReadLightingState(coloursTouched);
    return result;
}

void LightingModel::TakeParameters(const LightingParamsBytes& params) {
    m_state.effect = params[lighting_byte::kEffect];
    m_state.brightness = params[lighting_byte::kBrightness];
    m_state.speed = params[lighting_byte::kSpeed];
    m_state.direction = params[lighting_byte::kDirection];
    for (LightingOption option : kLightingOptions)
        m_state.SetOptionValue(option, params[static_cast<size_t>(option)]);
}

DeviceResult LightingModel::ReadLightingState(bool withKeyTable) {
    LightingReadout readout;
    // A settings read that fails leaves this copy in place, so taking it back keeps the
    // previous settings and effect list.
    readout.settings = m_settings;
    const DeviceResult result = ReadLightingAreas(m_commands, withKeyTable, readout);
    m_settings = readout.settings;
    m_state.effects = EffectList(m_settings);
    for (int chunk = 0; chunk < kColourChunkCount; ++chunk) {
        if (const auto& bytes = readout.colourChunks[static_cast<size_t>(chunk)])
            m_state.colours.StoreChunk(chunk, *bytes);
    }
    if (readout.params)
        TakeParameters(*readout.params);
    if (m_preferences)
        m_state.preferences = m_preferences();
    return result;
}

} // namespace tavrik
