/*
 * Paints the elements of a skin picture with QPainter, choosing a painter by the element's kind
 * string from one of two static maps, each built on first use. Decorations ignore state, while
 * buttons are drawn per Look. Button painters take their colours from CapColoursFor or
 * ButtonColoursFor and share small helpers for rounded fills, halos and captions. Every caption
 * goes through Text, which records captions wider than their box in a CutCaptions object while one
 * exists. PaintWindowFace and PaintWindowMask draw the window background and a matching two-tone
 * shape with the same corner radius.
 */
#include "element_painter.h"

#include "glyphs.h"
#include "theme.h"

#include <QPainterPath>

#include <functional>
#include <map>

namespace tavrik::painter {
namespace {

// Shared by the window face and the mask so that their corners line up.
constexpr double kWindowRadius = 16;
// The room a caption keeps from the rounded edges of its button.
constexpr double kButtonPadding = 6;
// How far a caption may reach past its box before it counts as cut off: rounding only.
constexpr double kCutTolerance = 0.5;

// Set while a CutCaptions object exists; Text checks it before recording, so with none alive
// nothing is recorded.
CutCaptions* g_cutCaptions = nullptr;

QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

void FillRounded(QPainter& p, const QRectF& rect, double radius, const QBrush& fill,
                 const QColor& border, double borderWidth = 1) {
    // An invalid border colour (a default QColor) means no outline at all.
    p.setPen(border.isValid() ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    p.setBrush(fill);
    // The rect shrinks by half the pen width so the stroke stays inside it: a 1.4 border insets
    // 0.7 on each side.
    const double inset = border.isValid() ? borderWidth / 2 : 0;
    p.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
}

// A soft halo around a shape: widening strokes of falling strength.
void Glow(QPainter& p, const QRectF& rect, double radius, const QColor& colour, int rings = 5) {
    p.save();
    p.setBrush(Qt::NoBrush);
    // Drawn from widest and faintest to narrowest and strongest: with 5 rings, ring 5 has alpha 14
    // and width 8, ring 1 alpha 70 and width 1.6.
    for (int i = rings; i >= 1; --i) {
        p.setPen(QPen(WithAlpha(colour, 70 / i), i * 1.6));
        p.drawRoundedRect(rect, radius, radius);
    }
    p.restore();
}

// A caption on one line in its box; one wider than the box is cut off there, and recorded.
void Text(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
          const QColor& colour, int flags = Qt::AlignCenter) {
    p.setFont(font);
    p.setPen(colour);
    QRectF drawn;
    // drawText reports in `drawn` the bounds the text actually takes; single-line drawing cannot
    // wrap, so an overlong caption reaches past the box.
    p.drawText(rect, flags | Qt::TextSingleLine, text, &drawn);
    if (g_cutCaptions != nullptr && drawn.width() > rect.width() + kCutTolerance) {
        // Add skips captions already recorded, so repeated draws, such as the glowing copies, list
        // a caption once.
        g_cutCaptions->Add(text);
    }
}

// Text with a light halo, as a lit legend shines through its cap.
void GlowingText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font,
                 const QColor& colour, int flags = Qt::AlignCenter) {
    // Four copies shifted one pixel up, down, left and right at alpha 70 form the halo; the
    // full-strength caption is drawn on top last.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        Text(p, rect.translated(dx, dy), text, font, WithAlpha(colour, 70), flags);
    }
    Text(p, rect, text, font, colour, flags);
}

QFont LegendFont(const QString& text, bool small) {
    // Small caps and legends over three characters get 10 px, or 9 px when small; otherwise one
    // character gets 13 px and two or three get 11, e.g. "A" 13, "Tab" 11, "Shift" 10.
    if (small || text.size() > 3) {
        return theme::Font(small ? 9 : 10, QFont::Medium);
    }
    return theme::Font(text.size() == 1 ? 13 : 11, QFont::Medium);
}

// The font made smaller until the legend fits the cap's face.
QFont FittedFont(QFont font, const QString& text, double width) {
    // Shrinks one pixel at a time and stops at 7 px even if the legend is still too wide, which
    // leaves Text to record it as cut.
    while (font.pixelSize() > 7 && QFontMetricsF(font).horizontalAdvance(text) > width) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

// Hue along the keyboard for the colour-lit picture.
QColor RainbowAt(const QRectF& rect) {
    // A centre x of 240 gives hue 0.5, and each 1400 px spans the full circle, e.g. x 590 gives
    // 0.75; fmod wraps values past 1 back to the start.
    const double hue = std::fmod(0.5 + (rect.center().x() - 240) / 1400.0, 1.0);
    return QColor::fromHsvF(static_cast<float>(hue), 0.75f, 1.0f);
}

struct CapColours {
    QColor faceTop = theme::kCapTop;
    QColor faceBottom = theme::kCapBottom;
    QColor border = theme::kCapBorder;
    QColor legend = theme::kText;
    // Left invalid unless the look has a halo; PaintKey only draws a glow when it is valid.
    QColor glow;
    // How far the face and legends move down when pressed, in pixels.
    double sink = 0;
};

CapColours CapColoursFor(Look look, const QRectF& rect, const QString& variant) {
    CapColours c;
    switch (look) {
    case Look::Hover:
        c.faceTop = theme::kCapTop.lighter(118);
        c.faceBottom = theme::kCapBottom.lighter(118);
        c.border = theme::kAccent;
        c.legend = Qt::white;
        c.glow = theme::kAccent;
        break;
    case Look::Pressed:
        c.faceTop = theme::kCapBottom.darker(115);
        c.faceBottom = theme::kCapBottom.darker(125);
        c.border = theme::kAccent;
        c.legend = theme::kAccent;
        c.sink = 1.5;
        break;
    case Look::Lit:
        c.faceTop = QColor(0x23, 0x2a, 0x33);
        c.faceBottom = QColor(0x1e, 0x24, 0x2c);
        // The "lit" picture variant colours each cap by its position; any other variant lights
        // every cap in the accent colour.
        c.glow = variant == QLatin1String("lit") ? RainbowAt(rect) : theme::kAccent;
        c.border = c.glow;
        c.legend = c.glow.lighter(130);
        break;
    case Look::Disabled:
        c.legend = theme::kTextFaint;
        break;
    case Look::Normal:
        if (variant == QLatin1String("dark")) {
            c.legend = theme::kTextFaint;
        }
        break;
    }
    return c;
}

void PaintKey(QPainter& p, const Element& e, Look look, const PictureSpec& picture) {
    // The half-pixel inset puts 1 px strokes on pixel centres.
    const QRectF cap = QRectF(e.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const CapColours c = CapColoursFor(look, cap, picture.variant);
    if (c.glow.isValid()) {
        Glow(p, cap.adjusted(-1, -1, 1, 1), 6, c.glow);
    }
    // Skirt, then the dished top face inset from it.
    FillRounded(p, cap.translated(0, 1.5), 5, QColor(0, 0, 0, 150), QColor());
    // The shadow skirt above sits 1.5 px lower than the cap; every look but Normal gets a thicker
    // 1.4 border here.
    FillRounded(p, cap, 5, theme::kCapEdge, c.border, look == Look::Normal ? 1 : 1.4);
    // The face is inset 2.5 at the sides, 1.5 at the top and 4 at the bottom, leaving a thicker
    // front lip; `sink` moves both edges down, so a pressed face keeps its height.
    QRectF face = cap.adjusted(2.5, 1.5 + c.sink, -2.5, -4 + c.sink);
    QLinearGradient gradient(face.topLeft(), face.bottomLeft());
    gradient.setColorAt(0, c.faceTop);
    gradient.setColorAt(1, c.faceBottom);
    FillRounded(p, face, 4, gradient, QColor());
    p.setPen(QPen(WithAlpha(Qt::white, 18), 1));
    // A faint highlight 0.5 px below the face top, 4 px in from each end.
    p.drawLine(face.topLeft() + QPointF(4, 0.5), face.topRight() + QPointF(-4, 0.5));

    // The element's extra key "s" marks a small cap, which takes the smaller legend font.
    const bool small = e.extra.value(QLatin1String("s")).toBool();
    const auto legend = [&](const QRectF& box, const QString& text, const QFont& font,
                            const QColor& colour) {
        if (look == Look::Lit) {
            GlowingText(p, box, text, font, colour);
        } else {
            Text(p, box, text, font, colour);
        }
    };
    if (e.sub.isEmpty()) {
        // FittedFont fits the legend into one pixel less than the face width.
        legend(face, e.text, FittedFont(LegendFont(e.text, small), e.text, face.width() - 1),
               c.legend);
        return;
    }
    // Shifted symbol above, unshifted below, as printed on the caps.
    const QColor upper = look == Look::Normal ? WithAlpha(c.legend, 170) : c.legend;
    const double middle = face.center().y();
    // The upper box runs from 13 px above the face centre to the centre; the lower one starts 1 px
    // above the centre and is 13 px tall, so the two overlap by one pixel.
    legend(QRectF(face.left(), middle - 13, face.width(), 13), e.text,
           theme::Font(10, QFont::Medium), upper);
    legend(QRectF(face.left(), middle - 1, face.width(), 13), e.sub, theme::Font(11, QFont::Medium),
           c.legend);
}

struct ButtonColours {
    QBrush fill;
    QColor border;
    QColor text;
    QColor icon;
    QColor glow;
    double sink = 0;
};

ButtonColours ButtonColoursFor(Look look, const QRectF& rect, bool primary) {
    // Default colours for a plain button; the invalid glow and zero sink mean no halo and no
    // shift.
    ButtonColours c{theme::kControl, theme::kControlBorder, theme::kText, theme::kTextMuted, {}};
    if (primary) {
        // Primary buttons get an accent gradient and an invalid border, which FillRounded draws as
        // no outline.
        c = {theme::AccentGradient(rect), QColor(), theme::kTextOnAccent, theme::kTextOnAccent, {}};
    }
    switch (look) {
    case Look::Hover:
        if (primary) {
            c.glow = theme::kAccent;
        } else {
            c.fill = theme::kControlHover;
            c.border = WithAlpha(theme::kAccent, 200);
            c.text = Qt::white;
            c.icon = theme::kAccent;
        }
        break;
    case Look::Pressed:
        c.sink = 1;
        if (primary) {
            // A pressed primary button uses the accent gradient darkened by 125.
            QLinearGradient darker(rect.topLeft(), rect.topRight());
            darker.setColorAt(0, theme::kAccent.darker(125));
            darker.setColorAt(1, theme::kAccentDeep.darker(125));
            c.fill = darker;
        } else {
            c.fill = theme::kControlPressed;
            c.border = theme::kAccent;
            c.text = theme::kAccent;
            c.icon = theme::kAccent;
        }
        break;
    case Look::Lit: {
        // Lit replaces the fill with a translucent accent gradient for primary and plain buttons
        // alike.
        QLinearGradient lit(rect.topLeft(), rect.topRight());
        lit.setColorAt(0, WithAlpha(theme::kAccent, 70));
        lit.setColorAt(1, WithAlpha(theme::kAccentDeep, 70));
        c.fill = lit;
        c.border = theme::kAccent;
        c.text = Qt::white;
        c.icon = theme::kAccent;
        c.glow = theme::kAccent;
        break;
    }
    case Look::Disabled:
        // Disabled resets every colour, for primary buttons too, and leaves glow unset and sink at
        // zero.
        c = {theme::kControlDisabled, theme::kCardBorder, theme::kTextFaint, theme::kTextFaint, {}};
        break;
    case Look::Normal:
        break;
    }
    return c;
}

// Icon and caption side by side, centred (or from the left when `leftAligned`).
void IconAndText(QPainter& p, const QRectF& box, const QString& icon, const QString& text,
                 const QFont& font, const QColor& iconColour, const QColor& textColour,
                 bool leftAligned = false) {
    const QFontMetricsF metrics(font);
    // The icon is at most 18 px and otherwise 10 px shorter than the box, e.g. 14 px in a 24 px
    // box; an empty icon takes no room and no gap.
    const double iconSize = icon.isEmpty() ? 0 : std::min(18.0, box.height() - 10);
    const double spacing = icon.isEmpty() || text.isEmpty() ? 0 : 8;
    const double width = iconSize + spacing + metrics.horizontalAdvance(text);
    // When centred, icon 18 + gap 8 + text 60 makes 86 px, so in a box centred at x 100 drawing
    // starts at 57.
    double x = leftAligned ? box.left() + 14 : box.center().x() - width / 2;
    if (!icon.isEmpty()) {
        PaintGlyph(p, icon, QRectF(x, box.center().y() - iconSize / 2, iconSize, iconSize),
                   iconColour);
        x += iconSize + spacing;
    }
    // The caption box ends kButtonPadding short of the right edge; a caption longer than that is
    // recorded by Text as cut.
    Text(p, QRectF(x, box.top(), box.right() - kButtonPadding - x, box.height()), text, font,
         textColour, Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintPlainButton(QPainter& p, const Element& e, Look look, bool primary) {
    const QRectF rect = QRectF(e.rect);
    const ButtonColours c = ButtonColoursFor(look, rect, primary);
    if (c.glow.isValid()) {
        // The halo follows the button's rect, inset half a pixel, with radius 8 and 4 rings.
        Glow(p, rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, c.glow, 4);
    }
    FillRounded(p, rect, 8, c.fill, c.border);
    const QFont font = theme::Font(13, primary ? QFont::Bold : QFont::Medium);
    // Only the content shifts by `sink`; the background stays where it is.
    IconAndText(p, rect.translated(0, c.sink), e.icon, e.text, font, c.icon, c.text);
}

void PaintToggle(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    const ButtonColours c = ButtonColoursFor(look, rect, false);
    if (look == Look::Lit) {
        // The toggle's halo uses 3 rings.
        Glow(p, rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, theme::kAccent, 3);
    }
    FillRounded(p, rect, 8, c.fill, c.border);
    // The slot lamp at the left: lit for the active profile.
    const QPointF lamp(rect.left() + 18, rect.center().y() + c.sink);
    p.setPen(QPen(look == Look::Lit ? theme::kAccent : theme::kTextFaint, 1.5));
    p.setBrush(look == Look::Lit ? QBrush(theme::kAccent) : QBrush(Qt::NoBrush));
    // The lamp is a 4.5 px circle; when lit, a 4 px wide translucent ring at radius 6.5 surrounds
    // it.
    p.drawEllipse(lamp, 4.5, 4.5);
    if (look == Look::Lit) {
        p.setPen(QPen(WithAlpha(theme::kAccent, 60), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(lamp, 6.5, 6.5);
    }
    // The caption starts 34 px in, clear of the lamp, and moves by the same sink.
    Text(p, rect.adjusted(34, c.sink, -8, c.sink), e.text, theme::Font(13, QFont::Medium), c.text,
         Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintSegment(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    ButtonColours c = ButtonColoursFor(look, rect, false);
    if (look == Look::Lit) {
        // A lit segment gets the accent gradient, on-accent text and no border.
        c.fill = theme::AccentGradient(rect);
        c.text = theme::kTextOnAccent;
        c.border = QColor();
    }
    // Only the outer ends of the row are rounded.
    const QString edge = e.extra.value(QLatin1String("edge")).toString();
    QPainterPath path;
    // The rounded rect is joined with a square one. For "left" the square covers the right half,
    // so only the left corners stay round, and "right" does the reverse. With any other value the
    // square covers everything, so no corner is round.
    path.addRoundedRect(rect, 8, 8);
    QRectF square = rect;
    if (edge == QLatin1String("left")) {
        square.setLeft(rect.center().x());
    } else if (edge == QLatin1String("right")) {
        square.setRight(rect.center().x());
    }
    path.addRect(square);
    // Winding fill plus simplified() merge the two shapes into one outline, so the border is not
    // drawn across the overlap.
    path.setFillRule(Qt::WindingFill);
    p.setPen(c.border.isValid() ? QPen(c.border, 1) : QPen(Qt::NoPen));
    p.setBrush(c.fill);
    p.drawPath(path.simplified());
    Text(p, rect.translated(0, c.sink), e.text,
         theme::Font(12, look == Look::Lit ? QFont::Bold : QFont::Medium), c.text);
}

void PaintField(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    const QColor border = look == Look::Normal ? theme::kControlBorder : theme::kAccent;
    // The border is accent in every look but Normal, and only the pressed look changes the fill.
    FillRounded(p, rect, 8, look == Look::Pressed ? theme::kControlPressed : theme::kPlate, border);
    const double size = 12;
    // A 12 px "down" glyph sits 22 px from the right edge, centred vertically.
    PaintGlyph(p, QStringLiteral("down"),
               QRectF(rect.right() - 22, rect.center().y() - size / 2, size, size),
               look == Look::Normal ? theme::kTextMuted : theme::kAccent);
}

void PaintIconButton(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    // The close icon gets a danger-coloured backdrop on hover and press; other icons get the
    // control colours.
    const bool close = e.icon == QLatin1String("close");
    QColor glyph = theme::kTextMuted;
    if (look == Look::Hover) {
        // A radius of half the width makes a circle for a square rect.
        FillRounded(p, rect, rect.width() / 2, close ? theme::kDanger : theme::kControlHover,
                    QColor());
        glyph = Qt::white;
    } else if (look == Look::Pressed) {
        FillRounded(p, rect, rect.width() / 2,
                    close ? theme::kDanger.darker(130) : theme::kControlPressed, QColor());
        glyph = close ? Qt::white : theme::kAccent;
    }
    // In the other looks there is no backdrop, only the muted glyph inset 6 px.
    PaintGlyph(p, e.icon, rect.adjusted(6, 6, -6, -6), glyph);
}

void PaintLink(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    // Normal is muted, Pressed a lightened deep accent, and every other look the accent.
    const QColor colour = look == Look::Normal    ? theme::kTextMuted
                          : look == Look::Pressed ? theme::kAccentDeep.lighter(130)
                                                  : theme::kAccent;
    PaintGlyph(p, QStringLiteral("info"), QRectF(rect.left(), rect.center().y() - 8, 16, 16),
               colour);
    QFont font = theme::Font(12, QFont::Medium);
    // Underlined in every look but Normal.
    font.setUnderline(look != Look::Normal);
    Text(p, rect.adjusted(24, 0, 0, 0), e.text + QStringLiteral("  ›"), font, colour,
         Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintLed(QPainter& p, const Element& e, Look look, const QColor& onColour) {
    const QRectF rect = QRectF(e.rect);
    const bool on = look == Look::Lit;
    const QPointF dot(rect.left() + 6, rect.center().y());
    if (on) {
        p.setPen(Qt::NoPen);
        // Three translucent discs of radius 8, 6 and 4, each at alpha 40, stack so that the halo
        // strengthens towards the dot.
        for (int r = 8; r >= 4; r -= 2) {
            p.setBrush(WithAlpha(onColour, 40));
            p.drawEllipse(dot, r, r);
        }
    }
    p.setPen(QPen(on ? onColour.lighter(120) : theme::kControlBorder, 1));
    // An off LED gets a dark fill inside the control border.
    p.setBrush(on ? onColour : QColor(0x22, 0x25, 0x2c));
    p.drawEllipse(dot, 3.5, 3.5);
    QFont font = theme::Font(9, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    Text(p, rect.adjusted(14, 0, 0, 0), e.text, font, on ? theme::kText : theme::kTextFaint,
         Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintLamp(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    const bool on = look == Look::Lit;
    if (on) {
        // A radius of half the height makes a pill shape.
        Glow(p, rect, rect.height() / 2, theme::kAccent, 3);
    }
    FillRounded(p, rect, rect.height() / 2,
                on ? QBrush(theme::AccentGradient(rect)) : QBrush(theme::kControlDisabled),
                on ? QColor() : theme::kControlBorder);
    QFont font = theme::Font(10, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    Text(p, rect, e.text, font, on ? theme::kTextOnAccent : theme::kTextMuted);
}

void PaintSmallButton(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    const ButtonColours c = ButtonColoursFor(look, rect, false);
    FillRounded(p, rect, 6, c.fill, c.border);
    // The glyph uses the text colour, is inset 4 px and shifts by sink.
    PaintGlyph(p, e.icon, rect.adjusted(4, 4 + c.sink, -4, -4 + c.sink), c.text);
}

// The plate names the version the programs print with --version: "%1" in its text.
void PaintVersion(QPainter& p, const Element& e) {
    QFont font = theme::Font(9, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    // arg replaces the lowest-numbered place marker in the element text with the build's version
    // string.
    Text(p, QRectF(e.rect), e.text.arg(QStringLiteral(TAVRIK_VERSION)), font, theme::kTextFaint,
         Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintTab(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    QColor text = theme::kTextMuted;
    if (look == Look::Hover) {
        FillRounded(p, rect, 8, theme::kControlHover, QColor());
        text = Qt::white;
    } else if (look == Look::Pressed) {
        // A pressed tab gets an outlined control fill plus a 3 px accent bar 4 px above the
        // bottom, 16 px in from each side.
        FillRounded(p, rect, 8, theme::kControl, theme::kControlBorder);
        p.setPen(Qt::NoPen);
        p.setBrush(theme::AccentGradient(rect));
        p.drawRoundedRect(QRectF(rect.left() + 16, rect.bottom() - 4, rect.width() - 32, 3), 1.5,
                          1.5);
        text = Qt::white;
    } else if (look == Look::Disabled) {
        text = theme::kTextFaint;
    }
    IconAndText(p, rect, e.icon, e.text, theme::Font(13, QFont::Medium),
                look == Look::Disabled ? theme::kTextFaint : theme::kAccent, text);
}

void PaintDialogTitle(QPainter& p, const Element& e, const PictureSpec& picture) {
    const QRectF rect = QRectF(e.rect);
    // A per-variant title replaces e.text when the picture's variant has an entry.
    const auto variant = e.variants.find(picture.variant);
    const QString& text = variant != e.variants.end() ? variant->second : e.text;
    p.setPen(Qt::NoPen);
    p.setBrush(theme::AccentGradient(rect));
    // A 4 px accent bar at the left, 7 px short of the top and of the bottom.
    p.drawRoundedRect(QRectF(rect.left() + 4, rect.top() + 7, 4, rect.height() - 14), 2, 2);
    Text(p, rect.adjusted(18, 0, 0, 0), text, theme::Font(17, QFont::Bold), theme::kText,
         Qt::AlignLeft | Qt::AlignVCenter);
}

void PaintRecord(QPainter& p, const Element& e, Look look) {
    const QRectF rect = QRectF(e.rect);
    // Pressed draws the stop state: pressedText, a dark danger fill, and a white rounded square in
    // place of the danger-coloured circle.
    const bool stopping = look == Look::Pressed;
    ButtonColours c = ButtonColoursFor(look, rect, false);
    if (stopping) {
        c.fill = theme::kDanger.darker(140);
        c.border = theme::kDanger;
        c.text = Qt::white;
    }
    FillRounded(p, rect, 8, c.fill, c.border);
    const QFont font = theme::Font(13, QFont::Bold);
    const QString& text = stopping ? e.pressedText : e.text;
    const QFontMetricsF metrics(font);
    // Mark 12 + gap 8 + caption width are centred as one block; the caption box starts 20 px past
    // x.
    const double width = 12 + 8 + metrics.horizontalAdvance(text);
    const double x = rect.center().x() - width / 2;
    const QRectF mark(x, rect.center().y() - 6, 12, 12);
    p.setPen(Qt::NoPen);
    // The mark is faint when disabled, white when stopping and danger-coloured otherwise.
    p.setBrush(look == Look::Disabled ? theme::kTextFaint
               : stopping             ? QColor(Qt::white)
                                      : theme::kDanger);
    if (stopping) {
        p.drawRoundedRect(mark.adjusted(1, 1, -1, -1), 2, 2);
    } else {
        p.drawEllipse(mark);
    }
    Text(p, QRectF(x + 20, rect.top(), rect.right() - x - 20, rect.height()), text, font, c.text,
         Qt::AlignLeft | Qt::AlignVCenter);
}

using DecorPainter = std::function<void(QPainter&, const Element&)>;

const std::map<QString, DecorPainter>& DecorPainters() {
    // Built once, on the first call, and shared afterwards; PaintDecor paints nothing for a kind
    // not listed here.
    static const std::map<QString, DecorPainter> painters{
        {QStringLiteral("logo"),
         [](QPainter& p, const Element& e) {
             PaintLogoMark(p, QRectF(e.rect), QColor(), Qt::white, true);
         }},
        {QStringLiteral("brand"),
         [](QPainter& p, const Element& e) {
             QFont name = theme::Font(22, QFont::Black);
             name.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
             const QFontMetricsF metrics(name);
             Text(p, QRectF(e.rect), e.text, name, theme::kText, Qt::AlignLeft | Qt::AlignVCenter);
             // The second word starts 8 px after the measured end of the name.
             const double x = e.rect.left() + metrics.horizontalAdvance(e.text) + 8;
             QPainterPath path;
             QFont model = theme::Font(22, QFont::Light);
             const QFontMetricsF modelMetrics(model);
             // A baseline at the centre plus half the cap height centres capital letters
             // vertically; addText turns the text into a path so it can be filled with a gradient
             // over its own bounds.
             path.addText(x, e.rect.center().y() + modelMetrics.capHeight() / 2, model, e.sub);
             p.fillPath(path, theme::AccentGradient(path.boundingRect()));
         }},
        {QStringLiteral("subtitle"),
         [](QPainter& p, const Element& e) {
             p.setPen(QPen(theme::kControlBorder, 1));
             // A divider 14 px left of the box, from 3 px below its top to 2 px above its bottom.
             p.drawLine(QPointF(e.rect.left() - 14, e.rect.top() + 3),
                        QPointF(e.rect.left() - 14, e.rect.bottom() - 2));
             Text(p, QRectF(e.rect), e.text, theme::Font(14), theme::kTextMuted,
                  Qt::AlignLeft | Qt::AlignVCenter);
         }},
        {QStringLiteral("card"),
         [](QPainter& p, const Element& e) {
             FillRounded(p, QRectF(e.rect), 12, theme::kCard, theme::kCardBorder);
         }},
        {QStringLiteral("page"),
         [](QPainter& p, const Element& e) {
             FillRounded(p, QRectF(e.rect), 10, theme::kCard, theme::kCardBorder);
         }},
        {QStringLiteral("heading"),
         [](QPainter& p, const Element& e) {
             QFont font = theme::Font(12, QFont::Bold);
             font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
             Text(p, QRectF(e.rect), e.text, font, theme::kTextMuted,
                  Qt::AlignLeft | Qt::AlignVCenter);
         }},
        {QStringLiteral("separator"),
         [](QPainter& p, const Element& e) { p.fillRect(e.rect, theme::kCardBorder); }},
        {QStringLiteral("plate"),
         [](QPainter& p, const Element& e) {
             const QRectF rect = QRectF(e.rect);
             QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
             gradient.setColorAt(0, theme::kPlate.lighter(112));
             gradient.setColorAt(1, theme::kPlate);
             FillRounded(p, rect, 14, gradient, theme::kPlateBorder);
             p.setPen(QPen(WithAlpha(Qt::white, 14), 1));
             // A faint top highlight, 14 px in from each rounded corner.
             p.drawLine(rect.topLeft() + QPointF(14, 1.5), rect.topRight() + QPointF(-14, 1.5));
             // Engraved maker's mark in the strip above the keys.
             QFont mark = theme::Font(10, QFont::Bold);
             mark.setLetterSpacing(QFont::AbsoluteSpacing, 4);
             Text(p, QRectF(rect.left(), rect.top() + 14, rect.width(), 22),
                  QStringLiteral("VOLTRI  ·  VX60  MECHANICAL"), mark, QColor(0x2c, 0x31, 0x3b));
         }},
        {QStringLiteral("hint"),
         [](QPainter& p, const Element& e) {
             PaintGlyph(p, QStringLiteral("info"),
                        QRectF(e.rect.left(), e.rect.center().y() - 7, 14, 14), theme::kTextFaint);
             Text(p, QRectF(e.rect).adjusted(20, 0, 0, 0), e.text, theme::Font(11),
                  theme::kTextFaint, Qt::AlignLeft | Qt::AlignVCenter);
         }},
        {QStringLiteral("title"),
         [](QPainter& p, const Element& e) {
             Text(p, QRectF(e.rect), e.text, theme::Font(17, QFont::Bold), theme::kText,
                  Qt::AlignLeft | Qt::AlignVCenter);
         }},
        {QStringLiteral("caption"),
         [](QPainter& p, const Element& e) {
             Text(p, QRectF(e.rect), e.text, theme::Font(12), theme::kTextMuted,
                  Qt::AlignLeft | Qt::AlignVCenter);
         }},
        {QStringLiteral("frame"),
         [](QPainter& p, const Element& e) {
             FillRounded(p, QRectF(e.rect), 8, theme::kPlate, theme::kControlBorder);
         }},
    };
    return painters;
}

using ButtonPainter = std::function<void(QPainter&, const Element&, Look, const PictureSpec&)>;

const std::map<QString, ButtonPainter>& ButtonPainters() {
    // Built once like DecorPainters; "blank" maps to a painter that draws nothing.
    static const std::map<QString, ButtonPainter> painters{
        {QStringLiteral("key"), PaintKey},
        {QStringLiteral("button"), [](QPainter& p, const Element& e, Look l,
                                      const PictureSpec&) { PaintPlainButton(p, e, l, false); }},
        {QStringLiteral("primary"), [](QPainter& p, const Element& e, Look l,
                                       const PictureSpec&) { PaintPlainButton(p, e, l, true); }},
        {QStringLiteral("toggle"),
         [](QPainter& p, const Element& e, Look l, const PictureSpec&) { PaintToggle(p, e, l); }},
        {QStringLiteral("segment"),
         [](QPainter& p, const Element& e, Look l, const PictureSpec&) { PaintSegment(p, e, l); }},
        {QStringLiteral("field"),
         [](QPainter& p, const Element& e, Look l, const PictureSpec&) { PaintField(p, e, l); }},
        {QStringLiteral("iconbutton"), [](QPainter& p, const Element& e, Look l,
                                          const PictureSpec&) { PaintIconButton(p, e, l); }},
        {QStringLiteral("link"),
         [](QPainter& p, const Element& e, Look l, const PictureSpec&) { PaintLink(p, e, l); }},
        {QStringLiteral("led"), [](QPainter& p, const Element& e, Look l,
                                   const PictureSpec&) { PaintLed(p, e, l, theme::kLedOn); }},
        {QStringLiteral("bank"), [](QPainter& p, const Element& e, Look l,
                                    const PictureSpec&) { PaintLed(p, e, l, theme::kAccent); }},
        {QStringLiteral("lamp"),
         [](QPainter& p, const Element& e, Look l, const PictureSpec&) { PaintLamp(p, e, l); }},
        {QStringLiteral("flipbutton"), [](QPainter& p, const Element& e, Look l,
                                          const PictureSpec&) { PaintSmallButton(p, e, l); }},
        {QStringLiteral("version"),
         [](QPainter& p, const Element& e, Look, const PictureSpec&) { PaintVersion(p, e); }},
        {QStringLiteral("tab"),
         [](QPainter& p, const Element& e, Look l, const PictureSpec&) { PaintTab(p, e, l); }},
        {QStringLiteral("dialogtitle"), [](QPainter& p, const Element& e, Look,
                                           const PictureSpec& s) { PaintDialogTitle(p, e, s); }},
        {QStringLiteral("record"),
         [](QPainter& p, const Element& e, Look l, const PictureSpec&) { PaintRecord(p, e, l); }},
        {QStringLiteral("blank"), [](QPainter&, const Element&, Look, const PictureSpec&) {}},
    };
    return painters;
}

} // namespace

CutCaptions::CutCaptions() {
    // While this object exists, every caption that Text finds cut off is recorded here.
    g_cutCaptions = this;
}

CutCaptions::~CutCaptions() {
    // Recording stops; Text checks the pointer for null.
    g_cutCaptions = nullptr;
}

void CutCaptions::Add(const QString& caption) {
    // A linear check keeps the list free of duplicates, in first-seen order.
    if (!m_captions.contains(caption)) {
        m_captions.append(caption);
    }
}

void PaintDecor(QPainter& painter, const Element& element) {
    const auto found = DecorPainters().find(element.kind);
    if (found != DecorPainters().end()) {
        // save and restore keep the pen, brush, font and hints set by an element painter from
        // reaching the next element.
        painter.save();
        found->second(painter, element);
        painter.restore();
    }
}

void PaintButton(QPainter& painter, const Element& element, Look look, const PictureSpec& picture) {
    const auto found = ButtonPainters().find(element.kind);
    // An unknown kind draws nothing.
    if (found != ButtonPainters().end()) {
        painter.save();
        found->second(painter, element, look, picture);
        painter.restore();
    }
}

void PaintWindowFace(QPainter& painter, QSize size) {
    // White goes down first, so the area outside the rounded corners stays white.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    const QRectF rect(0, 0, size.width(), size.height());
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, theme::kWindowTop);
    gradient.setColorAt(1, theme::kWindowBottom);
    FillRounded(painter, rect, kWindowRadius, gradient, theme::kWindowBorder);
    // A faint accent line along the top edge.
    QLinearGradient line(rect.topLeft(), rect.topRight());
    // The line fades from transparent at both ends to alpha 150 in the middle and runs between the
    // corner radii, 1 px below the top.
    line.setColorAt(0, WithAlpha(theme::kAccent, 0));
    line.setColorAt(0.5, WithAlpha(theme::kAccent, 150));
    line.setColorAt(1, WithAlpha(theme::kAccentDeep, 0));
    painter.setPen(QPen(QBrush(line), 1.5));
    painter.drawLine(QPointF(kWindowRadius, 1), QPointF(rect.width() - kWindowRadius, 1));
}

void PaintWindowMask(QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // With antialiasing off, every mask pixel is pure black or white: the rounded rect in black on
    // white.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), kWindowRadius,
                            kWindowRadius);
}

} // namespace tavrik::painter
