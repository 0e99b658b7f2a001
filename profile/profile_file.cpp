/*
 * Reads, checks, loads and writes profile files: each read goes through ReadWholeFile, checks look
 * only at the size and the header, and loading and saving hold the live profile's lock around the
 * install or the serialise-and-replace step. Running out of memory is caught and turned into a
 * failure result.
 */
#include "profile/profile_file.h"

#include "files/file_replace.h"
#include "profile/native_path.h"
#include "profile/profile_messages.h"

#include <new>

namespace tavrik {

namespace {

// A missing or oversized file is a refusal; any other read failure means it could not be opened.
ProfileFileCheck CheckOfUnread(const FileRead& read) {
    switch (read.status) {
    case FileReadStatus::Missing:
    case FileReadStatus::TooLarge:
        return ProfileFileCheck::Rejected;
    default:
        return ProfileFileCheck::CannotOpen;
    }
}

} // namespace

ProfileFileCheck ValidateProfileFile(const std::filesystem::path& path,
                                     const MessageCallback& showMessage, std::string* problem) {
    FileRead read;
    try {
        read = ReadWholeFile(path, kProfileFileKind);
    } catch (const std::bad_alloc&) {
        return ProfileFileCheck::NoMemory;
    }
    if (read.status != FileReadStatus::Read) {
        if (problem)
            *problem = FileReadProblem(read, path, kProfileFileKind);
        return CheckOfUnread(read);
    }
    if (IsAcceptableProfileFile(read.bytes))
        return ProfileFileCheck::Acceptable;
    // Only a whole record's header is judged malformed; a shorter file is refused silently.
    if (showMessage && read.bytes.size() >= kProfileRecordSize) {
        showMessage(Translated(profile_text::kFormatErrorRestoringDefaults, {PathText(path)}));
    }
    return ProfileFileCheck::Rejected;
}

bool IsAcceptableProfileFile(std::span<const uint8_t> bytes) {
    return bytes.size() >= kProfileRecordSize &&
           IsAcceptableProfileHeader(bytes.first<kProfileHeaderSize>());
}

bool LoadProfileFile(LiveProfile& profile, const std::filesystem::path& path) {
    try {
        const FileRead read = ReadWholeFile(path, kProfileFileKind);
        // Parsed without the header check ValidateProfileFile makes.
        auto contents =
            read.status == FileReadStatus::Read ? ParseProfileFile(read.bytes) : nullptr;
        if (!contents)
            return false;
        // The lock is taken only after a full parse, so a failed read or parse leaves the live
        // profile untouched.
        const LiveProfile::Lock lock = profile.LockProfile();
        profile.Install(std::move(*contents));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool SaveProfileFile(LiveProfile& profile, const std::filesystem::path& path, std::string* error) {
    try {
        const LiveProfile::Lock lock = profile.LockProfile();
        const auto bytes =
            SerialiseProfileFile(profile.Record(), profile.Macros(), profile.Texts());
        // When serialising yields no bytes, that counts as failure and nothing is written.
        return bytes && ReplaceFile(path, *bytes, error);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CreateDefaultProfileFile(const std::filesystem::path& path) {
    // One default record and nothing else: no macros, no texts.
    std::vector<uint8_t> bytes(kProfileRecordSize);
    SerialiseProfileRecord(DefaultProfileRecord(), std::span(bytes).first<kProfileRecordSize>());
    return ReplaceFile(path, bytes, nullptr);
}

} // namespace tavrik
