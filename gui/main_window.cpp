#include "gui/main_window.h"

#include "gui/about_dialog.h"
#include "gui/app_icons.h"
#include "gui/assignment_dialog.h"
#include "gui/backup_file_dialogs.h"
#include "gui/lighting_panel.h"
#include "gui/message_boxes.h"
#include "gui/pending_changes_dialog.h"
#include "gui/profile_manager_dialog.h"
#include "keys/key_table.h"
#include "skin/skin_texts.h"
#include "transport/backend_selection.h"
#include "widgets/busy_indicator.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QUrl>

namespace tavrik {
namespace {

// Timer of the window that re-reads the lighting after the keyboard changed it.
constexpr int kLightingRereadDelayMs = 0;
// How often Open looks again while a keyboard is being read.
constexpr int kArrivalPollMs = 50;

BackupForm BackupFormOf(const QString& path) {
    return path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? BackupForm::Text
                                                                      : BackupForm::ProfileFile;
}

QString Utf8Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MainWindow::MainWindow(MainWindowFiles files, KeyboardEditor& editor, SettingsFile settings)
    : SkinnedDialog(files.mainSkinFile, files.skinFolder)
    , m_files(std::move(files))
    , m_editor(editor)
    , m_settings(std::move(settings))
    , m_preferences(QCoreApplication::applicationName())
    , m_actions(*this)
    , m_lightingTimer(new QTimer(this))
    , m_icon(LoadAppIcon(m_files.iconFolder, kIconNoKeyboard)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(tr("游戏键盘设定"));
    setWindowIcon(m_icon);
    m_lightingTimer->setSingleShot(true);
    m_lightingTimer->setInterval(kLightingRereadDelayMs);
    connect(m_lightingTimer, &QTimer::timeout, this, [this] { m_editor.PostLightingReread(); });
    ConnectActions();
    ShowUndoNames({});
    ConnectEditor();
    connect(this, &MainWindow::assignmentRequested, this,
            [this](const KeyClickRoute& route, int buttonId) {
                Assignment().Request(static_cast<size_t>(route.slot), route.macroOnly,
                                     Button(buttonId));
            });
}

MainWindow::~MainWindow() = default;

// The dialogs are made when first asked for: many owners never open them, and their lists and
// fonts would otherwise cost the open window megabytes.
template <typename Dialog>
Dialog& MainWindow::MadeOnFirstUse(Dialog*& dialog, const std::filesystem::path& skinFile) {
    if (dialog == nullptr) {
        dialog = new Dialog(m_editor, {skinFile, m_files.skinFolder, m_files.skinRoot}, this);
        connect(dialog, &Dialog::helpRequested, m_actions.help, &QAction::trigger);
    }
    return *dialog;
}

AssignmentDialog& MainWindow::Assignment() {
    return MadeOnFirstUse(m_assignment, m_files.compositeSkinFile);
}

ProfileManagerDialog& MainWindow::ProfileManager() {
    return MadeOnFirstUse(m_profileManager, m_files.profileSkinFile);
}

PendingChangesDialog& MainWindow::PendingChanges() {
    if (m_pendingChanges == nullptr) {
        m_pendingChanges = new PendingChangesDialog(this, m_changeMark);
        m_pendingChanges->ShowLines(m_pendingLines);
        connect(m_pendingChanges, &PendingChangesDialog::revertAllRequested, this,
                [this] { m_editor.PostRevertAll(); });
    }
    return *m_pendingChanges;
}

void MainWindow::ConnectActions() {
    const auto on = [this](QAction* action, auto slot) {
        connect(action, &QAction::triggered, this, slot);
    };
    on(m_actions.open, [this] { Open(); });
    on(m_actions.about, [this] { ShowAbout(); });
    on(m_actions.undo, [this] { m_editor.PostUndo(); });
    on(m_actions.redo, [this] { m_editor.PostRedo(); });
    on(m_actions.pendingChanges, [this] { ShowPendingChanges(); });
    on(m_actions.importProfile, [this] { ImportProfileFile(); });
    on(m_actions.exportProfile, [this] { ExportProfileFile(); });
    on(m_actions.closeWindow, [this] { hide(); });
    on(m_actions.ok, [this] { ApplyThenHide(); });
    on(m_actions.apply, [this] { m_editor.PostApply(); });
    on(m_actions.help, [this] {
        OpenPage(QUrl::fromLocalFile(
            QString::fromStdString((m_files.helpFolder / "index.html").string())));
    });
    on(m_actions.link, [this] { OpenPage(QUrl(m_link)); });
    on(m_actions.minimize, [this] { showMinimized(); });
    on(m_actions.buttonMenu, [this] { ShowButtonMenu(); });
    on(m_actions.flip, [this] { ToggleFlip(); });
    on(m_actions.restoreDefaults, [this] { RestoreDefaults(); });
    on(m_actions.profileManager, [this] { ProfileManager().OpenManager(); });
}

void MainWindow::ShowUndoNames(const UndoNames& names) {
    tavrik::ShowUndoNames(*m_actions.undo, *m_actions.redo, names);
}

void MainWindow::ShowPendingChanges() {
    PendingChangesDialog& dialog = PendingChanges();
    if (!dialog.isVisible()) {
        // At the bottom of the window, over the lighting panel: the keys it lists stay in
        // sight with their marks.
        constexpr int kMargin = 16;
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
    connect(&m_editor, &KeyboardEditor::applyEnabledChanged, m_actions.apply, &QAction::setEnabled);
    connect(&m_editor, &KeyboardEditor::activeProfileChanged, this,
            &MainWindow::MarkCurrentProfileButton);
    connect(&m_editor, &KeyboardEditor::profileCaptionChanged, this,
            &MainWindow::ShowProfileCaption);
    connect(&m_editor, &KeyboardEditor::hideRequested, this, [this] {
        if (m_assignment != nullptr)
            m_assignment->reject(); // the keyboard it edits is gone
        hide();
    });
    connect(&m_editor, &KeyboardEditor::bankLookChanged, this, &MainWindow::ShowBank);
    connect(&m_editor, &KeyboardEditor::lightingRereadRequested, m_lightingTimer,
            qOverload<>(&QTimer::start));
    connect(&m_editor, &KeyboardEditor::lightingStateRead, this,
            [this](const LightingState& state) {
                m_lightingState = state;
                if (m_lightingPanel != nullptr)
                    m_lightingPanel->Refresh(state);
            });
    connect(&m_editor, &KeyboardEditor::undoNamesChanged, this, &MainWindow::ShowUndoNames);
    connect(&m_editor, &KeyboardEditor::pendingChangesListed, this,
            [this](const QStringList& lines) {
                m_pendingLines = lines;
                if (m_pendingChanges != nullptr)
                    m_pendingChanges->ShowLines(lines);
            });
    connect(&m_editor, &KeyboardEditor::busyChanged, this, [this](bool busy) {
        if (m_busy != nullptr)
            m_busy->SetBusy(busy);
    });
}

void MainWindow::SetUpOpening() {
    SkinnedDialog::SetUpOpening();
    LoadButtonPictures();
    m_link = QString::fromStdString(SkinLinkAddress(Skin(), m_files.skinRoot));
    m_changeMark = QColor::fromRgb(SkinChangeMarkColour(Skin()));
    PlaceButtons();
    BindButtons();
    PlaceArrows();
    ApplyFlip();
    ShowBank(m_editor.BankB());
    PlaceLightingPanel();
    PlaceBusyIndicator();
    ChainTabOrder();
    QList<KeyButtonLook> looks;
    for (const auto& [id, look] : m_keyLooks)
        looks.push_back(look);
    ShowKeyButtonLooks(looks);
    StartInTray();
}

void MainWindow::StartInTray() {
    if (m_startedInTray)
        return;
    m_startedInTray = true;
    // The program starts hidden and may stay so all day: the skin's pictures are decoded when
    // the window is first shown, but a skin that lacks one ends the program now, not then.
    RequireButtonPictures();
    // The rest waits for the event loop, as a message posted to the window would.
    QTimer::singleShot(0, this, &MainWindow::FinishInitialisation);
}

void MainWindow::FinishInitialisation() {
    if (m_closed) {
        return;
    }
    emit trayStartDue();
    m_editor.PostProfileCaption();
    m_ready = true;
    m_editor.SetReady();
    hide();
}

void MainWindow::ApplyThenHide() {
    m_editor.PostApply();
    hide();
}

void MainWindow::RouteClick(int buttonId) {
    const KeyClickRoute route =
        RouteKeyClick(buttonId, m_lightingPanel->EditMode(), m_editor.BankB());
    if (route.action == KeyClickAction::Paint)
        PaintKey(buttonId);
    else if (route.action == KeyClickAction::Assign)
        emit assignmentRequested(route, buttonId);
}

void MainWindow::SwitchProfile(int index) {
    // A profile button ends the lighting edit mode whether or not it switches.
    if (m_lightingPanel->EditMode())
        m_lightingPanel->EndEditMode();
    m_editor.PostSwitchProfile(index);
}

void MainWindow::ChooseReportRate(int button) {
    m_lightingPanel->ChooseReportRate(button);
}

void MainWindow::ToggleFlip() {
    m_preferences.ToggleFlip();
    ApplyFlip();
}

void MainWindow::RestoreDefaults() {
    if (!AskProgramQuestion(this, tr("是否要恢复默认设置？")))
        return;
    m_editor.PostRestoreDefaults(m_lightingPanel->EditMode());
}

void MainWindow::ShowButtonMenu() {
    QMenu menu(this);
    m_actions.AddButtonMenu(menu);
    menu.exec(QCursor::pos());
}

void MainWindow::ImportProfileFile() {
    ChooseBackupToRestore(*this, m_preferences, [this](const QString& path) {
        m_editor.PostImport(path.toStdU16String());
    });
}

void MainWindow::ExportProfileFile() {
    ChooseBackupToWrite(*this, m_preferences, [this](const QString& path) {
        m_editor.PostExport(path.toStdU16String(), BackupFormOf(path));
    });
}

void MainWindow::Open() {
    if (m_closed)
        return;
    if (m_editor.KeyboardCount() == 0 && m_editor.KeyboardArriving()) {
        // Just started, or just plugged in: the keyboard is being read. Ask again shortly
        // rather than say there is none.
        QTimer::singleShot(kArrivalPollMs, this, &MainWindow::Open);
        return;
    }
    if (m_editor.KeyboardCount() > 0) {
        PrepareOpening();
        showNormal();
        raise();
        activateWindow();
        return;
    }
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
        ShowProgramMessageLater(this, tr("没有可以打开网页的程序，无法打开：\n%1")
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

void MainWindow::CloseDialogs() {
    m_closed = true;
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
}

void MainWindow::EndRun() {
    m_actions.apply->setEnabled(false);
    SkinnedDialog::reject(); // releases the face and ends the window's run
}

bool MainWindow::KeyboardBlocked() const {
    return m_editor.KeyboardCount() == 0 && m_editor.KeyboardNotAccessible();
}

QString MainWindow::NoKeyboardText() const {
    if (!KeyboardBlocked()) {
        return tr("未检测到设备，无法显示按键设置! ");
    }
    return tr("键盘已连接，但当前用户无权打开它，无法显示按键设置。\n\n"
              "软件包安装的规则 %1 允许在本机座席上的用户打开键盘。"
              "请安装软件包（或把该规则复制到那里），运行下面的命令，"
              "再重新插入键盘：\n\n%2")
        .arg(Utf8Text(kUdevRuleFile), Utf8Text(kApplyUdevRulesCommand));
}

void MainWindow::accept() {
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
    SkinnedDialog::keyPressEvent(event);
}

} // namespace tavrik
