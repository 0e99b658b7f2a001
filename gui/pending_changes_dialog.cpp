/*
 * Builds a dialog with a summary line, a list that takes neither selection nor focus, and "全部还原"
 * and "关闭" buttons, and ShowLines replaces the list and the summary together. "全部还原" only emits
 * revertAllRequested, so the reverting is done by whatever connects to it. "关闭" rejects the
 * dialog.
 */
#include "gui/pending_changes_dialog.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrik {
namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 200;

// The skin's dark face, as the assignment dialog's lists have it, and the main window's mark
// colour for each line.
QString Style(const QColor& changeMark) {
    // %1 becomes the mark colour's name, so each item's left border has the colour the main window
    // marks changed keys with.
    return QStringLiteral(
               "QDialog { background: #171a20; }"
               "QLabel { color: #e6e9ef; }"
               "QListWidget { background: #101216; color: #e6e9ef; border: 1px solid #353a46; }"
               "QListWidget::item { padding: 3px 6px; border-left: 3px solid %1; margin: 1px 0; }"
               "QPushButton { background: #252932; color: #e6e9ef; border: 1px solid #353a46;"
               " border-radius: 4px; padding: 5px 14px; }"
               "QPushButton:hover { border-color: #22d3ee; }"
               "QPushButton:disabled { color: #5b616e; }")
        .arg(changeMark.name());
}

} // namespace

PendingChangesDialog::PendingChangesDialog(QWidget* parent, const QColor& changeMark)
    : QDialog(parent)
    , m_summary(new QLabel(this))
    , m_list(new QListWidget(this)) {
    setWindowTitle(tr("待应用的更改"));
    setStyleSheet(Style(changeMark));
    resize(kWidth, kHeight);
    m_list->setAccessibleName(tr("待应用的更改"));
    // The lines are read-only: they cannot be selected or take focus, so Tab goes straight to the
    // buttons.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QDialogButtonBox(this);
    m_revertAll = buttons->addButton(tr("全部还原"), QDialogButtonBox::ResetRole);
    QPushButton* close = buttons->addButton(tr("关闭"), QDialogButtonBox::RejectRole);
    connect(m_revertAll, &QPushButton::clicked, this, &PendingChangesDialog::revertAllRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    // Starts empty, so the summary says the settings match and "全部还原" is disabled until lines
    // arrive.
    ShowLines({});
}

void PendingChangesDialog::ShowLines(const QStringList& lines) {
    m_summary->setText(lines.isEmpty() ? tr("键盘上的设定与这里的设定相同。")
                                       : tr("应用时将写入键盘的更改:"));
    m_list->clear();
    m_list->addItems(lines);
    // Reverting is offered only while at least one line is listed.
    m_revertAll->setEnabled(!lines.isEmpty());
}

} // namespace tavrik
