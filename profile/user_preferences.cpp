/*
 * Reads and writes group PROFILES of the per-user QSettings store, opening a fresh QSettings for
 * each call, so nothing is held between calls. Numbers are stored as decimal text and read back
 * through DecimalTextToInt. Every write passes through Write, which first makes the store's file
 * private and skips the write when that fails. The profile list and the last folder are stored as
 * paths converted by ToQtPath and read back with FromQtPath.
 */
#include "profile/user_preferences.h"

#include "files/private_files.h"
#include "profile/decimal_text.h"
#include "profile/native_path.h"

#include <QSettings>

namespace tavrik {

namespace {

constexpr char kGroup[] = "PROFILES";
constexpr char kLastFolder[] = "LastFolder";

// Key("Flip") gives "PROFILES/Flip", the group/key form QSettings takes.
QString Key(const QString& name) {
    return QStringLiteral("%1/%2").arg(QLatin1String(kGroup), name);
}

} // namespace

// The number is padded with zeros to a width of 2 in base 10, so 0 gives PROFILE00, 7 gives
// PROFILE07 and 12 gives PROFILE12.
QString ProfileListValueName(int number) {
    return QStringLiteral("PROFILE%1").arg(number, 2, 10, QLatin1Char('0'));
}

UserPreferences::UserPreferences(QString applicationName)
    : m_applicationName(std::move(applicationName)) {}

QString UserPreferences::StoredValue(const QString& name) const {
    const QSettings store(QLatin1String(kSettingsOrganisation), m_applicationName);
    return store.value(Key(name)).toString();
}

int UserPreferences::ReadNumber(const QString& name, int fallback) const {
    const QSettings store(QLatin1String(kSettingsOrganisation), m_applicationName);
    // The fallback is turned into text first, so a missing value goes through the same decimal
    // conversion as a stored one.
    const QString text = store.value(Key(name), QString::number(fallback)).toString();
    return DecimalTextToInt(text.toStdU16String());
}

void UserPreferences::Write(const std::function<void(QSettings&)>& setValues) const {
    QSettings store(QLatin1String(kSettingsOrganisation), m_applicationName);
    // QSettings makes missing folders and new files as the umask says, but keeps the permissions
    // of a file it replaces: the folder and the file are made private before anything goes in.
    // A store that cannot be made private is not written (failed writes are ignored anyway).
    if (!PreparePrivateFile(FromQtPath(store.fileName()), nullptr))
        return;
    setValues(store);
}

void UserPreferences::WriteNumber(const QString& name, int value) const {
    Write([&](QSettings& store) { store.setValue(Key(name), QString::number(value)); });
}

bool UserPreferences::Flip() const {
    return ReadNumber(QStringLiteral("Flip"), 0) == 1;
}

bool UserPreferences::ToggleFlip() const {
    const int current = ReadNumber(QStringLiteral("Flip"), 0);
    // Only a stored 0 (or a missing value) turns it on; a stored 1 or any other number, say 5,
    // stores 0.
    const bool flipped = current == 0;
    WriteNumber(QStringLiteral("Flip"), flipped ? 1 : 0);
    return flipped;
}

bool UserPreferences::LoadRecordDelay() const {
    const bool on = ReadNumber(QStringLiteral("RecordDelay"), 0) == 1;
    WriteNumber(QStringLiteral("RecordDelay"), on ? 1 : 0);
    return on;
}

bool UserPreferences::ToggleRecordDelay() const {
    // Anything but 1 turns it on, and a missing value reads as 0; a stored 1 turns it off.
    const bool on = ReadNumber(QStringLiteral("RecordDelay"), 0) != 1;
    WriteNumber(QStringLiteral("RecordDelay"), on ? 1 : 0);
    return on;
}

void UserPreferences::WriteProfileList(const std::vector<std::filesystem::path>& rows) const {
    Write([&rows](QSettings& store) {
        for (size_t i = 0; i < rows.size(); ++i)
            store.setValue(Key(ProfileListValueName(static_cast<int>(i) + 1)), ToQtPath(rows[i]));
        // Element i of the vector goes to PROFILE(i+1), so three rows fill PROFILE01..PROFILE03
        // and set PROFILE00 to "3".
        store.setValue(Key(ProfileListValueName(0)), QString::number(rows.size()));
    });
}

std::filesystem::path UserPreferences::LastFolder() const {
    return FromQtPath(StoredValue(QLatin1String(kLastFolder)));
}

void UserPreferences::SetLastFolder(const std::filesystem::path& folder) const {
    Write([&folder](QSettings& store) {
        store.setValue(Key(QLatin1String(kLastFolder)), ToQtPath(folder));
    });
}

} // namespace tavrik
