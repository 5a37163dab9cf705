#pragma once
// The report writer of the store's print-outs. A report is a form file
// (reportform.h) run over the tables it is given, each under an alias: the
// caller sets the form's variables, may narrow the records with an xBase
// filter and order them by an index order or a sort text, and then previews,
// prints or exports the report. Every output operation lays the pages out
// afresh from the tables, so what is previewed, printed and exported agrees.
//
// Failures (a missing or broken form, a table that cannot be opened, a bad
// filter or sort) are the report writer's own business: they are kept and
// shown once, in a message box titled "REPORT ERROR", when an
// output operation is asked of a report that cannot run. Callers need not
// examine any result.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "xbase/service.h"

class QPrinter;
class QWidget;
class QPagedPaintDevice;

namespace reports
{
struct ReportForm;
struct LaidOutReport;
} // namespace reports

// One table a report reads. The alias is the name the form knows the table
// by; an empty alias binds the table to the form's first table. The table
// file is opened by the report itself (shared, read-only, found case-free);
// an index file, when given, is opened with it.
struct RpTable {
    QString alias;
    QString file;
    QString indexFile;
};

// Export kinds of PrintExport.
enum class RpExportKind {
    Pdf,  // a PDF document of the pages
    Text, // the pages as plain text: CR LF line ends, a form feed between pages
};

// How RpReport::Print(caption, ...) sets up its printer before it prints: a
// service (xbase/service.h) whose default sets nothing (the system's default
// printer); tests direct the output to a file.
class ReportPrinterSetup
{
  public:
    virtual ~ReportPrinterSetup() = default;
    virtual void setUp(QPrinter &printer) = 0;
};

template <> ReportPrinterSetup &defaultService<ReportPrinterSetup>();

class RpReport
{
  public:
    // Loads the form file `formFile` (a full path, found case-free) for the
    // owner window and opens each listed table under its alias. `folder` is
    // the folder that relative table and index names are found in (empty:
    // the form's folder).
    RpReport(QWidget *owner, const QString &formFile, const QString &folder = {},
             const QList<RpTable> &tables = {});
    ~RpReport();
    RpReport(const RpReport &) = delete;
    RpReport &operator=(const RpReport &) = delete;

    // True when the form was loaded and every table it reads is open.
    bool IsValid() const;

    // Sets a variable the form prints (a text or a number; a date prints in
    // the current date format; a number with two decimals). A value for a
    // variable the form does not declare is kept but printed nowhere. False
    // only for an empty name.
    bool SetVariableValue(const QString &name, const QVariant &value);

    // An xBase filter over the main table ("recno() = 12"): only records for
    // which it is true are reported. An empty text removes the filter. A
    // filter that does not compile is an error of the report (false).
    bool FilterExpression(const QString &expression);

    // Opens `indexFile` on the main table and makes its order `order` (a tag
    // name; empty: the file's first order) the order the records are read in.
    bool SetIndex(const QString &indexFile, const QString &order = {});
    // Orders the records by `sort`: the tag name of an open order, or one or
    // more comma-separated xBase key expressions, each optionally prefixed by
    // an alias and a dot ("Clients.COMPANY") and followed by ASC or DESC.
    // An empty text reads the records in the table's own order again.
    bool SetSortOrder(const QString &sort);
    // Kept for the callers that connect the tables explicitly: the tables are
    // connected when the report is created. True when the report is valid.
    bool Connect2Source();

    // Lays the report out and shows it in a modal preview window (titled by
    // `caption`, through runModal) from which the user prints or exports it;
    // returns when the window has been closed. `outputFile` names the file
    // the preview offers for export: a ".DOC" or ".RTF" name is written as a
    // PDF under the same base name (".pdf"), a ".txt" name as plain text.
    // `previewTitle`, `progressText` and the three options are accepted as
    // the callers pass them; the preview ignores them. False when the report
    // cannot run (the failure has been shown).
    bool PrintPreview(const QString &caption = {}, const QString &outputFile = {},
                      const QString &previewTitle = {}, const QString &progressText = {},
                      bool option1 = true, int option2 = 1, int option3 = 1);
    // Prints the report without a preview on the default printer (as the
    // ReportPrinterSetup service sets it up). False when the report cannot run or no
    // printer is there.
    bool Print(const QString &caption = {}, const QString &outputFile = {},
               const QString &previewTitle = {}, const QString &progressText = {});
    // Prints the report on `printer` as it is set up.
    bool Print(QPrinter &printer);
    // Writes the report to `file` as a PDF document or as plain text; the
    // file is replaced. The form of the callers that name the export by a
    // caption and a format word is served by the second overload ("PDF",
    // "TXT"/"TEXT"; any other word is PDF).
    bool PrintExport(RpExportKind kind, const QString &file);
    bool PrintExport(const QString &caption, const QString &format, RpExportKind kind,
                     const QString &file);

    // Releases the form and closes the tables. Later operations fail.
    void Close();

    // The report's state (kept in rpreport.cpp).
    struct Data;

  private:
    bool ready();
    bool fail(const QString &text);
    void showFailure();
    bool layout(reports::LaidOutReport &out);
    bool renderTo(QPagedPaintDevice &device);
    std::unique_ptr<Data> d;
};

// Copies every report form compiled into the program that is not yet in
// `programFolder` (whatever the letter case of an existing file's name) into
// it. Forms already there are left alone. False when a form could not be
// written.
bool installReportForms(const QString &programFolder);
// Copies every shipped label template (Zebra_Barcode.lbl, Wasp_Barcode.lbl,
// Zebra_Address.lbl, Wasp_Address.lbl, zipmark1.lbl) that is missing from
// `programFolder` into it, so that a new station prints its first labels
// without making a template; a store's own edited copy is left alone. False
// when a template could not be written.
bool installLabelTemplates(const QString &programFolder);
