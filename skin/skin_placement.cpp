/*
 * Places dialog controls from rectangles in the skin file. Each helper reads one key through
 * ReadSkinRect and applies its corner, size or both, and the image-button helpers also give
 * SetImages the corner its images start at.
 */
#include "skin/skin_placement.h"

#include "skin/skin_rect.h"

namespace tavrik {
namespace {

QRect ToQRect(const SkinRect& rect) {
    // A negative width or height from the skin becomes 0, so the widget gets an empty size; the
    // corner passes through unchanged.
    return {rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height)};
}

} // namespace

void PlaceImageButton(ImageButton& button, const IniFile& skin, std::u16string_view section,
                      std::u16string_view key, const StateImages& images) {
    const SkinRect rect = ReadSkinRect(skin, section, key);
    button.setGeometry(ToQRect(rect));
    button.SetImages(QPoint(rect.x, rect.y), images, true);
    // A missing key reads as the default 1,1,1,1, so the button still gets geometry and images
    // before it is disabled.
    if (IsUnplacedRect(rect)) {
        button.setEnabled(false);
    }
}

void PlaceControl(QWidget& control, const IniFile& skin, std::u16string_view section,
                  std::u16string_view key) {
    control.setGeometry(ToQRect(ReadSkinRect(skin, section, key)));
}

void PlaceControlAt(QWidget& control, const IniFile& skin, std::u16string_view section,
                    std::u16string_view key) {
    const SkinRect rect = ReadSkinRect(skin, section, key);
    control.move(rect.x, rect.y);
    control.update();
}

void PlaceImageButtonFrom(ImageButton& button, const IniFile& skin, std::u16string_view section,
                          std::u16string_view key, std::u16string_view section2,
                          std::u16string_view key2, const SkinSurface* image) {
    button.setGeometry(ToQRect(ReadSkinRect(skin, section, key)));
    const SkinRect source = ReadSkinRect(skin, section2, key2);
    // All five looks share the one picture and start at the second key's corner.
    button.SetImages(QPoint(source.x, source.y), {image, image, image, image, image}, true);
}

} // namespace tavrik
