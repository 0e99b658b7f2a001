// tavrikctl export --text, import and diff: the keyboard's configuration as text
// (profile_text.h), a text or a profile file downloaded, and two profiles compared.
#include "cli/commands.h"
#include "cli/keyboard_session.h"
#include "cli/lighting_report.h"
#include "cli/profile_source.h"
#include "profile_text/profile_lighting.h"
#include "profile_text/profile_text.h"
#include "profile_text/profile_text_diff.h"
#include "session/profile_text_transfer.h"

namespace tavrik::cli {

namespace {

// Passes a null lighting pointer when the source carries no lighting, so only the contents are
// formatted.
std::string TextOf(const LoadedProfile& profile) {
    return FormatProfileText(*profile.contents, profile.lighting ? &*profile.lighting : nullptr);
}

// The live profile mirrors the keyboard and the lighting was read.
ExitStatus RequireWholeKeyboard(KeyboardSession& session, const Output& output) {
    // Either check's failing status is returned unchanged. The lighting check runs only once the
    // profile mirrors the keyboard.
    if (const ExitStatus mirrored = RequireReadableProfile(session, output);
        mirrored != ExitStatus::Done)
        return mirrored;
    return RequireLighting(session, output);
}

// Before anything is written: the lighting must be read, and its effect one the keyboard offers.
ExitStatus CheckLightingFits(KeyboardSession& session, const Output& output,
                             const ProfileLighting& lighting) {
    if (const ExitStatus read = RequireLighting(session, output); read != ExitStatus::Done)
        return read;
    // The lambda's status comes back through WithLighting as this function's result.
    return session.WithLighting([&](LightingModel& model) {
        if (model.Effects().Offers(lighting.effect))
            return ExitStatus::Done;
        // The message names the requested effect number and the effects the keyboard does offer.
        // It can say nothing was written because this check runs before any write.
        return output.Fail(ExitStatus::DeviceError,
                           "the keyboard does not offer effect " + std::to_string(lighting.effect) +
                               " (it offers " + EffectsText(model.Effects(), MainSkinLookup()) +
                               "); nothing was written");
    });
}

ExitStatus WriteLighting(KeyboardSession& session, const Output& output,
                         const ProfileLighting& lighting) {
    session.Watch().Reset();
    const DeviceResult result =
        session.WithLighting([&](LightingModel& model) { return SendLighting(model, lighting); });
    // ReportResult turns the device result into the exit status and names the step as writing the
    // lighting.
    return ReportResult(session, output, "writing the lighting", result);
}

// A side of a diff: a file, or the keyboard when there is no path.
ProfileSource ReadSide(KeyboardSession* session, const std::optional<std::string>& path) {
    // Without a path, session is dereferenced. RunDiff lets that happen only for the before side
    // when no before path was given, and only after it has checked the keyboard.
    if (path)
        return ReadProfileSource(*path);
    return ProfileAndLighting(session->Stack());
}

} // namespace

ExitStatus RunExportText(KeyboardSession& session, const Output& output,
                         const ProfileTextRequest& request) {
    // Export stops unless the live profile mirrors the keyboard and the lighting was read, so the
    // text holds both.
    if (const ExitStatus whole = RequireWholeKeyboard(session, output); whole != ExitStatus::Done)
        return whole;
    const LoadedProfile keyboard = ProfileAndLighting(session.Stack());
    // An empty error from the writer falls back to a generic cannot-write line.
    if (std::string error;
        !WriteProfileTextFile(request.path, *keyboard.contents,
                              keyboard.lighting ? &*keyboard.lighting : nullptr, &error))
        return output.Fail(ExitStatus::BadFile,
                           error.empty() ? "cannot write " + request.path : error);
    output.Result(JsonValue::MakeObject().Set("export", request.path),
                  "the keyboard's configuration is in " + request.path + " as text\n");
    return ExitStatus::Done;
}

ExitStatus RunImport(KeyboardSession& session, const Output& output,
                     const ProfileTextRequest& request) {
    // Read and checked whole before the keyboard is touched.
    ProfileSource source = ReadProfileSource(request.path);
    // A file problem fails with BadFile before RequireKeyboard runs, so a bad file is reported
    // even when no keyboard is attached.
    if (const auto* problem = std::get_if<std::string>(&source))
        return output.Fail(ExitStatus::BadFile, *problem);
    if (const ExitStatus attached = RequireKeyboard(session, output); attached != ExitStatus::Done)
        return attached;
    LoadedProfile& loaded = std::get<LoadedProfile>(source);
    // The lighting effect is checked before the import, so an effect the keyboard lacks stops the
    // command with nothing written.
    if (loaded.lighting)
        if (const ExitStatus fits = CheckLightingFits(session, output, *loaded.lighting);
            fits != ExitStatus::Done)
            return fits;
    session.Watch().Reset();
    // The contents are moved into the store; after this only loaded.lighting is used.
    const ImportOutcome outcome =
        ImportProfileContents(session.Store(), std::move(*loaded.contents));
    // ReportImport receives the lighting write as a callback; that callback writes only when the
    // source had lighting.
    return ReportImport(session, output, outcome, request.path, "imported", [&] {
        return loaded.lighting ? WriteLighting(session, output, *loaded.lighting)
                               : ExitStatus::Done;
    });
}

ExitStatus RunDiff(KeyboardSession* session, const Output& output,
                   const ProfileTextRequest& request) {
    // With no before path the keyboard is the first side, so it must be fully read first. Session
    // may be null only when a before path is given.
    if (!request.before)
        if (const ExitStatus whole = RequireWholeKeyboard(*session, output);
            whole != ExitStatus::Done)
            return whole;
    std::vector<std::string> texts;
    // The two sides in order: the before path (or the keyboard), then request.path. Both are
    // formatted as text and compared as texts.
    for (const std::optional<std::string>& path : {request.before, std::optional(request.path)}) {
        const ProfileSource side = ReadSide(session, path);
        // A side that cannot be read stops the diff with BadFile before any difference is printed.
        if (const auto* problem = std::get_if<std::string>(&side))
            return output.Fail(ExitStatus::BadFile, *problem);
        texts.push_back(TextOf(std::get<LoadedProfile>(side)));
    }
    // texts holds exactly two entries here, since any failing side has already returned.
    const std::vector<std::string> differences = ProfileTextDifferences(texts[0], texts[1]);
    JsonValue list = JsonValue::MakeArray();
    std::string shown;
    // Each difference goes both into the JSON array and, as one line, into the plain output.
    for (const std::string& difference : differences) {
        list.Append(difference);
        shown += difference + "\n";
    }
    output.Result(JsonValue::MakeObject()
                      .Set("equal", differences.empty())
                      .Set("differences", std::move(list)),
                  shown);
    // The exit status alone tells whether the sides matched: Done when there are no differences,
    // Different otherwise.
    return differences.empty() ? ExitStatus::Done : ExitStatus::Different;
}

} // namespace tavrik::cli
