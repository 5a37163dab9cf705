#pragma once
// Laying a report form out over its records into pages, and drawing those
// pages onto a paint device (printer, PDF writer, image) or writing them as
// plain text. The layout works in millimetres with a line height of 1.2
// times the font size, independent of the device, so every output of one
// report has the same pages.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>

#include "reports/reportbarcode.h"
#include "reports/reportform.h"

class QPagedPaintDevice;
class QPainter;

namespace reports
{

// A value the layout prints or tests: a QString, a double, a QDate (null:
// the empty date) or a bool.
struct ReportValue {
    QVariant value;
    int decimals = -1; // a number of a table field: its decimals; -1: two
};

// What the layout reads: the records of the report, in report order, the
// related records of child tables, and the values of expressions over the
// form's tables, variables and totals on the current records.
class ReportSource
{
  public:
    virtual ~ReportSource() = default;
    virtual int rowCount() const = 0;
    // Makes row `row` (0-based) the current record of the main table and
    // positions the related tables.
    virtual bool setRow(int row, QString &error) = 0;
    // The records of the child `alias` related to its parent's current
    // record, and making one of them (0-based) current.
    virtual bool childRows(const QString &alias, int &count, QString &error) = 0;
    virtual bool setChildRow(const QString &alias, int row, QString &error) = 0;
    // Compiles the name of a Field item or an expression; a handle (>= 0)
    // for evaluate, or -1 with `error` set.
    virtual int compile(ItemKind kind, const QString &text, QString &error) = 0;
    virtual bool evaluate(int handle, ReportValue &out, QString &error) = 0;
    // The value of a report variable or total; false when there is none of
    // that name.
    virtual bool variable(const QString &name, ReportValue &out) const = 0;
    // The current value of the form's total number `index`, which
    // expressions and VAR items read by the total's name.
    virtual void setTotal(int index, double value) = 0;
    // The full path of a picture file named by an IMAGE item; empty when
    // there is none of that name.
    virtual QString imagePath(const QString &name) const = 0;
};

struct PlacedItem {
    ItemKind kind = ItemKind::Text;
    QRectF rect; // millimetres from the paper's top left corner
    QStringList lines;
    QString font;
    Align align = Align::Left;
    double pen = 0.25;
    BarcodeDrawing barcode; // Barcode
    QImage image;           // Image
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
// a record or a value cannot be read or an expression is wrong. A report
// without records still has one page (title, headers, summary and footer).
bool layoutReport(const ReportForm &form, ReportSource &source, LaidOutReport &out, QString &error);

// Draws every page onto `device` (already set to the report's paper), one
// device page per report page.
bool drawReport(const LaidOutReport &report, QPagedPaintDevice &device);
// Draws one page with a painter whose device has `dpiX` x `dpiY` resolution.
void drawPage(const LaidOutReport &report, int page, QPainter &painter, double dpiX, double dpiY);

// The pages as plain text on the form's text grid: each text item at the
// column and row its position falls on, cut to its width; lines, boxes,
// barcodes and pictures are left out; trailing blanks are removed; lines
// end in CR LF and a form feed stands before every page after the first.
QString reportText(const LaidOutReport &report);

} // namespace reports
