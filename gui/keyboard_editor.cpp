#include "gui/keyboard_editor.h"

#include "assign/key_description.h"
#include "gui/download_report.h"
#include "gui/key_click_route.h"
#include "history/history_texts.h"
#include "history/step_names.h"
#include "profile/profile_transfer.h"
#include "session/profile_text_transfer.h"
#include "texts/ui_text.h"

#include <QCoreApplication>
#include <QTimer>

#include <future>
#include <map>

namespace tavrik {
namespace {

// Collects what RefreshKeyDescriptions and ResetLayerFunctions say about each button, with what
// the next Apply changes for the key of the button.
class KeyButtonLooks final : public KeyButtonView {
public:
    KeyButtonLooks() = default;
    KeyButtonLooks(const PendingChanges& pending, std::optional<size_t> activeLayer, bool bankB)
        : m_bankB(bankB) {
        for (const PendingKey& key : pending.keys)
            if (key.layer == activeLayer)
                m_changes[key.slot] = QStringView(PendingKeyText(key)).toString();
    }
    void SetKeyDescription(int buttonId, const KeyDescription& description) override {
        const auto change = m_changes.find(RouteKeyClick(buttonId, false, m_bankB).slot);
        looks.push_back({buttonId, QStringView(description.text).toString(), description.assigned,
                         change != m_changes.end() ? change->second : QString()});
    }
    QList<KeyButtonLook> looks;

private:
    bool m_bankB = false;
    std::map<size_t, QString> m_changes;
};

QStringList PendingLines(const PendingChanges& pending, std::optional<size_t> activeLayer) {
    QStringList lines;
    for (const PendingKey& key : pending.keys)
        lines << QStringView(PendingKeyLine(key, activeLayer)).toString();
    for (const PendingMacro& macro : pending.macros)
        lines << QStringView(PendingMacroLine(macro)).toString();
    return lines;
}

constexpr UiText kFinishDownloadQuestion = TAVRIK_UI_TEXT(
    "tavrik::KeyboardEditor",
    "上次写入键盘没有完成，键盘上的设定可能不完整。是否现在把保存的设定重新写入键盘？");

constexpr UiText kKeepEditsQuestion =
    TAVRIK_UI_TEXT("tavrik::KeyboardEditor",
                   "另一个程序修改了键盘上的设定。是否保留您尚未应用的更改？\n"
                   "选择“是”，这些更改会保留在键盘现在的设定之上；选择“否”，将放弃这些更改。");

constexpr UiText kEditsCannotBeCarriedOver = TAVRIK_UI_TEXT(
    "tavrik::KeyboardEditor",
    "另一个程序修改了键盘上的设定，您尚未应用的更改无法与之合并（宏的总数超过 100 个）。"
    "没有写入任何设定；请删除一些宏后再应用，或切换配置以放弃这些更改。");

// How often the window looks whether another program wrote to the keyboard.
constexpr int kOtherProgramsCheckMs = 1000;

// `holder`: the program that holds the keyboard, where it is known.
QString KeyboardBusyMessage(const std::string& holder) {
    if (holder.empty())
        return KeyboardEditor::tr("键盘正被其他程序使用，没有写入任何设定。请稍后再试。");
    return KeyboardEditor::tr("键盘正被其他程序使用（%1），没有写入任何设定。请稍后再试。")
        .arg(QString::fromStdString(holder));
}

// A lighting change the keyboard did not take: the failed frames as a download names them, or,
// where none went out, why.
QString LightingFailureMessage(DeviceResult result, const std::vector<FailedExchange>& failed) {
    if (!failed.empty())
        return QString::fromStdU16String(DownloadFailureMessage(failed));
    if (result == DeviceResult::KeyboardBusy)
        return KeyboardBusyMessage({});
    if (result == DeviceResult::NoKeyboard)
        return KeyboardEditor::tr("写入键盘失败，未检测到设备，灯光设定没有写入。");
    return KeyboardEditor::tr("写入键盘失败，灯光设定没有写入。");
}

} // namespace

KeyboardEditor::KeyboardEditor(std::unique_ptr<HidBridge> transport, StoragePaths storage,
                               LightingPreferencesSource preferences, UserDialogs dialogs,
                               QObject* parent)
    : QObject(parent)
    , m_dialogs(std::move(dialogs))
    , m_stack(std::make_unique<KeyboardStack>(std::move(transport), *this, *this, this,
                                              std::move(storage), std::move(preferences)))
    , m_switcher(std::make_unique<ProfileSwitcher>(m_stack->Store(), m_manager))
    , m_worker(std::make_unique<SerialWorker>()) {
    // The profile operations run on the keyboard worker, and so does this Apply.
    m_stack->Store().SetEditsApplier([this] { Apply(); });
}

KeyboardEditor::~KeyboardEditor() {
    Close();
}

void KeyboardEditor::Start() {
    m_stack->Start();
    m_started = true;
    auto* check = new QTimer(this);
    connect(check, &QTimer::timeout, this, &KeyboardEditor::CheckForOtherPrograms);
    check->start(kOtherProgramsCheckMs);
}

void KeyboardEditor::CheckForOtherPrograms() {
    if (m_gate.IsClosed() || m_followQueued || m_assignmentOpen || KeyboardCount() == 0)
        return;
    KeyboardTurn& turn = m_stack->Turn();
    const bool unfollowed =
        m_stack->KeyboardChangedElsewhere() && turn.ForeignWrites() != m_followedForeignWrites;
    if (unfollowed || turn.OthersWroteSinceLastTurn()) {
        m_followQueued = true;
        Post([this] { FollowOtherProgramsJob(); });
    }
}

void KeyboardEditor::FollowOtherProgramsJob() {
    m_followQueued = false;
    if (m_assignmentOpen) // its copies of the macros would go stale: once it has closed
        return;
    {
        // Taking the turn is what tells whether another program wrote since this one's last.
        const KeyboardTurn::Hold turn = m_stack->Turn().Take(std::nullopt);
        m_followedForeignWrites = m_stack->Turn().ForeignWrites();
        if (!turn || !m_stack->KeyboardChangedElsewhere())
            return;
        if (!IsModified()) {
            m_stack->ReloadFromKeyboard();
            PublishKeyboardState();
            return;
        }
    }
    // Asked without the turn: other programs go on while the user thinks.
    const bool keep = AskYesNo(Translated(kKeepEditsQuestion));
    if (!m_stack->RebaseOnKeyboard(keep))
        ShowMessage(Translated(kEditsCannotBeCarriedOver));
    PublishKeyboardState();
}

void KeyboardEditor::PublishKeyboardState() {
    emit activeProfileChanged(m_stack->Keyboard().CachedActiveProfileIndex());
    m_stack->Store().BuildProfileMenu();
    PublishLightingState();
    {
        // In step with the keyboard again: nothing, or only the edits carried over, is pending.
        const LiveProfile::Lock lock = m_stack->Profile().LockProfile();
        DescribeKeys();
    }
    PublishUndoNames();
}

bool KeyboardEditor::KeyboardArriving() const {
    return !m_gate.IsClosed() && (!m_started.load() || m_stack->KeyboardCountPending());
}

void KeyboardEditor::Close() {
    m_gate.Close();
    m_worker->Stop();
    m_stack->StopLink();
}

int KeyboardEditor::KeyboardCount() const {
    return m_gate.IsClosed() ? 0 : m_stack->KeyboardCount();
}

bool KeyboardEditor::KeyboardNotAccessible() const {
    return m_stack->Watch().KeyboardPresentButNotAccessible();
}

bool KeyboardEditor::BankB() const {
    return !m_gate.IsClosed() && m_stack->Link().Indicator().BankB();
}

void KeyboardEditor::Post(std::function<void()> job) {
    m_worker->Post([job = std::move(job)](std::stop_token) { job(); });
}

void KeyboardEditor::RunOnWorkerAndWait(std::function<void()> job) {
    if (m_gate.IsClosed())
        return;
    // Only the job holds the promise: a job dropped because the worker stops destroys it, which
    // ends the wait too.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    m_worker->Post([job = std::move(job), done = std::move(done)](std::stop_token) {
        job();
        done->set_value();
    });
    finished.wait();
}

void KeyboardEditor::PostApply() {
    Post([this] { Apply(); });
}

void KeyboardEditor::PostSwitchProfile(int index) {
    Post([this, index] { SwitchJob(index); });
}

void KeyboardEditor::PostRestoreDefaults(bool resetLighting) {
    Post([this, resetLighting] { RestoreDefaultsJob(resetLighting); });
}

void KeyboardEditor::PostImport(std::filesystem::path path) {
    Post([this, path = std::move(path)] { ImportJob(path); });
}

void KeyboardEditor::PostExport(std::filesystem::path path, BackupForm form) {
    Post([this, path = std::move(path), form] {
        const bool saved = form == BackupForm::Text ? ExportProfileAsText(*m_stack, path)
                                                    : ExportProfile(m_stack->Store(), path);
        if (!saved)
            ShowMessage(tr("无法保存文件: %1")
                            .arg(QString::fromStdU16String(path.u16string()))
                            .toStdU16String());
    });
}

void KeyboardEditor::PostLightingReread() {
    Post([this] {
        m_stack->WithLighting([](LightingModel& lighting) { lighting.ReadLightingState(false); });
        PublishLightingState();
    });
}

void KeyboardEditor::PostProfileCaption() {
    Post([this] { m_stack->Store().BuildProfileMenu(); });
}

void KeyboardEditor::PostLightingChange(
    std::function<DeviceResult(LightingModel&)> change,
    std::function<void(std::u16string failure, const LightingState& lighting)> done) {
    Post([this, change = std::move(change), done = std::move(done)]() mutable {
        // Only the change's own exchanges are named: the model reads the lighting again after a
        // failure, and those reads come after the failure is taken.
        m_stack->Watch().Reset();
        std::u16string failure;
        LightingState after = m_stack->WithLighting([&](LightingModel& lighting) {
            lighting.Change(change, [&](DeviceResult result) {
                failure = LightingFailureMessage(result, m_stack->Watch().FailedExchanges())
                              .toStdU16String();
            });
            return lighting.State();
        });
        RunOnWindowThread([done = std::move(done), failure = std::move(failure),
                           after = std::move(after)] { done(failure, after); });
    });
}

void KeyboardEditor::PostLightingFailure(std::u16string failure) {
    Post([this, failure = std::move(failure)] {
        PublishLightingState();
        ShowMessage(failure);
    });
}

void KeyboardEditor::PostReselectActiveProfile(std::function<void(bool switched)> done) {
    Post([this, done = std::move(done)] {
        const bool switched =
            m_switcher->SwitchProfile(m_stack->Keyboard().GetActiveProfileIndex());
        if (switched)
            m_history.Clear();
        PublishUndoNames();
        RunOnWindowThread([done, switched] { done(switched); });
    });
}

void KeyboardEditor::PostProfileManagerApply(ProfileListChoice choice,
                                             std::function<void(bool applied)> done) {
    Post([this, choice = std::move(choice), done = std::move(done)] {
        emit busyChanged(true);
        const bool applied = ApplyProfileManagerChoice(choice);
        emit busyChanged(false);
        PublishKeyboardState();
        RunOnWindowThread([done, applied] { done(applied); });
    });
}

bool KeyboardEditor::ApplyProfileManagerChoice(const ProfileListChoice& choice) {
    // The user is asked before the keyboard is held: other programs go on meanwhile.
    if (!AskToSaveEdits(m_stack->Store()))
        return false;
    const KeyboardTurn::Hold turn = m_stack->Turn().Take();
    if (!turn) {
        ShowMessage(KeyboardBusyMessage(turn.Problem()).toStdU16String());
        return false;
    }
    if (!ApplyProfileChoice(m_stack->Store(), choice,
                            UserPreferences(QCoreApplication::applicationName())))
        return false;
    m_stack->MarkInStep();
    return true;
}

void KeyboardEditor::RunOnWindowThread(std::function<void()> then) {
    QMetaObject::invokeMethod(this, std::move(then), Qt::QueuedConnection);
}

void KeyboardEditor::ReloadFromKeyboard() {
    RunOnWorkerAndWait([this] { ReloadJob(); });
}

void KeyboardEditor::ReloadJob() {
    m_stack->ReloadFromKeyboard();
    // A download was cut off (the keyboard unplugged, the program ended): the live profile is
    // what it was to write, and Apply stays enabled until it has been written.
    if (m_stack->Store().DownloadPending() && AskYesNo(Translated(kFinishDownloadQuestion)))
        Apply();
    PublishKeyboardState();
}

void KeyboardEditor::PublishLightingState() {
    emit lightingStateRead(
        m_stack->WithLighting([](LightingModel& lighting) { return lighting.State(); }));
}

void KeyboardEditor::RefreshGKeyMarks() {
    // Called on the transport's callback thread, which must never wait for the profile lock: a
    // download holding it waits for answers that this very thread delivers.
    Post([this] {
        const LiveProfile::Lock lock = m_stack->Profile().LockProfile();
        KeyDescriptionsChanged();
    });
}

void KeyboardEditor::SwitchJob(int index) {
    if (index == m_stack->Keyboard().CachedActiveProfileIndex())
        return;
    if (!m_switcher->SwitchProfile(index))
        return;
    // The edits were applied or dropped; they belong to the profile switched away from.
    m_history.Clear();
    PublishUndoNames();
    emit activeProfileChanged(m_stack->Keyboard().CachedActiveProfileIndex());
}

void KeyboardEditor::RestoreDefaultsJob(bool resetLighting) {
    EditProfile([this](LiveProfile& profile) {
        KeyButtonLooks view;
        if (!ResetLayerFunctions(view, profile.Record().layers, ActiveLayer(), BankB()))
            return std::u16string();
        EnableApply(true); // the Apply that follows writes it
        return Translated(history_text::kRestoreDefaults);
    });
    if (resetLighting) {
        m_stack->WithLighting([](LightingModel& lighting) { lighting.ResetLighting(); });
        PublishLightingState();
    }
    Apply(); // describes the keys
    PublishUndoNames();
}

void KeyboardEditor::ImportJob(const std::filesystem::path& path) {
    emit busyChanged(true);
    m_stack->Watch().Reset();
    // A frame may fail before the last key map, which alone decides the outcome: whatever failed
    // is said, and Apply stays enabled to write all three profiles again.
    LiveProfile& profile = m_stack->Profile();
    ProfileHistory::Edit before = [&] {
        const LiveProfile::Lock lock = profile.LockProfile();
        return m_history.Begin(profile);
    }();
    const ImportOutcome outcome = ImportProfileOrText(*m_stack, path);
    if (outcome != ImportOutcome::Refused) {
        const bool partly = ReportFailedDownload(outcome == ImportOutcome::Downloaded);
        if (partly) {
            // Not written whole: the import waits for Apply like any edit, and can be undone.
            MarkAllProfilesChanged();
            const LiveProfile::Lock lock = profile.LockProfile();
            m_history.Commit(profile, std::move(before),
                             ImportStepName(path.filename().u16string()));
        } else {
            m_history.Clear(); // the keyboard holds the file's profile whole, as after a reload
        }
        PublishEdits();         // a download cut short stays pending: Apply writes all three again
        PublishLightingState(); // a text may have brought its lighting
    }
    emit busyChanged(false);
}

void KeyboardEditor::Apply() {
    emit busyChanged(true);
    // What the keyboard now holds is no longer pending; carrying the edits over has shown that.
    if (IsModified() && !ApplyChanges()) {
        const LiveProfile::Lock lock = m_stack->Profile().LockProfile();
        DescribeKeys();
    }
    emit busyChanged(false);
}

bool KeyboardEditor::ApplyChanges() {
    const bool allProfiles = m_allProfilesPending.exchange(false);
    m_stack->Watch().Reset();
    const KeyboardStack::ApplyOutcome applied = m_stack->ApplyToKeyboard(allProfiles);
    bool exchangesFailed = false;
    if (applied.turn != TurnOutcome::Taken)
        ShowMessage(KeyboardBusyMessage(applied.turnProblem).toStdU16String());
    else if (applied.rebaseFailed)
        ShowMessage(Translated(kEditsCannotBeCarriedOver));
    else if (!applied.refused) // a refusal has said why, with nothing sent
        exchangesFailed = ReportFailedDownload(applied.downloaded);
    if (applied.rebased) // the window shows the keys other programs gave too
        PublishKeyboardState();
    if (applied.saved && applied.downloaded && !exchangesFailed)
        EnableApply(false);
    else if (allProfiles)
        m_allProfilesPending = true;
    return applied.rebased;
}

bool KeyboardEditor::ReportFailedDownload(bool succeeded) {
    FrameWatch& watch = m_stack->Watch();
    const std::vector<FailedExchange> failed = watch.FailedExchanges();
    if (failed.empty() && succeeded)
        return false;
    ShowMessage(DownloadFailureMessage(failed, watch.Changes()));
    return true;
}

void KeyboardEditor::ShowMessage(std::u16string_view text) {
    const QString message = QStringView(text).toString();
    m_gate.Run([this, message] { m_dialogs.message(message); });
}

bool KeyboardEditor::AskYesNo(std::u16string_view question) {
    const QString text = QStringView(question).toString();
    return m_gate.Call<bool>([this, text] { return m_dialogs.question(text); }).value_or(false);
}

void KeyboardEditor::KeyDescriptionsChanged() {
    DescribeKeys();
}

PendingChanges KeyboardEditor::DescribeKeys() {
    LiveProfile& profile = m_stack->Profile();
    const std::optional<size_t> layer = ActiveLayer();
    const KeyFunctionLayers& layers = profile.Record().layers;
    // Mid-rebase nothing is known to be in step: no key is marked until the rebase ends.
    const PendingChanges pending = m_stack->WithInStep([&](const ProfileContents* inStep) {
        return inStep != nullptr ? FindPendingChanges(*inStep, layers, profile.Macros())
                                 : PendingChanges{};
    });
    KeyButtonLooks view(pending, layer, BankB());
    tavrik::RefreshKeyDescriptions(view, layers, profile.Macros(), layer, BankB());
    emit keyButtonsDescribed(view.looks);
    emit pendingChangesListed(PendingLines(pending, layer));
    return pending;
}

void KeyboardEditor::ProfileCaptionChanged(std::u16string_view caption,
                                           std::u16string_view tooltip) {
    emit profileCaptionChanged(QStringView(caption).toString(), QStringView(tooltip).toString());
}

std::optional<size_t> KeyboardEditor::ActiveLayer() const {
    const int index = m_stack->Keyboard().CachedActiveProfileIndex();
    if (index < 0 || index >= static_cast<int>(kHardwareProfileCount))
        return std::nullopt;
    return static_cast<size_t>(index);
}

} // namespace tavrik
