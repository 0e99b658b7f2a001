#pragma once
// What the core asks of the user: a message to read, a Yes/No question. The desktop program
// shows message boxes; the command line prints the message on standard error and answers a
// question as told in advance (No, unless --force said Yes); tests record them.
//
// Both are called on the thread that runs the operation needing them:
// - the presence worker (a keyboard that could not be read), the desktop program's keyboard
//   worker (profile operations, Apply) and the command line's own thread: the desktop program's
//   keyboard editor then blocks the caller until its window's thread has shown the message or
//   has the answer, and once the window has begun closing returns at once (no message shown, the
//   question answered No);
// - the desktop window's thread, for the macro editor of the assignment dialog: its prompts show
//   the question there and then, and a message without waiting for it to be read (it may come
//   in the middle of a cell edit).

#include <string_view>

namespace tavrik {

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A message with one OK button.
    virtual void ShowMessage(std::u16string_view text) = 0;
    // A Yes/No question with No as the default button; true for Yes.
    virtual bool AskYesNo(std::u16string_view question) = 0;
};

} // namespace tavrik
