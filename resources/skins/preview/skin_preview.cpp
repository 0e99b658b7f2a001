// tavrik-skin-preview: shows a skinned dialog with all its pictures in place, for people who
// draw skins and for the screenshots. The main window is the program's own; the lighting panel
// and the lists, which their dialogs fill at run time, get sample contents here.
//   tavrik-skin-preview [--lang zh|en] main|profile|composite|macro
// Reads the skin of the language beside the program (bin/Skins, bin/en/Skins; Chinese by default).

#include "app/app_paths.h"
#include "app/translations.h"
#include "app/ui_language.h"
#include "gui/keyboard_editor.h"
#include "gui/main_window.h"
#include "profile/settings_file.h"
#include "profile/storage_paths.h"
#include "session/session_documents.h"
#include "skin/panel_pictures.h"
#include "skin/skin_names.h"
#include "skin/skin_placement.h"
#include "skin/skin_texts.h"
#include "skin/skinned_dialog.h"
#include "transport/backend_selection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace tavrik {
namespace {

// Widgets on the dark skin: the look the dialogs' own lists and boxes are meant to have.
const char* const kStyle = R"(
QWidget { font-family: "Noto Sans CJK SC"; }
QLabel { color: #e4e4e4; font-size: 13px; }
QComboBox, QLineEdit { background: #101216; color: #e6e9ef; border: 1px solid #353a46;
    border-radius: 6px; padding: 2px 8px; font-size: 13px; }
QComboBox::drop-down { border: none; width: 22px; }
QTreeWidget { background: #101216; color: #e6e9ef; border: none; font-size: 13px;
    alternate-background-color: #14171c; }
QTreeWidget::item { height: 26px; }
QTreeWidget::item:selected { background: #1e3a44; color: #ffffff; }
QHeaderView::section { background: #1b1e25; color: #8a919e; border: none;
    border-bottom: 1px solid #2b2f3a; padding: 4px 8px; font-size: 12px; }
QCheckBox { color: #e4e4e4; }
QTreeWidget::indicator, QCheckBox::indicator { width: 13px; height: 13px; border-radius: 3px;
    border: 1px solid #4b5260; background: #1b1e25; }
QTreeWidget::indicator:checked, QCheckBox::indicator:checked { background: #22d3ee;
    border-color: #22d3ee; }
)";

// Shows a pixmap on a label owned by `parent` through Qt's parent–child ownership, then hands it
// to PlaceControl with the skin, the kButtonInfo section and `key`.
QLabel* Picture(QWidget* parent, const QPixmap& pixmap, const IniFile& skin,
                std::u16string_view key) {
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    PlaceControl(*label, skin, skin::kButtonInfo, key);
    return label;
}

// Same as Picture, but for a text caption.
QLabel* Caption(QWidget* parent, const QString& text, const IniFile& skin,
                std::u16string_view key) {
    auto* label = new QLabel(text, parent);
    PlaceControl(*label, skin, skin::kButtonInfo, key);
    return label;
}

// Each row's strings fill the columns in order. Turning off root decoration drops the branch
// indentation of a flat list. Alternating rows take the colour set in kStyle.
QTreeWidget* List(QWidget* parent, const QStringList& columns,
                  const std::vector<QStringList>& rows) {
    auto* list = new QTreeWidget(parent);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    for (const QStringList& row : rows) {
        list->addTopLevelItem(new QTreeWidgetItem(row));
    }
    return list;
}

// The skin to show and the language of the sample texts that the dialogs fill in at run time.
struct Preview {
    // The folders the skin, pictures and translations are read from, resolved for the chosen
    // language.
    AppPaths paths;
    UiLanguage language = UiLanguage::Chinese;

    // English text is used only for UiLanguage::English; any other language gets the Chinese text.
    // Both are decoded as UTF-8.
    QString Text(const char* chinese, const char* english) const {
        return QString::fromUtf8(language == UiLanguage::English ? english : chinese);
    }
};

// The lighting panel as it looks with effect 1 chosen in edit mode.
void AddLightingPanel(MainWindow& window, const Preview& preview) {
    // Every widget is parented to the window and placed by its own skin key from the main skin.
    const IniFile& skin = window.Skin();
    const PanelPictures pictures(preview.paths.skinFolder);
    Picture(&window, pictures.Picture("dengdown.bmp"), skin, u"CONTROL_DENGSELECT");
    auto* effects = new QComboBox(&window);
    // Fills the effect list with the names of modes 1 to 10 as the skin gives them.
    for (int mode = 1; mode <= 10; ++mode) {
        effects->addItem(QString::fromStdU16String(SkinModeName(skin, mode)));
    }
    PlaceControl(*effects, skin, skin::kButtonInfo, u"CONTROL_XGCOMBOX");
    Caption(&window, preview.Text("亮度", "Brightness"), skin, u"CONTROL_LightStatic");
    Picture(&window, pictures.SliderPosition(20), skin, u"CONTROL_LightSlider");
    Caption(&window, preview.Text("速度", "Speed"), skin, u"CONTROL_FYSDSTATIC");
    Picture(&window, pictures.SliderPosition(12), skin, u"CONTROL_FYSDSLIDER");
    Caption(&window, preview.Text("方向", "Direction"), skin, u"CONTROL_BLFXSTATIC");
    Picture(&window, pictures.Picture("leftdown.bmp"), skin, u"CONTROL_BLFXLSTATIC");
    Picture(&window, pictures.Picture("rightup.bmp"), skin, u"CONTROL_BLFXRSTATIC");
    Picture(&window, pictures.BusyFrame(2), skin, u"CONTROL_JDTSTATIC");
}

// Runs the real main window against the demo backend, with settings and storage in the temporary
// session folder.
int ShowMain(const Preview& preview) {
    // The demo keyboard, with its files in a temporary folder.
    const SessionDocuments documents(true);
    std::string error;
    // Gives the editor no-op callbacks; the second always returns false.
    KeyboardEditor editor(OpenBridge({DeviceChoice::Kind::Demo, {}}, &error),
                          StoragePathsIn(documents.Folder()), {},
                          {[](const QString&) {}, [](const QString&) { return false; }});
    MainWindow window(WindowFilesOf(preview.paths), editor,
                      SettingsFile(SettingsFilePath(documents.Folder())));
    // The lighting panel and lit button are added after PrepareOpening and editor.Start, and
    // before the window is opened.
    window.PrepareOpening();
    editor.Start();
    AddLightingPanel(window, preview);
    window.Button(control::kReportRates[0])->SetLit(true);
    // Shown once the demo keyboard has been read, as Open requires.
    QTimer waitForKeyboard;
    // Polls every 20 ms. The timer is stopped before Open, so Open runs only once. The lambda
    // captures by reference, which holds because exec runs inside this function's scope.
    QObject::connect(&waitForKeyboard, &QTimer::timeout, &window, [&] {
        if (editor.KeyboardCount() > 0 && window.IsReady()) {
            waitForKeyboard.stop();
            window.Open();
        }
    });
    waitForKeyboard.start(20);
    return QApplication::exec();
}

// Each button is owned by the dialog, and the pointers come back in the order of `keys`, so
// callers can index them by position.
std::vector<ImageButton*> PlaceButtons(SkinnedDialog& dialog,
                                       std::initializer_list<std::u16string_view> keys,
                                       const StateImages& images) {
    std::vector<ImageButton*> buttons;
    for (std::u16string_view key : keys) {
        buttons.push_back(new ImageButton(&dialog));
        PlaceImageButton(*buttons.back(), dialog.Skin(), skin::kButtonInfo, key, images);
    }
    return buttons;
}

// A picture that cannot be loaded ends the process with status 1 and names it, since no preview
// can be shown without it.
StateImages Images(const AppPaths& paths, const skin::StatePictures& pictures) {
    const LoadedStateImages loaded = LoadStateImages(paths.languageFolder, pictures);
    if (!loaded.missing.empty()) {
        std::fprintf(stderr, "tavrik-skin-preview: cannot load %s\n",
                     std::string(loaded.missing).c_str());
        std::exit(1);
    }
    return loaded.images;
}

// Shows the profile dialog with its buttons and a sample profile list.
int ShowProfile(const Preview& preview) {
    const AppPaths& paths = preview.paths;
    SkinnedDialog dialog(paths.profileSkinFile, paths.skinFolder);
    dialog.PrepareOpening();
    const StateImages images = Images(paths, skin::kProfilePictures);
    PlaceButtons(dialog,
                 {u"CONTROL_OK", u"CONTROL_CANCEL", u"FUNC_ADD", u"FUNC_LOAD", u"FUNC_DELETE",
                  u"CONTROL2_APPLY"},
                 images);
    const QString folder = QStringLiteral("~/Documents/VOLTRI VX60 Driver");
    QTreeWidget* list =
        List(&dialog, {preview.Text("名称", "Name"), preview.Text("路径", "Path")},
             {{QStringLiteral("$Profile0"), folder},
              {QStringLiteral("$Profile1"), folder},
              {QStringLiteral("$Profile2"), folder},
              {preview.Text("FPS 竞技", "FPS games"),
               preview.Text("~/Documents/键盘配置", "~/Documents/Keyboard settings")}});
    list->header()->resizeSection(0, 150);
    // Giving every row a check state makes each row show its checkbox; only the first row is
    // checked.
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    for (int row = 1; row < 4; ++row) {
        list->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
    }
    // The last sample row shows the selected look.
    list->setCurrentItem(list->topLevelItem(3));
    PlaceControl(*list, dialog.Skin(), skin::kButtonInfo, u"PROGRAM_LIST");
    dialog.show();
    return QApplication::exec();
}

// `macroPage` chooses the picture set for the title, page area and page buttons. The tabs and the
// bottom buttons always use the key set.
int ShowComposite(const Preview& preview, bool macroPage) {
    const AppPaths& paths = preview.paths;
    SkinnedDialog dialog(paths.compositeSkinFile, paths.skinFolder);
    dialog.PrepareOpening();
    const StateImages keySet = Images(paths, skin::kKeyPictures);
    const StateImages page = Images(paths, macroPage ? skin::kMacroPictures : skin::kKeyPictures);
    // Title and page area are disabled buttons showing their set's disabled picture.
    for (ImageButton* surface : PlaceButtons(dialog, {u"CONTROL_TITLE", u"CONTROL_MASK"}, page)) {
        surface->setEnabled(false);
    }
    const std::vector<ImageButton*> tabs = PlaceButtons(
        dialog, {u"CONTROL_KEY", u"CONTROL_MACRO", u"CONTROL_MEDIA", u"CONTROL_FUNCTION"}, keySet);
    PlaceButtons(dialog, {u"CONTROL_CLEAR", u"CONTROL_OK", u"CONTROL_CANCEL", u"CONTROL2_APPLY"},
                 keySet);
    // The tab in force shows its selected look.
    tabs[macroPage ? 1 : 0]->setDown(true);
    const IniFile& skin = dialog.Skin();
    // The key page adds only the on-screen-keyboard button and a read-only key box, then runs on
    // its own. Everything below belongs to the macro page.
    if (!macroPage) {
        PlaceButtons(dialog, {u"CONTROL_OSK"}, keySet);
        auto* key = new QLineEdit(QStringLiteral("Caps Lock"), &dialog);
        key->setReadOnly(true);
        key->setAlignment(Qt::AlignCenter);
        key->setStyleSheet(
            QStringLiteral("font-size: 18px; border: none; background: transparent;"));
        PlaceControl(*key, skin, skin::kButtonInfo, u"FUNC_KEY_INPUT");
        dialog.show();
        return QApplication::exec();
    }
    PlaceButtons(dialog,
                 {u"FUNC_MACRO_ADD", u"FUNC_MACRO_DELETE", u"FUNC_MACRO_RECORD",
                  u"FUNC_MACRO_UP_TOP", u"FUNC_MACRO_UP", u"FUNC_MACRO_DOWN",
                  u"FUNC_MACRO_DOWN_BOTTOM", u"FUNC_MACRO_DELETE2", u"FUNC_MACRO_CLEAR"},
                 page);
    auto* macros = new QComboBox(&dialog);
    macros->setEditable(true);
    macros->addItems({preview.Text("连招 1", "Combo 1"), preview.Text("宏2", "Macro 2")});
    PlaceControl(*macros, skin, skin::kButtonInfo, u"FUNC_MACRO_LIST");
    Caption(&dialog, preview.Text("循环次数", "Repeats"), skin, u"FUNC_MACRO_CYCLES_PROMPT");
    auto* cycles = new QLineEdit(QStringLiteral("1"), &dialog);
    PlaceControl(*cycles, skin, skin::kButtonInfo, u"FUNC_MACRO_CYCLES");
    QTreeWidget* actions =
        List(&dialog,
             {preview.Text("按键", "Key"), preview.Text("动作", "Action"),
              preview.Text("延时(毫秒)", "Delay (ms)")},
             {{QStringLiteral("Ctrl"), QStringLiteral("↓"), QStringLiteral("35")},
              {QStringLiteral("C"), QStringLiteral("↓"), QStringLiteral("60")},
              {QStringLiteral("C"), QStringLiteral("↑"), QStringLiteral("20")},
              {QStringLiteral("Ctrl"), QStringLiteral("↑"), QStringLiteral("120")},
              {QStringLiteral("Enter"), QStringLiteral("↓"), QStringLiteral("45")},
              {QStringLiteral("Enter"), QStringLiteral("↑"), QStringLiteral("10")}});
    // Fixes the widths of the first two columns, so the delay column gets the remaining width.
    actions->header()->resizeSection(0, 100);
    actions->header()->resizeSection(1, 70);
    PlaceControl(*actions, skin, skin::kButtonInfo, u"FUNC_MACRO_LIST2");
    // The checkbox has no text of its own; its caption is a separate label at
    // FUNC_MACRO_RECORD_DELAY2.
    auto* delays = new QCheckBox(&dialog);
    delays->setChecked(true);
    PlaceControl(*delays, skin, skin::kButtonInfo, u"FUNC_MACRO_RECORD_DELAY");
    Caption(&dialog, preview.Text("记录按键延迟", "Record delays"), skin,
            u"FUNC_MACRO_RECORD_DELAY2");
    dialog.show();
    return QApplication::exec();
}

} // namespace
} // namespace tavrik

// The style sheet is set on the application before any widget exists, so every dialog gets it.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setStyleSheet(QString::fromLatin1(tavrik::kStyle));
    QStringList arguments = QCoreApplication::arguments().mid(1);
    tavrik::UiLanguage language = tavrik::UiLanguage::Chinese;
    // The language flag is recognised only as the first argument and must be followed by a value.
    // A bad value exits with status 2.
    if (arguments.size() >= 2 && arguments[0] == QLatin1String(tavrik::kLanguageFlag)) {
        const auto chosen = tavrik::ParseUiLanguage(arguments[1].toStdString());
        if (!chosen) {
            std::fprintf(stderr, "tavrik-skin-preview: --lang takes zh or en\n");
            return 2;
        }
        language = *chosen;
        arguments = arguments.mid(2);
    }
    // With no dialog named, the main window is shown. Any name other than profile, composite or
    // macro also falls through to it.
    const QString which = arguments.value(0, QStringLiteral("main"));
    // Paths are found from the running executable, falling back to argv[0] when CurrentExecutable
    // yields nothing.
    const tavrik::Preview preview{
        tavrik::AppPathsFromExecutable(
            tavrik::CurrentExecutable().value_or(std::filesystem::path(argv[0])), language),
        language};
    // Translations are installed before any dialog is built, so their texts are translated when
    // they are created.
    tavrik::InstallTranslations(application, language,
                                QString::fromStdString(preview.paths.translationFolder.string()));
    if (which == QLatin1String("profile")) {
        return tavrik::ShowProfile(preview);
    }
    // "macro" opens the composite dialog on its macro page; "composite" opens it on the key page.
    if (which == QLatin1String("composite") || which == QLatin1String("macro")) {
        return tavrik::ShowComposite(preview, which == QLatin1String("macro"));
    }
    return tavrik::ShowMain(preview);
}
