// The main window's image buttons: where the skin puts them, which pictures they show, what a
// click on each runs, and what they show of the keyboard (assigned keys, the bank, the active
// profile, the per-key lighting).
#include "gui/main_window.h"

#include "assign/key_description.h"
#include "assign/shown_names.h"
#include "gui/lighting_panel.h"
#include "gui/translated_text.h"
#include "keys/key_table.h"
#include "lighting/lighting_params.h"
#include "skin/panel_pictures.h"
#include "skin/skin_failure.h"
#include "skin/skin_keys.h"
#include "skin/skin_names.h"
#include "skin/skin_placement.h"
#include "skin/skin_rect.h"
#include "widgets/busy_indicator.h"

#include <algorithm>

namespace tavrik {
namespace {

// Skin keys that place the two arrow buttons. PlaceArrows reads their pictures under other keys;
// with Flip off, the left arrow's picture is "DOWN_ARROW_LEFT1".
constexpr std::u16string_view kLeftArrowKey = u"LEFT_ARROW";
constexpr std::u16string_view kRightArrowKey = u"RIGHT_ARROW";
// Text colour of the profile name caption, set on the kProfileName button in PlaceButtons.
constexpr QRgb kCaptionColour = 0xE4E4E4;
// The skin key whose rectangle PlaceBusyIndicator gives to the busy indicator.
constexpr std::u16string_view kBusyIndicatorKey = u"CONTROL_JDTSTATIC";
// F1-F4 share the top row with D1-D6, which the Flip setting swaps in.
constexpr ScanCode kF1 = 0x03B;
// ApplyFlip walks the scan codes from kF1 to kF4 inclusive, which is four keys, and disables their
// buttons while Flip is on.
constexpr ScanCode kF4 = 0x03E;
// One profile button for each profile the keyboard holds. MarkCurrentProfileButton ignores any
// index outside 0 to this count minus one.
constexpr int kHardwareProfiles = static_cast<int>(control::kProfiles.size());
constexpr int kBusyFrames = 10;
// In ShowBank only the first five G keys get a bank caption; the rest are named G6 onward.
constexpr size_t kNamedGKeys = 5;

// Frames are read in order, so the indicator gets frames 0 to kBusyFrames - 1 in the order
// PanelPictures numbers them.
std::vector<QPixmap> BusyFrames(const std::filesystem::path& skinFolder) {
    const PanelPictures pictures(skinFolder);
    std::vector<QPixmap> frames;
    for (int frame = 0; frame < kBusyFrames; ++frame)
        frames.push_back(pictures.BusyFrame(frame));
    return frames;
}

} // namespace

// Checks that each picture exists as a regular file under the skin root before anything is loaded,
// and passes the first missing one to EndProcessForMissingPicture.
void MainWindow::RequireButtonPictures() const {
    for (const std::string_view picture :
         {skin::kMainNormal, skin::kMainOver, skin::kMainDown, skin::kMainDisable, skin::kArrow,
          skin::kMainColor0, skin::kMainColor1}) {
        const std::filesystem::path file = m_files.skinRoot / picture;
        if (!std::filesystem::is_regular_file(file))
            EndProcessForMissingPicture(file);
    }
}

// Loads the five shared pictures that LooksFor combines into each button's set. A null surface is
// passed with its full path to EndProcessForMissingPicture.
void MainWindow::LoadButtonPictures() {
    const auto load = [this](std::string_view picture) {
        const SkinSurface* surface = SharedSkinSurface(m_files.skinRoot, picture);
        if (surface == nullptr) {
            EndProcessForMissingPicture(m_files.skinRoot / picture);
        }
        return surface;
    };
    m_normal = load(skin::kMainNormal);
    m_over = load(skin::kMainOver);
    m_down = load(skin::kMainDown);
    m_disable = load(skin::kMainDisable);
    m_arrow = load(skin::kArrow);
}

// Chooses the five pictures a button shows for its looks; the fifth is the one LightLamp reads as
// `lit`. Indicator and FlipLamp have m_normal in the first four places, so only lighting them
// changes their face. Plate, and any value not listed, shows m_normal in all five places.
StateImages MainWindow::LooksFor(MainLooks looks) const {
    switch (looks) {
    case MainLooks::Link:
        return {m_normal, m_over, m_disable, m_normal, m_normal};
    case MainLooks::Command:
        return {m_normal, m_over, m_down, m_normal, m_normal};
    case MainLooks::Apply:
        return {m_normal, m_over, m_down, m_disable, m_normal};
    case MainLooks::Indicator:
        return {m_normal, m_normal, m_normal, m_normal, m_over};
    case MainLooks::FlipLamp:
        return {m_normal, m_normal, m_normal, m_normal, m_disable};
    case MainLooks::Toggle:
        return {m_normal, m_over, m_down, m_normal, m_disable};
    case MainLooks::Plate:
        break;
    }
    return {m_normal, m_normal, m_normal, m_normal, m_normal};
}

// Returns the button for an id, creating it on first use with the window as its parent and Tab
// focus. The reference is bound to the map entry, so the new pointer is stored under that id.
ImageButton& MainWindow::ButtonSlot(int controlId) {
    ImageButton*& button = m_buttons[controlId];
    if (button == nullptr) {
        button = new ImageButton(this);
        button->setFocusPolicy(Qt::TabFocus);
    }
    return *button;
}

// Unlike ButtonSlot, this never creates a button: it returns nullptr for an id not yet placed.
ImageButton* MainWindow::Button(int controlId) const {
    const auto found = m_buttons.find(controlId);
    return found == m_buttons.end() ? nullptr : found->second;
}

// Creates and positions every key and control button from the skin's button section. The profile
// caption and active profile mark may have been set before the buttons existed, so the stored
// values are shown again at the end.
void MainWindow::PlaceButtons() {
    for (const KeyButton& key : KeyButtons()) {
        ImageButton& button = ButtonSlot(key.controlId);
        PlaceImageButton(button, Skin(), skin::kButtonInfo, KeyButtonSkinKey(key.scan),
                         LooksFor(MainLooks::Toggle));
        const QString name = QString::fromStdU16String(ShownKeyName(key.scan));
        button.SetTooltip(name);
        button.setAccessibleName(name);
    }
    for (const MainControl& control : MainWindowControls()) {
        ImageButton* button = &ButtonSlot(control.id);
        PlaceImageButton(*button, Skin(), skin::kButtonInfo, control.skinKey,
                         LooksFor(control.looks));
        button->SetTooltip(TranslatedText(control.tooltip));
        button->setAccessibleName(TranslatedText(control.Name()));
        if (control.alwaysDisabled) {
            button->setEnabled(false);
        }
    }
    // The link button is read out as m_link, replacing the translated name the loop above gave it.
    m_buttons.at(control::kLink)->setAccessibleName(m_link);
    ImageButton* profileName = m_buttons.at(control::kProfileName);
    profileName->SetTextStyle(true, 9, QStringLiteral("Arial"), QColor::fromRgb(kCaptionColour));
    ShowProfileCaption(m_profileCaption, m_profileTooltip);
    MarkCurrentProfileButton(m_activeProfileIndex);
}

// Must run after PlaceButtons: m_buttons.at throws for any id not yet created.
void MainWindow::BindButtons() {
    // A command's button triggers its action and is enabled while the action is.
    const std::pair<int, QAction*> commands[] = {
        {control::kOk, m_actions.ok},
        {control::kCancel, m_actions.closeWindow},
        {control::kClose, m_actions.closeWindow},
        {control::kApply, m_actions.apply},
        {control::kHelp, m_actions.help},
        {control::kLink, m_actions.link},
        {control::kMinimize, m_actions.minimize},
        {control::kMenu, m_actions.buttonMenu},
        {control::kFlip1, m_actions.flip},
        {control::kFlip2, m_actions.flip},
        {control::kDefault, m_actions.restoreDefaults},
        {control::kProfileName, m_actions.profileManager},
    };
    // Each button takes the action's enabled state once and then follows it. Cancel and Close
    // share closeWindow, and both Flip buttons share flip, so one action can drive two buttons.
    for (const auto& [id, action] : commands) {
        ImageButton* button = m_buttons.at(id);
        button->setEnabled(action->isEnabled());
        connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    }
    const auto onClick = [this](int id, auto run) {
        connect(m_buttons.at(id), &QAbstractButton::clicked, this, run);
    };
    // Profile button i switches to profile i, counting from 0.
    for (int index = 0; index < kHardwareProfiles; ++index)
        onClick(control::kProfiles[static_cast<size_t>(index)],
                [this, index] { SwitchProfile(index); });
    // Report rate buttons pass numbers counting from 1, so the first button calls
    // ChooseReportRate(1) and the third calls ChooseReportRate(3).
    for (size_t index = 0; index < control::kReportRates.size(); ++index)
        onClick(control::kReportRates[index],
                [this, index] { ChooseReportRate(static_cast<int>(index) + 1); });
    // Every key picture, G key and Fn, and the macro button, go through RouteClick with their own
    // id.
    for (const int id : KeyboardPictureButtons())
        onClick(id, [this, id] { RouteClick(id); });
    onClick(control::kMacro, [this] { RouteClick(control::kMacro); });
}

// Builds the lighting panel over the report rate buttons that PlaceButtons already made, and moves
// m_settings into it. Lighting state that arrived before the panel existed is shown at once.
void MainWindow::PlaceLightingPanel() {
    static_assert(control::kReportRates.size() == kReportRateButtons);
    std::array<ImageButton*, kReportRateButtons> reportRate{};
    for (size_t index = 0; index < reportRate.size(); ++index)
        reportRate[index] = m_buttons.at(control::kReportRates[index]);
    m_lightingPanel = new LightingPanel(m_editor, Skin(), m_files.skinFolder, std::move(m_settings),
                                        reportRate, *this);
    connect(m_lightingPanel, &LightingPanel::keyLookChanged, this, &MainWindow::ShowKeyLook);
    // All key pictures are tinted white while the panel reports the lighting on, and black while
    // it is off.
    connect(m_lightingPanel, &LightingPanel::allKeysTinted, this,
            [this](bool lit) { ColourAllKeyButtons(lit ? Qt::white : Qt::black); });
    if (m_lightingState)
        m_lightingPanel->Refresh(*m_lightingState);
}

// Places the animation in the rectangle the skin gives for kBusyIndicatorKey.
void MainWindow::PlaceBusyIndicator() {
    m_busy = new BusyIndicator(BusyFrames(m_files.skinFolder), this);
    const SkinRect rect = ReadSkinRect(Skin(), skin::kButtonInfo, kBusyIndicatorKey);
    m_busy->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

// Creates or reuses both arrow buttons; each is placed by its own key but pictured from the second
// button section. With Flip on, the right arrow shows "UP_ARROW_RIGHT1"; with it off,
// "DOWN_ARROW_RIGHT1". The arrows are always disabled and are read out as LArr and RArr.
void MainWindow::PlaceArrows() {
    const bool flip = m_preferences.Flip();
    const std::pair<int, std::u16string_view> arrows[] = {{control::kLeftArrow, kLeftArrowKey},
                                                          {control::kRightArrow, kRightArrowKey}};
    for (const auto& [id, key] : arrows) {
        ImageButton& button = ButtonSlot(id);
        const std::u16string side = id == control::kLeftArrow ? u"LEFT" : u"RIGHT";
        const std::u16string pictureKey = (flip ? u"UP_ARROW_" : u"DOWN_ARROW_") + side + u"1";
        PlaceImageButtonFrom(button, Skin(), skin::kButtonInfo, key, skin::kButtonInfo2, pictureKey,
                             m_arrow);
        button.setEnabled(false);
        button.setAccessibleName(id == control::kLeftArrow ? QStringLiteral("LArr")
                                                           : QStringLiteral("RArr"));
    }
}

// Asks the panel to paint the key under this button. An empty answer means nothing was painted and
// the button is left alone; otherwise it is tinted white and lit, or black and unlit.
void MainWindow::PaintKey(int buttonId) {
    const std::optional<bool> lit = m_lightingPanel->PaintKey(PositionFromButton(buttonId));
    if (!lit)
        return;
    ImageButton& button = ButtonSlot(buttonId);
    button.SetTint(*lit ? Qt::white : Qt::black, true);
    button.SetLit(*lit);
}

// With Flip on, the F1 to F4 buttons are disabled and the flip lamp is lit. The arrows are placed
// again so they take the pictures for the new setting.
void MainWindow::ApplyFlip() {
    const bool flip = m_preferences.Flip();
    for (ScanCode key = kF1; key <= kF4; ++key)
        ButtonSlot(ButtonFromScan(key)).setEnabled(!flip);
    LightLamp(control::kFlipLamp, MainLooks::FlipLamp, flip);
    PlaceArrows();
}

void MainWindow::LightLamp(int controlId, MainLooks looks, bool on) {
    // Lamps are disabled, and a disabled button shows its disabled picture: a lit lamp shows its
    // lit picture in every state.
    const StateImages normal = LooksFor(looks);
    const SkinSurface* lit = normal.lit;
    // A lit lamp gets its lit picture in all five places, so its state no longer changes its face;
    // an unlit lamp goes back to the normal set for its looks.
    ButtonSlot(controlId).SetStateImages(on ? StateImages{lit, lit, lit, lit, lit} : normal);
}

void MainWindow::ShowBank(bool bankB) {
    if (!IsInitialised())
        return; // shown when the window is built
    LightLamp(control::kBankLamp, MainLooks::Indicator, bankB);
    // G1-G5 are named after the bank in force; the skin's pictures show the key, the caption is
    // what screen readers say. G6-G9 have no function in either bank.
    const QString bank = bankB ? QStringLiteral("B") : QStringLiteral("A");
    // With bank B the captions read B1 to B5; index 5 gets no text and the accessible name G6.
    for (size_t index = 0; index < kMacroKeyButtons.size(); ++index) {
        ImageButton& button = ButtonSlot(kMacroKeyButtons[index]);
        const QString caption = index < kNamedGKeys ? bank + QString::number(index + 1) : QString();
        button.setText(caption);
        button.setAccessibleName(caption.isEmpty() ? QStringLiteral("G%1").arg(index + 1)
                                                   : caption);
    }
}

// Each look is remembered by button id even if its button does not exist yet, so ShowKeyLook can
// later restore the assigned mark from m_keyLooks. A pending change is added on a new line of the
// tooltip and sets the corner mark; with no change, an invalid QColor clears the mark.
void MainWindow::ShowKeyButtonLooks(const QList<KeyButtonLook>& looks) {
    for (const KeyButtonLook& look : looks) {
        m_keyLooks[look.buttonId] = look;
        if (ImageButton* button = Button(look.buttonId)) {
            const QString tooltip = look.change.isEmpty()
                                        ? look.description
                                        : look.description + QStringLiteral("\n") + look.change;
            button->SetTooltip(tooltip);
            button->setAccessibleDescription(tooltip);
            button->SetCornerMark(look.change.isEmpty() ? QColor() : m_changeMark);
            // In the per-key lighting look the lit flag shows the key's light instead.
            if (!m_perKeyLook)
                button->SetLit(look.assigned);
        }
    }
}

// Key buttons in the key table's order, then the G keys, then Fn; the lighting looks and
// ChainTabOrder use this list.
std::vector<int> MainWindow::KeyboardPictureButtons() const {
    std::vector<int> ids;
    for (const KeyButton& key : KeyButtons())
        ids.push_back(key.controlId);
    ids.insert(ids.end(), kMacroKeyButtons.begin(), kMacroKeyButtons.end());
    ids.push_back(control::kFn);
    return ids;
}

// Leaving the per-key look clears each tint and restores the lit flag from the stored key look,
// leaving the button unlit where no look is stored. In the per-key look only keys whose first
// colour byte is kKeyLitByTool or kKeyDark change; any other value leaves the button as it was.
void MainWindow::ShowKeyLook(bool perKey, const KeyColourTable& colours) {
    m_perKeyLook = perKey;
    for (const int id : KeyboardPictureButtons()) {
        ImageButton& button = ButtonSlot(id);
        if (!perKey) {
            button.SetTint(QColor(), false);
            const auto look = m_keyLooks.find(id);
            button.SetLit(look != m_keyLooks.end() && look->second.assigned);
            continue;
        }
        // A key lit by the tool shows white, a dark key black; the G keys cannot be painted.
        const bool paintable = !std::ranges::count(kMacroKeyButtons, id);
        const uint8_t first = colours.FirstByte(PositionFromButton(id));
        if (paintable && (first == kKeyLitByTool || first == kKeyDark)) {
            button.SetTint(first == kKeyLitByTool ? Qt::white : Qt::black, true);
            button.SetLit(first == kKeyLitByTool);
        }
    }
}

// Tints every key picture, G keys and Fn included, with the same colour.
void MainWindow::ColourAllKeyButtons(QColor colour) {
    for (const int id : KeyboardPictureButtons())
        ButtonSlot(id).SetTint(colour, true);
}

// An index outside the hardware profiles is ignored. A valid one is stored even before the window
// is built, so PlaceButtons can mark it then; only the active profile's button is lit.
void MainWindow::MarkCurrentProfileButton(int activeIndex) {
    if (activeIndex < 0 || activeIndex >= kHardwareProfiles)
        return;
    m_activeProfileIndex = activeIndex;
    if (!IsInitialised())
        return;
    for (int index = 0; index < kHardwareProfiles; ++index)
        ButtonSlot(control::kProfiles[static_cast<size_t>(index)]).SetLit(index == activeIndex);
}

// Caption and tooltip are stored first, so PlaceButtons can show them if the buttons are not built
// yet.
void MainWindow::ShowProfileCaption(const QString& caption, const QString& tooltip) {
    m_profileCaption = caption;
    m_profileTooltip = tooltip;
    if (!IsInitialised())
        return;
    ImageButton& button = ButtonSlot(control::kProfileName);
    button.setText(caption);
    button.SetTooltip(tooltip);
}

} // namespace tavrik
