#pragma once
// The lighting panel's controls, declared once for the panel and its tests: the ids of the
// captions, pictures, list and sliders that "Skins/Main.ini" places, and of each two-way
// option's two choices and their captions.

namespace tavrik::lighting_control {

inline constexpr int kEffects = 1146;
inline constexpr int kDirectionCaption = 1148;
inline constexpr int kLeft = 1149;
inline constexpr int kRight = 1150;
inline constexpr int kToolsCaption = 1163;
inline constexpr int kLightTool = 1164;
inline constexpr int kDarkenTool = 1165;
inline constexpr int kSpeedCaption = 1166;
inline constexpr int kEditMode = 1167;
inline constexpr int kLightingCaption = 1171;
inline constexpr int kBrightnessCaption = 1172;
inline constexpr int kBrightness = 1178;
inline constexpr int kSpeed = 1179;
inline constexpr int kKeyTriggerCaption = 1182;
inline constexpr int kAllDark = 1198;
inline constexpr int kAllLitCaption = 1199;
inline constexpr int kAllLit = 1200;
inline constexpr int kAllDarkCaption = 1201;

// A two-way option's controls: the picture of each choice, and each choice's caption.
struct OptionControls {
    int first;
    int second;
    int firstCaption;
    int secondCaption;
};

// Trigger mode: trigger, continuous.
inline constexpr OptionControls kTriggerMode{1195, 1193, 1194, 1196};
// Trigger area: single key, grid.
inline constexpr OptionControls kTriggerArea{1183, 1180, 1181, 1184};
// Press reaction: stays lit, flashes.
inline constexpr OptionControls kPressReaction{1187, 1185, 1186, 1188};
// Breathing: all keys, alternating.
inline constexpr OptionControls kBreathing{1191, 1189, 1190, 1192};

} // namespace tavrik::lighting_control
