#pragma once
// The window's language put into the running program: Qt's own texts (the buttons of message
// boxes, the file dialogs) from Qt's translations, and the program's own texts, written in
// Chinese, from "tavrik_en.qm" for English. A translation that is missing or cannot be read is
// left out, so texts fall back to the words they are written in, never to empty captions.

#include "app/ui_language.h"

#include <QString>

class QCoreApplication;

namespace tavrik {

struct InstalledTranslations {
    bool qt = false;      // Qt's own texts speak the language (always for English, theirs)
    bool program = false; // the program's texts do (always for Chinese, their own language)
};

// Installs the translators on `application` (which owns them). `folder` holds the program's
// ".qm" files; Qt's come from Qt's translations folder.
InstalledTranslations InstallTranslations(QCoreApplication& application, UiLanguage language,
                                          const QString& folder);

} // namespace tavrik
