/*
 * Implements the turn shared by every thread of this process. Take hands the work to Acquire: a
 * hold taken while this process already holds the turn is only counted; otherwise Acquire opens
 * the lock file for the current place and retries a non-blocking lock until it is taken, timed out
 * or cancelled. Hold is a move-only handle, and the last Give records a write in the generation
 * file before closing the lock. OpenTurnLocked compares the generation with the last one this
 * process saw and tells the listeners when it differs.
 */
#include "device/keyboard_turn.h"

#include "device/turn_files.h"

#include <thread>
#include <utility>

namespace tavrik {

namespace {

// How often a waiting program tries the lock again. flock cannot wait with a time limit, and a
// short poll keeps a waiting program from missing its turn by more than a few milliseconds.
constexpr std::chrono::milliseconds kRetryInterval{5};

} // namespace

KeyboardTurn::Hold::Hold(KeyboardTurn* turn, TurnOutcome outcome, std::string problem)
    : m_turn(turn)
    , m_outcome(outcome)
    , m_problem(std::move(problem)) {}

// The moved-from hold's turn is set to null, so only one of the two holds gives the turn back.
KeyboardTurn::Hold::Hold(Hold&& other) noexcept
    : m_turn(std::exchange(other.m_turn, nullptr))
    , m_outcome(other.m_outcome)
    , m_problem(std::move(other.m_problem)) {}

KeyboardTurn::Hold& KeyboardTurn::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        // Gives back the hold this object had before taking over the other's.
        Release();
        m_turn = std::exchange(other.m_turn, nullptr);
        m_outcome = other.m_outcome;
        m_problem = std::move(other.m_problem);
    }
    return *this;
}

KeyboardTurn::Hold::~Hold() {
    Release();
}

void KeyboardTurn::Hold::Release() {
    // The exchange makes Release idempotent: a second call, or the destructor after an early
    // Release, gives nothing back.
    if (KeyboardTurn* turn = std::exchange(m_turn, nullptr))
        turn->Give();
}

KeyboardTurn::KeyboardTurn(PlaceSource place)
    : m_place(std::move(place)) {}

KeyboardTurn::~KeyboardTurn() = default;

KeyboardTurn::Hold KeyboardTurn::Take() {
    std::optional<std::chrono::milliseconds> limit;
    {
        std::lock_guard lock(m_mutex);
        limit = m_waitLimit;
    }
    return Take(limit);
}

KeyboardTurn::Hold KeyboardTurn::Take(std::optional<std::chrono::milliseconds> limit) {
    std::string problem;
    const TurnOutcome outcome = Acquire(limit, problem);
    // Only Taken binds the hold to this turn; a hold with any other outcome carries only its
    // problem and gives nothing back when destroyed.
    return Hold(outcome == TurnOutcome::Taken ? this : nullptr, outcome, std::move(problem));
}

TurnOutcome KeyboardTurn::Acquire(std::optional<std::chrono::milliseconds> limit,
                                  std::string& problem) {
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return TurnOutcome::Cancelled;
        if (m_holds > 0) {
            ++m_holds;
            return TurnOutcome::Taken;
        }
    }
    // The place source is called without the mutex held.
    const std::optional<TurnPlace> place = m_place ? m_place() : std::nullopt;
    if (!place) { // nobody else can reach this keyboard
        std::lock_guard lock(m_mutex);
        ++m_holds;
        return TurnOutcome::Taken;
    }
    // Fails with the reason left in problem by Open.
    std::unique_ptr<TurnLockFile> lockFile = TurnLockFile::Open(*place, &problem);
    if (!lockFile)
        return TurnOutcome::Failed;
    const auto start = std::chrono::steady_clock::now();
    bool noticed = false;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_cancelled)
                return TurnOutcome::Cancelled;
            if (m_holds > 0) { // another thread of this process took it meanwhile
                ++m_holds;
                return TurnOutcome::Taken;
            }
            // TryLock runs under the mutex, so two threads of this process cannot both open a
            // turn: the later one sees m_holds > 0 on its next round.
            if (lockFile->TryLock()) {
                OpenTurnLocked(*place, std::move(lockFile));
                return TurnOutcome::Taken;
            }
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        // The limit is checked only after a failed try, so a 30 s limit ends at most about one
        // retry interval late, with the holder as the problem.
        if (limit && waited >= *limit) {
            problem = lockFile->Holder();
            return TurnOutcome::TimedOut;
        }
        // Sent once per wait. The notice is copied under the lock and called without it, so the
        // callback may use this turn's setters without deadlocking.
        if (!noticed && waited >= kTurnWaitNotice) {
            noticed = true;
            WaitNotice notice;
            {
                std::lock_guard lock(m_mutex);
                notice = m_notice;
            }
            if (notice)
                notice(lockFile->Holder());
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

void KeyboardTurn::OpenTurnLocked(const TurnPlace& place, std::unique_ptr<TurnLockFile> lock) {
    m_lock = std::move(lock);
    m_generation =
        place.generationFile.empty() ? nullptr : GenerationFile::Open(place.generationFile);
    const std::optional<uint64_t> generation =
        m_generation ? m_generation->Read() : std::optional<uint64_t>();
    // The first turn on a keyboard has nothing to compare with: what this program believes of
    // it was read in that very turn.
    const bool sameKeyboard = m_lastPlace == place;
    // Last seen 4 and now 4 means no foreign write; now 5 means one. A different place is never
    // counted, whatever the numbers.
    const bool othersWrote =
        sameKeyboard && (!generation || !m_lastGeneration || *generation != *m_lastGeneration);
    m_lastPlace = place;
    m_lastGeneration = generation;
    m_wrote = false;
    m_holds = 1;
    if (othersWrote) {
        ++m_foreignWrites;
        // Listeners run with m_mutex held, since Acquire calls this under the lock, so a listener
        // that called this turn's locking members would deadlock.
        for (const auto& listener : m_listeners)
            listener();
    }
}

void KeyboardTurn::Give() {
    std::lock_guard lock(m_mutex);
    // A Give with no hold is ignored; only the last of the nested holds goes on to write and
    // unlock.
    if (m_holds == 0 || --m_holds > 0)
        return;
    if (m_wrote && m_generation) {
        // Reads the current count and adds one; a missing or unreadable count gives 1. If the
        // write fails, the last generation becomes nothing, so the next turn on this place counts
        // as foreign.
        const uint64_t next = m_generation->Read().value_or(0) + 1;
        m_lastGeneration = m_generation->Write(next) ? std::optional(next) : std::nullopt;
    }
    m_wrote = false;
    m_generation.reset();
    m_lock.reset(); // closing the lock file lets the next program have its turn
}

void KeyboardTurn::SetWaitLimit(std::optional<std::chrono::milliseconds> limit) {
    std::lock_guard lock(m_mutex);
    m_waitLimit = limit;
}

void KeyboardTurn::SetWaitNotice(WaitNotice notice) {
    std::lock_guard lock(m_mutex);
    m_notice = std::move(notice);
}

void KeyboardTurn::AddForeignWriteListener(std::function<void()> listener) {
    std::lock_guard lock(m_mutex);
    m_listeners.push_back(std::move(listener));
}

void KeyboardTurn::NoteWrite() {
    std::lock_guard lock(m_mutex);
    // A write noted outside any hold is dropped.
    if (m_holds > 0)
        m_wrote = true;
}

bool KeyboardTurn::HeldByThisProcess() const {
    std::lock_guard lock(m_mutex);
    return m_holds > 0;
}

bool KeyboardTurn::OthersWroteSinceLastTurn() const {
    std::lock_guard lock(m_mutex);
    // False while the turn is held, before any turn, or when the last generation is unknown.
    if (m_holds > 0 || !m_lastPlace || !m_lastGeneration)
        return false;
    const std::optional<uint64_t> now = PeekGeneration(m_lastPlace->generationFile);
    return now && *now != *m_lastGeneration;
}

void KeyboardTurn::Cancel() {
    // Atomic, with no mutex. Acquire checks it on entry and on every retry round.
    m_cancelled = true;
}

} // namespace tavrik
