// The lighting and report-rate panel in the main window on the real drawn skin, against the
// emulated keyboard in this process. What the keyboard holds is read from its memory.

#include "app/translations.h"
#include "gui/assignment_dialog.h"
#include "gui/lighting_controls.h"
#include "gui/lighting_panel.h"
#include "gui/main_controls.h"
#include "keys/key_table.h"
#include "lighting/lighting_params.h"
#include "main_window_rig.h"
#include "skin/skin_rect.h"
#include "widgets/picture_choice.h"
#include "widgets/picture_slider.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <utility>

// Lets a std::set<int> be a column of the data tables.
Q_DECLARE_METATYPE(std::set<int>)

namespace tavrik {
namespace {

using namespace lighting_control;

// kReportRates is indexed from 0, so this is the button the settings store as 3, as
// reportRateIsStoredAndNeverSent checks.
constexpr int kReportRate3 = control::kReportRates[2];
// The key button ButtonFromScan gives for 0x01E. With the mode off, clicking it opens the
// assignment dialog.
const int kKeyA = ButtonFromScan(0x01E);
constexpr int kFn = control::kFn;
// The colour-table position read for the Fn key, used as it stands rather than through
// PositionFromButton.
constexpr KeyPosition kFnPosition = 53;
// Matched against the command byte of each sent frame: lighting writes here, colour-table writes
// at the next line.
constexpr uint8_t kWriteCommand = 6;
constexpr uint8_t kColourWriteCommand = 17;

// A two-way option's pictures and captions.
std::set<int> Controls(const OptionControls& option) {
    // The set holds the option's two pictures and two captions; being a set, it would drop an id
    // shared by two of them.
    return {option.first, option.second, option.firstCaption, option.secondCaption};
}

// Every control of the panel the visibility rules cover, by group.
const std::set<int> kAlwaysGroup = {kEditMode, kLightingCaption};
// Each group holds controls that show or hide together. A row of eachEffectShowsItsControls_data
// is a union of these groups.
const std::set<int> kListGroup = {kEffects};
const std::set<int> kBrightnessGroup = {kBrightnessCaption, kBrightness};
const std::set<int> kSpeedGroup = {kSpeedCaption, kSpeed};
const std::set<int> kDirectionGroup = {kDirectionCaption, kLeft, kRight};
const std::set<int> kTriggerModeGroup = Controls(kTriggerMode);
const std::set<int> kBreathingGroup = Controls(kBreathing);

std::set<int> KeyTriggerGroup() {
    std::set<int> group = Controls(kTriggerArea);
    // merge moves the press-reaction ids into the group, so one set covers both two-way options
    // and their caption.
    group.merge(Controls(kPressReaction));
    group.insert(kKeyTriggerCaption);
    return group;
}
const std::set<int> kKeyTriggerGroup = KeyTriggerGroup();
const std::set<int> kKeyPaintGroup = {kToolsCaption,  kLightTool, kDarkenTool,    kAllDark,
                                      kAllLitCaption, kAllLit,    kAllDarkCaption};

std::set<int> Union(std::initializer_list<std::set<int>> groups) {
    std::set<int> all;
    for (const std::set<int>& group : groups)
        all.insert(group.begin(), group.end());
    return all;
}

// Searches every key button by its accessible name and returns 0 when none matches, which callers
// check before clicking.
int ButtonNamed(const MainWindow& window, const QString& name) {
    for (const KeyButton& key : KeyButtons()) {
        if (window.Button(key.controlId)->accessibleName() == name)
            return key.controlId;
    }
    return 0;
}

} // namespace

class LightingPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachEffectShowsItsControls_data();
    void eachEffectShowsItsControls();
    void everyCaptionFitsItsPlace_data();
    void everyCaptionFitsItsPlace();
    void theModeOffShowsOnlyTheSwitch();
    void speedSliderWritesTheReverseAndReadsBack();
    void reportRateIsStoredAndNeverSent();
    void theModeIsRefusedWhileTheAssignmentDialogIsOpen();
    void paintingKeysInThePerKeyEffect();
    void theChosenToolOutlivesAReread();
    void allLitAndAllDark();
    void aDraggedSliderSendsOneWriteAtATimeAndTheLastPosition();
    void aTakenChangeShowsWhatTheModelHolds_data();
    void aTakenChangeShowsWhatTheModelHolds();
    void aFailedChangeIsToldOnceAndThePanelShowsTheKeyboard_data();
    void aFailedChangeIsToldOnceAndThePanelShowsTheKeyboard();
    void aDragIsToldOnceAtItsRelease_data();
    void aDragIsToldOnceAtItsRelease();

private:
    void SetKeyboardEffect(uint8_t effect);
    void Reread();
    void TurnModeOn();
    void ChooseEffect(int effect);
    void Click(QWidget* widget);
    int ConfigurationFrames();
    LightingPanel& Panel() { return m_rig->Window().Lighting(); }
    EmulatedHidBridge& Keyboard() { return m_rig->Keyboard(); }
    std::array<uint8_t, 3> KeyColour(KeyPosition position);
    // Empty when the panel shows what the keyboard holds, else what differs.
    QString PanelDiffersFromTheKeyboard();

    // Built fresh by each init; it holds the main window, the emulated keyboard and the transport
    // between them.
    std::unique_ptr<test::MainWindowRig> m_rig;
};

void LightingPanelTest::init() {
    m_rig = std::make_unique<test::MainWindowRig>();
    // The panel reads the keyboard only once it is attached, so every test waits for that first.
    QVERIFY(m_rig->WaitForAttach());
}

void LightingPanelTest::cleanup() {
    m_rig.reset();
}

// Writes the effect byte straight into the emulated memory, behind the program's back. The panel
// shows it only after Reread.
void LightingPanelTest::SetKeyboardEffect(uint8_t effect) {
    Keyboard().WithFirmware([effect](emu::KeyboardFirmware& firmware) {
        firmware.Memory().lighting[lighting_byte::kEffect] = effect;
    });
}

// Drains, so the panel shows the reread lighting before the helper returns.
void LightingPanelTest::Reread() {
    m_rig->Editor().PostLightingReread();
    QVERIFY(m_rig->Drain());
}

void LightingPanelTest::TurnModeOn() {
    Click(Panel().Widget(kEditMode));
    QVERIFY(m_rig->Drain());
    // QTRY, because the switch's effect on the panel can follow the drain.
    QTRY_VERIFY(Panel().EditMode());
}

void LightingPanelTest::ChooseEffect(int effect) {
    // The list row comes from IndexOf, not the effect number. Selecting it starts the write, and
    // the drain waits for it.
    Panel().EffectList().setCurrentIndex(Panel().State().effects.IndexOf(effect));
    QVERIFY(m_rig->Drain());
}

void LightingPanelTest::Click(QWidget* widget) {
    QVERIFY(widget != nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

int LightingPanelTest::ConfigurationFrames() {
    int frames = 0;
    // Sums the frames of all 256 command values, giving the total number of frames sent so far.
    for (int command = 0; command < 256; ++command)
        frames += m_rig->Transport().FramesOf(static_cast<uint8_t>(command));
    return frames;
}

std::array<uint8_t, 3> LightingPanelTest::KeyColour(KeyPosition position) {
    return Keyboard().WithFirmware([position](emu::KeyboardFirmware& firmware) {
        const auto& colours = firmware.Memory().colours;
        // Each position holds three bytes. Position 10, for example, reads bytes 30 to 32.
        const size_t at = static_cast<size_t>(position) * 3;
        return std::array<uint8_t, 3>{colours[at], colours[at + 1], colours[at + 2]};
    });
}

QString LightingPanelTest::PanelDiffersFromTheKeyboard() {
    // One WithFirmware call reads both tables, so the lighting and the colours come from the same
    // moment.
    const auto [held, colours] = Keyboard().WithFirmware([](emu::KeyboardFirmware& firmware) {
        return std::pair(firmware.Memory().lighting, firmware.Memory().colours);
    });
    const LightingState& shown = Panel().State();
    QStringList differs;
    const auto expect = [&differs](const char* what, int panel, int keyboard) {
        if (panel != keyboard)
            differs << QStringLiteral("%1: panel %2, keyboard %3")
                           .arg(QLatin1String(what))
                           .arg(panel)
                           .arg(keyboard);
    };
    expect("effect", shown.effect, held[lighting_byte::kEffect]);
    expect("effect list", Panel().EffectList().currentIndex(),
           shown.effects.IndexOf(held[lighting_byte::kEffect]));
    expect("brightness", Panel().BrightnessSlider().value(), held[lighting_byte::kBrightness]);
    // The speed slider's position is not the stored byte (position 20 stores 5), so the byte is
    // converted with SliderFromSpeed before comparing.
    expect("speed", Panel().SpeedSlider().value(), SliderFromSpeed(held[lighting_byte::kSpeed]));
    expect("direction", shown.direction, held[lighting_byte::kDirection]);
    expect("right marked", Panel().Choice(kRight).IsMarked(), held[lighting_byte::kDirection] == 1);
    for (const LightingOption option : kLightingOptions)
        expect("option", shown.Option(option), held[static_cast<size_t>(option)]);
    expect("trigger mode continuous marked", Panel().Choice(kTriggerMode.second).IsMarked(),
           held[lighting_byte::kTriggerMode] == 1);
    // Only the first kKeyColourTableBytes bytes of the keyboard's colours are compared with the
    // panel's table.
    if (!std::equal(colours.begin(), colours.begin() + kKeyColourTableBytes,
                    shown.colours.Bytes().begin()))
        differs << QStringLiteral("key colours");
    return differs.join(QStringLiteral("; "));
}

void LightingPanelTest::eachEffectShowsItsControls_data() {
    QTest::addColumn<int>("effect");
    QTest::addColumn<std::set<int>>("shown");
    // Effects 3 and 7 to 10 show only these controls. Effect 5 drops the brightness group, effect
    // 6 the speed group, and effects 0 and 11 leave only the switch and the caption.
    const std::set<int> plain = Union({kAlwaysGroup, kListGroup, kBrightnessGroup, kSpeedGroup});
    QTest::newRow("1 direction") << 1 << Union({plain, kDirectionGroup});
    QTest::newRow("2 trigger mode") << 2 << Union({plain, kTriggerModeGroup});
    QTest::newRow("3") << 3 << plain;
    QTest::newRow("4 breathing") << 4 << Union({plain, kBreathingGroup});
    QTest::newRow("5 key trigger, no brightness")
        << 5 << Union({kAlwaysGroup, kListGroup, kSpeedGroup, kKeyTriggerGroup});
    QTest::newRow("6 key paint, no speed")
        << 6 << Union({kAlwaysGroup, kListGroup, kBrightnessGroup, kKeyPaintGroup});
    for (int effect = 7; effect <= 10; ++effect)
        QTest::addRow("%d", effect) << effect << plain;
    QTest::newRow("0 outside") << 0 << kAlwaysGroup;
    QTest::newRow("11 outside") << 11 << kAlwaysGroup;
}

void LightingPanelTest::eachEffectShowsItsControls() {
    QFETCH(int, effect);
    QFETCH(std::set<int>, shown);
    // Setting the mode in the settings before the reread makes the panel come up in edit mode
    // without a click.
    QVERIFY(m_rig->Settings().SetLightingEditMode(true));
    SetKeyboardEffect(static_cast<uint8_t>(effect));
    Reread();
    QVERIFY(Panel().EditMode());
    // Checks each control of every group: it must be hidden exactly when the row's set lacks it.
    // The failure message is the control's id.
    for (const int id :
         Union({kAlwaysGroup, kListGroup, kBrightnessGroup, kSpeedGroup, kDirectionGroup,
                kTriggerModeGroup, kBreathingGroup, kKeyTriggerGroup, kKeyPaintGroup})) {
        QWidget* control = Panel().Widget(id);
        QVERIFY2(control != nullptr, qPrintable(QString::number(id)));
        QVERIFY2(control->isHidden() != shown.contains(id), qPrintable(QString::number(id)));
    }
    // An effect outside 1..10 leaves the list without a selection.
    QCOMPARE(Panel().EffectList().currentIndex() >= 0, IsEffect(effect));
    // Effect 5 takes the speed up to the brightness row.
    const IniFile skin(m_rig->Paths().mainSkinFile);
    // Effect 5 places the speed slider at CONTROL_FYSDSLIDER2, every other effect at
    // CONTROL_FYSDSLIDER, and the slider's geometry must match the skin rectangle exactly.
    const SkinRect speed = ReadSkinRect(
        skin, u"BUTTONINFO", effect == 5 ? u"CONTROL_FYSDSLIDER2" : u"CONTROL_FYSDSLIDER");
    QCOMPARE(Panel().SpeedSlider().geometry(), QRect(speed.x, speed.y, speed.width, speed.height));
}

// The panel's captions are drawn by the program in the skin's places, in the window's language:
// none may be cut off, whichever effect shows it.
void LightingPanelTest::everyCaptionFitsItsPlace_data() {
    QTest::addColumn<UiLanguage>("language");
    QTest::newRow("zh") << UiLanguage::Chinese;
    QTest::newRow("en") << UiLanguage::English;
}

void LightingPanelTest::everyCaptionFitsItsPlace() {
    QFETCH(UiLanguage, language);
    // The rig is destroyed first, so the window is rebuilt after the translations are installed.
    m_rig.reset();
    InstallTranslations(*QCoreApplication::instance(), language,
                        QStringLiteral(TAVRIK_BIN_DIR "/translations"));
    // Removes every translator when the test function leaves, even after a failed check, so later
    // tests such as the message comparisons run untranslated.
    const auto removeTranslators = qScopeGuard([] {
        for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
            QCoreApplication::removeTranslator(translator);
    });
    // Builds the rig again, now under the installed translations.
    init();
    QVERIFY(m_rig->Settings().SetLightingEditMode(true));
    for (int effect = 1; effect <= 10; ++effect) {
        SetKeyboardEffect(static_cast<uint8_t>(effect));
        Reread();
        for (const QLabel* caption : m_rig->Window().findChildren<QLabel*>()) {
            // Hidden or empty labels draw no text, so they cannot be cut off.
            if (caption->isHidden() || caption->text().isEmpty())
                continue;
            // The text's width in the label's own font must not exceed the label.
            QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width(),
                     qPrintable(QStringLiteral("effect %1: \"%2\" in %3 px")
                                    .arg(effect)
                                    .arg(caption->text())
                                    .arg(caption->width())));
        }
    }
}

void LightingPanelTest::theModeOffShowsOnlyTheSwitch() {
    SetKeyboardEffect(1);
    Reread();
    QVERIFY(!Panel().EditMode());
    QVERIFY(!Panel().Widget(kEditMode)->isHidden());
    QVERIFY(Panel().Widget(kEffects)->isHidden());
    // With the mode off, the effect list and the sliders stay hidden even though effect 1 has
    // controls.
    QVERIFY(Panel().Widget(kBrightness)->isHidden());
    // The switch turns it on and the keyboard's effect shows its controls.
    TurnModeOn();
    QVERIFY(m_rig->Settings().LightingEditMode());
    QVERIFY(Panel().Choice(kEditMode).IsMarked());
    QVERIFY(!Panel().Widget(kLeft)->isHidden());
    Click(Panel().Widget(kEditMode));
    QVERIFY(!Panel().EditMode());
    QVERIFY(!m_rig->Settings().LightingEditMode());
    QVERIFY(Panel().Widget(kLeft)->isHidden());
}

void LightingPanelTest::speedSliderWritesTheReverseAndReadsBack() {
    SetKeyboardEffect(1);
    Reread();
    TurnModeOn();
    PictureSlider& speed = Panel().SpeedSlider();
    // Clicks at the knob centre of position 20. The keyboard then holds speed 5, checked below.
    QTest::mouseClick(&speed, Qt::LeftButton, {}, QPoint(speed.KnobCentre(20), speed.height() / 2));
    QCOMPARE(speed.value(), 20);
    QVERIFY(m_rig->Drain());
    const auto lighting = [this] {
        return Keyboard().WithFirmware(
            [](emu::KeyboardFirmware& firmware) { return firmware.Memory().lighting; });
    };
    QCOMPARE(lighting()[lighting_byte::kSpeed], 5);
    PictureSlider& brightness = Panel().BrightnessSlider();
    QTest::mouseClick(&brightness, Qt::LeftButton, {},
                      QPoint(brightness.KnobCentre(7), brightness.height() / 2));
    QVERIFY(m_rig->Drain());
    QCOMPARE(lighting()[lighting_byte::kBrightness], 7);
    // Read back from the keyboard, the sliders show the same positions.
    {
        // Blocking the slider's signals moves it to 0 without a write, so only the reread can
        // bring 20 back.
        const QSignalBlocker blocker(&speed);
        speed.setValue(0);
    }
    Reread();
    QCOMPARE(speed.value(), 20);
    QCOMPARE(brightness.value(), 7);
}

void LightingPanelTest::reportRateIsStoredAndNeverSent() {
    const int framesBefore = ConfigurationFrames();
    Click(m_rig->Window().Button(kReportRate3));
    QVERIFY(m_rig->Drain());
    QCOMPARE(m_rig->Settings().ReportRateButton(), 3);
    // The click is stored in the settings only; the frame count over all commands is unchanged.
    QCOMPARE(ConfigurationFrames(), framesBefore);
    for (const int id : control::kReportRates)
        QCOMPARE(m_rig->Window().Button(id)->IsLit(), id == kReportRate3);
    // The next refresh reads the choice from the settings file.
    QVERIFY(m_rig->Settings().SetReportRateButton(2));
    Reread();
    QVERIFY(m_rig->Window().Button(control::kReportRates[1])->IsLit());
    QVERIFY(!m_rig->Window().Button(kReportRate3)->IsLit());
}

void LightingPanelTest::theModeIsRefusedWhileTheAssignmentDialogIsOpen() {
    // With the mode off, a key click opens the assignment dialog.
    Click(m_rig->Window().Button(kKeyA));
    QTRY_VERIFY(m_rig->Window().Assignment().isVisible());
    Click(Panel().Widget(kEditMode));
    QVERIFY(m_rig->Drain());
    // Exactly one message must come, so the refusal is told once.
    QTRY_COMPARE(m_rig->messages.size(), 1);
    QCOMPARE(m_rig->messages.first(),
             QStringLiteral("当快速切换情景模式时，您首先必须关闭编辑对话框."));
    QVERIFY(!Panel().EditMode());
    QVERIFY(!m_rig->Settings().LightingEditMode());
    QVERIFY(!Panel().Choice(kEditMode).IsMarked());
    // Closes the dialog before cleanup destroys the rig.
    m_rig->Window().Assignment().reject();
}

void LightingPanelTest::paintingKeysInThePerKeyEffect() {
    // Every byte starts at 0xFF, so a key left untouched (C below) can be told from a darkened
    // one.
    Keyboard().WithFirmware(
        [](emu::KeyboardFirmware& firmware) { firmware.Memory().colours.fill(0xFF); });
    TurnModeOn();
    ChooseEffect(kPerKeyEffect);
    QCOMPARE(Keyboard().WithFirmware([](emu::KeyboardFirmware& firmware) {
        return firmware.Memory().lighting[lighting_byte::kEffect];
    }),
             kPerKeyEffect);
    MainWindow& window = m_rig->Window();
    const int keyB = ButtonNamed(window, QStringLiteral("B"));
    QVERIFY(keyB != 0);
    Click(Panel().Widget(kLightTool));
    Click(window.Button(kKeyA));
    Click(Panel().Widget(kDarkenTool));
    Click(window.Button(keyB));
    // The darken tool is still chosen, so Fn is darkened as well as B.
    Click(window.Button(kFn));
    QVERIFY(m_rig->Drain());
    using Triple = std::array<uint8_t, 3>;
    // The light tool writes 1,1,1 and the darken tool 0,0,0, while C keeps the 0xFF it started
    // with.
    QCOMPARE(KeyColour(PositionFromButton(kKeyA)), (Triple{1, 1, 1}));
    QCOMPARE(KeyColour(PositionFromButton(keyB)), (Triple{0, 0, 0}));
    QCOMPARE(KeyColour(kFnPosition), (Triple{0, 0, 0}));
    QCOMPARE(KeyColour(PositionFromButton(ButtonNamed(window, QStringLiteral("C")))),
             (Triple{0xFF, 0xFF, 0xFF}));
    QCOMPARE(window.Button(kKeyA)->Tint(), QColor(Qt::white));
    QCOMPARE(window.Button(keyB)->Tint(), QColor(Qt::black));
    QCOMPARE(window.Button(kFn)->Tint(), QColor(Qt::black));
    QVERIFY(window.Button(kKeyA)->IsLit());
    QVERIFY(!window.Assignment().isVisible()); // painting never opens the key's assignment
    // Turning the mode off gives the keys their normal look back.
    Click(Panel().Widget(kEditMode));
    // An invalid tint means the button is back to its normal look.
    QVERIFY(!window.Button(kKeyA)->Tint().isValid());
    QVERIFY(!window.Button(kKeyA)->IsLit());
    // And its next turn on shows the keys as the keyboard lights them.
    TurnModeOn();
    // The tints come back from the keyboard's colours, not from the state before the mode was
    // turned off.
    QCOMPARE(window.Button(keyB)->Tint(), QColor(Qt::black));
    QCOMPARE(window.Button(kKeyA)->Tint(), QColor(Qt::white));
}

// The tool is the lighting model's: a read of the keyboard's lighting keeps the one chosen, and
// the next key clicked is painted with it.
void LightingPanelTest::theChosenToolOutlivesAReread() {
    Keyboard().WithFirmware(
        [](emu::KeyboardFirmware& firmware) { firmware.Memory().colours.fill(0xFF); });
    TurnModeOn();
    ChooseEffect(kPerKeyEffect);
    Click(Panel().Widget(kDarkenTool));
    QVERIFY(m_rig->Drain());
    // Rereading the lighting must not reset the chosen tool to the light tool.
    Reread();
    QVERIFY(Panel().Choice(kDarkenTool).IsMarked());
    QVERIFY(!Panel().Choice(kLightTool).IsMarked());
    Click(m_rig->Window().Button(kKeyA));
    QVERIFY(m_rig->Drain());
    QCOMPARE(KeyColour(PositionFromButton(kKeyA)), (std::array<uint8_t, 3>{0, 0, 0}));
    QCOMPARE(m_rig->Window().Button(kKeyA)->Tint(), QColor(Qt::black));
}

void LightingPanelTest::allLitAndAllDark() {
    TurnModeOn();
    ChooseEffect(kPerKeyEffect);
    MainWindow& window = m_rig->Window();
    const auto colours = [this] {
        return Keyboard().WithFirmware(
            [](emu::KeyboardFirmware& firmware) { return firmware.Memory().colours; });
    };
    struct Case {
        int control;
        uint8_t value;
        Qt::GlobalColor tint;
    };
    // Each case clicks one control and then checks the keyboard's table, the two marks and three
    // sample buttons.
    for (const Case& c : {Case{kAllLit, 0xFF, Qt::white}, Case{kAllDark, 0x00, Qt::black}}) {
        Click(Panel().Widget(c.control));
        QVERIFY(m_rig->Drain());
        const auto table = colours();
        // Only the bytes of the kKeyPositionCount positions, three each, must all hold the case's
        // value.
        QVERIFY(std::all_of(table.begin(), table.begin() + kKeyPositionCount * 3,
                            [&c](uint8_t byte) { return byte == c.value; }));
        QVERIFY(Panel().Choice(c.control).IsMarked());
        QVERIFY(!Panel().Choice(c.control == kAllLit ? kAllDark : kAllLit).IsMarked());
        for (const int id : {kKeyA, kFn, kMacroKeyButtons[0]})
            QCOMPARE(window.Button(id)->Tint(), QColor(c.tint));
    }
}

void LightingPanelTest::aDraggedSliderSendsOneWriteAtATimeAndTheLastPosition() {
    SetKeyboardEffect(1);
    Reread();
    TurnModeOn();
    // The keyboard holds the first brightness write until the whole drag is over.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    int brightnessWrites = 0;
    // The hook blocks the frame's sender while the drag below goes on, so the sender is not the
    // GUI thread. Only brightness writes are counted, and the first one waits for the release.
    m_rig->Transport().BeforeFrame([&](const ConfigFrame& frame, EmulatedHidBridge&) {
        if (frame[frame::kCommand] != kWriteCommand ||
            FrameAddress(frame) != lighting_byte::kBrightness)
            return;
        std::unique_lock lock(mutex);
        if (++brightnessWrites == 1)
            released.wait(lock, [&release] { return release; });
    });
    PictureSlider& slider = Panel().BrightnessSlider();
    const int y = slider.height() / 2;
    // The whole drag, from 3 up to kLevelMax, happens while the first write is held.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(slider.KnobCentre(3), y));
    for (int position = 4; position <= kLevelMax; ++position)
        QTest::mouseMove(&slider, QPoint(slider.KnobCentre(position), y));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.KnobCentre(kLevelMax), y));
    QCOMPARE(slider.value(), kLevelMax);
    {
        // release is set under the mutex, so the waiting sender cannot miss it between its check
        // and its wait.
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    QVERIFY(m_rig->Drain());
    // The first drain finishes the held write; the second sends and finishes the last position.
    QVERIFY(m_rig->Drain()); // the last position went out after the first write's answer
    // The hook captures the mutex and the flags by reference, so it is removed before they go out
    // of scope.
    m_rig->Transport().BeforeFrame({});
    // One write for the press position and one for the last; the positions in between are never
    // sent.
    QCOMPARE(brightnessWrites, 2);
    QCOMPARE(Keyboard().WithFirmware([](emu::KeyboardFirmware& firmware) {
        return firmware.Memory().lighting[lighting_byte::kBrightness];
    }),
             kLevelMax);
    // A brightness drag writes no colour-table frames.
    QCOMPARE(m_rig->Transport().FramesOf(kColourWriteCommand), 0);
}

void LightingPanelTest::aTakenChangeShowsWhatTheModelHolds_data() {
    QTest::addColumn<int>("effect");       // the keyboard's at the start
    QTest::addColumn<int>("control");      // clicked, or the effect list
    QTest::addColumn<int>("chosenEffect"); // for the effect list
    QTest::addColumn<int>("shown");        // marked afterwards, or shown for the chosen effect
    QTest::newRow("direction right") << 1 << kRight << 0 << kRight;
    QTest::newRow("trigger mode continuous")
        << 2 << kTriggerMode.second << 0 << kTriggerMode.second;
    QTest::newRow("alternating breathing") << 4 << kBreathing.second << 0 << kBreathing.second;
    QTest::newRow("grid trigger") << 5 << kTriggerArea.second << 0 << kTriggerArea.second;
    // Choosing effect 4 from effect 1 shows the breathing option and hides the direction controls.
    QTest::newRow("effect 4 chosen") << 1 << kEffects << 4 << kBreathing.second;
}

// Once the model has made a change the keyboard took, the panel shows the model's lighting.
void LightingPanelTest::aTakenChangeShowsWhatTheModelHolds() {
    QFETCH(int, effect);
    QFETCH(int, control);
    QFETCH(int, chosenEffect);
    QFETCH(int, shown);
    SetKeyboardEffect(static_cast<uint8_t>(effect));
    Reread();
    TurnModeOn();
    if (control == kEffects) {
        ChooseEffect(chosenEffect);
        QVERIFY(!Panel().Widget(shown)->isHidden());
        QVERIFY(Panel().Widget(kLeft)->isHidden());
    } else {
        QVERIFY(!Panel().Choice(shown).IsMarked());
        Click(Panel().Widget(control));
        QVERIFY(m_rig->Drain());
        QVERIFY(Panel().Choice(shown).IsMarked());
    }
    // An empty string means every compared value matches the keyboard's memory.
    QCOMPARE(PanelDiffersFromTheKeyboard(), QString());
    QVERIFY(m_rig->messages.isEmpty());
}

void LightingPanelTest::aFailedChangeIsToldOnceAndThePanelShowsTheKeyboard_data() {
    QTest::addColumn<int>("effect");       // the keyboard's at the start
    QTest::addColumn<int>("control");      // clicked, or the effect list
    QTest::addColumn<int>("chosenEffect"); // for the effect list
    QTest::addColumn<int>("faultCommand"); // every frame of this command gets the fault
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("told"); // a part of the message
    // The command and the fault are stored as ints to fit the int columns, and are cast back
    // inside the hook.
    const auto row = [](const char* name, int effect, int control, int chosenEffect,
                        uint8_t faultCommand, emu::Fault fault, const QString& told) {
        QTest::newRow(name) << effect << control << chosenEffect << int(faultCommand) << int(fault)
                            << told;
    };
    row("direction right refused", 1, kRight, 0, command::kWriteLighting, emu::Fault::RefuseFF,
        QStringLiteral("写入灯光设定 (字节 4..4): 键盘拒绝 (状态 0xFF)"));
    row("trigger mode continuous refused", 2, kTriggerMode.second, 0, command::kWriteLighting,
        emu::Fault::RefuseFE, QStringLiteral("写入灯光设定 (字节 5..5): 键盘拒绝 (状态 0xFE)"));
    row("effect 3 chosen, refused", 1, kEffects, 3, command::kWriteLighting, emu::Fault::RefuseFE,
        QStringLiteral("写入灯光设定 (字节 0..0): 键盘拒绝 (状态 0xFE)"));
    row("all keys dark refused", kPerKeyEffect, kAllDark, 0, command::kWriteColours,
        emu::Fault::RefuseFF, QStringLiteral("写入按键颜色"));
    row("direction right, the keyboard unplugged", 1, kRight, 0, command::kBegin,
        emu::Fault::UnplugAfter, QStringLiteral("未检测到设备"));
}

// The change goes back to what the keyboard holds, and the user is told once.
void LightingPanelTest::aFailedChangeIsToldOnceAndThePanelShowsTheKeyboard() {
    QFETCH(int, effect);
    QFETCH(int, control);
    QFETCH(int, chosenEffect);
    QFETCH(int, faultCommand);
    QFETCH(int, fault);
    QFETCH(QString, told);
    SetKeyboardEffect(static_cast<uint8_t>(effect));
    Reread();
    TurnModeOn();
    QCOMPARE(PanelDiffersFromTheKeyboard(), QString());
    m_rig->messages.clear();
    // Every frame of the chosen command gets the fault just before the keyboard handles it.
    m_rig->Transport().BeforeFrame(
        [faultCommand, fault](const ConfigFrame& frame, EmulatedHidBridge& keyboard) {
            if (frame[frame::kCommand] == faultCommand)
                keyboard.SetFault(static_cast<emu::Fault>(fault), 1);
        });
    if (control == kEffects)
        ChooseEffect(chosenEffect);
    else
        Click(Panel().Widget(control));
    // Waits for the first message; after the drain the count must still be 1, so it is told once.
    QTRY_COMPARE(m_rig->messages.size(), 1);
    QVERIFY(m_rig->Drain());
    m_rig->Transport().BeforeFrame({});
    QCOMPARE(m_rig->messages.size(), 1);
    const QString& message = m_rig->messages.first();
    QVERIFY2(message.startsWith(QStringLiteral("写入键盘失败")), qPrintable(message));
    QVERIFY2(message.contains(told), qPrintable(message));
    QCOMPARE(PanelDiffersFromTheKeyboard(), QString());
    // The clicked choice is unmarked again, because the keyboard never took it.
    if (control != kEffects)
        QVERIFY(!Panel().Choice(control).IsMarked());
}

void LightingPanelTest::aDragIsToldOnceAtItsRelease_data() {
    QTest::addColumn<bool>("lastRefused");
    QTest::newRow("every position refused") << true;
    QTest::newRow("every position but the last refused") << false;
}

// The writes of a drag finish, refused, while the slider is still held: the panel keeps showing
// where the user holds it, and the user is told once, at the release, when the last position
// failed too; then the panel shows what the keyboard holds.
void LightingPanelTest::aDragIsToldOnceAtItsRelease() {
    QFETCH(bool, lastRefused);
    SetKeyboardEffect(1);
    Reread();
    TurnModeOn();
    const auto brightness = [this] {
        return Keyboard().WithFirmware([](emu::KeyboardFirmware& firmware) {
            return firmware.Memory().lighting[lighting_byte::kBrightness];
        });
    };
    const uint8_t before = brightness();
    QVERIFY(before != kLevelMax);
    m_rig->messages.clear();
    // Every brightness write is refused. When lastRefused is false, the one whose data is
    // kLevelMax goes through.
    m_rig->Transport().BeforeFrame(
        [lastRefused](const ConfigFrame& frame, EmulatedHidBridge& keyboard) {
            if (frame[frame::kCommand] == command::kWriteLighting &&
                FrameAddress(frame) == lighting_byte::kBrightness &&
                (lastRefused || frame[frame::kData] != kLevelMax))
                keyboard.SetFault(emu::Fault::RefuseFF, 1);
        });
    PictureSlider& slider = Panel().BrightnessSlider();
    const int y = slider.height() / 2;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(slider.KnobCentre(3), y));
    // 3 is the press position again. Each position is drained twice, so its write finishes while
    // the slider is still held.
    for (const int position : {3, 10, 18, kLevelMax}) {
        QTest::mouseMove(&slider, QPoint(slider.KnobCentre(position), y));
        // Every write finishes while the slider is held.
        QVERIFY(m_rig->Drain());
        QVERIFY(m_rig->Drain());
        // A refused write must not move the held slider away from the user's position.
        QCOMPARE(slider.value(), position);
        QVERIFY2(m_rig->messages.isEmpty(), qPrintable(m_rig->messages.join(u'\n')));
    }
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.KnobCentre(kLevelMax), y));
    QVERIFY(m_rig->Drain());
    QVERIFY(m_rig->Drain());
    m_rig->Transport().BeforeFrame({});
    // A message comes only when the last position was refused, and then the keyboard keeps its
    // brightness from before the drag.
    QCOMPARE(m_rig->messages.size(), lastRefused ? 1 : 0);
    QCOMPARE(brightness(), lastRefused ? before : kLevelMax);
    QCOMPARE(PanelDiffersFromTheKeyboard(), QString());
}

} // namespace tavrik

QTEST_MAIN(tavrik::LightingPanelTest)
#include "tst_lighting_panel.moc"
