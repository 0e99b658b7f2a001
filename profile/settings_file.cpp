/*
 * Reads and writes two values of section KEYCOLOR in the settings file through an IniFile, each
 * stored as decimal text. Every getter and setter goes to the file itself, and a read falls back
 * to a default text.
 */
#include "profile/settings_file.h"

#include "files/private_files.h"
#include "profile/decimal_text.h"

#include <new>

namespace tavrik {

namespace {
constexpr std::u16string_view kSection = u"KEYCOLOR";
constexpr std::u16string_view kReportRateKey = u"KBDPI";
constexpr std::u16string_view kEditModeKey = u"DengCheck";
// The values are read through a buffer of 260 characters.
constexpr size_t kValueCapacity = 259;

// The fallback text is handed to GetString; when GetString gives nothing, the empty text is
// converted instead.
int ReadNumber(const IniFile& ini, std::u16string_view key, std::u16string_view fallback) {
    return DecimalTextToInt(ini.GetString(kSection, key, fallback, kValueCapacity).value_or(u""));
}
} // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& documentsFolder) {
    return documentsFolder / "Tavrik" / "zezi.ini";
}

bool EnsureSettingsFolder(const std::filesystem::path& documentsFolder) {
    // With an empty path, "" / "Tavrik" is a relative path, so the folder would be made under the
    // working directory; it is refused before anything is made.
    if (documentsFolder.empty())
        return false;
    try {
        return EnsurePrivateFolder(SettingsFilePath(documentsFolder).parent_path(), nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

SettingsFile::SettingsFile(std::filesystem::path path)
    : m_ini(std::move(path)) {}

int SettingsFile::ReportRateButton() const {
    return ReadNumber(m_ini, kReportRateKey, u"1");
}

bool SettingsFile::SetReportRateButton(int button) const {
    return m_ini.WriteString(kSection, kReportRateKey, IntToDecimalText(button));
}

bool SettingsFile::LightingEditMode() const {
    // Only exactly 1 turns the mode on, so a stored 2 reads as off.
    return ReadNumber(m_ini, kEditModeKey, u"0") == 1;
}

bool SettingsFile::SetLightingEditMode(bool on) const {
    return m_ini.WriteString(kSection, kEditModeKey, on ? u"1" : u"0");
}

} // namespace tavrik
