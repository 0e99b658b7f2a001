/*
 * Converts paths between the standard library and Qt using Qt's local file-name encoding, and
 * between paths and UTF-16 text through QString.
 */
#include "profile/native_path.h"

#include <QFile>

namespace tavrik {

QString ToQtPath(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path FromQtPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

std::u16string PathText(const std::filesystem::path& path) {
    return ToQtPath(path).toStdU16String();
}

std::filesystem::path PathFromText(std::u16string_view text) {
    return FromQtPath(QStringView(text).toString());
}

} // namespace tavrik
