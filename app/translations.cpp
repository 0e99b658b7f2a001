/*
 * Installs the chosen language: sets the default locale, then loads Qt's translation unless the
 * language is English and the program's own unless it is Chinese, each kept only if its file
 * loads.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavrik {
namespace {

// A translator that fails to load is deleted at once instead of lingering as the application's
// child.
bool Install(QCoreApplication& application, const QString& file, const QString& folder) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(file, folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

InstalledTranslations InstallTranslations(QCoreApplication& application, UiLanguage language,
                                          const QString& folder) {
    const QString locale = QString::fromLatin1(UiLanguageLocale(language));
    QLocale::setDefault(QLocale(locale));
    InstalledTranslations installed;
    // Qt's texts are written in English, as the program's are in Chinese.
    installed.qt = language == UiLanguage::English ||
                   Install(application, QStringLiteral("qtbase_") + locale,
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // For Chinese the || short-circuits, so no file is read; otherwise "tavrik_" plus the language
    // code is sought in folder.
    installed.program =
        language == UiLanguage::Chinese ||
        Install(application,
                QStringLiteral("tavrik_") + QString::fromLatin1(UiLanguageCode(language)), folder);
    return installed;
}

} // namespace tavrik
