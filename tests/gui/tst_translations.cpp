// The window's language put into the program: Qt's own texts follow it, the program's texts speak
// it from the translations the build makes, and fall back to the words they are written in when
// their translation is missing or damaged. Every translation keeps its source's placeholders and
// keyboard accelerator.

#include "app/translations.h"
#include "temp_folder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace tavrik;
using tavrik::testing::TempFolder;

namespace {

// What a message box's Yes button says.
QString YesButtonText() {
    // This is one of Qt's own texts. It becomes "是(&Y)" only when Qt's Chinese translation is
    // installed.
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

// A caption of the program, in the words it is written in.
const char* const kOpenCaption = "打开(&O)";

QString OpenCaption() {
    // The context must match the program's context exactly, or the lookup returns the source
    // unchanged.
    return QCoreApplication::translate("tavrik::MainWindowActions", kOpenCaption);
}

// The "%1".."%9" a text fills in, in order of their numbers, and how many keyboard accelerators
// ("&x", not "&&") it marks.
QString PlaceholdersAndAccelerators(const QString& text) {
    // The result is a signature compared between source and translation. For example, "%2 of %1 &&
    // &Next" gives "%1 %2 &1": sorting lets a translation reorder placeholders, and "&&" is
    // removed before the count.
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    found.sort();
    QString withoutLiteralAmpersands = text;
    withoutLiteralAmpersands.remove(QStringLiteral("&&"));
    return found.join(QLatin1Char(' ')) + QStringLiteral(" &") +
           QString::number(withoutLiteralAmpersands.count(QLatin1Char('&')));
}

struct TranslatedMessage {
    QString context;
    QString source;
    QString translation;
};

// An empty list is returned when the file cannot be opened or its XML is malformed. The caller
// treats an empty list as a failure.
QList<TranslatedMessage> ReadTranslationSource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<TranslatedMessage> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Each context's name element comes before its messages, so it applies to every source
        // read after it.
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        // A carriage return is written as an element of its own, <byte value="xd"/>.
        else if (xml.name() == QLatin1String("source"))
            messages.append(
                {context, xml.readElementText(QXmlStreamReader::IncludeChildElements), {}});
        else if (xml.name() == QLatin1String("translation") && !messages.isEmpty())
            messages.last().translation =
                xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return xml.hasError() ? QList<TranslatedMessage>() : messages;
}

void RemoveTranslators() {
    // Only translators that are children of the application object are found. Each is removed
    // before it is deleted.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // This runs after every test function, so each test installs its translations onto an
    // application with none installed.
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
        // English needs the program's translation file in the folder, and the folder is empty.
        QVERIFY(!installed.program);
        QCOMPARE(YesButtonText(), QStringLiteral("&Yes"));
        QCOMPARE(OpenCaption(), QString::fromUtf8(kOpenCaption));
    }

    // The questions and failure messages that matter most, in the words each language shows.
    void theTextsThatMatterSpeakTheWindowsLanguage_data() {
        QTest::addColumn<UiLanguage>("language");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("shown");
        const struct {
            const char* context;
            const char* source;
            const char* english;
        } texts[] = {
            {"tavrik::MainWindow", "是否要恢复默认设置？", "Restore the default settings?"},
            {"tavrik::MainWindowActions", kOpenCaption, "&Open"},
            {"tavrik::KeyboardEditor",
             "上次写入键盘没有完成，键盘上的设定可能不完整。是否现在把保存的设定重新写入键盘？",
             "The last write to the keyboard did not finish, so its settings may be incomplete. "
             "Write the saved settings to the keyboard again now?"},
            {"tavrik::DownloadReport", "写入键盘失败。", "Writing to the keyboard failed."},
            {"tavrik::TrayIcon", "未检测到键盘", "No keyboard found"},
        };
        for (const auto& text : texts) {
            const QString source = QString::fromUtf8(text.source);
            // Each text gives two rows. The Chinese row expects the source unchanged, and the
            // English row expects its English words.
            QTest::addRow("zh %s", text.english)
                << UiLanguage::Chinese << QString::fromLatin1(text.context) << source << source;
            QTest::addRow("en %s", text.english)
                << UiLanguage::English << QString::fromLatin1(text.context) << source
                << QString::fromUtf8(text.english);
        }
    }

    void theTextsThatMatterSpeakTheWindowsLanguage() {
        QFETCH(UiLanguage, language);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, shown);
        const InstalledTranslations installed =
            InstallTranslations(*QCoreApplication::instance(), language,
                                QStringLiteral(TAVRIK_BIN_DIR "/translations"));
        QVERIFY(installed.program);
        QCOMPARE(
            QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()),
            shown);
    }

    void everyTranslationKeepsItsPlaceholdersAndAccelerators() {
        const QStringList sources = QDir(QStringLiteral(TAVRIK_TRANSLATION_SOURCES))
                                        .entryList({QStringLiteral("*.ts")}, QDir::Files);
        // An empty folder of sources would otherwise pass without checking anything.
        QVERIFY(!sources.isEmpty());
        for (const QString& name : sources) {
            const QList<TranslatedMessage> messages =
                ReadTranslationSource(QStringLiteral(TAVRIK_TRANSLATION_SOURCES "/") + name);
            QVERIFY2(!messages.isEmpty(), qPrintable(name));
            for (const TranslatedMessage& message : messages) {
                const QString where =
                    name + QLatin1Char(' ') + message.context + QLatin1Char(' ') + message.source;
                // An empty translation fails, so every message must have one.
                QVERIFY2(!message.translation.isEmpty(), qPrintable(where));
                QVERIFY2(PlaceholdersAndAccelerators(message.translation) ==
                             PlaceholdersAndAccelerators(message.source),
                         qPrintable(where + QStringLiteral(" -> ") + message.translation));
            }
        }
    }

    void aDamagedTranslationIsLeftOut() {
        // The magic number of a ".qm" file, then nothing that reads as one.
        const std::filesystem::path damaged =
            m_folder.Write("tavrik_en.qm", "\x3C\xB8\x64\x18\xCA\xEF\x9C\x95 cut short");
        const InstalledTranslations installed =
            InstallTranslations(*QCoreApplication::instance(), UiLanguage::English, Folder());
        // A file that fails to load must not count as installed, and the program's texts keep
        // their source words.
        QVERIFY(!installed.program);
        QCOMPARE(OpenCaption(), QString::fromUtf8(kOpenCaption));
        // The folder is shared by all test functions, so the damaged file is removed to leave it
        // empty for the tests that follow.
        std::filesystem::remove(damaged);
    }

private:
    QString Folder() const { return QString::fromStdString(m_folder.Path().string()); }

    // This one folder lives as long as the test object and is shared by every test function.
    TempFolder m_folder;
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"
