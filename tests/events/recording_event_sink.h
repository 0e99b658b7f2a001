#pragma once
// The keyboard's events and the presence monitor's messages, recorded in the order they came,
// from whichever thread sent them.

#include "events/keyboard_event_sink.h"
#include "events/user_prompts.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrik::test {

class RecordingEventSink final : public KeyboardEventSink, public UserPrompts {
public:
    void ReloadFromKeyboard() override {
        Record("reload");
        if (onReload)
            onReload();
    }
    void Hide() override { Record("hide"); }
    bool IsReady() const override { return ready.load(); }
    void SetTrayState(int mode, int iconId) override {
        if (mode == kTrayMacroPlaying)
            std::this_thread::sleep_for(macroIconDelay);
        Record("tray " + std::to_string(mode) + " " + std::to_string(iconId));
    }
    // Counted apart from the calls: every unchanged count brings one.
    void RecheckKeyboardAccess() override { ++accessRechecks; }
    void RefreshGKeyMarks() override { Record("g-key marks"); }
    void SetBankLook(bool bankB) override { Record(bankB ? "bank B" : "bank A"); }
    void RequestLightingReread() override { Record("lighting reread"); }
    void ShowMessage(std::u16string_view text) override {
        std::lock_guard lock(m_mutex);
        m_calls.push_back("message");
        m_messages.emplace_back(text);
    }
    bool AskYesNo(std::u16string_view) override {
        Record("question");
        return false;
    }

    std::vector<std::string> Calls() const {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::vector<std::u16string> Messages() const {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
        m_messages.clear();
    }

    std::atomic<bool> ready{true};
    std::atomic<int> accessRechecks{0};
    std::function<void()> onReload; // runs on the presence worker inside ReloadFromKeyboard
    // Makes the macro-playing icon slow to appear, as a busy window would.
    std::chrono::milliseconds macroIconDelay{0};

private:
    void Record(std::string call) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<std::u16string> m_messages;
};

} // namespace tavrik::test
