/*
 * Runs the skinned main window: it places image buttons from the skin, turns their clicks and menu
 * choices into commands, and mirrors the state the KeyboardEditor reports from its worker thread.
 * The constructor only wires timers, the tray and editor signals. SetUpOpening builds the buttons,
 * arrows, lighting panel and busy indicator once the skin is loaded. StartInTray then defers
 * FinishInitialisation to the event loop, which raises the tray icon and tells the editor the
 * window is ready. Editor reports that arrive before the buttons exist are kept in members and
 * replayed when the buttons are placed. Dialogs are built on first use, and Exit runs a one-time
 * teardown.
 */
#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/app_icons.h"
#include "app/instance_server.h"
#include "app/process_state.h"
#include "assign/key_description.h"
#include "gui/assignment_dialog.h"
#include "gui/lighting_panel.h"
#include "gui/message_boxes.h"
#include "gui/pending_changes_dialog.h"
#include "gui/profile_manager_dialog.h"
#include "keys/key_table.h"
#include "lighting/lighting_params.h"
#include "skin/panel_pictures.h"
#include "skin/skin_failure.h"
#include "skin/skin_keys.h"
#include "skin/skin_names.h"
#include "skin/skin_placement.h"
#include "skin/skin_rect.h"
#include "skin/skin_texts.h"
#include "transport/backend_selection.h"
#include "widgets/busy_indicator.h"
#include "widgets/undo_shortcuts.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QUrl>

#include <algorithm>

namespace tavrik {
namespace {

// Skin keys that give the positions of the two arrow buttons in PlaceArrows. Their pictures come
// from separate keys built there.
constexpr std::u16string_view kLeftArrowKey = u"LEFT_ARROW";
constexpr std::u16string_view kRightArrowKey = u"RIGHT_ARROW";
const QString kTrayTooltip = QStringLiteral("游戏键盘");
constexpr QRgb kCaptionColour = 0xE4E4E4;
// Skin key whose rectangle in kButtonInfo places the busy indicator.
constexpr std::u16string_view kBusyIndicatorKey = u"CONTROL_JDTSTATIC";
// "还原" and "备份" take a profile file, or the whole configuration as text (a ".txt" file).
const QString kProfileFileFilter = QStringLiteral("(*.tvk) (*.tvk)");
const QString kProfileTextFilter = QStringLiteral("(*.txt) (*.txt)");
// Three filters in Qt's ";;"-separated form: profile files, text, then all files.
// ExportProfileFile compares the chosen filter with kProfileTextFilter to pick the default suffix.
const QString kBackupFilters =
    kProfileFileFilter + QStringLiteral(";;") + kProfileTextFilter + QStringLiteral(";;(*.*) (*)");

BackupForm BackupFormOf(const QString& path) {
    // Only the suffix decides the form, and its case is ignored. "a.TXT" is saved as text;
    // "a.tvk", or a name with no suffix at all, as a profile file.
    return path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? BackupForm::Text
                                                                      : BackupForm::ProfileFile;
}

QString Utf8Text(std::string_view text) {
    // The string is built from a pointer and a size, so the view need not be null-terminated.
    // FromView below does the same.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Commands of the buttons and of menu 144.
constexpr int ID_FLIP_1 = 1130;
constexpr int ID_FLIP_2 = 1131;
constexpr int ID_FLIP_LAMP = 1129;
constexpr int ID_BANK_LAMP = 1128;
constexpr int ID_PROFILE_1 = 1135;
constexpr int ID_DEFAULT = 1138;
constexpr int ID_MENU_IMPORT = 32776;
constexpr int ID_MENU_EXPORT = 32777;
constexpr int ID_MENU_CLOSE = 32779;
constexpr int ID_MENU_UNDO = 32780;
constexpr int ID_MENU_REDO = 32781;
constexpr int ID_MENU_PENDING = 32782;
// F1-F4 share the top row with D1-D6, which the Flip setting swaps in.
constexpr int ID_F1 = 1010;
constexpr int ID_F4 = 1013;
// Exclusive bound for the profile buttons. With ID_PROFILE_1 at 1135, the ids 1135, 1136 and 1137
// map to profiles 0, 1 and 2.
constexpr int kHardwareProfiles = 3;
// Timer of the window that re-reads the lighting after the keyboard changed it.
constexpr int kLightingRereadDelayMs = 0;
// BusyFrames loads frames 0 to 9 from the skin folder's panel pictures.
constexpr int kBusyFrames = 10;
// How often Open looks again while a keyboard is being read.
constexpr int kArrivalPollMs = 50;
// In ShowBank, G keys at indices 0 to 4 get bank captions; later G keys stay unnamed.
constexpr size_t kNamedGKeys = 5;

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<QPixmap> BusyFrames(const std::filesystem::path& skinFolder) {
    const PanelPictures pictures(skinFolder);
    std::vector<QPixmap> frames;
    for (int frame = 0; frame < kBusyFrames; ++frame)
        frames.push_back(pictures.BusyFrame(frame));
    return frames;
}

} // namespace

// The SkinnedDialog base is given the main skin, but no button exists until SetUpOpening runs.
// Every handler wired here must therefore cope with buttons that are not yet made.
MainWindow::MainWindow(ProcessState& state, AppPaths paths, InstanceServer& instanceServer,
                       KeyboardEditor& editor, SettingsFile settings)
    : SkinnedDialog(paths.mainSkinFile, paths.skinFolder)
    , m_state(state)
    , m_paths(std::move(paths))
    , m_instanceServer(instanceServer)
    , m_editor(editor)
    , m_settings(std::move(settings))
    , m_preferences(QCoreApplication::applicationName())
    , m_lightingTimer(new QTimer(this))
    , m_trayIcon(m_paths.iconFolder)
    , m_icon(LoadAppIcon(m_paths.iconFolder, kIconNoKeyboard)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("游戏键盘设定"));
    setWindowIcon(m_icon);
    // A single-shot timer, restarted by each reread request while it is pending. A burst of
    // requests therefore collapses into one PostLightingReread.
    m_lightingTimer->setSingleShot(true);
    m_lightingTimer->setInterval(kLightingRereadDelayMs);
    connect(m_lightingTimer, &QTimer::timeout, this, [this] { m_editor.PostLightingReread(); });
    connect(&m_trayIcon, &TrayIcon::commandChosen, this, &MainWindow::RunCommand);
    CreateUndoActions();
    ConnectEditor();
    connect(this, &MainWindow::assignmentRequested, this,
            [this](const KeyClickRoute& route, int buttonId) {
                // Assignment() builds the dialog on the first request. The slot and the macro-only
                // flag come from RouteKeyClick, called in RouteClick.
                Assignment().Request(static_cast<size_t>(route.slot), route.macroOnly,
                                     Button(buttonId));
            });
}

// The dialogs are made when first asked for: many owners never open them, and their lists and
// fonts would otherwise cost the open window megabytes.
template <typename Dialog>
Dialog& MainWindow::MadeOnFirstUse(Dialog*& dialog, const std::filesystem::path& skinFile) {
    // The pointer member is filled once, and the dialog is parented to this window. Its help
    // request reuses the window's own ID_HELP command.
    if (dialog == nullptr) {
        dialog = new Dialog(m_editor, {skinFile, m_paths.skinFolder, m_paths.appFolder}, this);
        connect(dialog, &Dialog::helpRequested, this, [this] { RunCommand(ID_HELP); });
    }
    return *dialog;
}

AssignmentDialog& MainWindow::Assignment() {
    return MadeOnFirstUse(m_assignment, m_paths.compositeSkinFile);
}

ProfileManagerDialog& MainWindow::ProfileManager() {
    return MadeOnFirstUse(m_profileManager, m_paths.profileSkinFile);
}

PendingChangesDialog& MainWindow::PendingChanges() {
    // The dialog is built with the lines already received, so opening it late still shows the
    // current list. It takes m_changeMark as that member stands when the dialog is first built.
    if (m_pendingChanges == nullptr) {
        m_pendingChanges = new PendingChangesDialog(this, m_changeMark);
        m_pendingChanges->ShowLines(m_pendingLines);
        connect(m_pendingChanges, &PendingChangesDialog::revertAllRequested, this,
                [this] { m_editor.PostRevertAll(); });
    }
    return *m_pendingChanges;
}

void MainWindow::CreateUndoActions() {
    // Window shortcuts: they work wherever the focus is in this window, and not while a modal
    // dialog (the assignment dialog has its own) is in front of it.
    const UndoActions actions = AddUndoActions(*this);
    m_undoAction = actions.undo;
    m_redoAction = actions.redo;
    connect(m_undoAction, &QAction::triggered, this, [this] { RunCommand(ID_MENU_UNDO); });
    connect(m_redoAction, &QAction::triggered, this, [this] { RunCommand(ID_MENU_REDO); });
    // Until the editor reports undo names, both actions show an empty UndoNames.
    ShowUndoNames({});
}

void MainWindow::ShowUndoNames(const UndoNames& names) {
    tavrik::ShowUndoNames(*m_undoAction, *m_redoAction, names);
}

void MainWindow::ShowPendingChanges() {
    PendingChangesDialog& dialog = PendingChanges();
    if (!dialog.isVisible()) {
        // At the bottom of the window, over the lighting panel: the keys it lists stay in
        // sight with their marks.
        constexpr int kMargin = 16;
        // The dialog is centred on the window, with its bottom edge kMargin pixels above the
        // window's bottom. Example: a 600×400 window at the origin and a 200×100 dialog give
        // bottomCentre (300, 384), so the dialog's top-left lands at (200, 284). An already
        // visible dialog keeps its place.
        const QPoint bottomCentre = mapToGlobal(QPoint(width() / 2, height() - kMargin));
        dialog.move(bottomCentre - QPoint(dialog.width() / 2, dialog.height()));
    }
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

void MainWindow::ConnectEditor() {
    // Every signal comes from a worker thread and is queued to this window's thread.
    connect(&m_editor, &KeyboardEditor::keyButtonsDescribed, this, &MainWindow::ShowKeyButtonLooks);
    connect(&m_editor, &KeyboardEditor::applyEnabledChanged, this, [this](bool on) {
        // The flag is kept even before the buttons exist, so PlaceButtons can apply it later.
        m_applyEnabled = on;
        if (IsInitialised())
            ButtonSlot(ID_APPLY).setEnabled(on);
    });
    connect(&m_editor, &KeyboardEditor::activeProfileChanged, this,
            &MainWindow::MarkCurrentProfileButton);
    connect(&m_editor, &KeyboardEditor::profileCaptionChanged, this,
            &MainWindow::ShowProfileCaption);
    connect(&m_editor, &KeyboardEditor::hideRequested, this, [this] {
        if (m_assignment != nullptr)
            m_assignment->reject(); // the keyboard it edits is gone
        hide();
    });
    connect(&m_editor, &KeyboardEditor::trayStateRequested, this, &MainWindow::SetTrayState);
    connect(&m_editor, &KeyboardEditor::keyboardAccessRecheckRequested, this,
            &MainWindow::ShowKeyboardAccess);
    connect(&m_editor, &KeyboardEditor::bankLookChanged, this, &MainWindow::ShowBank);
    connect(&m_editor, &KeyboardEditor::lightingRereadRequested, m_lightingTimer,
            qOverload<>(&QTimer::start));
    connect(&m_editor, &KeyboardEditor::lightingStateRead, this,
            [this](const LightingState& state) {
                // The state is stored so that a panel built later in PlaceLightingPanel starts
                // from the last state read.
                m_lightingState = state;
                if (m_lightingPanel != nullptr)
                    m_lightingPanel->Refresh(state);
            });
    connect(&m_editor, &KeyboardEditor::undoNamesChanged, this, &MainWindow::ShowUndoNames);
    connect(&m_editor, &KeyboardEditor::pendingChangesListed, this,
            [this](const QStringList& lines) {
                // The lines are kept for a dialog not yet built; PendingChanges hands them over
                // when it builds one.
                m_pendingLines = lines;
                if (m_pendingChanges != nullptr)
                    m_pendingChanges->ShowLines(lines);
            });
    connect(&m_editor, &KeyboardEditor::busyChanged, this, [this](bool busy) {
        // A busy report that arrives before PlaceBusyIndicator has run is dropped.
        if (m_busy != nullptr)
            m_busy->SetBusy(busy);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::SetUpOpening() {
    // Order matters. Pictures are loaded before any button is placed. m_link is set before
    // PlaceButtons names ID_LINK after it. m_changeMark is set before key looks draw their corner
    // marks. The lighting panel takes the report-rate buttons that PlaceButtons has made.
    SkinnedDialog::SetUpOpening();
    LoadButtonPictures();
    m_link = QString::fromStdString(SkinLinkAddress(Skin(), m_paths.appFolder));
    m_changeMark = QColor::fromRgb(SkinChangeMarkColour(Skin()));
    PlaceButtons();
    PlaceArrows();
    ApplyFlip();
    ShowBank(m_editor.BankB());
    PlaceLightingPanel();
    PlaceBusyIndicator();
    QList<KeyButtonLook> looks;
    // Looks received before the buttons existed are replayed now that Button can find them.
    for (const auto& [id, look] : m_keyLooks)
        looks.push_back(look);
    ShowKeyButtonLooks(looks);
    StartInTray();
}

void MainWindow::StartInTray() {
    // The flag makes any repeated call return at once, so the tray and the rest of initialisation
    // are set up only once.
    if (m_startedInTray)
        return;
    m_startedInTray = true;
    // The program starts hidden and may stay so all day: the skin's pictures are decoded when
    // the window is first shown, but a skin that lacks one ends the program now, not then.
    RequireButtonPictures();
    // The rest waits for the event loop, as a message posted to the window would.
    QTimer::singleShot(0, this, &MainWindow::FinishInitialisation);
}

void MainWindow::RequireButtonPictures() const {
    for (const std::string_view picture :
         {skin::kMainNormal, skin::kMainOver, skin::kMainDown, skin::kMainDisable, skin::kArrow,
          skin::kMainColor0, skin::kMainColor1}) {
        // Each picture is looked for in appFolder itself, not in the language's skin folder.
        const std::filesystem::path file = m_paths.appFolder / picture;
        if (!std::filesystem::is_regular_file(file))
            EndProcessForMissingPicture(file);
    }
}

void MainWindow::LoadButtonPictures() {
    const auto load = [this](std::string_view picture) {
        // When SharedSkinSurface yields null, the window asks for the process to end, naming the
        // missing file's path.
        const SkinSurface* surface = SharedSkinSurface(m_paths.appFolder, picture);
        if (surface == nullptr) {
            EndProcessForMissingPicture(m_paths.appFolder / picture);
        }
        return surface;
    };
    m_normal = load(skin::kMainNormal);
    m_over = load(skin::kMainOver);
    m_down = load(skin::kMainDown);
    m_disable = load(skin::kMainDisable);
    m_arrow = load(skin::kArrow);
}

StateImages MainWindow::LooksFor(MainLooks looks) const {
    // Each look picks which of the loaded pictures fill the button's states. Plate, and any value
    // not listed, shows the normal picture everywhere. Link shows the disabled picture where
    // Command shows the pressed one.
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

ImageButton& MainWindow::ButtonSlot(int controlId) {
    // operator[] inserts a null entry on first use, so any id gets a button made lazily and wired
    // to RunCommand with that id. Button, by contrast, never creates one.
    ImageButton*& button = m_buttons[controlId];
    if (button == nullptr) {
        button = new ImageButton(this);
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QAbstractButton::clicked, this,
                [this, controlId] { RunCommand(controlId); });
    }
    return *button;
}

void MainWindow::PlaceButtons() {
    for (const KeyButton& key : KeyButtons()) {
        ImageButton& button = ButtonSlot(key.controlId);
        PlaceImageButton(button, Skin(), skin::kButtonInfo, KeyButtonSkinKey(key.scan),
                         LooksFor(MainLooks::Toggle));
        const QString name = QString::fromStdU16String(KeyNameFromScan(key.scan));
        button.SetTooltip(name);
        button.setAccessibleName(name);
    }
    for (const MainControl& control : MainWindowControls()) {
        ImageButton* button = &ButtonSlot(control.id);
        PlaceImageButton(*button, Skin(), skin::kButtonInfo, control.skinKey,
                         LooksFor(control.looks));
        button->SetTooltip(QStringView(control.tooltip).toString());
        // The accessible name falls back to the control's caption when the control has no tooltip.
        button->setAccessibleName(
            QStringView(control.tooltip.empty() ? control.caption : control.tooltip).toString());
        if (control.alwaysDisabled) {
            button->setEnabled(false);
        }
    }
    // at() needs ID_LINK, ID_PROFILE_NAME and ID_APPLY to have been made by the loops above; for a
    // missing id it throws std::out_of_range.
    m_buttons.at(ID_LINK)->setAccessibleName(m_link);
    ImageButton* profileName = m_buttons.at(ID_PROFILE_NAME);
    profileName->SetTextStyle(true, 9, QStringLiteral("Arial"), QColor::fromRgb(kCaptionColour));
    // Replays the caption, the active profile and the apply state that arrived before the buttons
    // existed.
    ShowProfileCaption(m_profileCaption, m_profileTooltip);
    MarkCurrentProfileButton(m_activeProfileIndex);
    m_buttons.at(ID_APPLY)->setEnabled(m_applyEnabled);
}

void MainWindow::PlaceLightingPanel() {
    static_assert(kReportRateButtonIds.size() == kReportRateButtons);
    std::array<ImageButton*, kReportRateButtons> reportRate{};
    for (size_t index = 0; index < reportRate.size(); ++index)
        reportRate[index] = m_buttons.at(kReportRateButtonIds[index]);
    // m_settings is moved into the panel and is not used by the window afterwards.
    m_lightingPanel = new LightingPanel(m_editor, Skin(), m_paths.skinFolder, std::move(m_settings),
                                        reportRate, *this);
    connect(m_lightingPanel, &LightingPanel::keyLookChanged, this, &MainWindow::ShowKeyLook);
    connect(m_lightingPanel, &LightingPanel::allKeysTinted, this,
            [this](bool lit) { ColourAllKeyButtons(lit ? Qt::white : Qt::black); });
    // Applies a lighting state that was read before the panel existed.
    if (m_lightingState)
        m_lightingPanel->Refresh(*m_lightingState);
}

void MainWindow::PlaceBusyIndicator() {
    m_busy = new BusyIndicator(BusyFrames(m_paths.skinFolder), this);
    const SkinRect rect = ReadSkinRect(Skin(), skin::kButtonInfo, kBusyIndicatorKey);
    m_busy->setGeometry(rect.x, rect.y, rect.width, rect.height);
}

void MainWindow::PlaceArrows() {
    const bool flip = m_preferences.Flip();
    const std::pair<int, std::u16string_view> arrows[] = {{ID_LEFT_ARROW, kLeftArrowKey},
                                                          {ID_RIGHT_ARROW, kRightArrowKey}};
    for (const auto& [id, key] : arrows) {
        ImageButton& button = ButtonSlot(id);
        const std::u16string side = id == ID_LEFT_ARROW ? u"LEFT" : u"RIGHT";
        // The flip setting chooses the picture. With flip off, the left arrow shows
        // DOWN_ARROW_LEFT1; with flip on, it shows UP_ARROW_LEFT1. Its position still comes from
        // kButtonInfo under LEFT_ARROW.
        const std::u16string pictureKey = (flip ? u"UP_ARROW_" : u"DOWN_ARROW_") + side + u"1";
        PlaceImageButtonFrom(button, Skin(), skin::kButtonInfo, key, skin::kButtonInfo2, pictureKey,
                             m_arrow);
        // The arrows only show direction. Disabled buttons emit no clicked signal, so the arrows
        // never reach RunCommand.
        button.setEnabled(false);
        button.setAccessibleName(id == ID_LEFT_ARROW ? QStringLiteral("LArr")
                                                     : QStringLiteral("RArr"));
    }
}

ImageButton* MainWindow::Button(int controlId) const {
    const auto found = m_buttons.find(controlId);
    // Looks a button up without creating it. Editor signals therefore see null for buttons not yet
    // placed.
    return found == m_buttons.end() ? nullptr : found->second;
}

void MainWindow::FinishInitialisation() {
    // Runs one event-loop turn after StartInTray. If Exit happened in between, no tray icon or
    // named events are created.
    if (m_exited) {
        return;
    }
    m_trayIcon.Create(kTrayTooltip, kIconNoKeyboard);
    ShowKeyboardAccess();
    // Nothing waits on these events; they come after the icon, which the user does wait for.
    m_state.namedEvents = std::make_unique<NamedEventSet>();
    m_editor.PostProfileCaption();
    // The editor is told the window is ready only after the caption request has been posted. The
    // window then stays hidden, since the program starts in the tray.
    m_ready = true;
    m_editor.SetReady();
    hide();
}

void MainWindow::RunCommand(int commandId) {
    // Commands that belong to the window itself are handled here. Every other id, key buttons
    // included, falls through to RunKeyboardCommand.
    switch (commandId) {
    case ID_CANCEL:
    case ID_CLOSE:
    case ID_MENU_CLOSE:
        hide();
        break;
    case ID_MINIMIZE:
        showMinimized();
        break;
    case ID_HELP:
        OpenPage(QUrl::fromLocalFile(
            QString::fromStdString((m_paths.helpFolder / "index.html").string())));
        break;
    case ID_LINK:
        OpenPage(QUrl(m_link));
        break;
    case ID_MENU:
        ShowButtonMenu();
        break;
    case ID_TRAY_OPEN:
        Open();
        break;
    case ID_TRAY_ABOUT:
        ShowAbout();
        break;
    case ID_TRAY_EXIT:
        Exit();
        break;
    case ID_BANK_LAMP:
        // The bank lamp only shows which bank the keyboard uses.
        break;
    default:
        RunKeyboardCommand(commandId);
        break;
    }
}

void MainWindow::RunKeyboardCommand(int commandId) {
    switch (commandId) {
    case ID_OK:
        ApplyThenHide();
        break;
    case ID_APPLY:
        m_editor.PostApply();
        break;
    case ID_FLIP_1:
    case ID_FLIP_2:
        m_preferences.ToggleFlip();
        ApplyFlip();
        break;
    case ID_DEFAULT:
        RestoreDefaults();
        break;
    case ID_PROFILE_NAME:
        ProfileManager().OpenManager();
        break;
    case ID_MENU_IMPORT:
        ImportProfileFile();
        break;
    case ID_MENU_EXPORT:
        ExportProfileFile();
        break;
    case ID_MENU_UNDO:
        m_editor.PostUndo();
        break;
    case ID_MENU_REDO:
        m_editor.PostRedo();
        break;
    case ID_MENU_PENDING:
        ShowPendingChanges();
        break;
    default:
        // Profile ids become indices: 1135 gives 0 and 1137 gives 2. A report-rate button gives
        // its 1-based position in kReportRateButtonIds, so the first one chooses rate 1. Any other
        // id is treated as a click on a key.
        if (commandId >= ID_PROFILE_1 && commandId < ID_PROFILE_1 + kHardwareProfiles)
            SwitchProfile(commandId - ID_PROFILE_1);
        else if (const auto rate = std::ranges::find(kReportRateButtonIds, commandId);
                 rate != kReportRateButtonIds.end())
            m_lightingPanel->ChooseReportRate(
                static_cast<int>(rate - kReportRateButtonIds.begin()) + 1);
        else
            RouteClick(commandId);
        break;
    }
}

void MainWindow::ApplyThenHide() {
    // The apply is posted, not awaited, so the window hides while the worker may still be
    // applying.
    m_editor.PostApply();
    hide();
}

void MainWindow::RouteClick(int buttonId) {
    // The lighting edit mode and the bank decide whether a key click paints the key's light, asks
    // for the assignment dialog, or does nothing.
    const KeyClickRoute route =
        RouteKeyClick(buttonId, m_lightingPanel->EditMode(), m_editor.BankB());
    if (route.action == KeyClickAction::Paint)
        PaintKey(buttonId);
    else if (route.action == KeyClickAction::Assign)
        emit assignmentRequested(route, buttonId);
}

void MainWindow::PaintKey(int buttonId) {
    // An empty result means the key was not painted, and the button stays as it was. Otherwise
    // white marks a lit key and black a dark one.
    const std::optional<bool> lit = m_lightingPanel->PaintKey(PositionFromButton(buttonId));
    if (!lit)
        return;
    ImageButton& button = ButtonSlot(buttonId);
    button.SetTint(*lit ? Qt::white : Qt::black, true);
    button.SetLit(*lit);
}

void MainWindow::SwitchProfile(int index) {
    // A profile button ends the lighting edit mode whether or not it switches.
    if (m_lightingPanel->EditMode())
        m_lightingPanel->EndEditMode();
    m_editor.PostSwitchProfile(index);
}

void MainWindow::RestoreDefaults() {
    // Declining the question leaves everything unchanged. The current edit mode is passed along
    // with the request.
    if (!AskProgramQuestion(this, FromView(kRestoreDefaultsQuestion)))
        return;
    m_editor.PostRestoreDefaults(m_lightingPanel->EditMode());
}

void MainWindow::ShowButtonMenu() {
    // The menu lives on the stack, and exec blocks until the user picks an entry or dismisses it.
    // Undo and redo reuse the window's shortcut actions, so the menu shows the same names.
    QMenu menu(this);
    const auto add = [this, &menu](const QString& text, int commandId) {
        connect(menu.addAction(text), &QAction::triggered, this,
                [this, commandId] { RunCommand(commandId); });
    };
    menu.addAction(m_undoAction);
    menu.addAction(m_redoAction);
    add(QStringLiteral("待应用的更改..."), ID_MENU_PENDING);
    menu.addSeparator();
    add(QStringLiteral("还原"), ID_MENU_IMPORT);
    add(QStringLiteral("备份"), ID_MENU_EXPORT);
    menu.addSeparator();
    add(QStringLiteral("关于"), ID_TRAY_ABOUT);
    add(QStringLiteral("关闭"), ID_MENU_CLOSE);
    menu.exec(QCursor::pos());
}

void MainWindow::ImportProfileFile() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), kBackupFilters);
    // An empty path means the user cancelled the dialog.
    if (!path.isEmpty())
        m_editor.PostImport(path.toStdU16String());
}

void MainWindow::ExportProfileFile() {
    QFileDialog dialog(this, QString(), QString(), kBackupFilters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("tvk"));
    // Changing the filter changes the suffix added to a name typed without one: the text filter
    // adds .txt, any other filter adds .tvk. BackupFormOf then judges only by the final path, so
    // "x.txt" typed under the profile filter is still saved as text.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kProfileTextFilter ? QStringLiteral("txt")
                                                             : QStringLiteral("tvk"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    m_editor.PostExport(path.toStdU16String(), BackupFormOf(path));
}

void MainWindow::ApplyFlip() {
    const bool flip = m_preferences.Flip();
    // The four ids from ID_F1 to ID_F4 are disabled while flip is on.
    for (int id = ID_F1; id <= ID_F4; ++id)
        ButtonSlot(id).setEnabled(!flip);
    LightLamp(ID_FLIP_LAMP, MainLooks::FlipLamp, flip);
    // The arrows' pictures depend on the flip too, so the arrows are placed again.
    PlaceArrows();
}

void MainWindow::LightLamp(int controlId, MainLooks looks, bool on) {
    // Lamps are disabled, and a disabled button shows its disabled picture: a lit lamp shows its
    // lit picture in every state.
    const StateImages normal = LooksFor(looks);
    const SkinSurface* lit = normal.lit;
    ButtonSlot(controlId).SetStateImages(on ? StateImages{lit, lit, lit, lit, lit} : normal);
}

void MainWindow::ShowBank(bool bankB) {
    if (!IsInitialised())
        return; // shown when the window is built
    LightLamp(ID_BANK_LAMP, MainLooks::Indicator, bankB);
    // G1-G5 are named after the bank in force; the skin's pictures show the key, the caption is
    // what screen readers say. G6-G9 have no function in either bank.
    const QString bank = bankB ? QStringLiteral("B") : QStringLiteral("A");
    for (size_t index = 0; index < kMacroKeyButtons.size(); ++index) {
        ImageButton& button = ButtonSlot(kMacroKeyButtons[index]);
        // Indices 0 to 4 become A1 to A5, or B1 to B5. Later entries get empty text, and their
        // accessible name falls back to "G" with the key's number, so index 5 is read as G6.
        const QString caption = index < kNamedGKeys ? bank + QString::number(index + 1) : QString();
        button.setText(caption);
        button.setAccessibleName(caption.isEmpty() ? QStringLiteral("G%1").arg(index + 1)
                                                   : caption);
    }
}

void MainWindow::ShowKeyButtonLooks(const QList<KeyButtonLook>& looks) {
    for (const KeyButtonLook& look : looks) {
        // Each look is stored by id even when its button is missing, so SetUpOpening can replay it
        // later.
        m_keyLooks[look.buttonId] = look;
        if (ImageButton* button = Button(look.buttonId)) {
            // A change line, if present, is added below the description. A corner mark in the
            // skin's change colour flags the key; an invalid QColor clears the mark.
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

std::vector<int> MainWindow::KeyboardPictureButtons() const {
    // The buttons that picture keyboard keys: those from the key table, the G keys and Fn. They
    // are tinted together in per-key looks.
    std::vector<int> ids;
    for (const KeyButton& key : KeyButtons())
        ids.push_back(key.controlId);
    ids.insert(ids.end(), kMacroKeyButtons.begin(), kMacroKeyButtons.end());
    ids.push_back(kFnButtonId);
    return ids;
}

void MainWindow::ShowKeyLook(bool perKey, const KeyColourTable& colours) {
    m_perKeyLook = perKey;
    for (const int id : KeyboardPictureButtons()) {
        ImageButton& button = ButtonSlot(id);
        if (!perKey) {
            // Leaving the per-key look clears the tint and restores the assigned flag from the
            // stored look. A key without a stored look shows unlit.
            button.SetTint(QColor(), false);
            const auto look = m_keyLooks.find(id);
            button.SetLit(look != m_keyLooks.end() && look->second.assigned);
            continue;
        }
        // A key lit by the tool shows white, a dark key black; the G keys cannot be painted.
        const bool paintable = !std::ranges::count(kMacroKeyButtons, id);
        // Only the first byte of the key's colour entry is read. A key whose byte is neither
        // marker keeps its current picture.
        const uint8_t first = colours.FirstByte(PositionFromButton(id));
        if (paintable && (first == kKeyLitByTool || first == kKeyDark)) {
            button.SetTint(first == kKeyLitByTool ? Qt::white : Qt::black, true);
            button.SetLit(first == kKeyLitByTool);
        }
    }
}

void MainWindow::ColourAllKeyButtons(QColor colour) {
    for (const int id : KeyboardPictureButtons())
        ButtonSlot(id).SetTint(colour, true);
}

void MainWindow::MarkCurrentProfileButton(int activeIndex) {
    // An out-of-range index is ignored entirely and is not stored.
    if (activeIndex < 0 || activeIndex >= kHardwareProfiles)
        return;
    m_activeProfileIndex = activeIndex;
    // The index is stored first, so PlaceButtons can light the right button once the buttons
    // exist.
    if (!IsInitialised())
        return;
    for (int index = 0; index < kHardwareProfiles; ++index)
        ButtonSlot(ID_PROFILE_1 + index).SetLit(index == activeIndex);
}

void MainWindow::ShowProfileCaption(const QString& caption, const QString& tooltip) {
    m_profileCaption = caption;
    m_profileTooltip = tooltip;
    if (!IsInitialised())
        return;
    ImageButton& button = ButtonSlot(ID_PROFILE_NAME);
    button.setText(caption);
    button.SetTooltip(tooltip);
}

void MainWindow::Open() {
    if (m_exited)
        return;
    // While no keyboard is counted but one is arriving, each call schedules one follow-up after 50
    // ms. This repeats until the keyboard is counted or stops arriving.
    if (m_editor.KeyboardCount() == 0 && m_editor.KeyboardArriving()) {
        // Just started, or just plugged in: the keyboard is being read. Ask again shortly
        // rather than say there is none.
        QTimer::singleShot(kArrivalPollMs, this, &MainWindow::Open);
        return;
    }
    if (m_editor.KeyboardCount() > 0) {
        // PrepareOpening runs before showNormal, which also restores a minimised window.
        PrepareOpening();
        showNormal();
        raise();
        activateWindow();
        return;
    }
    // A repeated request raises the box already open instead of adding a second one.
    if (m_noKeyboardBox != nullptr) {
        m_noKeyboardBox->raise();
        return;
    }
    // Modal, but not a nested event loop: the hand-over and the tray keep being served.
    m_noKeyboardBox =
        new QMessageBox(QMessageBox::Information, QStringLiteral("VOLTRI VX60 Driver"),
                        NoKeyboardText(), QMessageBox::Ok);
    // The advice ends with a command to copy.
    m_noKeyboardBox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_noKeyboardBox->setAttribute(Qt::WA_DeleteOnClose);
    m_noKeyboardBox->setWindowModality(Qt::ApplicationModal);
    m_noKeyboardBox->show();
}

void MainWindow::OpenPage(const QUrl& page) {
    // Where the desktop has no program for web pages (no xdg-open, no browser), the user is told
    // where the page is instead of nothing happening.
    if (!QDesktopServices::openUrl(page))
        ShowProgramMessageLater(this, QStringLiteral("没有可以打开网页的程序，无法打开：\n%1")
                                          .arg(page.toDisplayString(QUrl::PreferLocalFile)));
}

void MainWindow::ShowAbout() {
    if (m_about != nullptr) {
        return; // a second request while it is open does nothing
    }
    m_about = new AboutDialog(m_icon, m_link);
    m_about->setAttribute(Qt::WA_DeleteOnClose);
    m_about->show();
}

// hide runs before the guard, so every exit request hides the window even after the sequence has
// already run.
void MainWindow::Exit() {
    hide();
    if (m_exited) {
        return; // a second exit request during or after the first does nothing
    }
    m_exited = true;
    ExitSequence();
    SkinnedDialog::reject(); // releases the face and ends the window's run
    emit exitFinished();
}

void MainWindow::ExitSequence() {
    // Open dialogs and boxes are closed first. Then come the editor's workers, the instance
    // server, the named events and the tray. Apply is left disabled at the end.
    if (m_about != nullptr) {
        m_about->close();
    }
    if (m_noKeyboardBox != nullptr) {
        m_noKeyboardBox->close();
    }
    if (m_assignment != nullptr) {
        m_assignment->reject();
    }
    if (m_profileManager != nullptr) {
        m_profileManager->reject();
    }
    // The workers stop before any window goes; questions they were waiting on get no answer.
    m_editor.Close();
    m_instanceServer.Close();
    if (m_state.namedEvents) {
        m_state.namedEvents->Close();
    }
    m_trayIcon.Remove();
    m_trayState.Clear();
    if (IsInitialised())
        ButtonSlot(ID_APPLY).setEnabled(false);
}

void MainWindow::HandleInstanceCommand(InstanceCommand command) {
    // Commands from a second start of the program. Open behaves like the tray's open entry, and
    // Kill runs the same one-time Exit.
    if (command == InstanceCommand::Open) {
        Open();
    } else if (command == InstanceCommand::Kill) {
        Exit();
    }
}

void MainWindow::SetTrayState(int mode, int iconId) {
    // The tray icon is replaced only when TrayIconState yields one. The blocked-keyboard tooltip
    // is refreshed on every call.
    if (const std::optional<int> icon = m_trayState.SetTrayState(mode, iconId)) {
        m_trayIcon.SetIcon(*icon);
    }
    ShowKeyboardAccess();
}

bool MainWindow::KeyboardBlocked() const {
    // Blocked only when no keyboard is counted and the editor reports one it cannot open. Once a
    // keyboard is counted, the tray stops warning.
    return m_editor.KeyboardCount() == 0 && m_editor.KeyboardNotAccessible();
}

void MainWindow::ShowKeyboardAccess() {
    m_trayIcon.SetKeyboardBlocked(KeyboardBlocked());
}

QString MainWindow::NoKeyboardText() const {
    // Gives one of two texts: the plain no-keyboard advice, or, when a keyboard is present but
    // blocked, a message naming the udev rule file and the command that applies the rules.
    if (!KeyboardBlocked()) {
        return Utf8Text(kNoKeyboardText);
    }
    return QStringLiteral("键盘已连接，但当前用户无权打开它，无法显示按键设置。\n\n"
                          "软件包安装的规则 %1 允许在本机座席上的用户打开键盘。"
                          "请安装软件包（或把该规则复制到那里），运行下面的命令，"
                          "再重新插入键盘：\n\n%2")
        .arg(Utf8Text(kUdevRuleFile), Utf8Text(kApplyUdevRulesCommand));
}

void MainWindow::accept() {
    // QDialog's accept and reject paths only hide the window, so its run does not end. Only Exit
    // ends it, through SkinnedDialog::reject.
    hide();
}

void MainWindow::reject() {
    hide();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never press OK or Cancel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Every other key gets the dialog's usual handling.
    SkinnedDialog::keyPressEvent(event);
}

} // namespace tavrik
