// tavrik-skin-painter: draws the skin (dialog pictures, masks, lighting panel bitmaps, flip
// arrows, icons) and writes its skin files from the layout descriptions, once per language.
//   tavrik-skin-painter LAYOUT_FOLDER OUTPUT_FOLDER
// writes the Chinese skin to OUTPUT_FOLDER/Skins/..., the English one to
// OUTPUT_FOLDER/en/Skins/... and the icons to OUTPUT_FOLDER/icons/.... A caption that does not
// fit its box fails the run, naming the caption.

#include "dialog_painter.h"
#include "element_painter.h"
#include "picture_sheets.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

using tavrik::painter::DialogLayout;

// A language of the skin and the folder, relative to the output, that holds its "Skins".
struct SkinLanguage {
    QString code;
    QString folder;
};

bool DrawDialog(const DialogLayout& layout, const QDir& skins) {
    for (const tavrik::painter::PictureSpec& picture : layout.pictures) {
        if (!tavrik::painter::PaintDialogPicture(layout, picture)
                 .save(skins.filePath(picture.file), "JPG", 95)) {
            return false;
        }
    }
    std::vector<std::pair<QString, QRect>> pictureKeys;
    if (!layout.arrows.isEmpty() &&
        !tavrik::painter::WriteArrowSheet(layout.arrows, skins, pictureKeys)) {
        return false;
    }
    if (!layout.panel.isEmpty() && !tavrik::painter::WritePanelPictures(layout.panel, skins)) {
        return false;
    }
    return tavrik::painter::PaintDialogMask(layout).save(skins.filePath(layout.MaskFile()),
                                                         "BMP") &&
           tavrik::painter::WriteSkinFile(layout, pictureKeys, skins);
}

int Fail(const QString& message) {
    std::fprintf(stderr, "tavrik-skin-painter: %s\n", qPrintable(message));
    return 1;
}

// Draws every dialog of the skin in one language; the reason when it cannot.
QString DrawSkin(const QDir& layouts, const SkinLanguage& language, QDir output) {
    const QString skinsPath = QDir(language.folder).filePath(QStringLiteral("Skins"));
    if (!output.mkpath(skinsPath)) {
        return QStringLiteral("cannot create %1").arg(output.filePath(skinsPath));
    }
    const QDir skins(output.filePath(skinsPath));
    for (const QString& name : {QStringLiteral("main.json"), QStringLiteral("profile.json"),
                                QStringLiteral("composite.json")}) {
        QString error;
        const std::optional<DialogLayout> layout =
            tavrik::painter::ReadLayout(layouts.filePath(name), language.code, error);
        if (!layout) {
            return error;
        }
        const tavrik::painter::CutCaptions cut;
        if (!DrawDialog(*layout, skins)) {
            return QStringLiteral("cannot write the skin of %1").arg(name);
        }
        if (!cut.Captions().isEmpty()) {
            return QStringLiteral("%1 (\"%2\"): these captions do not fit their boxes: \"%3\"; "
                                  "shorten the text or make its font smaller")
                .arg(layouts.filePath(name), language.code,
                     cut.Captions().join(QStringLiteral("\", \"")));
        }
    }
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        return Fail(QStringLiteral("usage: tavrik-skin-painter LAYOUT_FOLDER OUTPUT_FOLDER"));
    }
    const QDir layouts(QString::fromLocal8Bit(argv[1]));
    QDir output(QString::fromLocal8Bit(argv[2]));
    const SkinLanguage languages[] = {{QStringLiteral("zh"), QStringLiteral(".")},
                                      {QStringLiteral("en"), QStringLiteral("en")}};
    for (const SkinLanguage& language : languages) {
        if (const QString error = DrawSkin(layouts, language, output); !error.isEmpty()) {
            return Fail(error);
        }
    }
    if (!output.mkpath(QStringLiteral("icons")) ||
        !tavrik::painter::WriteIcons(QDir(output.filePath(QStringLiteral("icons"))))) {
        return Fail(QStringLiteral("cannot write the icons"));
    }
    return 0;
}
