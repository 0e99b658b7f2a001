/*
 * Turns a dialog's JSON layout file into a DialogLayout in one chosen language and maps a button's
 * role and picture state to the look it shows. ReadLayout opens and parses the file, then LayoutOf
 * fills each part through small readers. One CaptionReader is shared by every caption read for the
 * file, so it collects each caption that lacks the language's text. The keyboard and gkeys
 * sections are expanded into key buttons added after the "buttons" list. Any failure leaves no
 * layout and a reason in the caller's error string.
 */
#include "layout.h"

#include "keys/key_table.h"
#include "skin/skin_keys.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tavrik::painter {
namespace {

// Reads the captions of one language and remembers those that have no text in it.
class CaptionReader {
public:
    // Takes the language code, such as "zh" or "en", whose text is picked from each per-language
    // caption object.
    explicit CaptionReader(QString language)
        : m_language(std::move(language)) {}

    // A plain string is the same in every language. An absent value also takes this branch and
    // yields an empty caption that is not counted as missing.
    QString Read(const QJsonValue& value) {
        if (!value.isObject()) {
            return value.toString();
        }
        const QJsonObject texts = value.toObject();
        // A missing language records the object's "zh" text, so the error can name the caption.
        // The returned caption is then empty.
        if (!texts.contains(m_language)) {
            m_missing.append(texts.value(QLatin1String("zh")).toString());
        }
        return texts.value(m_language).toString();
    }

    // Reads every entry of a variants object in its own key order. An absent or non-object
    // "variants" gives an empty map.
    std::map<QString, QString> ReadAll(const QJsonObject& object) {
        std::map<QString, QString> captions;
        for (auto it = object.begin(); it != object.end(); ++it) {
            captions.emplace(it.key(), Read(it.value()));
        }
        return captions;
    }

    const QStringList& Missing() const { return m_missing; }

private:
    QString m_language;
    QStringList m_missing;
};

// Reads [x, y, width, height] in QRect's constructor order; a missing entry counts as 0.
QRect RectOf(const QJsonValue& value) {
    const QJsonArray a = value.toArray();
    return {a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()};
}

// Any other or absent state name falls back to Normal, so a picture without "state" is the normal
// picture.
PictureState StateOf(const QString& name) {
    if (name == QLatin1String("over")) {
        return PictureState::Over;
    }
    if (name == QLatin1String("down")) {
        return PictureState::Down;
    }
    if (name == QLatin1String("disable")) {
        return PictureState::Disable;
    }
    return PictureState::Normal;
}

// Builds an element from one entry of "decor", "buttons" or "positions". The whole JSON object is
// kept in extra, so painters can read fields that have no member here. Decoration usually has no
// "key", which leaves it empty.
Element ElementOf(const QJsonObject& object, CaptionReader& captions) {
    Element element;
    element.kind = object.value(QLatin1String("kind")).toString();
    element.key = object.value(QLatin1String("key")).toString();
    element.rect = RectOf(object.value(QLatin1String("rect")));
    element.text = captions.Read(object.value(QLatin1String("text")));
    element.pressedText = captions.Read(object.value(QLatin1String("pressedText")));
    element.variants = captions.ReadAll(object.value(QLatin1String("variants")).toObject());
    element.sub = object.value(QLatin1String("sub")).toString();
    element.icon = object.value(QLatin1String("icon")).toString();
    element.role = object.value(QLatin1String("role")).toString();
    element.page = object.value(QLatin1String("page")).toString();
    element.extra = object;
    return element;
}

// Keeps the array's order. A missing section gives no elements rather than an error.
std::vector<Element> ElementsOf(const QJsonValue& value, CaptionReader& captions) {
    std::vector<Element> elements;
    for (const QJsonValue& item : value.toArray()) {
        elements.push_back(ElementOf(item.toObject(), captions));
    }
    return elements;
}

// The skin key of a key button of the key table; nothing for any other control.
std::optional<QString> KeySkinKey(int controlId) {
    // ScanFromButton gives 0 for a control id that has no scan code, which is the "nothing" case.
    const ScanCode scan = ScanFromButton(controlId);
    if (scan == 0) {
        return std::nullopt;
    }
    return QString::fromStdU16String(KeyButtonSkinKey(scan));
}

// Defaults shared by keyboard keys and gkeys: kind "key" and role "toggle", with the caption in
// "t" and the second text in "b". The caller sets the skin key.
Element KeyElement(const QJsonObject& key, QRect rect) {
    Element element;
    element.kind = QStringLiteral("key");
    element.role = QStringLiteral("toggle");
    element.rect = rect;
    element.text = key.value(QLatin1String("t")).toString();
    element.sub = key.value(QLatin1String("b")).toString();
    element.extra = key;
    return element;
}

// Lays out keys in units: unit 40, gap 4, origin [10, 100] and row y 1 put the row at y 140. A
// first key with w 1.5 gets rect (10, 140, 56, 36), and the cursor moves to 1.5, so the next key
// starts at x 70.
bool AddKeyboard(const QJsonObject& keyboard, DialogLayout& layout, QString& error) {
    const QJsonArray origin = keyboard.value(QLatin1String("origin")).toArray();
    const double unit = keyboard.value(QLatin1String("unit")).toDouble();
    const int gap = keyboard.value(QLatin1String("gap")).toInt();
    for (const QJsonValue& rowValue : keyboard.value(QLatin1String("rows")).toArray()) {
        const QJsonObject row = rowValue.toObject();
        const double y = origin.at(1).toDouble() + row.value(QLatin1String("y")).toDouble() * unit;
        double cursor = 0;
        for (const QJsonValue& keyValue : row.value(QLatin1String("keys")).toArray()) {
            const QJsonObject key = keyValue.toObject();
            // An entry without "id" is a spacer. With x 0.5, it shifts the cursor by half a unit
            // and adds no button.
            if (!key.contains(QLatin1String("id"))) {
                cursor += key.value(QLatin1String("x")).toDouble();
                continue;
            }
            // Width and height default to one unit when absent.
            const double w = key.value(QLatin1String("w")).toDouble(1);
            const double h = key.value(QLatin1String("h")).toDouble(1);
            const QRect rect(qRound(origin.at(0).toDouble() + cursor * unit), qRound(y),
                             qRound(w * unit) - gap, qRound(h * unit) - gap);
            Element element = KeyElement(key, rect);
            const int id = key.value(QLatin1String("id")).toInt();
            // An explicit "key" in the JSON wins over the key table, so the table is only
            // consulted for keys without one.
            const std::optional<QString> skinKey = key.contains(QLatin1String("key"))
                                                       ? key.value(QLatin1String("key")).toString()
                                                       : KeySkinKey(id);
            // One unknown control stops the whole keyboard. Buttons already appended stay in the
            // layout, but LayoutOf then returns nothing.
            if (!skinKey) {
                error = QStringLiteral("control %1 is no key button of the key table").arg(id);
                return false;
            }
            element.key = *skinKey;
            layout.buttons.push_back(element);
            cursor += w;
        }
    }
    return true;
}

// Stacks the gkeys in one column: with origin [5, 50] and pitch 30, the keys sit at y 50, 80, 110
// and so on. Each is 4 pixels narrower than "size" says, and the skin key is taken from the JSON
// only.
void AddGKeys(const QJsonObject& gkeys, DialogLayout& layout) {
    const QJsonArray origin = gkeys.value(QLatin1String("origin")).toArray();
    const QJsonArray size = gkeys.value(QLatin1String("size")).toArray();
    const int pitch = gkeys.value(QLatin1String("pitch")).toInt();
    int y = origin.at(1).toInt();
    for (const QJsonValue& value : gkeys.value(QLatin1String("keys")).toArray()) {
        const QJsonObject key = value.toObject();
        Element element = KeyElement(
            key, QRect(origin.at(0).toInt(), y, size.at(0).toInt() - 4, size.at(1).toInt()));
        element.key = key.value(QLatin1String("key")).toString();
        layout.buttons.push_back(element);
        y += pitch;
    }
}

// The pairs follow `order`, not the object's order. Names absent from the object are skipped, and
// names not in `order` are ignored.
std::vector<std::pair<QString, QString>> PairsOf(const QJsonObject& object,
                                                 const QStringList& order) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const QString& name : order) {
        if (object.contains(name)) {
            pairs.emplace_back(name, object.value(name).toString());
        }
    }
    return pairs;
}

// Only a parse failure is reported here. A top-level JSON array parses, and object() then gives an
// empty object, which later fails the required-fields check.
std::optional<QJsonObject> ReadJsonObject(const QString& file, QString& error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(file);
        return std::nullopt;
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll(), &parseError);
    if (document.isNull()) {
        error = QStringLiteral("%1: %2").arg(file, parseError.errorString());
        return std::nullopt;
    }
    return document.object();
}

// Reads modes "1", "2", … and stops at the first number missing. With keys "1", "2" and "4", only
// the first two are read.
std::vector<std::pair<QString, QString>> ModesOf(const QJsonObject& modes,
                                                 CaptionReader& captions) {
    std::vector<std::pair<QString, QString>> names;
    for (int mode = 1; modes.contains(QString::number(mode)); ++mode) {
        names.emplace_back(QString::number(mode),
                           captions.Read(modes.value(QString::number(mode))));
    }
    return names;
}

// Each picture's fields default to empty strings and Normal when absent.
std::vector<PictureSpec> PicturesOf(const QJsonValue& value) {
    std::vector<PictureSpec> pictures;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject picture = item.toObject();
        pictures.push_back({picture.value(QLatin1String("file")).toString(),
                            StateOf(picture.value(QLatin1String("state")).toString()),
                            picture.value(QLatin1String("page")).toString(),
                            picture.value(QLatin1String("variant")).toString()});
    }
    return pictures;
}

// Gkeys are appended before keyboard keys, and both go after the listed buttons, so buttons keeps
// that order.
std::optional<DialogLayout> LayoutOf(const QJsonObject& root, CaptionReader& captions,
                                     QString& error) {
    DialogLayout layout;
    layout.comment = root.value(QLatin1String("comment")).toString();
    layout.iniFile = root.value(QLatin1String("ini")).toString();
    const QJsonArray size = root.value(QLatin1String("size")).toArray();
    layout.size = QSize(size.at(0).toInt(), size.at(1).toInt());
    layout.screen = PairsOf(root.value(QLatin1String("screen")).toObject(),
                            {QStringLiteral("Main"), QStringLiteral("Mask"), QStringLiteral("Link"),
                             QStringLiteral("ChangeMark")});
    layout.modes = ModesOf(root.value(QLatin1String("modes")).toObject(), captions);
    layout.pictures = PicturesOf(root.value(QLatin1String("pictures")));
    layout.decor = ElementsOf(root.value(QLatin1String("decor")), captions);
    layout.buttons = ElementsOf(root.value(QLatin1String("buttons")), captions);
    layout.positions = ElementsOf(root.value(QLatin1String("positions")), captions);
    layout.arrows = root.value(QLatin1String("arrows")).toObject();
    layout.panel = root.value(QLatin1String("panel")).toObject();
    if (root.contains(QLatin1String("gkeys"))) {
        AddGKeys(root.value(QLatin1String("gkeys")).toObject(), layout);
    }
    if (root.contains(QLatin1String("keyboard")) &&
        !AddKeyboard(root.value(QLatin1String("keyboard")).toObject(), layout, error)) {
        return std::nullopt;
    }
    // The required fields are checked only after every section has been read. A keyboard error is
    // therefore reported ahead of a missing size, ini or pictures.
    if (layout.size.isEmpty() || layout.iniFile.isEmpty() || layout.pictures.empty()) {
        error = QStringLiteral("size, ini and pictures are required");
        return std::nullopt;
    }
    return layout;
}

} // namespace

// Gives the value of the first "Mask" pair, or an empty string when the screen section has none.
QString DialogLayout::MaskFile() const {
    for (const auto& [name, value] : screen) {
        if (name == QLatin1String("Mask")) {
            return value;
        }
    }
    return {};
}

// Missing captions are checked only once the layout has read successfully. All of them are listed
// in one error, joined by quotes.
std::optional<DialogLayout> ReadLayout(const QString& file, const QString& language,
                                       QString& error) {
    const std::optional<QJsonObject> root = ReadJsonObject(file, error);
    if (!root) {
        return std::nullopt;
    }
    CaptionReader captions(language);
    std::optional<DialogLayout> layout = LayoutOf(*root, captions, error);
    if (!layout) {
        // Prefixes the reason from LayoutOf with the file name, reusing the same error string.
        error = QStringLiteral("%1: %2").arg(file, error);
        return std::nullopt;
    }
    if (!captions.Missing().isEmpty()) {
        error = QStringLiteral("%1: no \"%2\" text for the captions \"%3\"")
                    .arg(file, language, captions.Missing().join(QStringLiteral("\", \"")));
        return std::nullopt;
    }
    return layout;
}

// The state's enum value indexes the row: Normal 0, Over 1, Down 2, Disable 3. For example, "link"
// with Disable gives Pressed, and "indicator" with Over gives Lit.
Look LookFor(const QString& role, PictureState state) {
    // Looks in the order of the pictures: normal, over, down, disable.
    struct RoleLooks {
        const char* role;
        Look looks[4];
    };
    static constexpr RoleLooks kRoles[] = {
        {"toggle", {Look::Normal, Look::Hover, Look::Pressed, Look::Lit}},
        {"command", {Look::Normal, Look::Hover, Look::Pressed, Look::Normal}},
        {"button", {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled}},
        {"tab", {Look::Normal, Look::Hover, Look::Pressed, Look::Disabled}},
        {"link", {Look::Normal, Look::Hover, Look::Pressed, Look::Pressed}},
        {"indicator", {Look::Normal, Look::Lit, Look::Normal, Look::Normal}},
        {"lamp", {Look::Normal, Look::Normal, Look::Normal, Look::Lit}},
    };
    for (const RoleLooks& entry : kRoles) {
        if (role == QLatin1String(entry.role)) {
            // The first matching role wins. An unknown role falls through to the default below.
            return entry.looks[static_cast<int>(state)];
        }
    }
    return Look::Normal; // "plate": the same in every picture
}

} // namespace tavrik::painter
