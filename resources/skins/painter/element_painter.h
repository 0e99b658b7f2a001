#pragma once
// Draws one element of a layout in one look: the keyboard's keys, the buttons of every kind and
// the decoration around them.

#include "layout.h"

#include <QPainter>
#include <QStringList>

namespace tavrik::painter {

// While one lives, every caption painted wider than its box (and so cut off at its edge) is
// recorded in it, each once.
class CutCaptions {
public:
    CutCaptions();
    ~CutCaptions();
    CutCaptions(const CutCaptions&) = delete;
    CutCaptions& operator=(const CutCaptions&) = delete;

    void Add(const QString& caption);
    const QStringList& Captions() const { return m_captions; }

private:
    QStringList m_captions;
};

void PaintDecor(QPainter& painter, const Element& element);
void PaintButton(QPainter& painter, const Element& element, Look look, const PictureSpec& picture);
// The window's face and border (everything outside is white, cut away by the mask).
void PaintWindowFace(QPainter& painter, QSize size);
void PaintWindowMask(QPainter& painter, QSize size);

} // namespace tavrik::painter
