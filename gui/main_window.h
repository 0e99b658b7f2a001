#pragma once
// MainWindow: the program's one top-level window, skinned from "Skins/Main.ini". It spends most
// of its life hidden behind the notification-area icon and is shown only by "打开(&O)" or a
// second start, and only while a keyboard is attached.
//
// The window draws and takes the user's commands; the KeyboardEditor does the work with the
// keyboard on its own worker and reports back what to show. The tray icon, the instance commands
// and the exit sequence are the process's (DesktopController); the window offers its actions and
// the steps of its own closing.

#include "gui/dialog_skin.h"
#include "gui/key_click_route.h"
#include "gui/keyboard_editor.h"
#include "gui/main_controls.h"
#include "gui/main_window_actions.h"
#include "profile/settings_file.h"
#include "profile/user_preferences.h"
#include "skin/image_button.h"
#include "skin/skin_picture.h"
#include "skin/skinned_dialog.h"

#include <QAction>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <map>

// Carried by a queued signal and read back by the tests.
Q_DECLARE_METATYPE(tavrik::KeyClickRoute)

namespace tavrik {

class AssignmentDialog;
class BusyIndicator;
class AboutDialog;
class LightingPanel;
class PendingChangesDialog;
class ProfileManagerDialog;

class MainWindow : public SkinnedDialog {
    Q_OBJECT
public:
    MainWindow(MainWindowFiles files, KeyboardEditor& editor, SettingsFile settings);
    ~MainWindow() override;

    // The start of the program, without decoding the window's pictures, which waits for the
    // window's first showing (or PrepareOpening, which also does this). The rest of the start
    // waits for the event loop and begins with trayStartDue.
    void StartInTray();
    // Open: show the window while a keyboard is attached, otherwise say that none is.
    void Open();
    // The exit sequence's first step: the dialogs close, and Open does nothing from then on.
    void CloseDialogs();
    // The exit sequence's last step: Apply disabled, the face released, the window's run ended.
    void EndRun();
    // The checked look on the active hardware profile's button (0..2; others change nothing).
    void MarkCurrentProfileButton(int activeIndex);
    // No keyboard is attached, yet one is connected that this user may not open.
    bool KeyboardBlocked() const;

    bool IsReady() const { return m_ready; }
    const MainWindowActions& Actions() const { return m_actions; }
    ImageButton* Button(int controlId) const;
    // The message box of a refused Open while it is up.
    QMessageBox* NoKeyboardMessage() const { return m_noKeyboardBox; }
    BusyIndicator* Busy() const { return m_busy; }
    // The dialogs, made the first time they are asked for.
    AssignmentDialog& Assignment();
    ProfileManagerDialog& ProfileManager();
    PendingChangesDialog& PendingChanges();
    LightingPanel& Lighting() const { return *m_lightingPanel; }
    // Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y. Their texts name the step ("撤销: 分配 Q → W").
    QAction* UndoAction() const { return m_actions.undo; }
    QAction* RedoAction() const { return m_actions.redo; }

    // OK, Cancel and the window's close send the window back to the notification area.
    void accept() override;
    void reject() override;

signals:
    // The start has reached the event loop: the tray icon goes up now, before the window is
    // ready and before the keyboard is looked for.
    void trayStartDue();
    // A key, G key or the macro button asks for the assignment dialog.
    void assignmentRequested(const tavrik::KeyClickRoute& route, int buttonId);

protected:
    void SetUpOpening() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // main_window.cpp: the commands and the editor's news.
    void ConnectActions();
    void ConnectEditor();
    void ShowUndoNames(const UndoNames& names);
    void ShowPendingChanges();
    void FinishInitialisation();
    void ShowButtonMenu();
    void ApplyThenHide();
    void RouteClick(int buttonId);
    void PaintKey(int buttonId);
    void SwitchProfile(int index);
    void ChooseReportRate(int button);
    void ToggleFlip();
    void RestoreDefaults();
    void ImportProfileFile();
    void ExportProfileFile();
    void ShowAbout();
    // Opens a web page or the help in the desktop's browser.
    void OpenPage(const QUrl& page);
    // What a refused Open says: no keyboard, or the advice for one that may not be opened.
    QString NoKeyboardText() const;
    template <typename Dialog>
    Dialog& MadeOnFirstUse(Dialog*& dialog, const std::filesystem::path& skinFile);

    // main_window_buttons.cpp: the image buttons and what they show.
    void RequireButtonPictures() const;
    void LoadButtonPictures();
    ImageButton& ButtonSlot(int controlId);
    void PlaceButtons();
    void BindButtons();
    void PlaceArrows();
    void PlaceLightingPanel();
    void PlaceBusyIndicator();
    void ApplyFlip();
    void LightLamp(int controlId, MainLooks looks, bool on);
    void ShowBank(bool bankB);
    void ShowKeyButtonLooks(const QList<KeyButtonLook>& looks);
    void ShowProfileCaption(const QString& caption, const QString& tooltip);
    void ShowKeyLook(bool perKey, const KeyColourTable& colours);
    void ColourAllKeyButtons(QColor colour);
    std::vector<int> KeyboardPictureButtons() const;
    StateImages LooksFor(MainLooks looks) const;

    // main_window_tab_order.cpp: Tab and Shift+Tab in reading order.
    void ChainTabOrder();
    std::vector<QWidget*> Buttons(std::span<const int> controlIds) const;

    MainWindowFiles m_files;
    KeyboardEditor& m_editor;
    SettingsFile m_settings;
    UserPreferences m_preferences;
    MainWindowActions m_actions;
    LightingPanel* m_lightingPanel = nullptr;
    // What the key and G-key buttons show (tooltip, key-function mark), kept for the window's
    // first showing and for the end of the per-key lighting look.
    std::map<int, KeyButtonLook> m_keyLooks;
    // What the next Apply changes, a line each, for the list of pending changes.
    QStringList m_pendingLines;
    // The skin's colour of the mark on keys the next Apply changes.
    QColor m_changeMark;
    PendingChangesDialog* m_pendingChanges = nullptr;
    // The lighting last read, for a panel built after it came.
    std::optional<LightingState> m_lightingState;
    bool m_startedInTray = false;
    int m_activeProfileIndex = -1;
    QString m_profileCaption = tr("<默认情景模式>");
    QString m_profileTooltip = tr("当前情景模式: <默认情景模式>");
    bool m_perKeyLook = false;
    QTimer* m_lightingTimer = nullptr;
    BusyIndicator* m_busy = nullptr;
    QIcon m_icon;
    QString m_link;
    std::map<int, ImageButton*> m_buttons;
    const SkinSurface* m_normal = nullptr;
    const SkinSurface* m_over = nullptr;
    const SkinSurface* m_down = nullptr;
    const SkinSurface* m_disable = nullptr;
    const SkinSurface* m_arrow = nullptr;
    AssignmentDialog* m_assignment = nullptr;
    ProfileManagerDialog* m_profileManager = nullptr;
    QPointer<AboutDialog> m_about;
    QPointer<QMessageBox> m_noKeyboardBox;
    bool m_ready = false;
    bool m_closed = false;
};

} // namespace tavrik
