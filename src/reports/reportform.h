#pragma once
// Report forms: the page, the tables, the bands and the items of a report,
// read from and written to the form file format described at the top of
// reportform.cpp and in docs/report-forms.md. Lengths are millimetres.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

namespace reports
{

enum class Align { Left, Center, Right };

struct FormFont {
    QString name; // the name items refer to
    QString family;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
    bool operator==(const FormFont &) const = default;
};

enum class ItemKind {
    Text,    // literal text
    Field,   // a field of the main table, or ALIAS->FIELD of another
    Expr,    // an xBase expression over the form's tables, variables and totals
    Var,     // a report variable or total, or PAGE, PAGES, DATE
    Line,    // from (x, y) to (x + w, y + h)
    Box,     // rectangle
    Barcode, // a barcode of an expression's value
    Image,   // a picture file, scaled to fit
};

enum class Symbology { Code39, Code128, UpcA, Ean13 };

struct FormItem {
    ItemKind kind = ItemKind::Text;
    double x = 0, y = 0, w = 0, h = 0; // relative to the band's top left corner
    QString font;                      // Text, Field, Expr, Var
    Align align = Align::Left;
    // Text: the text; Field: field name; Expr, Barcode: expression; Var: name;
    // Image: the file name, or the expression naming the file (imageExpr)
    QString text;
    double pen = 0.25;                       // Line, Box: pen width
    QString when;                            // print-when condition; empty: always
    bool suppressBlank = false;              // a blank value takes no room: what is below moves up
    bool wrap = false;                       // word wrap inside the width; the band grows to fit
    QString picture;                         // TRANSFORM-style picture of the value
    Symbology symbology = Symbology::Code39; // Barcode
    bool humanReadable = true;               // Barcode: the text under the bars
    bool imageExpr = false;                  // Image: `text` is an expression
    int line = 0; // line number in the form file, for messages (not compared)
    bool operator==(const FormItem &o) const
    {
        return kind == o.kind && x == o.x && y == o.y && w == o.w && h == o.h && font == o.font &&
               align == o.align && text == o.text && pen == o.pen && when == o.when &&
               suppressBlank == o.suppressBlank && wrap == o.wrap && picture == o.picture &&
               symbology == o.symbology && humanReadable == o.humanReadable &&
               imageExpr == o.imageExpr;
    }
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct FormBand {
    BandKind kind = BandKind::Detail;
    double height = 0;
    QString group; // GroupHeader / GroupFooter: the group expression
    QString over;  // Detail: a child alias whose related records it prints
    QString when;  // print-when condition; empty: always
    // A field of the main table without which the band is no part of the
    // form; empty: always part of it
    QString ifField;
    // GroupHeader: page control of the group
    bool newPage = false;      // every group starts on a new page
    bool keepTogether = false; // a group that fits on a page is not split
    bool repeat = false;       // the header is printed again after a page break
    bool resetPage = false;    // page numbers count from 1 in every group
    QList<FormItem> items;
    int line = 0; // line number in the form file (not compared)
    bool operator==(const FormBand &o) const
    {
        return kind == o.kind && height == o.height && group == o.group && over == o.over &&
               when == o.when && ifField == o.ifField && newPage == o.newPage &&
               keepTogether == o.keepTogether && repeat == o.repeat && resetPage == o.resetPage &&
               items == o.items;
    }
};

// A child table positioned by its parent: the key expression, evaluated on
// the parent's record, is sought in the child's order.
struct FormRelation {
    QString child;
    QString parent;
    QString key;
    QString order; // a tag of the child's index; empty: its current order
    bool operator==(const FormRelation &) const = default;
};

enum class TotalKind { Sum, Count, Average, Minimum, Maximum };
enum class TotalScope { Report, Page, Group };

// A total over the detail lines: its value so far is read by its name.
struct FormTotal {
    QString name;
    TotalKind kind = TotalKind::Sum;
    QString expression; // COUNT: an optional condition
    TotalScope scope = TotalScope::Report;
    QString group;   // Group scope: the group expression it restarts with
    QString over;    // the child alias whose lines it adds up; empty: the main table
    QString ifField; // as a band's: the main table's field the total needs
    int line = 0;    // not compared
    bool operator==(const FormTotal &o) const
    {
        return name == o.name && kind == o.kind && expression == o.expression && scope == o.scope &&
               group == o.group && over == o.over && ifField == o.ifField;
    }
};

// A sheet of labels: each detail record is one label.
struct FormLabels {
    int columns = 0; // 0: not a label form
    int rows = 0;
    double across = 0, down = 0; // pitch: left edge to left edge, top to top
    int start = 1;               // the first label used on the first sheet
    QString startVariable;       // a variable giving the first label instead
    bool operator==(const FormLabels &) const = default;
};

struct ReportForm {
    QString title;
    QSizeF pageSize{215.9, 279.4}; // width, height as printed (landscape swapped)
    bool landscape = false;
    double marginLeft = 12.7, marginTop = 12.7, marginRight = 12.7, marginBottom = 12.7;
    double columnWidth = 2.54, rowHeight = 4.233; // text export grid
    QStringList tables;                           // aliases; the first is the main table
    QStringList variables;                        // declared variables
    QList<QString> variableDefaults;              // one per variable
    QString where;                                // record condition; empty: every record
    QList<FormRelation> relations;
    QList<FormTotal> totals;
    FormLabels labels;
    QString images; // folder of picture files, relative to the form's folder
    QList<FormFont> fonts;
    QList<FormBand> bands;
    bool operator==(const ReportForm &) const = default;

    const FormFont *font(const QString &name) const;
    // The group expressions in nesting order (outermost first).
    QStringList groups() const;
    const FormBand *band(BandKind kind, const QString &group = {}) const;
    // The detail bands of child aliases, in form order.
    QList<const FormBand *> childBands() const;
    // The page as printed: pageSize, with width and height exchanged in
    // landscape.
    QSizeF paperSize() const;
    bool isLabelSheet() const { return labels.columns > 0; }
    // The form as it prints from a main table that has the fields for which
    // `hasField` holds: without the bands and totals that need a field it
    // lacks. One form thus prints tables of different layouts, each with
    // bands of its own.
    ReportForm forMainTable(const std::function<bool(const QString &)> &hasField) const;
};

// Reads a form from its text. On failure returns false and sets `error` to
// "line N: what is wrong".
bool parseReportForm(const QString &text, ReportForm &form, QString &error);
// Reads a form file (UTF-8 text); a file that cannot be read is an error.
bool loadReportForm(const QString &path, ReportForm &form, QString &error);

} // namespace reports
