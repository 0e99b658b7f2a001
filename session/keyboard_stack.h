#pragma once
// The program's one set of objects between the user's edits and the keyboard, wired the same way
// for the desktop program and the command line: the chosen transport behind a FrameWatch that
// follows every configuration exchange, the device link (frame exchange, standing reads, presence
// monitor) on it, the facts learnt from the attached keyboard, the live profile mirrored through
// the store file, and the lighting model. Where the keyboard's events, the user's prompts and the
// profile's changes go is the caller's: the desktop program's keyboard editor, or the command
// line's console.
//
// The event sink, the prompts and the view outlive the stack; the transport is the stack's.
// Destroying the stack stops the device link first, so no reload runs while the rest goes away.
//
// Other programs may write to the keyboard while the live profile holds edits not yet applied.
// The stack keeps the profile as it was last in step with the keyboard (read from it or written
// to it), so that those edits can be told apart and carried over to what the keyboard holds
// now (edit_rebase.h) instead of writing back over the other program's changes.

#include "device/hid_bridge.h"
#include "device/keyboard_facts.h"
#include "events/device_link.h"
#include "events/keyboard_event_sink.h"
#include "events/user_prompts.h"
#include "lighting/lighting_model.h"
#include "profile/device_profile_keyboard.h"
#include "profile/live_profile.h"
#include "profile/profile_file_format.h"
#include "profile/profile_store.h"
#include "profile/profile_view.h"
#include "session/frame_watch.h"
#include "session/read_recording_keyboard.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace tavrik {

class KeyboardStack {
public:
    // The profile's changes go to `view` when there is one (see ProfileStore).
    KeyboardStack(std::unique_ptr<HidBridge> transport, KeyboardEventSink& events,
                  UserPrompts& prompts, ProfileView* view, StoragePaths storage,
                  LightingPreferencesSource preferences);
    ~KeyboardStack();

    KeyboardStack(const KeyboardStack&) = delete;
    KeyboardStack& operator=(const KeyboardStack&) = delete;

    // The standing reads, then the count of keyboards attached at start goes to the presence
    // monitor. Returns without waiting for that count's handling.
    void Start() { m_link->Start(); }
    // Stops the presence monitor and cancels the standing reads; idempotent. The event sink's
    // synchronous call must return at once from here on (see KeyboardEventSink).
    void StopLink() { m_link.reset(); }

    // What the arrival of a keyboard does to the program's copies: the store file mirrors the
    // keyboard and the live profile is loaded from it, then the lighting state is read with the
    // per-key table. Unless keepModified, no unsaved edits remain afterwards.
    void ReloadFromKeyboard(bool keepModified = false);

    // Whether another program wrote to the keyboard since the live profile was last in step
    // with it: its edits must then be carried over before anything is written.
    bool KeyboardChangedElsewhere() { return Turn().ForeignWrites() != m_syncedForeignWrites; }

    // Reads the keyboard again as ReloadFromKeyboard does, in one turn, and when keepEdits makes
    // the live profile's edits again on what the keyboard holds now (they stay unsaved edits).
    // False when the edits cannot be carried over (the macros would not fit together): the live
    // profile keeps them as they were, still out of step, and nothing was changed.
    bool RebaseOnKeyboard(bool keepEdits);

    // The live profile was just written to the keyboard whole (an import): in step with it.
    void MarkInStep();
    // Calls `visit` with the live profile as it was when last in step with the keyboard (read
    // from it or written to it): what the keyboard holds unless another program wrote since.
    // What an Apply would change is the difference between this and the live profile. Null
    // while a rebase on the keyboard is under way (the copy is the rebase's base then). The
    // profile is only lent for the call. Callers holding the profile lock may call it (the lock
    // order is profile, then this copy's own); `visit` takes no other lock of the stack.
    template <typename Visit>
    decltype(auto) WithInStep(Visit&& visit) {
        std::lock_guard lock(m_syncMutex);
        return std::forward<Visit>(visit)(static_cast<const ProfileContents*>(m_synced.get()));
    }

    // The store's result (refused, saved, downloaded) once the turn was had and the edits rebased.
    struct ApplyOutcome : ProfileStore::ApplyResult {
        TurnOutcome turn = TurnOutcome::Taken;
        std::string turnProblem;   // who held the keyboard, or why the turn could not be had
        bool rebased = false;      // the edits were carried over to another program's changes
        bool rebaseFailed = false; // they could not be: nothing was written
    };
    // What the program's Apply does, in one turn: the edits carried over first when another
    // program wrote meanwhile (then all three hardware profiles are sent), the store file saved,
    // the live profile downloaded (all three profiles or only the active one).
    ApplyOutcome ApplyToKeyboard(bool allProfiles);

    int KeyboardCount() const { return m_link->Presence().KeyboardCount(); }
    bool KeyboardCountPending() const { return m_link->Presence().CountPending(); }
    DeviceLink& Link() { return *m_link; }
    // Follows every configuration exchange on the transport, and the read-back of every write.
    FrameWatch& Watch() { return *m_watch; }
    DeviceCommands& Commands() { return m_link->Commands(); }
    KeyboardTurn& Turn() { return m_link->Turn(); }
    KeyboardFacts& Facts() { return m_facts; }
    LiveProfile& Profile() { return m_profile; }
    ProfileStore& Store() { return *m_store; }
    ReadRecordingKeyboard& Keyboard() { return *m_keyboard; }

    // True when the live profile was rebuilt from what the keyboard's key maps and macro memory
    // held at the last reload, so that writing it back changes only what an edit changes.
    bool ProfileMirrorsKeyboard() const { return m_mirrored.load(); }

    // The lighting model is shared between the reload a newly attached keyboard starts and the
    // user's lighting edits.
    template <typename Fn>
    decltype(auto) WithLighting(Fn&& fn) {
        std::lock_guard lock(m_lightingMutex);
        return std::forward<Fn>(fn)(*m_lighting);
    }
    // What reading the lighting state gave at the last reload.
    DeviceResult LightingReadResult() {
        return WithLighting([this](LightingModel&) { return m_lightingRead; });
    }

private:
    // The live profile is in step with the keyboard now. Called with the profile lock held.
    void RecordSyncLocked();

    std::unique_ptr<FrameWatch> m_watch; // first: outlives the device link and its commands
    KeyboardFacts m_facts;
    LiveProfile m_profile;
    std::unique_ptr<DeviceLink> m_link;
    std::unique_ptr<DeviceProfileKeyboard> m_deviceKeyboard;
    std::unique_ptr<ReadRecordingKeyboard> m_keyboard;
    std::unique_ptr<ProfileStore> m_store;
    std::mutex m_lightingMutex;
    std::unique_ptr<LightingModel> m_lighting;
    DeviceResult m_lightingRead = DeviceResult::NoKeyboard;
    std::atomic<bool> m_mirrored{false};
    std::mutex m_syncMutex;
    std::unique_ptr<ProfileContents> m_synced = std::make_unique<ProfileContents>();
    std::atomic<uint64_t> m_syncedForeignWrites{0};
};

} // namespace tavrik
