/*
 * Builds the lighting panel's widgets at the places the skin gives them, sends each click, list
 * pick and slider move as a change through KeyboardEditor to the LightingModel, and redraws from
 * the LightingState that comes back. m_shown holds the lighting the widgets show, and
 * m_changesOnTheirWay counts changes not yet answered; an answer is drawn only when it is the last
 * one outstanding. Slider moves go through each slider's SliderWrites, whose writer sends
 * positions and whose report decides when a failure is told. Refresh redraws everything from a
 * given state, ShowChange redraws after an answer, and ShowEditMode switches the layout between
 * plain lighting and painting keys.
 */
#include "gui/lighting_panel.h"

#include "gui/keyboard_editor.h"
#include "gui/lighting_controls.h"
#include "gui/translated_text.h"
#include "lighting/lighting_model.h"
#include "skin/image_button.h"
#include "skin/skin_names.h"
#include "skin/skin_rect.h"
#include "widgets/picture_choice.h"
#include "widgets/picture_slider.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>

namespace tavrik {
namespace {

using namespace lighting_control;

// A two-way option: its byte, the controls of its first and second choice and their captions.
struct OptionPair {
    // The option of the model that this pair's two choices set.
    LightingOption option;
    OptionControls controls;
    // Skin keys that place the two choice pictures; the caption keys below place their captions.
    std::u16string_view firstKey;
    std::u16string_view secondKey;
    // The same translated text serves as the choice's accessible name and as its caption.
    UiText firstText;
    UiText secondText;
    std::u16string_view firstCaptionKey;
    std::u16string_view secondCaptionKey;
};

// Building, connecting and marking all walk this table, so a pair added here gets its widgets, its
// clicks and its marks.
constexpr OptionPair kOptionPairs[] = {
    {LightingOption::TriggerMode, kTriggerMode, u"CONTROL_JTcfSta", u"CONTROL_JTlxSta",
     TAVRIK_UI_TEXT("tavrik::LightingPanel", "触发"),
     TAVRIK_UI_TEXT("tavrik::LightingPanel", "连续"), u"CONTROL_JTcfStatic", u"CONTROL_JTlxStatic"},
    {LightingOption::TriggerArea, kTriggerArea, u"CONTROL_FYDJCFSTA", u"CONTROL_FYGGCFSTA",
     TAVRIK_UI_TEXT("tavrik::LightingPanel", "单键触发"),
     TAVRIK_UI_TEXT("tavrik::LightingPanel", "宫格触发"), u"CONTROL_FYDJCFSTATIC",
     u"CONTROL_FYGGCFSTATIC"},
    {LightingOption::PressReaction, kPressReaction, u"CONTROL_FYaxclPic", u"CONTROL_FYaxssPic",
     TAVRIK_UI_TEXT("tavrik::LightingPanel", "按下常亮"),
     TAVRIK_UI_TEXT("tavrik::LightingPanel", "按下闪速"), u"CONTROL_FYaxclStatic",
     u"CONTROL_FYaxssStatic"},
    {LightingOption::Breathing, kBreathing, u"CONTROL_HXqjhxSta", u"CONTROL_HXjthxSta",
     TAVRIK_UI_TEXT("tavrik::LightingPanel", "全键呼吸"),
     TAVRIK_UI_TEXT("tavrik::LightingPanel", "交替呼吸"), u"CONTROL_HXqjhxStatic",
     u"CONTROL_HXjthxStatic"},
};

// The panel's captions on the skin's dark face.
constexpr QRgb kCaptionColour = 0x8A919E;
// Choice captions are lighter than the section captions above them.
constexpr QRgb kChoiceCaptionColour = 0xE6E9EF;
constexpr int kCaptionPixels = 13;
const QString kFontFamily = QStringLiteral("Noto Sans CJK SC");
const QString kEffectListStyle =
    QStringLiteral("QComboBox { background: #101216; color: #e6e9ef; border: 1px solid #353a46;"
                   " border-radius: 6px; padding-left: 10px; }"
                   "QComboBox QAbstractItemView { background: #101216; color: #e6e9ef;"
                   " selection-background-color: #1e3a44; }");
// One page step moves a slider by 10 of its positions.
constexpr int kSliderPageStep = 10;

} // namespace

// BuildControls must come before ConnectControls, which looks widgets up with at() and throws for
// any id not yet added; ShowEditMode(false) then hides the controls the starting layout does not
// use.
LightingPanel::LightingPanel(KeyboardEditor& editor, const IniFile& mainSkin,
                             const std::filesystem::path& skinFolder, SettingsFile settings,
                             std::array<ImageButton*, kReportRateButtons> reportRateButtons,
                             QWidget& window)
    : QObject(&window)
    , m_editor(editor)
    , m_skin(mainSkin)
    , m_pictures(skinFolder)
    , m_settings(std::move(settings))
    , m_reportRate(reportRateButtons)
    , m_window(window)
    , m_brightnessWrites([this](int position, std::function<void()> done) {
        // Each writer's callback posts its position as a change and passes on done, so the writer
        // learns when that position has been answered.
        SendPosition(
            m_brightnessWrites,
            [position](LightingModel& model) { return model.SetBrightness(position); },
            std::move(done));
    })
    , m_speedWrites([this](int position, std::function<void()> done) {
        SendPosition(
            m_speedWrites,
            [position](LightingModel& model) { return model.SetSpeedFromSlider(position); },
            std::move(done));
    }) {
    BuildControls();
    ConnectControls();
    ShowEditMode(false);
}

LightingPanel::~LightingPanel() = default;

void LightingPanel::BuildControls() {
    // Both helpers read the pictures from the skin folder given to the constructor.
    const auto picture = [this](std::string_view name) { return m_pictures.Picture(name); };
    const auto sliderPicture = [this](int position) { return m_pictures.SliderPosition(position); };
    AddChoice(kEditMode, picture("dengup.bmp"), picture("dengdown.bmp"), tr("灯光"),
              u"CONTROL_DENGSELECT");
    AddCaption(kLightingCaption, tr("灯光"), u"CONTROL_DENGSTATIC");
    // The list is parented to the window, which owns and deletes it like every other widget made
    // here.
    m_effects = new QComboBox(&m_window);
    m_effects->setStyleSheet(kEffectListStyle);
    m_effects->setFont(QFont(kFontFamily, 10));
    m_effects->setAccessibleName(tr("灯光效果"));
    // TabFocus takes focus from the keyboard only, not from clicks.
    m_effects->setFocusPolicy(Qt::TabFocus);
    Place(*m_effects, u"CONTROL_XGCOMBOX");
    // The list is kept in m_widgets but not m_choices, so layouts can hide it while click wiring
    // never sees it.
    m_widgets[kEffects] = m_effects;
    AddCaption(kBrightnessCaption, tr("亮度"), u"CONTROL_LightStatic");
    m_brightness = new PictureSlider(kLevelMax, sliderPicture, &m_window);
    m_brightness->setAccessibleName(tr("亮度"));
    Place(*m_brightness, u"CONTROL_LightSlider");
    m_widgets[kBrightness] = m_brightness;
    AddCaption(kSpeedCaption, tr("速度"), u"CONTROL_FYSDSTATIC");
    m_speed = new PictureSlider(kLevelMax, sliderPicture, &m_window);
    m_speed->setAccessibleName(tr("速度"));
    // The speed slider is not placed here; PlaceSpeed places it and its caption together.
    m_widgets[kSpeed] = m_speed;
    // Both sliders get the same page step.
    for (PictureSlider* slider : {m_brightness, m_speed})
        slider->setPageStep(kSliderPageStep);
    PlaceSpeed(false);
    AddCaption(kDirectionCaption, tr("方向"), u"CONTROL_BLFXSTATIC");
    AddChoice(kLeft, picture("leftup.bmp"), picture("leftdown.bmp"), tr("向左"),
              u"CONTROL_BLFXLSTATIC");
    AddChoice(kRight, picture("rightup.bmp"), picture("rightdown.bmp"), tr("向右"),
              u"CONTROL_BLFXRSTATIC");
    AddCaption(kKeyTriggerCaption, tr("触发"), u"CONTROL_FYCFSTATIC");
    // Each pair gives two choices that share the same pictures, plus two captions with the same
    // texts as the choices' names.
    for (const OptionPair& pair : kOptionPairs) {
        const QString first = TranslatedText(pair.firstText);
        const QString second = TranslatedText(pair.secondText);
        AddChoice(pair.controls.first, picture("sjsup.bmp"), picture("sjsdown.bmp"), first,
                  pair.firstKey);
        AddChoice(pair.controls.second, picture("sjsup.bmp"), picture("sjsdown.bmp"), second,
                  pair.secondKey);
        AddCaption(pair.controls.firstCaption, first, pair.firstCaptionKey, CaptionRole::Choice);
        AddCaption(pair.controls.secondCaption, second, pair.secondCaptionKey, CaptionRole::Choice);
    }
    AddCaption(kToolsCaption, tr("工具"), u"CONTROL_USERGJSTATIC");
    AddChoice(kLightTool, picture("user1up.bmp"), picture("user1down.bmp"), tr("点亮按键"),
              u"CONTROL_USERGJSTATIC1");
    AddChoice(kDarkenTool, picture("user2up.bmp"), picture("user2down.bmp"), tr("熄灭按键"),
              u"CONTROL_USERGJSTATIC2");
    // All lit and all dark reuse the two-way option pictures.
    AddChoice(kAllLit, picture("sjsup.bmp"), picture("sjsdown.bmp"), tr("全亮"),
              u"CONTROL_USERqlSta");
    AddChoice(kAllDark, picture("sjsup.bmp"), picture("sjsdown.bmp"), tr("全灭"),
              u"CONTROL_USERqmSta");
    AddCaption(kAllLitCaption, tr("全亮"), u"CONTROL_USERqlStatic", CaptionRole::Choice);
    AddCaption(kAllDarkCaption, tr("全灭"), u"CONTROL_USERqmStatic", CaptionRole::Choice);
}

// Reads the widget's rectangle from the skin's button info section under skinKey and applies it as
// it stands.
void LightingPanel::Place(QWidget& widget, std::u16string_view skinKey) const {
    const SkinRect rect = ReadSkinRect(m_skin, skin::kButtonInfo, skinKey);
    widget.setGeometry(rect.x, rect.y, rect.width, rect.height);
}

// The translucent background lets the skin show behind the text; the role only picks between the
// two caption colours.
void LightingPanel::AddCaption(int controlId, const QString& text, std::u16string_view skinKey,
                               CaptionRole role) {
    auto* caption = new QLabel(text, &m_window);
    caption->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(kFontFamily);
    font.setPixelSize(kCaptionPixels);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(
        QPalette::WindowText,
        QColor::fromRgb(role == CaptionRole::Choice ? kChoiceCaptionColour : kCaptionColour));
    caption->setPalette(palette);
    caption->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    Place(*caption, skinKey);
    m_widgets[controlId] = caption;
}

// A choice goes into both maps: m_widgets for showing and hiding, and m_choices for clicks and
// marks.
void LightingPanel::AddChoice(int controlId, const QPixmap& plain, const QPixmap& marked,
                              const QString& name, std::u16string_view skinKey) {
    auto* choice = new PictureChoice(plain, marked, &m_window);
    choice->setAccessibleName(name);
    Place(*choice, skinKey);
    m_widgets[controlId] = choice;
    m_choices[controlId] = choice;
}

// Unlike the at() lookups elsewhere, this returns nullptr for an id that was never added instead
// of throwing.
QWidget* LightingPanel::Widget(int controlId) const {
    const auto found = m_widgets.find(controlId);
    return found == m_widgets.end() ? nullptr : found->second;
}

void LightingPanel::ConnectControls() {
    // Generic over the action, so each lambda below connects as written; at() throws if the id has
    // no choice.
    const auto onClick = [this](int controlId, auto action) {
        connect(m_choices.at(controlId), &QAbstractButton::clicked, this, action);
    };
    onClick(kEditMode, [this] { ToggleEditMode(); });
    onClick(kLeft, [this] { ChooseDirection(LightingDirection::Left); });
    onClick(kRight, [this] { ChooseDirection(LightingDirection::Right); });
    for (const OptionPair& pair : kOptionPairs) {
        const LightingOption option = pair.option;
        // The option is copied into each lambda rather than read from the pair when clicked.
        onClick(pair.controls.first, [this, option] { ChooseOption(option, TwoWayChoice::First); });
        onClick(pair.controls.second,
                [this, option] { ChooseOption(option, TwoWayChoice::Second); });
    }
    onClick(kLightTool, [this] { ChooseTool(KeyLightTool::Light); });
    onClick(kDarkenTool, [this] { ChooseTool(KeyLightTool::Darken); });
    onClick(kAllLit, [this] { SetAllKeys(true); });
    onClick(kAllDark, [this] { SetAllKeys(false); });
    // Programmatic changes to the list run under a QSignalBlocker, so only the user's picks reach
    // SelectEffectAt.
    connect(m_effects, &QComboBox::currentIndexChanged, this, &LightingPanel::SelectEffectAt);
    // Each value goes to the slider's writer rather than straight to Post, and the writer decides
    // when it is sent.
    connect(m_brightness, &QAbstractSlider::valueChanged, this,
            [this](int position) { m_brightnessWrites.writer.Write(position); });
    connect(m_speed, &QAbstractSlider::valueChanged, this,
            [this](int position) { m_speedWrites.writer.Write(position); });
    ConnectSlider(*m_brightness, m_brightnessWrites);
    ConnectSlider(*m_speed, m_speedWrites);
}

// The lambdas keep a reference to the SliderWrites member, which lives as long as the panel and
// its connections.
void LightingPanel::ConnectSlider(PictureSlider& slider, SliderWrites& writes) {
    // Held down, the slider makes one change until it is let go.
    connect(&slider, &QAbstractSlider::sliderPressed, this, [&writes] { writes.report.Press(); });
    connect(&slider, &QAbstractSlider::sliderReleased, this, [this, &writes] {
        // Release is told whether a write is still in flight; when it returns true, the failure
        // kept from the last answer is told now.
        if (writes.report.Release(writes.writer.InFlight()))
            TellFailure(std::move(writes.failure));
    });
}

// The count goes up before posting and down only in the answer; for example, two changes posted
// give 2, the first answer leaves 1 and is not drawn, and the second reaches 0 and is drawn.
void LightingPanel::Post(Change change, std::function<void(std::u16string failure)> then) {
    ++m_changesOnTheirWay;
    // The answer comes through the editor's queue: it must not reach a panel that is gone.
    m_editor.PostLightingChange(std::move(change),
                                [panel = QPointer<LightingPanel>(this), then = std::move(then)](
                                    std::u16string failure, const LightingState& lighting) {
                                    // then runs before the count check, so a failure is handled
                                    // before the lighting is redrawn.
                                    if (panel == nullptr)
                                        return;
                                    then(std::move(failure));
                                    // While a later change is on its way, this lighting is
                                    // already out of date.
                                    if (--panel->m_changesOnTheirWay == 0)
                                        panel->ShowChange(lighting);
                                });
}

// Used by single clicks and list picks; an empty failure means the change succeeded.
void LightingPanel::Send(Change change) {
    Post(std::move(change), [this](std::u16string failure) {
        if (!failure.empty())
            TellFailure(std::move(failure));
    });
}

// The failure is stored even when empty, so slider.failure only ever holds the latest answer's
// result.
void LightingPanel::SendPosition(SliderWrites& slider, Change change, std::function<void()> done) {
    Post(std::move(change), [this, &slider, done = std::move(done)](std::u16string failure) {
        const bool failed = !failure.empty();
        slider.failure = std::move(failure);
        done(); // the newest position waiting goes out now
        // The report is told whether this answer failed and whether another write is in flight; it
        // returns true when the failure should be told now.
        if (slider.report.Written(failed, slider.writer.InFlight()))
            TellFailure(std::move(slider.failure));
    });
}

void LightingPanel::TellFailure(std::u16string failure) {
    // The editor shows what the keyboard now holds, then the message.
    m_editor.PostLightingFailure(std::move(failure));
}

// Redraws everything from the state, including sliders held down, and clears the all lit and all
// dark marks because the state holds no such choice.
void LightingPanel::Refresh(const LightingState& state) {
    m_shown = state;
    m_editMode = state.preferences.editMode;
    FillEffectList();
    ShowReportRate(state.preferences.reportRateButton);
    for (const auto& [slider, position] : Levels())
        ShowLevel(*slider, position);
    ShowChoices();
    for (const int id : {kAllLit, kAllDark})
        m_choices.at(id)->SetMarked(false);
    ShowEditMode(m_editMode);
}

void LightingPanel::ShowChange(const LightingState& state) {
    // The list is refilled only when the set of effects changed; otherwise only the selection
    // moves.
    const bool sameEffects = state.effects.Effects() == m_shown.effects.Effects();
    m_shown = state;
    if (sameEffects)
        ShowEffect();
    else
        FillEffectList();
    for (const auto& [slider, position] : Levels()) {
        // A slider held down shows where the user holds it until it is let go.
        if (!slider->isSliderDown())
            ShowLevel(*slider, position);
    }
    ShowChoices();
    // The effect may have changed, and the layout depends on it.
    ApplyLayout();
    // Checks the old look as well as the new one, so leaving the per-key look is still announced.
    if (m_perKeyLook || PerKeyLook())
        ShowKeyLook();
}

// Brightness is shown as stored, while speed is turned into a slider position by SliderFromSpeed.
std::array<std::pair<PictureSlider*, int>, 2> LightingPanel::Levels() const {
    return {std::pair{m_brightness, int{m_shown.brightness}},
            std::pair{m_speed, SliderFromSpeed(m_shown.speed)}};
}

void LightingPanel::ShowLevel(PictureSlider& slider, int position) {
    // Blocking signals keeps a redraw from reaching the writer and being sent back as a new
    // change.
    const QSignalBlocker blocker(slider);
    slider.setValue(position);
}

void LightingPanel::FillEffectList() {
    const QSignalBlocker blocker(m_effects);
    // Without the blocker, clearing and refilling would fire currentIndexChanged and select
    // effects.
    m_effects->clear();
    const SkinValueLookup names = [this](std::u16string_view section, std::u16string_view key) {
        return m_skin.GetString(section, key);
    };
    for (const uint8_t effect : m_shown.effects.Effects())
        m_effects->addItem(QStringView(EffectName(effect, names)).toString());
    ShowEffect();
}

void LightingPanel::ShowEffect() {
    const QSignalBlocker blocker(m_effects);
    // Index -1 leaves nothing selected when the shown effect is not one the list can hold.
    m_effects->setCurrentIndex(IsEffect(m_shown.effect) ? m_shown.effects.IndexOf(m_shown.effect)
                                                        : -1);
}

void LightingPanel::ShowReportRate(int button) {
    // Buttons count from 1; for example, button 2 lights only the button at index 1, and a value
    // out of range leaves the lights as they are.
    if (button < 1 || button > kReportRateButtons)
        return;
    for (int index = 0; index < kReportRateButtons; ++index) {
        // A button that was not given is skipped.
        if (ImageButton* reportRate = m_reportRate[static_cast<size_t>(index)])
            reportRate->SetLit(index + 1 == button);
    }
}

// Only saved in the settings and shown; nothing is sent through the editor.
void LightingPanel::ChooseReportRate(int button) {
    m_settings.SetReportRateButton(button);
    ShowReportRate(button);
}

void LightingPanel::ShowChoices() {
    // Every mark comes from m_shown, so a choice is marked only once the answer shows it.
    m_choices.at(kLeft)->SetMarked(m_shown.Marks(LightingDirection::Left));
    m_choices.at(kRight)->SetMarked(m_shown.Marks(LightingDirection::Right));
    for (const OptionPair& pair : kOptionPairs) {
        m_choices.at(pair.controls.first)
            ->SetMarked(m_shown.Marks(pair.option, TwoWayChoice::First));
        m_choices.at(pair.controls.second)
            ->SetMarked(m_shown.Marks(pair.option, TwoWayChoice::Second));
    }
    m_choices.at(kLightTool)->SetMarked(m_shown.tool == KeyLightTool::Light);
    m_choices.at(kDarkenTool)->SetMarked(m_shown.tool == KeyLightTool::Darken);
}

void LightingPanel::ToggleEditMode() {
    // Turning the mode off needs no reselect and happens at once.
    if (m_editMode) {
        EndEditMode();
        return;
    }
    // Turning the mode on first re-selects the active profile: editors must be closed, and
    // unsaved key edits are saved or dropped before key clicks start painting.
    m_editor.PostReselectActiveProfile([panel = QPointer<LightingPanel>(this)](bool switched) {
        if (panel == nullptr || !switched)
            return;
        panel->m_settings.SetLightingEditMode(true);
        panel->ShowEditMode(true);
    });
}

void LightingPanel::EndEditMode() {
    m_settings.SetLightingEditMode(false);
    ShowEditMode(false);
}

// m_editMode is set first because ApplyLayout and ShowKeyLook read it.
void LightingPanel::ShowEditMode(bool on) {
    m_editMode = on;
    m_choices.at(kEditMode)->SetMarked(on);
    ApplyLayout();
    ShowKeyLook();
}

void LightingPanel::SelectEffectAt(int listIndex) {
    // A list index that maps to no effect is ignored, and nothing is sent.
    const int effect = m_shown.effects.EffectAt(listIndex);
    if (!IsEffect(effect))
        return;
    // The controls of the effect show with the model's lighting once it has selected it.
    Send([effect](LightingModel& model) { return model.SelectEffect(effect); });
}

// at() throws for an id that was never added.
void LightingPanel::ShowGroup(std::initializer_list<int> controlIds, bool shown) {
    for (const int id : controlIds)
        m_widgets.at(id)->setVisible(shown);
}

void LightingPanel::ApplyLayout() {
    // What is visible depends only on the edit mode and the shown effect.
    const LightingPanelLayout layout = PanelLayoutFor(m_editMode, m_shown.effect);
    PlaceSpeed(layout.speedInReactivePlace);
    ShowGroup({kEffects}, layout.effectList);
    ShowGroup({kBrightnessCaption, kBrightness}, layout.brightness);
    ShowGroup({kSpeedCaption, kSpeed}, layout.speed);
    ShowGroup({kDirectionCaption, kLeft, kRight}, layout.direction);
    // These ids are kTriggerMode's two pictures and two captions.
    ShowGroup({1193, 1194, 1195, 1196}, layout.triggerMode);
    // These ids are kBreathing's pictures and captions.
    ShowGroup({1189, 1190, 1191, 1192}, layout.breathing);
    // These ids are the key trigger caption plus kTriggerArea's and kPressReaction's pictures and
    // captions.
    ShowGroup({1180, 1181, 1182, 1183, 1184, 1185, 1186, 1187, 1188}, layout.keyTrigger);
    ShowGroup({kToolsCaption, kLightTool, kDarkenTool, kAllDark, kAllLitCaption, kAllLit,
               kAllDarkCaption},
              layout.keyPaint);
}

// The caption and slider always move together, between the plain spots and the second set of
// spots.
void LightingPanel::PlaceSpeed(bool reactivePlace) {
    Place(*m_widgets.at(kSpeedCaption),
          reactivePlace ? u"CONTROL_FYSDSTATIC2" : u"CONTROL_FYSDSTATIC");
    Place(*m_speed, reactivePlace ? u"CONTROL_FYSDSLIDER2" : u"CONTROL_FYSDSLIDER");
}

// Goes by the list's current selection, not m_shown.effect; if the per-key effect is not in the
// list, the index is negative and this is false.
bool LightingPanel::PerKeyEffectShown() const {
    const int perKeyIndex = m_shown.effects.IndexOf(kPerKeyEffect);
    return perKeyIndex >= 0 && m_effects->currentIndex() == perKeyIndex;
}

// The look sent is kept, so ShowChange can tell whether it must announce a change.
void LightingPanel::ShowKeyLook() {
    m_perKeyLook = PerKeyLook();
    emit keyLookChanged(m_perKeyLook, m_shown.colours);
}

void LightingPanel::ChooseDirection(LightingDirection direction) {
    Send([direction](LightingModel& model) { return model.SetDirection(direction); });
}

void LightingPanel::ChooseOption(LightingOption option, TwoWayChoice choice) {
    Send([option, choice](LightingModel& model) { return model.SetOption(option, choice); });
}

// The model's SetKeyLightTool returns no result, so Done is returned in its place.
void LightingPanel::ChooseTool(KeyLightTool tool) {
    Send([tool](LightingModel& model) {
        model.SetKeyLightTool(tool);
        return DeviceResult::Done;
    });
}

// The marks are set at once, before any answer comes back, and Refresh clears them.
void LightingPanel::SetAllKeys(bool lit) {
    // The marks of all lit and all dark are the panel's own; the keyboard keeps no such choice.
    m_choices.at(kAllLit)->SetMarked(lit);
    m_choices.at(kAllDark)->SetMarked(!lit);
    emit allKeysTinted(lit);
    Send([lit](LightingModel& model) { return model.SetAllKeys(lit); });
}

// Returns nullopt without sending anything when the per-key effect is not shown, and nullopt after
// sending when the tool's result can't be known.
std::optional<bool> LightingPanel::PaintKey(KeyPosition position) {
    if (!PerKeyEffectShown())
        return std::nullopt;
    // With another change on its way the model's tool may not be the one shown.
    const bool toolKnown = m_changesOnTheirWay == 0;
    const bool lit = m_shown.tool == KeyLightTool::Light;
    Send([position](LightingModel& model) { return model.PaintKey(position); });
    return toolKnown ? std::optional(lit) : std::nullopt;
}

} // namespace tavrik
