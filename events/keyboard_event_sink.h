#pragma once
// Where the device link sends what the keyboard reports by itself: a keyboard attached or gone,
// the G-key bank switched, a macro started or stopped, the lighting changed on the keyboard. The
// desktop program turns these into its window's reload, tray icon and marks (calls from other
// threads become queued or blocking-queued invocations on the window's thread); the command line
// reloads its live profile and hands the events to `tavrikctl watch`; tests record them.
//
// Every member is called from a background thread, named on each: the transport's callback
// thread, the presence worker or the tray worker. None is ever called on the thread that serves
// the synchronous member, so an implementation may block on that thread for it.
//
// Shutting down: the owner of the device link stops it (DeviceLink's destructor) on the window's
// thread, and stopping waits for a presence handler or a callback in progress. So once the
// window has begun closing, the synchronous member (ReloadFromKeyboard) must return at once
// without doing anything.

namespace tavrik {

// Icon resources shown in the notification area.
inline constexpr int kIconNoKeyboard = 128;
inline constexpr int kIconKeyboardAttached = 141;
inline constexpr int kIconMacroPlaying = 142;

// Modes of SetTrayState.
inline constexpr int kTrayDevice = 0;       // show iconId, or the remembered device icon for 0
inline constexpr int kTrayMacroPlaying = 1; // show kIconMacroPlaying

class KeyboardEventSink {
public:
    virtual ~KeyboardEventSink() = default;

    // Synchronous. A keyboard was attached (or the attached count changed): reload the live
    // profile from the keyboard, mark the active profile's button and re-read the lighting
    // state with the per-key table and the report rate. Returns once all of that is done.
    // Called by the presence worker.
    virtual void ReloadFromKeyboard() = 0;

    // The last keyboard went away: hide the window. May return before the window is hidden,
    // but must take effect before any later call from the same thread. Presence worker.
    virtual void Hide() = 0;

    // True once the window has finished its initialisation and its notification-area icon
    // exists. Any thread; never blocks.
    virtual bool IsReady() const = 0;

    // Mode kTrayDevice with a non-zero icon: show that icon and remember it as the device icon;
    // kTrayDevice with 0: show the remembered device icon again; kTrayMacroPlaying: show
    // kIconMacroPlaying. May be asynchronous; calls from one thread take effect in call order.
    // Presence worker and tray worker.
    virtual void SetTrayState(int mode, int iconId) = 0;

    // The count was told again unchanged: a keyboard that this user may not open may have come
    // or gone, so the window looks again whether one is there. May be asynchronous. Presence
    // worker.
    virtual void RecheckKeyboardAccess() {}

    // The G-key bank changed: re-mark the nine G-key buttons from the active layer's slots of
    // the new bank. Asynchronous: may return before the marks are redrawn; calls from one thread
    // take effect in call order. Transport callback thread, which must never wait for the
    // profile lock or the transport (a download holding the lock waits for answers this very
    // thread delivers), so the marks are redrawn later, elsewhere.
    virtual void RefreshGKeyMarks() = 0;

    // The bank indicator's pictures and the G-key captions ("A1".."A5" or "B1".."B5", G6-G9
    // empty) for the new bank. May be asynchronous. Transport callback thread.
    virtual void SetBankLook(bool bankB) = 0;

    // The keyboard changed its lighting itself: re-read the lighting state without the per-key
    // table and refresh the lighting panel, later, on the window's own thread. Must not wait
    // for that work. Transport callback thread.
    virtual void RequestLightingReread() = 0;
};

} // namespace tavrik
