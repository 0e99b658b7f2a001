/*
 * Builds and ends a KeyboardSession. Open makes the session's documents folder and the HID bridge
 * for the chosen device. Start builds the core stack and takes the keyboard's turn within the wait
 * limit. Only then does it start the stack and wait until the presence worker has handled the
 * keyboards already attached. The destructor gives the turn back before stopping the device link.
 */
#include "cli/keyboard_session.h"

#include "profile/storage_paths.h"

namespace tavrik::cli {

namespace {

// The reason for a turn that was not taken. E.g. a timeout after 5 s with no holder's name reads
// "still in use by another program after 5 s". Cancelled and Taken fall to the generic text.
std::string TurnProblem(const KeyboardTurn::Hold& turn, std::chrono::seconds waited) {
    switch (turn.Outcome()) {
    case TurnOutcome::TimedOut:
        return "the keyboard is still in use by " +
               (turn.Problem().empty() ? std::string("another program") : turn.Problem()) +
               " after " + std::to_string(waited.count()) +
               " s; nothing was sent to it (--wait SECONDS waits longer)";
    case TurnOutcome::Failed:
        return "cannot take turns on the keyboard with other programs: " + turn.Problem();
    case TurnOutcome::Cancelled:
    case TurnOutcome::Taken:
        break;
    }
    return "the keyboard's turn was not given";
}

} // namespace

std::unique_ptr<KeyboardSession> KeyboardSession::Open(const DeviceChoice& choice, Console& console,
                                                       std::string* error,
                                                       std::chrono::seconds turnWait) {
    auto documents = std::make_unique<SessionDocuments>(choice.kind == DeviceChoice::Kind::Demo);
    // An empty folder means the documents folder could not be made; this is checked for every
    // choice, not only the demo.
    if (documents->Folder().empty()) {
        *error = "cannot create a temporary folder for the demo keyboard's files";
        return nullptr;
    }
    std::unique_ptr<HidBridge> bridge = OpenBridge(choice, error);
    if (!bridge)
        return nullptr;
    return Start(std::move(bridge), console, std::move(documents), error, turnWait);
}

std::unique_ptr<KeyboardSession> KeyboardSession::Start(std::unique_ptr<HidBridge> bridge,
                                                        Console& console,
                                                        std::unique_ptr<SessionDocuments> documents,
                                                        std::string* error,
                                                        std::chrono::seconds turnWait) {
    if (!documents)
        documents = std::make_unique<SessionDocuments>(false);
    std::unique_ptr<KeyboardSession> session(
        new KeyboardSession(std::move(bridge), console, std::move(documents)));
    KeyboardTurn& turn = session->m_stack->Turn();
    turn.SetWaitLimit(turnWait);
    turn.SetWaitNotice([&console, turnWait](const std::string& holder) {
        console.Error("waiting up to " + std::to_string(turnWait.count()) +
                      " s for the keyboard: it is in use by " +
                      (holder.empty() ? std::string("another program") : holder));
    });
    session->m_turn = turn.Take();
    if (!session->m_turn) {
        if (error)
            *error = TurnProblem(session->m_turn, turnWait);
        return nullptr;
    }
    session->m_stack->Start();
    // Because of this wait, the attached keyboards have already been read when Start returns.
    session->m_stack->Link().Presence().WaitUntilHandled();
    return session;
}

// Members are built in declaration order. m_documents, m_events and m_prompts must exist before
// m_stack, which is handed all three.
KeyboardSession::KeyboardSession(std::unique_ptr<HidBridge> bridge, Console& console,
                                 std::unique_ptr<SessionDocuments> documents)
    : m_documents(std::move(documents))
    , m_prompts(console)
    // No view: the command line shows no key buttons. The report rate and the lighting edit
    // mode are panel preferences; the command line has no panel.
    , m_stack(std::make_unique<KeyboardStack>(std::move(bridge), m_events, m_prompts, nullptr,
                                              StoragePathsIn(m_documents->Folder()),
                                              [] { return LightingPreferences{}; })) {
    // Captures this. The destructor stops the link, so no reload runs on a half-destroyed session.
    m_events.SetReload([this] { m_stack->ReloadFromKeyboard(); });
}

KeyboardSession::~KeyboardSession() {
    m_turn.Release();
    m_stack->StopLink();
}

} // namespace tavrik::cli
