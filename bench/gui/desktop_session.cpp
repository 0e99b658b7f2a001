/*
 * Wires the keyboard editor to the in-process emulated keyboard through a forwarding bridge, then
 * builds the window and controller on that editor. The event-loop waits poll a condition every 5
 * ms for at most 10 s. Drain posts a marker behind the editor's queued jobs and waits for it, so
 * callers see the state those jobs left behind.
 */
#include "bench/gui/desktop_session.h"

#include "app/app_paths.h"
#include "device/forwarding_hid_bridge.h"
#include "profile/storage_paths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace tavrik::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kSetUpLimit{10};
constexpr int kPollIntervalMs = 5;

AppPaths BuildAppPaths() {
    return AppPathsFromExecutable(std::filesystem::path(TAVRIK_BIN_DIR) / "tavrik");
}

} // namespace

// Members are built in declaration order, so m_keyboard exists before the editor's bridge refers
// to it, and the editor exists before the window and controller take it. Both dialog callbacks
// only count, and the question is answered false.
DesktopSession::DesktopSession(const std::filesystem::path& documents,
                               std::chrono::microseconds reportInterval)
    : m_editor(std::make_unique<ForwardingHidBridge>(m_keyboard), StoragePathsIn(documents),
               LightingPreferencesSource{},
               KeyboardEditor::UserDialogs{[this](const QString&) { ++m_userDialogs; },
                                           [this](const QString&) {
                                               ++m_userDialogs;
                                               return false;
                                           }})
    , m_window(WindowFilesOf(BuildAppPaths()), m_editor, SettingsFile(SettingsFilePath(documents)))
    , m_controller(m_state, m_server, m_editor, m_window, BuildAppPaths().iconFolder) {
    m_keyboard.SetReportInterval(reportInterval);
    m_window.PrepareOpening();
    m_editor.Start();
}

bool DesktopSession::WaitForKeyboard() {
    return RunEventLoopUntil(
               [this] { return m_window.IsReady() && m_editor.KeyboardCount() == 1; }) &&
           Drain();
}

bool DesktopSession::Drain() {
    // The flag is shared with the posted job, so it outlives this call when the wait times out and
    // the job runs later.
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_editor.PostAfterQueuedJobs([done] { *done = true; });
    const bool drained = RunEventLoopUntil([done] { return done->load(); });
    // One more pass delivers what the last job queued to the GUI thread before its flag was seen.
    QCoreApplication::processEvents();
    return drained;
}

void UsePrivateDesktop(const std::filesystem::path& documents) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("XDG_CONFIG_HOME", (documents / "config").c_str(), 1);
}

bool RunEventLoopUntil(const std::function<bool()>& done) {
    const Clock::time_point deadline = Clock::now() + kSetUpLimit;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || Clock::now() > deadline)
            loop.quit();
    });
    poll.start(kPollIntervalMs);
    // The loop is skipped when the condition already holds. The final check is false only if the
    // deadline passed before the condition held.
    if (!done())
        loop.exec();
    return done();
}

} // namespace tavrik::bench
