#pragma once
// Laying a report form out over its records into pages, and drawing those
// pages onto a paint device (printer, PDF writer, image) or writing them as
// plain text. The layout works in millimetres with a line height of 1.2
// times the font size, independent of the device, so every output of one
// report has the same pages.
#include <QList>
#include <QRectF>
#include <QString>

#include "reports/reportform.h"

class QPagedPaintDevice;
class QPainter;

namespace reports
{

// What the layout reads: the records of the report, in report order, and the
// texts of fields, expressions and variables on the current record.
class ReportSource
{
  public:
    virtual ~ReportSource() = default;
    virtual int rowCount() const = 0;
    // Makes row `row` (0-based) the current record.
    virtual bool setRow(int row, QString &error) = 0;
    // The text of a Field or Expr item, or of a group expression, on the
    // current record.
    virtual bool value(ItemKind kind, const QString &what, QString &out, QString &error) = 0;
    // The text of a report variable; false when there is none of that name.
    virtual bool variable(const QString &name, QString &out) const = 0;
};

struct PlacedItem {
    ItemKind kind = ItemKind::Text;
    QRectF rect; // millimetres from the paper's top left corner
    QStringList lines;
    QString font;
    Align align = Align::Left;
    double pen = 0.25;
};

struct LaidOutReport {
    QSizeF paper; // as printed
    bool landscape = false;
    double marginLeft = 0, marginTop = 0;
    double columnWidth = 2.54, rowHeight = 4.233;
    QList<FormFont> fonts;
    QList<QList<PlacedItem>> pages;
};

// The height of one text line of `font` in millimetres.
double lineHeight(const FormFont *font);

// Lays the form out over every row of `source`. False with `error` set when
// a record or a value cannot be read. A report without records still has one
// page (title, headers, summary and footer).
bool layoutReport(const ReportForm &form, ReportSource &source, LaidOutReport &out, QString &error);

// Draws every page onto `device` (already set to the report's paper), one
// device page per report page.
bool drawReport(const LaidOutReport &report, QPagedPaintDevice &device);
// Draws one page with a painter whose device has `dpiX` x `dpiY` resolution.
void drawPage(const LaidOutReport &report, int page, QPainter &painter, double dpiX, double dpiY);

// The pages as plain text on the form's text grid: each text item at the
// column and row its position falls on, cut to its width; lines and boxes
// are left out; trailing blanks are removed; lines end in CR LF and a form
// feed stands before every page after the first.
QString reportText(const LaidOutReport &report);

} // namespace reports
