// The window's language put into the program: Qt's own texts follow it, and the program's texts
// fall back to the words they are written in when their translation is missing or damaged.

#include "app/translations.h"
#include "temp_folder.h"

#include <QTest>
#include <QTranslator>

using namespace tavrik;
using tavrik::testing::TempFolder;

namespace {

// What a message box's Yes button says.
QString YesButtonText() {
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

// A caption of the program, in the words it is written in.
const char* const kOpenCaption = "打开(&O)";

QString OpenCaption() {
    return QCoreApplication::translate("tavrik::TrayIcon", kOpenCaption);
}

void RemoveTranslators() {
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { RemoveTranslators(); }

    void chineseTakesQtsChineseTexts() {
        const InstalledTranslations installed =
            InstallTranslations(*QCoreApplication::instance(), UiLanguage::Chinese, Folder());
        QVERIFY(installed.qt);
        QVERIFY(installed.program);
        QCOMPARE(YesButtonText(), QStringLiteral("是(&Y)"));
        QCOMPARE(OpenCaption(), QString::fromUtf8(kOpenCaption));
    }

    void englishWithoutTheProgramsTranslationKeepsItsWords() {
        const InstalledTranslations installed =
            InstallTranslations(*QCoreApplication::instance(), UiLanguage::English, Folder());
        QVERIFY(installed.qt);
        QVERIFY(!installed.program);
        QCOMPARE(YesButtonText(), QStringLiteral("&Yes"));
        QCOMPARE(OpenCaption(), QString::fromUtf8(kOpenCaption));
    }

    void aDamagedTranslationIsLeftOut() {
        // The magic number of a ".qm" file, then nothing that reads as one.
        const std::filesystem::path damaged =
            m_folder.Write("tavrik_en.qm", "\x3C\xB8\x64\x18\xCA\xEF\x9C\x95 cut short");
        const InstalledTranslations installed =
            InstallTranslations(*QCoreApplication::instance(), UiLanguage::English, Folder());
        QVERIFY(!installed.program);
        QCOMPARE(OpenCaption(), QString::fromUtf8(kOpenCaption));
        std::filesystem::remove(damaged);
    }

private:
    QString Folder() const { return QString::fromStdString(m_folder.Path().string()); }

    TempFolder m_folder;
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
