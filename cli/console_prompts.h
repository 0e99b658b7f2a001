#pragma once
// The user's prompts as the command line has them: a message goes to standard error in the
// command line's words (system_messages.h); a question is never put, since nobody is there to be
// asked: it gets the answer the command line gave in advance (--force), No by default. The
// session's operations never ask (the command line writes every change at once, so nothing is
// left unsaved behind the user's back). Called on whichever thread runs the operation.

#include "cli/console.h"
#include "events/user_prompts.h"

namespace tavrik::cli {

class ConsolePrompts final : public UserPrompts {
public:
    explicit ConsolePrompts(Console& console, bool agree = false)
        : m_console(console)
        , m_agree(agree) {}

    void ShowMessage(std::u16string_view text) override { m_console.SystemMessage(text); }
    bool AskYesNo(std::u16string_view) override { return m_agree; }

private:
    Console& m_console;
    bool m_agree;
};

} // namespace tavrik::cli
