#pragma once
// The desktop program's keyboard editor as the core sees it during the arrival of a keyboard,
// without the window: the reload does on the calling thread what the keyboard editor's reload job
// does on its worker (the stack's reload, then the profile menu), and the key buttons are
// described from the freshly loaded layer as the editor describes them. Everything the desktop
// program would only show is dropped; messages are counted, since any message means a read
// failed.

#include "assign/key_description.h"
#include "session/keyboard_stack.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace tavrik::bench {

class DesktopReloadFrontEnd final : public KeyboardEventSink,
                                    public UserPrompts,
                                    public ProfileView {
public:
    using Clock = std::chrono::steady_clock;

    // The stack this front end belongs to; before the stack starts.
    void Attach(KeyboardStack& stack) { m_stack = &stack; }
    Clock::time_point ReloadedAt() const { return m_reloadedAt; }
    int Messages() const { return m_messages.load(); }

    // KeyboardEventSink.
    void ReloadFromKeyboard() override {
        m_stack->ReloadFromKeyboard();
        m_stack->Store().BuildProfileMenu();
        m_reloadedAt = Clock::now();
    }
    void Hide() override {}
    bool IsReady() const override { return true; }
    void SetTrayState(int, int) override {}
    void RefreshGKeyMarks() override {}
    void SetBankLook(bool) override {}
    void RequestLightingReread() override {}

    // UserPrompts.
    void ShowMessage(std::u16string_view) override { ++m_messages; }
    bool AskYesNo(std::u16string_view) override { return false; }

    // ProfileView: the key buttons described and dropped; the rest shows nothing.
    void KeyDescriptionsChanged() override {
        DroppedLooks view;
        LiveProfile& profile = m_stack->Profile();
        tavrik::RefreshKeyDescriptions(view, profile.Record().layers, profile.Macros(),
                                       ActiveLayer(), m_stack->Link().Indicator().BankB());
    }

private:
    class DroppedLooks final : public KeyButtonView {
    public:
        void SetKeyDescription(int, const KeyDescription&) override {}
    };

    std::optional<size_t> ActiveLayer() const {
        const int index = m_stack->Keyboard().CachedActiveProfileIndex();
        if (index < 0 || index >= static_cast<int>(kHardwareProfileCount))
            return std::nullopt;
        return static_cast<size_t>(index);
    }

    KeyboardStack* m_stack = nullptr;
    Clock::time_point m_reloadedAt{};
    std::atomic<int> m_messages{0};
};

} // namespace tavrik::bench
