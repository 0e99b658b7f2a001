/*
 * Builds the about box: the icon at 48 pixels, with a column holding the program name with its
 * version and a clickable link, and one OK button below that accepts. Every widget is parented to
 * the dialog or set into its layouts, so Qt deletes them with it.
 */
#include "gui/about_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrik {

AboutDialog::AboutDialog(const QIcon& icon, const QString& link, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("关于"));
    setWindowIcon(icon);
    auto* iconLabel = new QLabel(this);
    iconLabel->setPixmap(icon.pixmap(48, 48));
    // The version --version prints, which the application was given at start.
    auto* name =
        new QLabel(tr("游戏键盘驱动 V%1").arg(QCoreApplication::applicationVersion()), this);
    // Gives the name label an object name that a style sheet or lookup can select.
    name->setObjectName(QStringLiteral("programName"));
    // The link is HTML-escaped for both the href and the shown text, so characters such as & or a
    // double quote cannot break the anchor. setOpenExternalLinks makes a click open it outside the
    // program.
    auto* hyperlink = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(link.toHtmlEscaped(), link.toHtmlEscaped()),
        this);
    hyperlink->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(hyperlink);
    auto* row = new QHBoxLayout;
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    // Stretch 1 gives the text column the spare width, while the icon stays pinned to the top.
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace tavrik
