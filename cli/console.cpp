/*
 * Every write holds the one mutex and flushes at once, so lines from several threads stay whole
 * and appear in the order written.
 */
#include "cli/console.h"

#include "cli/system_messages.h"

namespace tavrik::cli {

void Console::Line(std::string_view line) {
    std::lock_guard lock(m_mutex);
    m_out << line << '\n';
    m_out.flush();
}

void Console::Write(std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_out << text;
    m_out.flush();
}

void Console::Error(std::string_view message) {
    std::lock_guard lock(m_mutex);
    m_err << kProgramName << ": " << message << '\n';
    m_err.flush();
}

void Console::ErrorText(std::string_view text) {
    std::lock_guard lock(m_mutex);
    m_err << text;
    m_err.flush();
}

// Explained in English first, then printed as a prefixed error line.
void Console::SystemMessage(std::u16string_view text) {
    Error(ExplainSystemMessage(text));
}

} // namespace tavrik::cli
