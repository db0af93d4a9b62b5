#pragma once
// A BMP picture held as its header block and pixel bits (PackedDib, the
// codec and its checks), painted through QImage. The palette is data: the
// colours of the table read; there is nothing to realise.
// A value type; UI thread only for painting.

#include "console/ui/core/PackedDib.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace tw::ui {

class CDib : public PackedDib {
public:
    // The picture, decoded; a null image when empty or when the rows cannot
    // be decoded.
    QImage ToImage() const;
    // The picture of a header block (header, masks, colour table) and its
    // rows, decoded; a null image when it cannot be decoded.
    static QImage ToImage(QByteArrayView headerBlock, QByteArrayView bits);
    // Draws the source rectangle (picture coordinates, top row 0) into the
    // destination rectangle, stretched when the sizes differ. False when
    // empty or not drawable.
    bool Paint(QPainter& painter, const QRect& destination, const QRect& source) const;
};

} // namespace tw::ui
