// The about box names the version that `tavrik --version` prints.

#include "app/command_line.h"
#include "gui/about_dialog.h"

#include <QIcon>
#include <QLabel>
#include <QTest>

using namespace tavrik;

// Qt Test runs each private slot of this class as a test; Q_OBJECT lets moc register them.
class AboutDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheVersionThatVersionPrints() {
        // As the program's start-up gives it.
        QCoreApplication::setApplicationVersion(QString::fromLatin1(VersionNumber()));
        const AboutDialog about(QIcon(), QStringLiteral("https://example.org"));
        // The label is found by its object name, so renaming it in the dialog makes the check
        // below fail.
        const auto* name = about.findChild<QLabel*>(QStringLiteral("programName"));
        QVERIFY(name != nullptr);
        const QString printed = QString::fromStdString(DesktopVersion());
        // The printed version must end with a space and then the bare number.
        QVERIFY2(printed.endsWith(QLatin1Char(' ') + QString::fromLatin1(VersionNumber())),
                 qPrintable(printed));
        // The label joins 'V' directly to the same number, with no space.
        QVERIFY2(name->text().endsWith(QLatin1Char('V') + QString::fromLatin1(VersionNumber())),
                 qPrintable(name->text()));
    }
};

// QTEST_MAIN supplies main and the application object that the dialog needs.
QTEST_MAIN(AboutDialogTest)
#include "tst_about_dialog.moc"
