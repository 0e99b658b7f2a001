/*
 * Shared steps of tavrikctl's commands: print a result as JSON or text, fail with an exit status,
 * and check that a keyboard is attached and its configuration can be used. The checks run in this
 * order: RequireKeyboard, then whether the live profile mirrors the keyboard or stands in for a
 * cut-off download, then whether the keyboard was read into the live profile. After an operation,
 * ReportTransfers lists the session watch's failed exchanges. It then uses the watch's change
 * counts and the store's pending download to say what reached the keyboard. SaveAndDownload resets
 * the watch first, so only that download's exchanges count.
 */
#include "cli/command_support.h"

#include "cli/failed_exchange_text.h"
#include "cli/keyboard_session.h"
#include "profile/profile_store.h"
#include "session/profile_mirror.h"

#include <algorithm>
#include <cstdio>

namespace tavrik::cli {

namespace {

// Added on its own line after "no keyboard attached" when no keyboard is present and none is
// merely inaccessible.
inline constexpr std::string_view kNoKeyboardHint =
    "  Is it plugged in? \"tavrikctl watch\" waits for one to arrive; \"tavrikctl --device demo "
    "COMMAND\" tries a command on an emulated keyboard.";

// A DeviceError that names the store file's path; used when the keyboard was read but the live
// profile could not be kept from it.
ExitStatus StoreFileNotKept(KeyboardSession& session, const Output& output) {
    return output.Fail(ExitStatus::DeviceError,
                       "the keyboard's configuration could not be kept in the store file " +
                           session.Store().Paths().storeFile.string() + "; nothing was changed");
}

// Each byte is printed as two hex digits with one space between them: eight characters plus the
// terminating null fill the nine-byte buffer. For example, kind 1, sub 0x2a and arg 0 give "01 2a
// 00".
std::string EntryBytes(const KeyMapEntry& entry) {
    char text[9];
    std::snprintf(text, sizeof text, "%02x %02x %02x", entry.kind, entry.sub, entry.arg);
    return text;
}

// True only when there is at least one failure and every one of them is DiffersAfterWrite; an
// empty list gives false.
bool OnlyReadBackDiffers(const std::vector<FailedExchange>& failed) {
    return !failed.empty() && std::ranges::all_of(failed, [](const FailedExchange& exchange) {
        return exchange.result == DeviceResult::DiffersAfterWrite;
    });
}

// After a failed operation: what of it reached the keyboard, what that means, and what to do.
std::string WhatReachedTheKeyboard(KeyboardSession& session, std::string_view what,
                                   std::string_view why,
                                   const std::vector<FailedExchange>& failed) {
    // Three outcomes. If nothing reached the keyboard, the text is the plain failure, with `why`
    // when it is given. If the only failures are read-back mismatches and no frame went
    // unanswered, every frame arrived but the keyboard stored it differently. Otherwise the
    // operation stopped part-way; for example, 3 acknowledged and 1 unanswered frames read "4
    // frames went out".
    const KeyboardChanges changes = session.Watch().Changes();
    const std::string operation(what);
    if (!changes.AnyReachedTheKeyboard()) {
        if (!why.empty())
            return operation + " failed: " + std::string(why);
        return operation + " failed; nothing was written to the keyboard, which holds what it " +
               "held before";
    }
    std::string text;
    if (OnlyReadBackDiffers(failed) && changes.unanswered == 0)
        text = "every frame of " + operation + " reached the keyboard, but it stores the bytes " +
               "named above otherwise than they were sent";
    else
        text = operation + " failed part-way: the keyboard may now hold part of it (" +
               Counted(changes.acknowledged + changes.unanswered, "frame") + " went out)";
    if (changes.macrosCleared)
        text += ", and it plays no macros until a download is finished";
    // A pending download means the store file still holds the whole configuration, so the advice
    // names the next write instead of a rerun.
    if (session.Store().DownloadPending())
        return text + "; the store file keeps all of it, and the next command that writes to " +
               "the keyboard (or the desktop program) sends it whole";
    return text + "; run the command again";
}

} // namespace

// The json flag chooses the document's text as one line; otherwise the prepared text is written
// exactly as given, with its own newlines.
void Output::Result(const JsonValue& document, std::string_view text) const {
    if (json)
        console.Line(document.Text());
    else
        console.Write(text);
}

// Returns the status unchanged so callers can write return output.Fail(...) in one step.
ExitStatus Output::Fail(ExitStatus status, std::string_view message) const {
    console.Error(message);
    return status;
}

// Adds "s" for every count but 1: Counted(1, "frame") gives "1 frame", Counted(0, "frame") gives
// "0 frames".
std::string Counted(size_t count, std::string_view thing) {
    return std::to_string(count) + " " + std::string(thing) + (count == 1 ? "" : "s");
}

// Done means at least one keyboard is present. A keyboard that exists but cannot be opened gets
// the permission advice and the udev rules command; otherwise the hint on finding one is shown.
ExitStatus RequireKeyboard(KeyboardSession& session, const Output& output) {
    if (session.KeyboardCount() > 0)
        return ExitStatus::Done;
    if (session.KeyboardNotAccessible()) {
        output.console.Error(
            "a keyboard is connected but cannot be opened (no keyboard: permission denied)");
        return output.Fail(ExitStatus::DeviceError, std::string(kKeyboardNotAccessibleAdvice) +
                                                        "\n  " +
                                                        std::string(kApplyUdevRulesCommand));
    }
    return output.Fail(ExitStatus::DeviceError,
                       "no keyboard attached\n" + std::string(kNoKeyboardHint));
}

// True only when the live profile does not mirror the keyboard and a download is still pending;
// the note then goes to standard error and the caller treats the store file as the source.
bool SayWhereTheConfigurationIsFrom(KeyboardSession& session, const Output& output) {
    if (session.ProfileMirrorsKeyboard() || !session.Store().DownloadPending())
        return false;
    // The store file keeps what the cut-off download was to write: commands that read the
    // configuration read it there, and the next download sends all of it again.
    output.console.Error("the last download to the keyboard did not complete; the configuration "
                         "kept in " +
                         session.Store().Paths().storeFile.string() +
                         " is used in place of the keyboard's until a remap, macro change, "
                         "restore or import writes all of it again");
    return true;
}

namespace {

// What both requirements ask first. A status when that decides the command's course: no keyboard,
// a live profile that mirrors it or is a cut-off download's, or a keyboard that was not read into
// the live profile. Nothing when the keyboard's key maps and macros (in `read`) were read into the
// live profile and it does not mirror them: each requirement says what that means for it.
std::optional<ExitStatus> ProfileSourceDecided(KeyboardSession& session, const Output& output,
                                               std::optional<KeyboardContents>& read) {
    // Any status other than Done from RequireKeyboard ends the command here with that status.
    if (const ExitStatus attached = RequireKeyboard(session, output); attached != ExitStatus::Done)
        return attached;
    // Either a mirroring profile or a pending download's store file is usable as it stands, so the
    // command goes on.
    if (session.ProfileMirrorsKeyboard() || SayWhereTheConfigurationIsFrom(session, output))
        return ExitStatus::Done;
    // No contents means the keyboard was never read successfully; ReportTransfers then reports the
    // read as failed, with NoKeyboard as the reason.
    read = session.Keyboard().LastContents();
    if (!read)
        return ReportTransfers(session, output, "reading the keyboard's key maps and macros", false,
                               DeviceResultName(DeviceResult::NoKeyboard));
    if (!session.Store().LiveProfileReadFromKeyboard())
        return StoreFileNotKept(session, output);
    return std::nullopt;
}

} // namespace

// Reaching the failure means the keyboard was read but the live profile cannot reproduce it, so a
// command that writes back would change entries; nothing is written.
ExitStatus RequireMirroredProfile(KeyboardSession& session, const Output& output) {
    std::optional<KeyboardContents> read;
    if (const std::optional<ExitStatus> decided = ProfileSourceDecided(session, output, read))
        return *decided;
    return output.Fail(ExitStatus::DeviceError,
                       "the keyboard holds key map entries this program cannot write back as "
                       "they are (\"tavrikctl dump --keyboard\" names them); nothing was changed");
}

ExitStatus RequireReadableProfile(KeyboardSession& session, const Output& output) {
    std::optional<KeyboardContents> read;
    if (const std::optional<ExitStatus> decided = ProfileSourceDecided(session, output, read))
        return *decided;
    // The lock is held across the comparison so the record and macros cannot change while entries
    // are compared.
    const LiveProfile::Lock lock = session.Profile().LockProfile();
    // Each differing entry is reported with the bytes the keyboard holds and the bytes as read
    // here; the command still succeeds.
    for (const UnmirroredEntry& entry :
         EntriesNotMirrored(session.Profile().Record(), session.Profile().Macros(), *read,
                            session.Facts().DefaultLayout()))
        output.console.Error("hardware profile " + std::to_string(entry.profile) +
                             ", key position " + std::to_string(entry.position) +
                             ": the keyboard holds " + EntryBytes(entry.held) +
                             ", which this program cannot read as it is; shown as it reads it (" +
                             EntryBytes(entry.built) + ")");
    return ExitStatus::Done;
}

// Anything but Done from the earlier lighting read fails with that result's name.
ExitStatus RequireLighting(KeyboardSession& session, const Output& output) {
    if (const DeviceResult read = session.LightingReadResult(); read != DeviceResult::Done)
        return output.Fail(ExitStatus::DeviceError,
                           std::string("reading the lighting failed: ") + DeviceResultName(read));
    return ExitStatus::Done;
}

// Every failed exchange is printed first. Done needs both success and no failed exchange, so a
// call that reports success but left failed exchanges still ends in DeviceError with the account
// of what reached the keyboard.
ExitStatus ReportTransfers(KeyboardSession& session, const Output& output, std::string_view what,
                           bool succeeded, std::string_view why) {
    const std::vector<FailedExchange> failed = session.Watch().FailedExchanges();
    for (const FailedExchange& exchange : failed)
        output.console.Error(std::string(what) + " failed while " +
                             DescribeFailedExchange(exchange));
    if (failed.empty() && succeeded)
        return ExitStatus::Done;
    return output.Fail(ExitStatus::DeviceError, WhatReachedTheKeyboard(session, what, why, failed));
}

ExitStatus ReportResult(KeyboardSession& session, const Output& output, std::string_view what,
                        DeviceResult result) {
    return ReportTransfers(session, output, what, result == DeviceResult::Done,
                           DeviceResultName(result));
}

ExitStatus SaveAndDownload(KeyboardSession& session, const Output& output, bool allProfiles) {
    // Clearing the watch first keeps exchanges and change counts from earlier operations out of
    // this report.
    session.Watch().Reset();
    const KeyboardStack::ApplyOutcome applied = session.Stack().ApplyToKeyboard(allProfiles);
    // A refused apply has already explained itself, so only an unrefused save failure is reported
    // here; the download's own result still decides the status.
    if (!applied.saved && !applied.refused)
        output.console.Error("could not update the store file " +
                             session.Store().Paths().storeFile.string() +
                             (applied.saveError.empty() ? "" : " (" + applied.saveError + ")"));
    return ReportTransfers(session, output, "the download", applied.downloaded, "");
}

ExitStatus ReportImport(KeyboardSession& session, const Output& output, ImportOutcome outcome,
                        const std::string& path, std::string_view done,
                        const std::function<ExitStatus()>& then) {
    // A refused import changed nothing, so it is a BadFile error without any transfer report.
    if (outcome == ImportOutcome::Refused)
        return output.Fail(ExitStatus::BadFile, path + " was not " + std::string(done));
    const ExitStatus reported =
        ReportTransfers(session, output, "the download", outcome == ImportOutcome::Downloaded, "");
    if (reported != ExitStatus::Done)
        return reported;
    // The follow-up step runs only after a clean download; its failure status is returned and the
    // success result is not printed.
    if (const ExitStatus after = then ? then() : ExitStatus::Done; after != ExitStatus::Done)
        return after;
    output.Result(JsonValue::MakeObject().Set(std::string(done), path),
                  path + " is now in hardware profiles 0, 1 and 2\n");
    return ExitStatus::Done;
}

} // namespace tavrik::cli
