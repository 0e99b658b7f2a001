/*
 * Draws a skinned button from the cell under it in the shared state pictures. CurrentLook picks
 * the look from the widget state and the flags set here. ImageFor turns that look into a picture,
 * unless a tint is on. A caption, the corner mark and the focus frame are then painted over the
 * face, in that order. Every setter stores its state and repaints only when asked, so several
 * calls can share one repaint.
 */
#include "skin/image_button.h"

#include "skin/caption_layout.h"
#include "skin/focus_frame.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QToolTip>

namespace tavrik {

ImageButton::ImageButton(QWidget* parent)
    : QAbstractButton(parent) {
    // The face is always drawn whole from the pictures: never erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers moves without a pressed button, so hover can start again after a
    // setter cleared it while the pointer was already inside.
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void ImageButton::SetImages(QPoint offset, const StateImages& images, bool redraw) {
    // Hover and pressed are reset so a look from the old pictures is not drawn with the new ones.
    m_offset = offset;
    m_images = images;
    m_hover = false;
    setDown(false);
    Redraw(redraw);
}

void ImageButton::SetStateImages(const StateImages& images, bool redraw) {
    m_images = images;
    m_hover = false;
    setDown(false);
    Redraw(redraw);
}

// Unlike the picture setters, this keeps hover and pressed as they are.
void ImageButton::SetCheckImages(const SkinSurface* unchecked, const SkinSurface* checked,
                                 bool enabled, bool isChecked, bool redraw) {
    m_uncheckedImage = unchecked;
    m_checkedImage = checked;
    m_checkMode = enabled;
    m_checked = isChecked;
    Redraw(redraw);
}

void ImageButton::SetLit(bool on, bool redraw) {
    m_lit = on;
    Redraw(redraw);
}

void ImageButton::SetHighlighted(bool on) {
    m_highlighted = on;
    Redraw(true);
}

void ImageButton::SetTint(QColor colour, bool on) {
    m_tintColour = colour;
    m_tint = on;
    Redraw(true);
}

void ImageButton::SetTextStyle(bool enabled, int pointSize, const QString& face, QColor colour,
                               Qt::Alignment format) {
    m_textEnabled = enabled;
    m_textPointSize = pointSize;
    m_textFace = face;
    m_textColour = colour;
    m_textFormat = format;
    Redraw(true);
}

void ImageButton::SetTextAngle(int escapementTenths, bool rotated) {
    m_escapement = escapementTenths;
    m_rotated = rotated;
    Redraw(true);
}

void ImageButton::SetTooltip(const QString& text, bool activate) {
    m_tooltipText = text;
    m_tooltipActive = activate;
    // QToolTip is shared by the whole application, so this hides whatever tooltip is showing, not
    // only this button's.
    if (text.isEmpty() && QToolTip::isVisible()) {
        QToolTip::hideText();
    }
}

ButtonLook ImageButton::CurrentLook() const {
    return ChooseButtonLook({.enabled = isEnabled(),
                             .checkMode = m_checkMode,
                             .checked = m_checked,
                             .pressed = isDown(),
                             .hover = m_hover,
                             .lit = m_lit});
}

// A look whose picture pointer is null makes paintEvent fill the button black; Checked and
// Unchecked use the check images, which stay null until SetCheckImages gives them.
const SkinSurface* ImageButton::ImageFor(ButtonLook look) const {
    switch (look) {
    case ButtonLook::Disabled:
        return m_images.disabled;
    case ButtonLook::Checked:
        return m_checkedImage;
    case ButtonLook::Unchecked:
        return m_uncheckedImage;
    case ButtonLook::Pressed:
        return m_images.pressed;
    case ButtonLook::Hover:
        return m_images.hover;
    case ButtonLook::Lit:
        return m_images.lit;
    case ButtonLook::Normal:
        break;
    }
    // Normal, or any look without its own case, shows the hover picture while highlighted.
    return m_highlighted ? m_images.hover : m_images.normal;
}

QImage ImageButton::TintedFace() const {
    // With no normal picture, the face is a black rectangle of the button's size, and the tint
    // leaves it black.
    QImage face(size(), QImage::Format_RGB32);
    face.fill(Qt::black);
    if (m_images.normal != nullptr) {
        face = m_images.normal->Cell(Cell());
    }
    // The alpha byte is kept full, so ANDing leaves each pixel's alpha as it was. For example,
    // tint red 0xFFFF0000 on a grey pixel 0xFFC0C0C0 gives 0xFFC00000.
    const QRgb tint = m_tintColour.rgb() | 0xFF000000u;
    for (int y = 0; y < face.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x) {
            row[x] &= tint;
        }
    }
    return face;
}

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ButtonLook look = CurrentLook();
    // A tint takes over every look, including pressed and disabled.
    if (m_tint) {
        painter.drawImage(0, 0, TintedFace());
    } else if (const SkinSurface* image = ImageFor(look); image != nullptr) {
        painter.drawImage(0, 0, image->Cell(Cell()));
    } else {
        painter.fillRect(rect(), Qt::black);
    }
    if (m_textEnabled) {
        DrawCaption(painter);
    }
    if (m_cornerMark.isValid()) {
        DrawCornerMark(painter);
    }
    if (hasFocus()) {
        DrawFocusFrame(painter, rect());
    }
    // The painter is ended before the callback, so the callback can open its own painter on this
    // button. normalShown is true for the Normal look even when highlighting draws the hover
    // picture.
    painter.end();
    if (m_drawCallback) {
        m_drawCallback(*this, !m_tint && look == ButtonLook::Normal);
    }
}

void ImageButton::SetCornerMark(QColor colour) {
    // QColor equality also holds between two invalid colours, so removing a mark that is not there
    // causes no repaint.
    if (colour == m_cornerMark)
        return;
    m_cornerMark = colour;
    update();
}

void ImageButton::DrawCornerMark(QPainter& painter) const {
    // Inside the rounded corner of a key cap, large enough to see at a glance, small enough to
    // leave the legend free.
    constexpr int kInset = 3;
    constexpr int kSide = 9;
    const int right = width() - kInset;
    // A right triangle in the top-right corner. For a button 40 wide: right is 37, and the points
    // are (28,3), (37,3) and (37,12).
    const QPoint corner[] = {{right - kSide, kInset}, {right, kInset}, {right, kInset + kSide}};
    // save and restore keep the antialiasing, pen and brush from reaching the focus frame drawn
    // afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.setBrush(m_cornerMark);
    painter.drawPolygon(corner, 3);
    painter.restore();
}

void ImageButton::DrawCaption(QPainter& painter) const {
    QFont font(m_textFace);
    // The point size is turned into pixels at the screen's logical resolution.
    font.setPixelSize(std::max(1, m_textPointSize * logicalDpiY() / 72));
    font.setWeight(m_rotated ? QFont::Black : QFont::Normal);
    painter.setFont(font);
    painter.setPen(m_textColour);
    // The heavy weight is set from m_rotated alone, so a rotated caption with zero escapement is
    // drawn unrotated but still heavy.
    if (!m_rotated || m_escapement == 0) {
        painter.drawText(rect(), static_cast<int>(m_textFormat) | Qt::TextSingleLine, text());
        return;
    }
    const QFontMetrics metrics(font);
    const CaptionBox box = RotatedCaptionBox(width(), height(), metrics.horizontalAdvance(text()),
                                             metrics.height(), m_escapement);
    // The text's baseline starts at the box's bottom-left corner and climbs by the escapement.
    painter.translate(box.left, box.bottom - metrics.descent());
    // Qt turns clockwise for positive angles on screen, so the angle is negated. An escapement of
    // 900 gives -90 degrees, and the text then reads bottom to top.
    painter.rotate(-m_escapement / 10.0);
    painter.drawText(0, 0, text());
}

void ImageButton::BeginHover() {
    m_hover = true;
    update();
    if (m_tooltipActive && !m_tooltipText.isEmpty()) {
        // Passing rect() makes Qt hide the tooltip once the pointer leaves the button. It stays up
        // for at most 10 × 2000 = 20000 ms.
        QToolTip::showText(QCursor::pos(), m_tooltipText, this, rect(), 10 * kTooltipDelayMs);
    }
}

void ImageButton::enterEvent(QEnterEvent* event) {
    BeginHover();
    QAbstractButton::enterEvent(event);
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_hover) {
        BeginHover();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void ImageButton::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    // Hides any visible tooltip whenever this button has tooltip text, even with the tooltip
    // inactive.
    if (!m_tooltipText.isEmpty()) {
        QToolTip::hideText();
    }
    QAbstractButton::leaveEvent(event);
}

// Passing false lets a caller chain setters and call update once at the end.
void ImageButton::Redraw(bool redraw) {
    if (redraw) {
        update();
    }
}

} // namespace tavrik
