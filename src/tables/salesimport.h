#pragma once
// Reading another register's sales file (".asc") and keeping track of an
// import of it that stopped part-way.
//
// The file is comma-separated text, one sold line per text line, character
// values in double quotes and numbers as plain decimal text, the values by
// position: stock code, description, quantity, line amount, department,
// size, unit price, cost. Missing trailing values are empty or zero, empty
// lines are dropped. A line that cannot be read as a sold line (more values
// than a sold line holds, a quote that is not closed, a number too wide for
// the work table) is not guessed at: it is returned as a problem with its
// line number and left out, so the cashier can be told exactly what was
// passed over.
//
// An import applies the lines one by one to the inventory. When it stops
// before the end (the user gave up after a file error, the program was
// ended), the lines already applied are on record in a progress file beside
// the sales file, tied to the file's content; a later run of the same
// unchanged file applies only the lines not on record, so no sale is
// counted twice. A run that ends normally removes the record.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// One line of the sales file as the work table receives it.
struct ImportSaleLine {
    int lineNumber = 0; // 1-based line of the file
    QString plu;        // stock code, at most 16 characters
    QString prod;       // description, at most 30
    double qty = 0;
    double sellTotal = 0;
    QString dept;  // at most 13
    QString bsize; // at most 6
    double unitPrice = 0;
    double cogs = 0;
};

// A line that was left out, and why.
struct ImportLineProblem {
    int lineNumber = 0;
    QString reason; // "more values than a sales line holds", "unbalanced quotes", ...
};

struct SalesFileContent {
    QList<ImportSaleLine> lines;
    QList<ImportLineProblem> problems;
};

// Reads the bytes of a sales file (Windows-1252 text, lines ended by CR LF
// or LF; an end-of-file mark Ctrl+Z ends the text).
SalesFileContent readSalesFile(const QByteArray &bytes);

// True when a first value is a read marker: it holds exactly two "/".
bool isReadMarker(const QString &firstValue);

// The problems as one message text, at most `shown` of them listed.
QString importProblemText(const QString &fileName, const QList<ImportLineProblem> &problems,
                          int shown = 20);

// --- the record of an import that stopped ------------------------------------------

// The progress file of `salesFile`: its path with ".applied" added.
QString importProgressPath(const QString &salesFile);
// A digest of the file content the record belongs to.
QByteArray salesFileDigest(const QByteArray &bytes);

class ImportProgress
{
  public:
    // The record beside `salesFile`, for content whose digest is `digest`.
    ImportProgress(const QString &salesFile, const QByteArray &digest);

    // The lines an earlier stopped run of the same content applied; empty
    // when there is no record or it belongs to other content.
    QSet<int> earlierLines() const;
    // The lines an earlier run had started to apply and never marked done
    // (it was ended while writing them): whether they were applied cannot be
    // known, so they are not applied again but listed for checking.
    QSet<int> uncertainLines() const;
    // Starts the record of this run, keeping the lines of an earlier one of
    // the same content; false when the file cannot be written.
    bool begin();
    // Marks a line as being applied, just before its write.
    bool noteStarted(int lineNumber);
    // Puts one applied line on record at once (flushed, so that a run ended
    // by force keeps it); false when it could not be written.
    bool noteApplied(int lineNumber);
    // The run ended normally: the record is removed.
    void finish();

  private:
    void read(QSet<int> &done, QSet<int> &started) const;
    bool appendRow(const QByteArray &row);
    QString path_;
    QByteArray digest_;
    bool writable_ = false;
};

// --- the report of the imported sales ------------------------------------------------

// One record of the work table, as the report reads it.
struct ImportReportRow {
    QString plu;
    QString prod;
    QString dept;
    double qty = 0;
    double unitPrice = 0;
    double cogs = 0;
};

// The lines of the X-report of imported sales from the work table's records
// in department-and-code order: a heading, then per department its items
// (one line per stock code, quantities, amounts and costs summed) and its
// totals, then the grand totals. `slip` gives the 40-column slip layout (39
// characters wide), otherwise the full-page layout.
QStringList importReportLines(const QList<ImportReportRow> &rows, bool slip,
                              const QString &dateText, const QString &timeText);
