/*
 * Builds the stack in dependency order. The watch wraps the transport, the device link runs on the
 * watch, and the keyboard adapters, the store and the lighting model use the link's commands.
 * ReloadFromKeyboard, RebaseOnKeyboard and ApplyToKeyboard each work inside a keyboard turn.
 * RecordSyncLocked keeps a copy of the live profile, together with the turn's foreign-write count,
 * as the in-step base. When the count later differs, ApplyToKeyboard first rebases the edits on
 * that base.
 */
#include "session/keyboard_stack.h"

#include "profile/edit_rebase.h"
#include "session/profile_mirror.h"

namespace tavrik {

KeyboardStack::KeyboardStack(std::unique_ptr<HidBridge> transport, KeyboardEventSink& events,
                             UserPrompts& prompts, ProfileView* view, StoragePaths storage,
                             LightingPreferencesSource preferences)
    : m_watch(std::make_unique<FrameWatch>(std::move(transport)))
    , m_link(std::make_unique<DeviceLink>(*m_watch, m_facts, events, prompts))
    , m_deviceKeyboard(std::make_unique<DeviceProfileKeyboard>(m_link->Commands(), m_facts))
    , m_keyboard(std::make_unique<ReadRecordingKeyboard>(*m_deviceKeyboard))
    , m_store(
          std::make_unique<ProfileStore>(m_profile, std::move(storage), *m_keyboard, prompts, view))
    , m_lighting(std::make_unique<LightingModel>(m_link->Commands(), std::move(preferences))) {
    // Write checks are turned on only once the link's commands exist; the watch, built first,
    // outlives them as FollowWriteChecks requires.
    m_watch->FollowWriteChecks(m_link->Commands());
}

KeyboardStack::~KeyboardStack() {
    StopLink();
}

void KeyboardStack::ReloadFromKeyboard(bool keepModified) {
    // The keyboard as a whole, and the store file beside it, in one turn: no other program
    // writes between the reads and the store file's mirror of them. A reload waits as long as it
    // takes (it runs off the window's thread, and the program's end cancels the wait).
    const KeyboardTurn::Hold turn = Turn().Take(std::nullopt);
    m_store->ReloadProfileFromKeyboard(keepModified);
    {
        const std::optional<KeyboardContents> contents = m_keyboard->LastContents();
        const LiveProfile::Lock lock = m_profile.LockProfile();
        // Mirrored only when the reload recorded the keyboard's contents and the live profile
        // rebuilds them exactly; a reload with no recorded contents counts as not mirrored.
        m_mirrored = contents && MirrorsKeyboard(m_profile.Record(), m_profile.Macros(), *contents,
                                                 m_facts.DefaultLayout());
        // The reloaded profile becomes the new in-step base, paired with the foreign-write count
        // as it stands now.
        RecordSyncLocked();
    }
    WithLighting(
        [this](LightingModel& lighting) { m_lightingRead = lighting.ReadLightingState(true); });
}

void KeyboardStack::MarkInStep() {
    const LiveProfile::Lock lock = m_profile.LockProfile();
    RecordSyncLocked();
}

void KeyboardStack::RecordSyncLocked() {
    // The copy is made before taking the sync lock, so that lock is held only for the swap; the
    // caller's profile lock keeps the copy consistent.
    auto copy = std::make_unique<ProfileContents>(m_profile.Copy());
    std::lock_guard lock(m_syncMutex);
    m_synced = std::move(copy);
    m_syncedForeignWrites = Turn().ForeignWrites();
}

bool KeyboardStack::RebaseOnKeyboard(bool keepEdits) {
    const KeyboardTurn::Hold turn = Turn().Take(std::nullopt);
    std::unique_ptr<ProfileContents> edited;
    {
        const LiveProfile::Lock lock = m_profile.LockProfile();
        edited = std::make_unique<ProfileContents>(m_profile.Copy());
    }
    std::unique_ptr<ProfileContents> base;
    uint64_t baseForeignWrites = 0;
    {
        std::lock_guard lock(m_syncMutex);
        // Moving the base out leaves WithInStep seeing null during the rebase, until the reload's
        // RecordSyncLocked installs the fresh copy.
        base = std::move(m_synced);
        baseForeignWrites = m_syncedForeignWrites;
    }
    ReloadFromKeyboard(keepEdits);
    if (!keepEdits)
        return true;
    const LiveProfile::Lock lock = m_profile.LockProfile();
    // Three-way rebase: base is the old in-step copy, edited holds the user's profile, and the
    // fresh copy is what the keyboard holds now. Null means the edits cannot be combined.
    std::unique_ptr<ProfileContents> rebased = RebaseEdits(*base, *edited, m_profile.Copy());
    const bool carried = rebased != nullptr;
    if (carried) {
        // The in-step base stays the fresh reload, so the carried edits remain differences for the
        // next download.
        m_profile.Install(std::move(*rebased));
    } else {
        // Still out of step: the next Apply tries again rather than writing over the keyboard.
        m_profile.Install(std::move(*edited));
        std::lock_guard syncLock(m_syncMutex);
        // The old count differs from the turn's current one, which is what makes
        // KeyboardChangedElsewhere true again.
        m_synced = std::move(base);
        m_syncedForeignWrites = baseForeignWrites;
    }
    m_store->View().KeyDescriptionsChanged();
    return carried;
}

KeyboardStack::ApplyOutcome KeyboardStack::ApplyToKeyboard(bool allProfiles) {
    ApplyOutcome outcome;
    const KeyboardTurn::Hold turn = Turn().Take();
    // Without a turn nothing is read or written; the outcome says why.
    if (!turn) {
        outcome.turn = turn.Outcome();
        outcome.turnProblem = turn.Problem();
        return outcome;
    }
    if (KeyboardChangedElsewhere()) {
        if (!RebaseOnKeyboard(true)) {
            outcome.rebaseFailed = true;
            return outcome;
        }
        outcome.rebased = true;
        allProfiles = true; // the macros may have moved under keys of every profile
    }
    const LiveProfile::Lock lock = m_profile.LockProfile();
    // Assigning through a base reference fills only the store's part and keeps the turn and rebase
    // fields set above.
    ProfileStore::ApplyResult& applied = outcome;
    applied = m_store->ApplyProfileToKeyboard(allProfiles);
    // Only a download moves the in-step base; a save alone or a refusal leaves it.
    if (outcome.downloaded)
        RecordSyncLocked();
    return outcome;
}

} // namespace tavrik
