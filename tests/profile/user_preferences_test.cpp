/*
 * Tests UserPreferences, which keeps its values through QSettings under kSettingsOrganisation and
 * the name tavrik. Reading or toggling Flip and RecordDelay normalises odd stored values, and the
 * profile list is stored as a count in PROFILE00 with paths from PROFILE01 on. SetUp redirects
 * QSettings to a temporary folder. Store writes raw values straight into the PROFILES group,
 * bypassing UserPreferences, so tests can plant values it would never write.
 */
#include "profile/user_preferences.h"
#include "support/temp_folder.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace tavrik {
namespace {

class UserPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_config.Path().string()));
    }

    std::filesystem::path StoreFile() const {
        // The native-format file QSettings creates under the redirected folder.
        return m_config / kSettingsOrganisation / "tavrik.conf";
    }

    void Store(const QString& name, const QString& value) {
        QSettings(QLatin1String(kSettingsOrganisation), QStringLiteral("tavrik"))
            .setValue(QStringLiteral("PROFILES/") + name, value);
    }

    test::TempFolder m_config;
    // Constructed as a member, so before SetUp redirects QSettings.
    UserPreferences m_preferences{QStringLiteral("tavrik")};
};

// A missing Flip reads as false. The first toggle stores 1, the second stores 0, and the settings
// file exists afterwards.
TEST_F(UserPreferencesTest, FlipToggledTwiceFromMissingStoresOneThenZero) {
    EXPECT_FALSE(m_preferences.Flip());
    EXPECT_TRUE(m_preferences.ToggleFlip());
    EXPECT_EQ(m_preferences.StoredValue(QStringLiteral("Flip")), QStringLiteral("1"));
    EXPECT_TRUE(m_preferences.Flip());
    EXPECT_FALSE(m_preferences.ToggleFlip());
    EXPECT_EQ(m_preferences.StoredValue(QStringLiteral("Flip")), QStringLiteral("0"));
    EXPECT_TRUE(std::filesystem::exists(StoreFile()));
}

// Toggling Flip turns 7 into 0 and abc into 1, while merely reading a Flip of 7 gives false and
// leaves it stored. Loading RecordDelay rewrites 5 as 0 and keeps 1. Toggling it turns 5 into 1
// and 1 into 0.
TEST_F(UserPreferencesTest, OddStoredValuesAreNormalised) {
    const struct {
        const char* name;
        const char* stored;
        bool (UserPreferences::*operation)() const;
        bool result;
        const char* storedAfter;
    } cases[] = {
        {"Flip", "7", &UserPreferences::ToggleFlip, false, "0"},
        {"Flip", "abc", &UserPreferences::ToggleFlip, true, "1"},
        {"Flip", "7", &UserPreferences::Flip, false, "7"},
        {"RecordDelay", "5", &UserPreferences::LoadRecordDelay, false, "0"},
        {"RecordDelay", "1", &UserPreferences::LoadRecordDelay, true, "1"},
        {"RecordDelay", "5", &UserPreferences::ToggleRecordDelay, true, "1"},
        {"RecordDelay", "1", &UserPreferences::ToggleRecordDelay, false, "0"},
    };
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.name);
        Store(name, QLatin1String(c.stored));
        EXPECT_EQ((m_preferences.*c.operation)(), c.result) << c.name << " " << c.stored;
        EXPECT_EQ(m_preferences.StoredValue(name), QLatin1String(c.storedAfter)) << c.name;
    }
}

// A shorter list overwrites the count and the leading entries only, so PROFILE02 keeps its path
// from the first write. Value names use two digits, as in PROFILE12.
TEST_F(UserPreferencesTest, ProfileListOfTwoThenOneRowLeavesTheSecondValue) {
    m_preferences.WriteProfileList({"/home/u/Documents/a.tvk", "/media/b.tvk"});
    m_preferences.WriteProfileList({"/home/u/Documents/c.tvk"});
    EXPECT_EQ(m_preferences.StoredValue(QStringLiteral("PROFILE00")), QStringLiteral("1"));
    EXPECT_EQ(m_preferences.StoredValue(QStringLiteral("PROFILE01")),
              QStringLiteral("/home/u/Documents/c.tvk"));
    EXPECT_EQ(m_preferences.StoredValue(QStringLiteral("PROFILE02")),
              QStringLiteral("/media/b.tvk"));
    EXPECT_EQ(ProfileListValueName(12), QStringLiteral("PROFILE12"));
}

} // namespace
} // namespace tavrik
