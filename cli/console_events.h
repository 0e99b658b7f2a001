#pragma once
// The keyboard's events as the command line has them: a keyboard's arrival reloads the live
// profile, and the rest become keyboard events for `tavrikctl watch`. There is no window to
// hide, no tray icon and no key buttons to mark.

#include "events/keyboard_event_sink.h"

#include <functional>
#include <mutex>
#include <utility>

namespace tavrik::cli {

enum class KeyboardEventKind {
    Attached,
    Detached,
    BankChanged,
    LightingChanged,
    MacroStarted,
    MacroStopped
};

struct KeyboardEvent {
    KeyboardEventKind kind = KeyboardEventKind::Attached;
    bool bankB = false; // BankChanged: the bank now in force
};

class ConsoleEvents final : public KeyboardEventSink {
public:
    using Reload = std::function<void()>;
    using EventHandler = std::function<void(const KeyboardEvent&)>;

    // What a keyboard's arrival does; set before the device link starts.
    void SetReload(Reload reload) { m_reload = std::move(reload); }
    // Where the keyboard's events go from now on; none until set. The handler is called on the
    // presence worker, the tray worker or the transport's callback thread.
    void SetEventHandler(EventHandler handler);

    // KeyboardEventSink: called from the presence worker and the transport's threads.
    void ReloadFromKeyboard() override;
    void Hide() override {}
    bool IsReady() const override { return true; }
    void SetTrayState(int mode, int iconId) override;
    void RefreshGKeyMarks() override {}
    void SetBankLook(bool bankB) override;
    void RequestLightingReread() override;

private:
    void Emit(KeyboardEvent event);

    Reload m_reload;
    std::mutex m_mutex;
    EventHandler m_handler;
};

} // namespace tavrik::cli
