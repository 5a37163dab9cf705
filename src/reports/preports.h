#pragma once
// The report work table and the printing of text reports through it.
//
// Every text report is written as fixed-width lines into the station's work
// table PrintFile (layout PRINT: one 160-character field LINE, one record per
// printed line, record order is print order), and the table is then handed
// with a page heading to PREPORTS, which chooses the report form by the
// heading and shows the preview. ReportWorkTable carries out the writing
// steps every builder shares.
//
// MYPRINTER is the base class of every report-form print-out (PREPORTS here,
// ADJREPORT and the others in printouts.h). It also offers a page-printing
// protocol over a table for a printer object (PAGEPRINTER); the print-outs
// themselves print through the report forms.
#include <QString>
#include <QStringList>
#include <memory>

class DBSERVER;
class QFont;
class QWidget;

// A one-shot request for the wide report form: a builder sets it right
// before PREPORTS, which clears it when, and only when, it uses the wide
// form. False at start.
extern bool WideReportForm;

// --- the work table -------------------------------------------------------------

// The station's report work table while one report is written into it.
class ReportWorkTable
{
  public:
    ReportWorkTable();
    ~ReportWorkTable();
    ReportWorkTable(const ReportWorkTable &) = delete;
    ReportWorkTable &operator=(const ReportWorkTable &) = delete;

    // Erases PrintFile. When `report` is set and an existing file cannot be
    // erased, says "Could not erase old report file. File error - " with the
    // system's text for the error and "." (title "FILE ERROR") and returns
    // false; without `report` a file that stays is used as it stands.
    static bool erase(bool report = false);
    // Erases PrintFile as erase(true) does, but says `failureStart` followed
    // by the system's text for the error and "." when it cannot (title "FILE
    // ERROR"): reports that name the failure in their own words.
    static bool eraseOrSay(const QString &failureStart);

    // Creates PrintFile from layout PRINT when it is missing, opens it
    // exclusively and, when it still holds records, empties it under a file
    // lock (FILELOCK, 10 seconds; when the lock is refused the old records
    // stay and the new lines follow them). False when it cannot be opened.
    bool open(QWidget *owner);
    bool isOpen() const;
    // Appends one record (ADDREC, 10 seconds) holding the line, cut to the
    // field's 160 characters, as one change. False when the append failed or
    // the field refused the line.
    bool addLine(const QString &line);
    // Appends the lines in order; false at the first failed append. Many
    // lines go in as one change per run of lines (one journal, one commit);
    // a run that cannot be appended so is appended line by line as addLine
    // does, asking and stopping as it does.
    bool addLines(const QStringList &lines);
    // Queues a line to be appended after the ones before it: the queued lines
    // are appended as addLines appends them, once enough are waiting, before
    // the next addLine or addLines, and at close. As with addLine calls whose
    // result nobody reads, a line that cannot be appended is lost and the
    // later ones still go in.
    void queueLine(const QString &line);
    // Appends the queued lines now.
    void flushQueue();
    // The records written so far (old records that stayed included; queued
    // lines once appended).
    int lineCount() const;
    // Appends the queued lines, commits and closes the table; false when the
    // commit or the close failed (true when the table was not open).
    bool close();

    // "File access error creating report  - " + PrintFile (title "FILE
    // ERROR"): what a builder whose first append fails says.
    static void reportAppendFailure();

  private:
    // Appends `lines` as one change; false when nothing of them went in.
    bool appendRun(const QStringList &lines);
    // Appends the lines one by one as addLine; with `stopAtFailure`, up to
    // the first that fails.
    bool appendEach(const QStringList &lines, bool stopAtFailure);

    QWidget *owner_ = nullptr;
    std::unique_ptr<DBSERVER> table_;
    QStringList queued_;
};

// --- the print-out base class -----------------------------------------------------

// The printer object of MYPRINTER's page protocol: a page of rows measured
// in the printer's own units.
class PAGEPRINTER
{
  public:
    virtual ~PAGEPRINTER() = default;
    // The row the next line goes to, and moving it.
    virtual int PROW() const = 0;
    virtual void setPROW(int row) = 0;
    // The row for the next line; PROW moves on by one line height.
    virtual int NEXTPROW() = 0;
    // The last row of the page's printing area.
    virtual int PRINTAREALENGTH() const = 0;
    // The height of one line of the current font.
    virtual int AVGCHARHEIGHT() const = 0;
    virtual int CURRENTPAGENUMBER() const = 0;
    virtual void SETFONT(const QFont &font) = 0;
    virtual void TEXTOUT(int row, int column, const QString &text) = 0;
};

class MYPRINTER
{
  public:
    MYPRINTER() = default;
    virtual ~MYPRINTER() = default;
    MYPRINTER(const MYPRINTER &) = delete;
    MYPRINTER &operator=(const MYPRINTER &) = delete;

    // The record to return to; 0 in every new print-out.
    qint32 NOLDRECNO = 0;
    // The table the page operations print.
    DBSERVER *OSERVER = nullptr;

    // Courier 10; then one line per record from the current one while rows
    // remain on the page: every field as text, left-justified in a column as
    // wide as the field but at least 10 characters, followed by two blanks.
    // -1 while records remain, -2 at the end of the table.
    int PRINTPAGEBODY(PAGEPRINTER &printer);
    // Puts the table on the first record of `page` by counting the records
    // of the pages before it (from the top for page 1 or a page before the
    // printer's current one, else from the page after the current one).
    // Returns the page reached, or the last page there is when the table
    // ends first (the table then on that page's first record).
    int PRINTSETPAGE(PAGEPRINTER &printer, int page);
    // Suspends the table's notices, keeps its record number in NOLDRECNO,
    // goes to the first record; -1.
    int PRINTSTART(PAGEPRINTER &printer);

    // One line of PRINTPAGEBODY for the table's current record.
    static QString recordLine(const DBSERVER &server);
};

// --- text reports -----------------------------------------------------------------

// The form PREPORTS uses for a heading and the preview's texts.
struct ReportFormChoice {
    QString form;       // file name in the program folder
    QString caption;    // preview caption
    QString outputFile; // offered for saving; empty for none
    QString previewTitle;
    bool wide = false; // the wide form: the request flag is consumed
};
// By the first rule that holds, each a case-sensitive substring test on the
// whole heading: "PURCHASE ORDER" gives "po1.rpt"; "X-REPORT", "DEPT REPORT"
// or "SUPPLIER" gives "preportx.rpt"; a wide request gives "preportl.rpt";
// anything else "preports.rpt".
ReportFormChoice chooseReportForm(const QString &title, bool wideRequested);

// Prints the work table: chooses the form by the title (clearing
// WideReportForm when the wide form is used), puts the title into the form's
// "Header" variable and shows the preview over the work table (alias
// "PRNT"), from which the user prints or saves. Returns when the preview has
// closed. When "preports.rpt" is not in the program folder it says "Missing
// file PREPORTS.RPT. No report form found." (title "REPORT NOT FOUND") and
// prints nothing.
class PREPORTS : public MYPRINTER
{
  public:
    PREPORTS(QWidget *owner, const QString &title);
};

// Makes PRINTSTRING's preview PREPORTS with an empty title. The program
// installs it once at start-up.
void installReportPreview();
