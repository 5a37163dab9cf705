/*
 * Turns a value into a barcode drawing and paints it. encodeBarcode checks the digits that UPC-A
 * and EAN-13 ask for, lets Zint encode the value at its default height, works out from that result
 * the bar height that suits the item and encodes again if the two differ. The result is copied
 * into a BarcodeDrawing, which drawBarcode scales into a rectangle without needing Zint again. A
 * refusal comes back as false with its reason in `error` and leaves the drawing empty.
 */
#include "reports/reportbarcode.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <zint.h>

#include "controls/fixedfont.h"

namespace reports
{

namespace
{

// ZBarcode_Delete also frees the vector drawing that hangs on the symbol, so nothing taken from
// `vector` may be used once its Symbol is gone.
struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

int zintSymbology(Symbology s)
{
    switch (s) {
    case Symbology::Code39:
        return BARCODE_CODE39;
    case Symbology::Code128:
        return BARCODE_CODE128;
    case Symbology::UpcA:
        return BARCODE_UPCA;
    case Symbology::Ean13:
        return BARCODE_EANX;
    }
    return BARCODE_CODE128;
}

bool allDigits(const QString &text)
{
    // all_of holds for an empty range, hence the separate test. isDigit also accepts digits of
    // other scripts; those pass here and are refused by the Latin-1 check in encodeBarcode.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Encodes with bars `barHeight` X-dimensions tall (0: Zint's default).
bool encode(Symbology symbology, const QByteArray &data, bool humanReadable, float barHeight,
            Symbol &out, QString &error)
{
    out.reset(ZBarcode_Create());
    if (!out) {
        error = QStringLiteral("the barcode library could not start");
        return false;
    }
    out->symbology = zintSymbology(symbology);
    out->show_hrt = humanReadable ? 1 : 0;
    out->input_mode = DATA_MODE;
    if (barHeight > 0)
        out->height = barHeight;
    int rc = ZBarcode_Encode(out.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                             int(data.size()));
    // Codes below ZINT_ERROR are success or mere warnings, so a symbol with a warning is still
    // drawn. The vector is tested as well because encodeBarcode reads it unconditionally.
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(out.get(), 0);
    if (rc >= ZINT_ERROR || !out->vector) {
        error = QString::fromUtf8(out->errtxt);
        return false;
    }
    return true;
}

} // namespace

QString symbologyName(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Code39:
        return QStringLiteral("CODE39");
    case Symbology::Code128:
        return QStringLiteral("CODE128");
    case Symbology::UpcA:
        return QStringLiteral("UPCA");
    case Symbology::Ean13:
        return QStringLiteral("EAN13");
    }
    return {};
}

bool encodeBarcode(Symbology symbology, const QString &data, bool humanReadable,
                   const QSizeF &itemSize, BarcodeDrawing &out, QString &error)
{
    out = BarcodeDrawing();
    const QString name = symbologyName(symbology);
    if (data.isEmpty()) {
        error = QStringLiteral("%1 has no data to encode").arg(name);
        return false;
    }
    // Zint also makes EAN-8 and shorter UPC symbols of fewer digits; a form
    // that asks for UPC-A or EAN-13 gets exactly that or an error.
    if (symbology == Symbology::UpcA &&
        !(allDigits(data) && (data.size() == 11 || data.size() == 12))) {
        error = QStringLiteral("UPCA needs 11 or 12 digits, not \"%1\"").arg(data);
        return false;
    }
    if (symbology == Symbology::Ean13 &&
        !(allDigits(data) && (data.size() == 12 || data.size() == 13))) {
        error = QStringLiteral("EAN13 needs 12 or 13 digits, not \"%1\"").arg(data);
        return false;
    }
    // toLatin1 replaces what it cannot hold, so converting back and comparing finds such text.
    // Without this a symbol of a different value would be printed.
    const QByteArray bytes = data.toLatin1();
    if (QString::fromLatin1(bytes) != data) {
        error = QStringLiteral("%1 cannot encode \"%2\"").arg(name, data);
        return false;
    }
    Symbol symbol;
    QString why;
    if (!encode(symbology, bytes, humanReadable, 0, symbol, why)) {
        error = QStringLiteral("%1 cannot encode \"%2\": %3").arg(name, data, why);
        return false;
    }
    // Make the bars as tall as the item's proportions allow: in vector units
    // per module the symbol is `unit` wide; what is not bars (texts, guard
    // descent) keeps its height.
    if (itemSize.width() > 0 && itemSize.height() > 0 && symbol->width > 0) {
        const double width = symbol->vector->width;
        const double unit = width / symbol->width;
        // With a vector 200 wide and 120 high, 100 modules and bars 50 high, unit is 2 and
        // overhead 120 - 50 * 2 = 20. An item of 50 by 40 mm wants 40 * 200 / 50 = 160, so bars is
        // (160 - 20) / 2 = 70.
        const double overhead = symbol->vector->height - symbol->height * unit;
        const double wanted = itemSize.height() * width / itemSize.width();
        const double bars = (wanted - overhead) / unit;
        // Below 5 modules the default height stays, and a difference of up to half a module is not
        // worth a second encoding. If that second encoding fails, the first symbol is used.
        if (bars >= 5 && std::abs(bars - symbol->height) > 0.5) {
            Symbol taller;
            if (encode(symbology, bytes, humanReadable, float(bars), taller, why))
                symbol = std::move(taller);
        }
    }
    // Copied into Qt types, because the lists belong to `symbol` and go when it does.
    const zint_vector *v = symbol->vector;
    out.size = QSizeF(v->width, v->height);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        out.bars << QRectF(r->x, r->y, r->width, r->height);
    for (const zint_vector_string *s = v->strings; s; s = s->next)
        out.texts << BarcodeDrawing::Text{
            QPointF(s->x, s->y), s->fsize, s->width, s->halign,
            QString::fromUtf8(reinterpret_cast<const char *>(s->text))};
    return true;
}

void drawBarcode(QPainter &painter, const BarcodeDrawing &symbol, const QRectF &target)
{
    if (symbol.isEmpty() || symbol.size.width() <= 0 || symbol.size.height() <= 0)
        return;
    // One scale for both directions keeps the proportions: a symbol of 100 by 50 in a target of
    // 300 by 100 gets min(3, 2) = 2, is drawn 200 wide and starts 50 from the left edge.
    const double scale =
        std::min(target.width() / symbol.size.width(), target.height() / symbol.size.height());
    const QPointF origin(target.x() + (target.width() - symbol.size.width() * scale) / 2,
                         target.y() + (target.height() - symbol.size.height() * scale) / 2);
    painter.save();
    painter.setPen(Qt::NoPen);
    for (const QRectF &bar : symbol.bars)
        painter.fillRect(QRectF(origin.x() + bar.x() * scale, origin.y() + bar.y() * scale,
                                bar.width() * scale, bar.height() * scale),
                         Qt::black);
    painter.setPen(Qt::black);
    for (const BarcodeDrawing::Text &t : symbol.texts) {
        QFont font = controls::fixedPitchFont();
        // At least 1, since setPixelSize takes no size of 0.
        font.setPixelSize(std::max(1, int(t.size * scale * 0.8)));
        painter.setFont(font);
        const QFontMetricsF metrics(font, painter.device());
        const double advance = metrics.horizontalAdvance(t.text);
        const double room = t.width > 0 ? t.width * scale : advance;
        // Text that is too wide is narrowed, never widened: an advance of 50 in a room of 40 gives
        // 0.8.
        const double squeeze = advance > room && advance > 0 ? room / advance : 1.0;
        const QPointF anchor(origin.x() + t.baseline.x() * scale,
                             origin.y() + t.baseline.y() * scale);
        const double drawn = advance * squeeze;
        const double left = t.halign == 1   ? anchor.x()
                            : t.halign == 2 ? anchor.x() - drawn
                                            : anchor.x() - drawn / 2;
        painter.save();
        painter.translate(left, anchor.y());
        painter.scale(squeeze, 1.0);
        painter.drawText(QPointF(0, 0), t.text);
        painter.restore();
    }
    painter.restore();
}

} // namespace reports
