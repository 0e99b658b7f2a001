/*
 * Picks the folder a session keeps its files in. A demo session gets a fresh private folder under
 * the system temporary folder, and the destructor deletes it. A real session gets the Documents
 * folder and never deletes it.
 */
#include "session/session_documents.h"

#include "profile/storage_paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace tavrik {
namespace {

// Gives an empty path when there is no temporary folder or the new folder cannot be made.
std::filesystem::path MakePrivateTemporaryFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    // mkdtemp creates the folder with mode 0700: no other user can read the demo's files.
    std::string pattern = (base / "tavrik-demo-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the buffer itself, so the same string is the
    // created folder's path.
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

} // namespace

// m_folder is declared before m_temporary, so it is already set when m_temporary tests it for
// emptiness.
SessionDocuments::SessionDocuments(bool demo)
    : m_folder(demo ? MakePrivateTemporaryFolder() : DocumentsFolder())
    , m_temporary(demo && !m_folder.empty()) {}

SessionDocuments::~SessionDocuments() {
    // Only a folder this object created is removed, whole and with any error ignored; the user's
    // Documents folder is never deleted.
    if (m_temporary) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

} // namespace tavrik
