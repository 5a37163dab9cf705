#pragma once
// Report forms: the page, the bands and the items of a report, read from and
// written to the form file format described at the top of reportform.cpp.
// Lengths are millimetres.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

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
    Text,  // literal text
    Field, // a field of the main table
    Expr,  // an xBase expression over the main table
    Var,   // a report variable, or PAGE, PAGES, DATE
    Line,  // from (x, y) to (x + w, y + h)
    Box,   // rectangle
};

struct FormItem {
    ItemKind kind = ItemKind::Text;
    double x = 0, y = 0, w = 0, h = 0; // relative to the band's top left corner
    QString font;                      // Text, Field, Expr, Var
    Align align = Align::Left;
    QString text;      // Text: the text; Field: field name; Expr: expression; Var: name
    double pen = 0.25; // Line, Box: pen width
    int line = 0;      // line number in the form file, for messages (not compared)
    bool operator==(const FormItem &o) const
    {
        return kind == o.kind && x == o.x && y == o.y && w == o.w && h == o.h && font == o.font &&
               align == o.align && text == o.text && pen == o.pen;
    }
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct FormBand {
    BandKind kind = BandKind::Detail;
    double height = 0;
    QString group; // GroupHeader / GroupFooter: the group expression
    QList<FormItem> items;
    bool operator==(const FormBand &) const = default;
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
    QList<FormFont> fonts;
    QList<FormBand> bands;
    bool operator==(const ReportForm &) const = default;

    const FormFont *font(const QString &name) const;
    // The group expressions in nesting order (outermost first).
    QStringList groups() const;
    const FormBand *band(BandKind kind, const QString &group = {}) const;
    // The page as printed: pageSize, with width and height exchanged in
    // landscape.
    QSizeF paperSize() const;
};

// Reads a form from its text. On failure returns false and sets `error` to
// "line N: what is wrong".
bool parseReportForm(const QString &text, ReportForm &form, QString &error);
// Reads a form file (UTF-8 text); a file that cannot be read is an error.
bool loadReportForm(const QString &path, ReportForm &form, QString &error);
// Writes a form as text that parseReportForm reads back to the same form.
QString serializeReportForm(const ReportForm &form);

} // namespace reports
