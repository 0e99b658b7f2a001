#pragma once
// The program's file dialogs are QFileDialogs left free to be the desktop's own: Qt shows the
// dialog of the platform theme it loaded (the XDG desktop portal's, GTK's, KDE's) and its own
// where there is none (docs/file-dialogs.md). None of them asks for Qt's own dialog.
//
// A filter shows its label and matches its patterns, so that "(*.*)" reads as it always has and
// still matches every file, a name without a dot too. Qt's own dialog shows the label alone
// (HideNameFilterDetails); the portal takes the label as the filter's name, so every filter
// needs one of its own there.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavrik {

using ChosenFile = std::function<void(const QString& file)>;

QString FileTypeFilter(const QString& label, const QString& patterns);

// Profile files "(*.tvk)", then every file "(*.*)".
QStringList ProfileFileFilters();
// Profile files "(*.tvk)", the whole configuration as text "(*.txt)", then every file "(*.*)".
QStringList BackupFileFilters();
// Whether `filter`, as QFileDialog::filterSelected reports it, is the "(*.txt)" one of
// BackupFileFilters. Qt's own dialog reports the label it shows, a desktop dialog the filter.
bool IsProfileTextFilter(const QString& filter);

// A dialog over `parent` with `title` and `filters`, deleted when it closes, that reports the
// chosen file through `chosen` (a cancel reports nothing). The caller sets its mode and opens
// it window-modal with open().
QFileDialog& NewFileDialog(QWidget& parent, const QString& title, const QStringList& filters,
                           ChosenFile chosen);

} // namespace tavrik
