/*
 * Keeps the profile manager dialog's rows and check marks, and judges the files that rows name
 * without loading them. Open rebuilds one row per hardware profile; AppendRow adds rows for files
 * added or loaded. Every change goes through MarkModified or ClearModified, and both notify. Apply
 * reads the result back through RowPaths and FirstCheckedRow.
 */
#include "profile/profile_manager_model.h"

#include "assign/key_function_entry.h"
#include "profile/native_path.h"
#include "profile/profile_file.h"
#include "profile/profile_messages.h"

#include <algorithm>

namespace tavrik {

namespace {

std::u16string FolderText(const std::filesystem::path& folder) {
    return PathText(folder) + u"/";
}

// Acceptable becomes Present and CannotOpen becomes Unreadable; every other check result counts as
// Damaged.
ProfileFileState StateOfCheck(ProfileFileCheck check) {
    switch (check) {
    case ProfileFileCheck::Acceptable:
        return ProfileFileState::Present;
    case ProfileFileCheck::CannotOpen:
        return ProfileFileState::Unreadable;
    default:
        return ProfileFileState::Damaged;
    }
}

} // namespace

// status reports a path that does not exist as not_found and also sets error, so the not_found
// test must come first or a missing file would be called Unreadable.
ProfileFileState JudgeProfileFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return ProfileFileState::Missing;
    if (error)
        return ProfileFileState::Unreadable;
    return StateOfCheck(ValidateProfileFile(file, {}));
}

// The open count keeps IsOpen true across nested opens. Example: activeProfileIndex 1 gives three
// rows with only the second checked, and -1 checks none. These rows keep an empty file and NoFile.
void ProfileManagerModel::Open(int activeProfileIndex, const StoragePaths& paths) {
    ++m_openCount;
    m_rows.clear();
    for (size_t i = 0; i < kHardwareProfileCount; ++i) {
        m_rows.push_back({PathText(paths.storeFile.filename()), FolderText(paths.folder),
                          static_cast<int>(i) == activeProfileIndex});
    }
    m_modified = false;
    NotifyChanged();
}

void ProfileManagerModel::Close() {
    m_modified = false;
    // Clamped at zero, so a Close without an Open never makes the count negative; the rows stay
    // until the next Open.
    m_openCount = std::max(m_openCount - 1, 0);
    NotifyChanged();
}

void ProfileManagerModel::ClearModified() {
    m_modified = false;
    NotifyChanged();
}

// An out-of-range row is ignored without notifying. Unchecking can leave no row checked, and the
// dialog becomes modified even when the mark did not change.
void ProfileManagerModel::SetChecked(size_t row, bool checked) {
    if (row >= m_rows.size())
        return;
    if (checked) {
        for (ProfileRow& each : m_rows)
            each.checked = false;
    }
    m_rows[row].checked = checked;
    MarkModified();
}

void ProfileManagerModel::FollowActiveProfile(int index) {
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i].checked = static_cast<int>(i) == index;
    ClearModified();
}

std::filesystem::path ProfileManagerModel::NewProfileSuggestion(const StoragePaths& paths) {
    return paths.folder / PathFromText(Translated(profile_text::kNewProfileFileName));
}

bool ProfileManagerModel::AddNewProfile(const std::filesystem::path& chosen) {
    if (!CreateDefaultProfileFile(chosen))
        return false;
    AppendRow(chosen);
    return true;
}

void ProfileManagerModel::AppendProfile(const std::filesystem::path& chosen) {
    AppendRow(chosen);
}

// Example: with four rows, deleting row 3 leaves three rows and returns 2, while deleting row 1
// returns 1, the row that followed. Emptying the list still marks the dialog modified.
std::optional<size_t> ProfileManagerModel::DeleteRow(size_t row) {
    if (row >= m_rows.size())
        return std::nullopt;
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    MarkModified();
    if (m_rows.empty())
        return std::nullopt;
    return std::min(row, m_rows.size() - 1);
}

// Built from the row texts, not from row.file, so every path ends in .tvk whatever the file's real
// extension.
std::vector<std::filesystem::path> ProfileManagerModel::RowPaths() const {
    std::vector<std::filesystem::path> paths;
    for (const ProfileRow& row : m_rows)
        paths.push_back(PathFromText(row.folder + row.name + u".tvk"));
    return paths;
}

std::optional<size_t> ProfileManagerModel::FirstCheckedRow() const {
    const auto checked = std::ranges::find_if(m_rows, &ProfileRow::checked);
    if (checked == m_rows.end())
        return std::nullopt;
    return static_cast<size_t>(checked - m_rows.begin());
}

void ProfileManagerModel::RecheckFiles() {
    bool changed = false;
    for (ProfileRow& row : m_rows) {
        if (row.file.empty())
            continue;
        const ProfileFileState state = JudgeProfileFile(row.file);
        changed = changed || state != row.fileState;
        row.fileState = state;
    }
    if (changed)
        NotifyChanged();
}

void ProfileManagerModel::AppendRow(const std::filesystem::path& file) {
    m_rows.push_back({PathText(file.stem()), FolderText(file.parent_path()), false, file,
                      JudgeProfileFile(file)});
    MarkModified();
}

void ProfileManagerModel::MarkModified() {
    m_modified = true;
    NotifyChanged();
}

void ProfileManagerModel::NotifyChanged() const {
    if (m_changed)
        m_changed();
}

} // namespace tavrik
