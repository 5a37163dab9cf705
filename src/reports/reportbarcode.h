#pragma once
// Barcode items: the symbol of a value encoded by the Zint library and kept
// as its bars and human-readable texts, then drawn into the item's
// rectangle on any paint device.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "reports/reportform.h"

class QPainter;

namespace reports
{

// A symbol in Zint's vector units: filled bars and the texts under them.
struct BarcodeDrawing {
    struct Text {
        QPointF baseline; // the text's anchor on its base line
        double size = 0;  // font size
        double width = 0; // the width the text should not exceed; 0: any
        int halign = 0;   // 0 centre, 1 left, 2 right of the anchor
        QString text;
    };
    QSizeF size;
    QList<QRectF> bars;
    QList<Text> texts;
    bool isEmpty() const { return bars.isEmpty(); }
};

// Encodes `data` in `symbology` for an item of `itemSize` (mm): the bars
// fill the item's width and the symbol its height as far as the symbology
// allows. UPC-A takes 11 digits (or 12 with a correct check digit), EAN-13
// 12 digits (or 13). False with the symbology's reason in `error` when it
// refuses the data.
bool encodeBarcode(Symbology symbology, const QString &data, bool humanReadable,
                   const QSizeF &itemSize, BarcodeDrawing &out, QString &error);

// The name of a symbology as the form writes it ("CODE39", ...).
QString symbologyName(Symbology symbology);

// Draws `symbol` scaled into `target` (device pixels), centred.
void drawBarcode(QPainter &painter, const BarcodeDrawing &symbol, const QRectF &target);

} // namespace reports
