/*
 * Builds the filter strings shared by the program's file dialogs and the one helper that creates a
 * self-deleting dialog reporting its chosen file.
 */
#include "gui/file_dialogs.h"

namespace tavrik {

QString FileTypeFilter(const QString& label, const QString& patterns) {
    // A label "(*.tvk)" with pattern "*.tvk" gives "(*.tvk) (*.tvk)".
    return QStringLiteral("%1 (%2)").arg(label, patterns);
}

namespace {

const QString kProfileTextLabel = QStringLiteral("(*.txt)");

QString ProfileFileFilter() {
    return FileTypeFilter(QStringLiteral("(*.tvk)"), QStringLiteral("*.tvk"));
}

QString AnyFileFilter() {
    // The pattern "*" rather than "*.*" also matches names without a dot.
    return FileTypeFilter(QStringLiteral("(*.*)"), QStringLiteral("*"));
}

QString ProfileTextFilter() {
    return FileTypeFilter(kProfileTextLabel, QStringLiteral("*.txt"));
}

} // namespace

bool IsProfileTextFilter(const QString& filter) {
    // Compares against both forms, since the dialog may report either the bare label or the whole
    // filter string.
    return filter == kProfileTextLabel || filter == ProfileTextFilter();
}

QStringList ProfileFileFilters() {
    return {ProfileFileFilter(), AnyFileFilter()};
}

QStringList BackupFileFilters() {
    return {ProfileFileFilter(), ProfileTextFilter(), AnyFileFilter()};
}

QFileDialog& NewFileDialog(QWidget& parent, const QString& title, const QStringList& filters,
                           ChosenFile chosen) {
    auto* dialog = new QFileDialog(&parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(filters);
    // The parent is the connection's context, so the callback is not called once the parent is
    // gone; an empty selection is dropped.
    QObject::connect(dialog, &QFileDialog::fileSelected, &parent,
                     [chosen = std::move(chosen)](const QString& file) {
                         if (!file.isEmpty())
                             chosen(file);
                     });
    return *dialog;
}

} // namespace tavrik
