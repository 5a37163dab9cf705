/*
 * Binds a report form to its data tables and turns the two into pages for a printer, a preview, a
 * PDF or a text file. The constructor opens the tables, the setters store variables, filter, order
 * and sort keys, and the rows are walked only when an output is asked for. Each output goes
 * through layout(), which builds a new TableSource over the shared Data, lets it collect the rows
 * and hands it to layoutReport. ValueRecord offers variables and totals to the expressions as if
 * they were table fields. The first failure recorded by fail() is kept and stops later output,
 * with one message box per report.
 */
#include "reports/rpreport.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/modal.h"
#include "common/variants.h"
#include "controls/windowhelpers.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "reports/reportform.h"
#include "reports/reportrender.h"
#include "tables/dbserver.h"
#include "xbase/codepage.h"
#include "xbase/expr.h"

namespace
{

// Changes nothing, so the printer stays as QPrinter built it and Print goes on to check that one
// against the installed printers.
class DefaultPrinter : public ReportPrinterSetup
{
  public:
    void setUp(QPrinter &) override {}
};

// Table text is Windows-1252, one byte a character, while Qt text is Unicode; text has to pass
// through this function or toTable whenever it crosses between the two.
QString fromTable(std::string_view bytes)
{
    return QString::fromStdString(xbase::cp1252ToUtf8(bytes));
}

std::string toTable(const QString &text)
{
    return xbase::utf8ToCp1252(text.toStdString());
}

// Compares two key values of one sort expression.
int compareValues(const xbase::Value &a, const xbase::Value &b)
{
    // Only the type of `a` is looked at: both values must come from the same sort expression, so
    // that they share one type.
    switch (a.type) {
    case xbase::ValueType::Character:
        // The order is that of the code page's bytes, not of a language: "Z" (90) comes before "a"
        // (97).
        return a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
    case xbase::ValueType::Numeric:
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    case xbase::ValueType::Date:
        return a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
    case xbase::ValueType::Logical:
        // False sorts before true.
        return int(a.logical) - int(b.logical);
    }
    return 0;
}

// Splits at commas outside parentheses and quotes.
QStringList splitTopLevel(const QString &text)
{
    // For example, "STR(A,5),B DESC" gives "STR(A,5)" and "B DESC". The parts keep their
    // surrounding blanks, which the caller trims.
    QStringList out;
    QString current;
    int depth = 0;
    // Holds the quote that opened the current literal, null outside of one; only the same
    // character closes it, so an apostrophe inside double quotes is plain text.
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            out << current;
            current.clear();
            // The separating comma belongs to neither part, so it must not reach the append below.
            continue;
        }
        current += c;
    }
    // The last part has no comma behind it; a text without commas comes back as one part, and an
    // empty text as one empty part.
    out << current;
    return out;
}

// The file an export offered by the preview is written to: a word-processor
// name (".DOC", ".RTF") or any other name becomes a PDF of the same base
// name; ".txt" stays plain text.
QString exportName(const QString &outputFile, RpExportKind &kind)
{
    // Any folder in the name is dropped, since the caller chooses one. "C/LIST.DOC" becomes
    // "LIST.pdf", "A.B.RTF" becomes "A.B.pdf", and an empty name becomes "REPORT.pdf".
    QFileInfo info(outputFile.isEmpty() ? QStringLiteral("REPORT.pdf") : outputFile);
    if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        kind = RpExportKind::Text;
        return info.fileName();
    }
    kind = RpExportKind::Pdf;
    return info.completeBaseName() + QStringLiteral(".pdf");
}

// Placed items are measured from the corner of the paper, so the device gets zero margins that
// would otherwise shift or shrink the drawing area.
void setUpPaper(const reports::ReportForm &form, QPagedPaintDevice &device)
{
    const QPageSize size(form.pageSize, QPageSize::Millimeter);
    device.setPageLayout(
        QPageLayout(size, form.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

} // namespace

template <> ReportPrinterSetup &defaultService<ReportPrinterSetup>()
{
    // A function static lives until the program ends, so the returned reference stays valid for
    // every caller.
    static DefaultPrinter systemDefault;
    return systemDefault;
}

// The state shared by the public methods and by the TableSource of each layout; the setters change
// it, a layout reads it and moves the tables in it.
struct RpReport::Data {
    QWidget *owner = nullptr;
    QString formFile;
    QString formFolder; // where the form was found
    reports::ReportForm form;
    bool loaded = false;
    // Set by Close and not cleared again, so a closed report cannot be printed any more.
    bool closed = false;
    // The first failure only. While it is not empty, ready() refuses every output.
    QString error;
    bool failureShown = false;
    struct Table {
        QString alias;
        std::unique_ptr<DBSERVER> server;
    };
    // In the order of the form's tables, with the main table first. It stays shorter than the
    // form's list when the constructor stopped early, which is how IsValid tells.
    std::vector<Table> tables;
    QHash<QString, QVariant> variables; // by upper-case name
    QString sort;
    struct SortKey {
        xbase::Expression expr;
        bool descending = false;
    };
    // Empty when the records are to come in the table's own order. The expressions are compiled
    // against the main table, so they are dropped together with it.
    std::vector<SortKey> sortKeys;

    // Null before a table is bound and after Close, so callers test it.
    DBSERVER *main() { return tables.empty() ? nullptr : tables.front().server.get(); }
};

namespace
{

// The report's own values, variables and totals, as the fields of one
// record that the form's expressions read by name: numbers as N fields,
// dates as D, logic values as L and texts as memo-like fields of any length.
class ValueRecord : public xbase::RecordSource
{
  public:
    // Entries are only ever appended, so the returned index stays good. Names are stored in upper
    // case because fieldIndex folds only the name it is asked for.
    int add(const QString &name, const QVariant &value)
    {
        Entry e;
        e.info.name = toTable(name.toUpper());
        entries_.push_back(std::move(e));
        set(int(entries_.size()) - 1, value);
        return int(entries_.size()) - 1;
    }

    // The field's type follows the value, so setting a value of another kind changes the type that
    // expressions see.
    void set(int index, const QVariant &value)
    {
        Entry &e = entries_[size_t(index)];
        e.raw.clear();
        e.memo.clear();
        if (isNumberVariant(value)) {
            e.info.type = 'N';
            char buffer[64];
            // Writes the shortest digits that read back as the same double, with a point as
            // decimal mark in any locale: 0.1 becomes "0.1". Such a text has at most 24
            // characters, so the buffer cannot run over.
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
            e.raw.assign(buffer, r.ptr);
        } else if (value.typeId() == QMetaType::QDate) {
            e.info.type = 'D';
            const QDate d = value.toDate();
            // Dates are stored as a table stores them: 5 March 2024 as "20240305" and the empty
            // date as eight blanks.
            e.raw = d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toStdString()
                                : std::string(8, ' ');
        } else if (value.typeId() == QMetaType::Bool) {
            e.info.type = 'L';
            e.raw = value.toBool() ? "T" : "F";
        } else {
            e.info.type = 'M';
            // The text is kept outside `raw`, so `raw` stays empty and the width below becomes 0,
            // whatever the length of the text.
            e.memo = toTable(value.toString());
        }
        e.info.width = uint32_t(e.raw.size());
    }

    // For a field that already holds a number: only the digits change and the type stays as it is,
    // which expressions compiled over the field count on.
    void setNumber(int index, double value)
    {
        Entry &e = entries_[size_t(index)];
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        e.raw.assign(buffer, r.ptr);
    }

    // Finds a name in any letter case. With two entries of one name the earlier one wins, so the
    // order in which collect adds them matters.
    int fieldIndex(std::string_view name) const override
    {
        for (size_t i = 0; i < entries_.size(); ++i) {
            const std::string &n = entries_[i].info.name;
            if (n.size() == name.size() &&
                std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                    // toupper is undefined for negative values, and a code page letter above 127
                    // is negative where char is signed, so it goes through unsigned char first.
                    return a == char(std::toupper(static_cast<unsigned char>(b)));
                }))
                return int(i);
        }
        return -1;
    }
    const xbase::FieldInfo &fieldInfo(int index) const override
    {
        return entries_[size_t(index)].info;
    }
    // The view points into the entry, so it holds only until that entry is set again.
    std::string_view rawField(int index) const override { return entries_[size_t(index)].raw; }
    std::string memoText(int index) const override { return entries_[size_t(index)].memo; }
    uint32_t recordNumber() const override { return 1; }
    bool isDeleted() const override { return false; }

  private:
    struct Entry {
        xbase::FieldInfo info;
        std::string raw;
        std::string memo;
    };
    std::vector<Entry> entries_;
};

// The records of a report: the main table's records in report order, the
// tables related to them, and the form's expressions over all of them, its
// variables and its totals.
class TableSource : public reports::ReportSource, private xbase::NameResolver
{
  public:
    // Keeps a reference to the report's data, so it must not outlive the report. One source serves
    // one layout.
    TableSource(RpReport::Data &d) : d_(d) {}

    // Chooses and orders the main table's records, binds the variables and
    // totals and sets up the relations.
    bool collect(QString &error)
    {
        // The form's own variables come first, each with the value set by the caller or else the
        // form's default. Both sides of the lookup are in upper case: "cTitle" is sought as
        // "CTITLE".
        for (int i = 0; i < d_.form.variables.size(); ++i) {
            const QString name = d_.form.variables[i].toUpper();
            values_.add(name, d_.variables.value(name, d_.form.variableDefaults.value(i)));
        }
        // Values the caller set under names the form doesn't declare can still be read by
        // expressions. The test keeps a declared variable from being added twice.
        for (auto it = d_.variables.constBegin(); it != d_.variables.constEnd(); ++it)
            if (values_.fieldIndex(toTable(it.key())) < 0)
                values_.add(it.key(), it.value());
        // Remembers the field of each total by its index in the form, so setTotal finds it without
        // a name search. Totals begin at 0.
        for (const reports::FormTotal &t : d_.form.totals)
            totals_.push_back(values_.add(t.name, 0.0));
        // Relation keys may name variables, and names are resolved while compiling, so the values
        // above must be in place first.
        if (!relate(error))
            return false;

        DBSERVER *server = d_.main();
        rows_.clear();
        if (!server)
            return true;
        // A false without a status is no failure; the loop below then just finds no records if the
        // table is at its end.
        if (!server->GoTop() && server->HasStatus()) {
            error = server->Status();
            return false;
        }
        std::vector<std::vector<xbase::Value>> keys;
        while (!server->EOF_()) {
            // Only record numbers are kept; setRow goes back to the record when the layout needs
            // its fields.
            rows_.push_back(server->RecNo());
            // The keys are worked out once per record while it is current, so sorting moves no
            // table. keys[i] belongs to rows_[i].
            if (!d_.sortKeys.empty()) {
                std::vector<xbase::Value> k(d_.sortKeys.size());
                for (size_t i = 0; i < d_.sortKeys.size(); ++i)
                    if (xbase::Status s =
                            d_.sortKeys[i].expr.evaluate(server->workarea().table(), k[i]);
                        !s.ok()) {
                        error = QString::fromStdString(s.text());
                        return false;
                    }
                keys.push_back(std::move(k));
            }
            if (!server->Skip(1) && server->HasStatus()) {
                error = server->Status();
                return false;
            }
        }
        if (!d_.sortKeys.empty()) {
            // Positions are sorted instead of the rows, because each comparison needs the keys
            // that lie at the same position as the row.
            std::vector<size_t> order(rows_.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // A stable sort leaves records with equal keys in the order the table gave them.
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                for (size_t k = 0; k < d_.sortKeys.size(); ++k) {
                    int c = compareValues(keys[a][k], keys[b][k]);
                    // With "A DESC", values 1 and 2 compare as -1, turned into 1, so the record
                    // with 2 comes first.
                    if (d_.sortKeys[k].descending)
                        c = -c;
                    if (c != 0)
                        return c < 0;
                }
                // Records equal in every key must give false both ways, or the comparison would
                // break the sort's rules.
                return false;
            });
            std::vector<quint32> sorted;
            for (size_t i : order)
                sorted.push_back(rows_[i]);
            rows_ = std::move(sorted);
        }
        return true;
    }

    int rowCount() const override { return int(rows_.size()); }

    // Needs a row collected before and a main table; with no rows there is nothing to ask for.
    // Table 0 is the main table, so positioning starts from it.
    bool setRow(int row, QString &error) override
    {
        DBSERVER *server = d_.main();
        if (!server->GoTo(rows_[size_t(row)])) {
            error = server->Status();
            return false;
        }
        return position(0, error);
    }

    // Counting walks the child table and leaves it past the last related record, so setChildRow
    // must follow before any field of the child is read. The list is kept until position() seeks
    // this child again.
    bool childRows(const QString &alias, int &count, QString &error) override
    {
        Relation *r = relationOf(alias);
        count = 0;
        if (!r) {
            error = QStringLiteral("the alias %1 has no relation").arg(alias);
            return false;
        }
        if (!r->rowsKnown) {
            // The related records follow the first one in the child's order
            // as long as their keys begin with the parent's key.
            xbase::Workarea &wa = workarea(r->child);
            r->rows.clear();
            // A parent without related records is no error: the list stays empty and the count is
            // 0.
            if (r->found) {
                for (;;) {
                    // The seek has already matched the first record, so it is taken without
                    // comparing its key.
                    r->rows.push_back(wa.recno());
                    if (!note(wa.skip(1), error))
                        return false;
                    // Tested before the key is read, as there is no current record past the end.
                    if (wa.eof())
                        break;
                    std::string key;
                    if (!note(wa.currentKey(wa.order(), key), error))
                        return false;
                    // Only the leading bytes are compared: with a parent key "0012", the child
                    // keys "0012001" and "0012002" belong to it and "0013001" ends the walk.
                    if (key.compare(0, r->keyBytes.size(), r->keyBytes) != 0)
                        break;
                }
            }
            // Set only after a complete walk; after an error the next call starts again with an
            // empty list.
            r->rowsKnown = true;
        }
        count = int(r->rows.size());
        return true;
    }

    // childRows must have run for the parent's current record, since it fills the list used here.
    // Moving the child also moves its own children, so their earlier row lists no longer hold.
    bool setChildRow(const QString &alias, int row, QString &error) override
    {
        Relation *r = relationOf(alias);
        if (!r || row < 0 || size_t(row) >= r->rows.size()) {
            error = QStringLiteral("no related record %1 of %2").arg(row + 1).arg(alias);
            return false;
        }
        if (!note(workarea(r->child).goTo(r->rows[size_t(row)]), error))
            return false;
        return position(r->child, error);
    }

    int compile(reports::ItemKind kind, const QString &text, QString &error) override
    {
        // The kind is part of the key because the same text follows other rules as a Field than as
        // an expression: a Field has its trailing blanks cut and carries its decimals.
        const QString key = QString::number(int(kind)) + QLatin1Char(':') + text;
        if (const auto it = handles_.constFind(key); it != handles_.constEnd())
            return *it;
        Compiled c;
        if (kind == reports::ItemKind::Field) {
            // A field of the main table, or ALIAS->FIELD of another.
            QString alias = d_.tables.front().alias, name = text.trimmed();
            // "ORDERS->AMOUNT" is split into the alias ORDERS and the field AMOUNT; without an
            // arrow the field is sought in the main table.
            const qsizetype arrow = name.indexOf(QLatin1String("->"));
            if (arrow >= 0) {
                alias = name.left(arrow).trimmed();
                name = name.mid(arrow + 2).trimmed();
            }
            const int table = tableOf(alias);
            if (table < 0) {
                error = QStringLiteral("unknown alias %1").arg(alias);
                return -1;
            }
            DBSERVER *server = d_.tables[size_t(table)].server.get();
            const int pos = server->FieldPos(name);
            // Field positions count from 1, so 0 or less means the table has no such field.
            if (pos <= 0) {
                error = QStringLiteral("unknown field %1").arg(text);
                return -1;
            }
            c.decimals = server->FieldDec(pos);
            c.trim = true;
        }
        // The full text is compiled, alias included; passing `this` lets the compiler ask
        // aliasSource for other tables and nameSource for variables and totals.
        if (xbase::Status s = xbase::Expression::compile(toTable(text), mainTable(), c.expr, this);
            !s.ok()) {
            error = QString::fromStdString(s.text());
            return -1;
        }
        // A handle is an index into this list, from which nothing is removed, so it stays valid as
        // long as the source. A text that failed to compile is not remembered.
        compiled_.push_back(std::move(c));
        const int handle = int(compiled_.size()) - 1;
        handles_.insert(key, handle);
        return handle;
    }

    bool evaluate(int handle, reports::ReportValue &out, QString &error) override
    {
        const Compiled &c = compiled_[size_t(handle)];
        if (!note(c.expr.evaluate(mainTable(), value_), error))
            return false;
        // Cleared first, because the caller may pass in a value that still carries the decimals of
        // the item before.
        out.decimals = -1;
        switch (value_.type) {
        case xbase::ValueType::Character: {
            // Trailing blanks are single bytes in the table's code page:
            // they are cut before the text is converted.
            std::string_view bytes = value_.text;
            // Field items lose their padding, "ABC  " becoming "ABC" and a blank field an empty
            // text; an expression keeps its blanks, as they may be wanted.
            if (c.trim) {
                const size_t last = bytes.find_last_not_of(' ');
                bytes =
                    last == std::string_view::npos ? std::string_view() : bytes.substr(0, last + 1);
            }
            out.value = fromTable(bytes);
            break;
        }
        case xbase::ValueType::Numeric:
            out.value = value_.number;
            out.decimals = c.decimals;
            break;
        case xbase::ValueType::Date:
            // A day number of 0 or less is the empty date, passed on as a null QDate.
            out.value = value_.date > 0 ? QDate::fromJulianDay(value_.date) : QDate();
            break;
        case xbase::ValueType::Logical:
            out.value = value_.logical;
            break;
        }
        return true;
    }

    bool variable(const QString &name, reports::ReportValue &out) const override
    {
        out.decimals = -1;
        // Totals are asked first, then the values set by the caller, then the form's defaults, so
        // a caller's value hides the default.
        for (int i = 0; i < d_.form.totals.size(); ++i)
            if (d_.form.totals[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                // A total that has not been set yet is missing from the list, and value() then
                // gives 0.
                out.value = totalValues_.value(i);
                return true;
            }
        const auto it = d_.variables.constFind(name.toUpper());
        if (it != d_.variables.constEnd()) {
            // Whole numbers are turned into doubles, since that is the only kind of number a
            // ReportValue holds.
            out.value = isNumberVariant(*it) ? QVariant(it->toDouble()) : *it;
            return true;
        }
        for (int i = 0; i < d_.form.variables.size(); ++i)
            if (d_.form.variables[i].compare(name, Qt::CaseInsensitive) == 0) {
                out.value = d_.form.variableDefaults.value(i);
                return true;
            }
        return false;
    }

    // The value is stored twice, as field text for expressions and as a number for variable(), and
    // the two must change together. collect() must have run, as it fills totals_.
    void setTotal(int index, double value) override
    {
        values_.setNumber(totals_[size_t(index)], value);
        // Totals may arrive in any order: index 2 on an empty list first adds three zeros.
        while (totalValues_.size() <= index)
            totalValues_ << 0.0;
        totalValues_[index] = value;
    }

    QString imagePath(const QString &name) const override
    {
        // A name from a table may carry a path of another computer: only its
        // bare file name is looked for, in the form's picture folder.
        QString bare = name.trimmed();
        // Cuts behind the last slash of either kind, so "C:\PICS\LOGO.BMP" gives "LOGO.BMP". With
        // no slash both searches give -1, and the cut at 0 keeps the whole name.
        bare = bare.mid(
            std::max(bare.lastIndexOf(QLatin1Char('/')), bare.lastIndexOf(QLatin1Char('\\'))) + 1);
        // These names stand for a folder or for nothing, not for a picture file.
        if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String(".."))
            return {};
        QString folder = d_.formFolder;
        // A relative picture folder lies under the folder of the form; filePath returns an
        // absolute one unchanged.
        if (!d_.form.images.isEmpty())
            folder = QDir(folder).filePath(platform::localPath(d_.form.images));
        return platform::findFile(QDir(folder).filePath(bare));
    }

  private:
    // Only Field items fill in the last two members; an expression keeps the defaults and so
    // prints with the usual decimals and all its blanks.
    struct Compiled {
        xbase::Expression expr;
        int decimals = -1;
        bool trim = false; // a character field prints without its trailing blanks
    };
    // The upper members and the key are fixed by relate(). The rest describes the parent's current
    // record and is renewed by position() and childRows().
    struct Relation {
        int child = 0, parent = 0; // table indexes
        xbase::Expression key;
        // The parent's key as bytes of the child's order, against which childRows compares the
        // keys it walks over.
        std::string keyBytes;
        bool found = false;
        bool rowsKnown = false;
        // Record numbers of the related records, in the child's order; they hold only while
        // rowsKnown is true.
        std::vector<quint32> rows;
    };

    // Turns a status into the bool and error text used here; on success `error` is left untouched,
    // so calls can be chained.
    static bool note(const xbase::Status &s, QString &error)
    {
        if (s.ok())
            return true;
        error = QString::fromStdString(s.text());
        return false;
    }

    const xbase::RecordSource *aliasSource(std::string_view alias) const override
    {
        // The alias arrives in the table's code page and is converted before it is compared with
        // the Qt names.
        const int table = tableOf(QString::fromStdString(xbase::cp1252ToUtf8(std::string(alias))));
        return table < 0 ? nullptr : &d_.tables[size_t(table)].server->workarea().table();
    }

    const xbase::RecordSource *nameSource(std::string_view name) const override
    {
        // Null tells the compiler that neither a variable nor a total has this name.
        return values_.fieldIndex(name) >= 0 ? &values_ : nullptr;
    }

    int tableOf(const QString &alias) const
    {
        for (size_t i = 0; i < d_.tables.size(); ++i)
            if (d_.tables[i].alias.compare(alias, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    xbase::Workarea &workarea(int table) { return d_.tables[size_t(table)].server->workarea(); }
    // Needs at least one bound table, as there is no null to return.
    const xbase::Table &mainTable() const { return d_.tables.front().server->workarea().table(); }

    // The pointer goes into relations_, which grows only in relate(), so it stays valid once
    // collect() has set the relations up.
    Relation *relationOf(const QString &alias)
    {
        const int table = tableOf(alias);
        for (Relation &r : relations_)
            if (r.child == table)
                return &r;
        return nullptr;
    }

    // Each child needs an active order, because its records are found by seeking a key in it. Runs
    // once per source, before the first position().
    bool relate(QString &error)
    {
        for (const reports::FormRelation &fr : d_.form.relations) {
            Relation r;
            r.child = tableOf(fr.child);
            r.parent = tableOf(fr.parent);
            xbase::Workarea &child = workarea(r.child);
            if (!fr.order.isEmpty()) {
                // Order numbers begin at 1, so 0 or less means that the child's index has no order
                // of that name.
                const int order = child.findOrder(toTable(fr.order));
                if (order <= 0) {
                    error = QStringLiteral("the table %1 has no order %2 for its relation")
                                .arg(fr.child, fr.order);
                    return false;
                }
                if (!note(child.setOrder(order), error))
                    return false;
            } else if (child.order() <= 0) {
                error =
                    QStringLiteral("the relation of %1 needs an order of its table").arg(fr.child);
                return false;
            }
            // The key is built from the parent's fields, so it is compiled over the parent's
            // table, not the child's.
            if (xbase::Status s = xbase::Expression::compile(
                    toTable(fr.key), workarea(r.parent).table(), r.key, this);
                !s.ok()) {
                error = QStringLiteral("the relation of %1: %2")
                            .arg(fr.child, QString::fromStdString(s.text()));
                return false;
            }
            relations_.push_back(std::move(r));
        }
        return true;
    }

    // Seeks the children of `parent` (and theirs) for its current record.
    bool position(int parent, QString &error)
    {
        // Works down from a parent to its children and then to theirs, so a child is seated before
        // its own children are sought. The relations must not form a loop, as the recursion would
        // not end.
        for (Relation &r : relations_) {
            if (r.parent != parent)
                continue;
            xbase::Workarea &child = workarea(r.child);
            // The order of the three steps matters: the key is worked out on the parent's record,
            // then turned into the child's key bytes, then sought. Each step stops the rest when
            // it fails.
            if (!note(r.key.evaluate(workarea(r.parent).table(), value_), error) ||
                !note(child.seekBytes(child.order(), value_, r.keyBytes), error) ||
                !note(child.seek(value_, false, r.found), error))
                return false;
            // The list counted before belongs to the parent's previous record.
            r.rowsKnown = false;
            if (!position(r.child, error))
                return false;
        }
        return true;
    }

    RpReport::Data &d_;
    // Record numbers of the main table in report order; a row number of the layout is an index
    // into it.
    std::vector<quint32> rows_;
    ValueRecord values_;
    std::vector<int> totals_; // the totals' fields in values_
    QList<double> totalValues_;
    std::vector<Relation> relations_;
    std::vector<Compiled> compiled_;
    QHash<QString, int> handles_;
    // Working space shared by evaluate() and position(). Its content holds only until the next of
    // either, so results are copied out at once.
    xbase::Value value_;
};

} // namespace

// Reads the form and opens its tables. A failure doesn't throw: it is recorded, the report stays
// invalid, and the user sees the message when an output is tried.
RpReport::RpReport(QWidget *owner, const QString &formFile, const QString &folder,
                   const QList<RpTable> &tables)
    : d(std::make_unique<Data>())
{
    d->owner = owner;
    d->formFile = formFile;
    const QString found = platform::findFile(formFile);
    if (found.isEmpty()) {
        fail(QStringLiteral("The report form %1 was not found.").arg(formFile));
        return;
    }
    QString error;
    if (!reports::loadReportForm(found, d->form, error)) {
        fail(QStringLiteral("The report form could not be read: %1").arg(error));
        return;
    }
    // Set before the tables are bound; whether all of them opened is told by their count in
    // IsValid.
    d->loaded = true;
    d->formFolder = QFileInfo(found).absolutePath();
    // Relative table and index names are taken from the caller's folder or, when none is given,
    // from the folder the form was found in.
    const QString base = folder.isEmpty() ? QFileInfo(found).absolutePath() : folder;
    auto inFolder = [&](const QString &name) {
        const QString local = platform::localPath(name);
        return platform::resolvePath(QFileInfo(local).isAbsolute() ? local
                                                                   : QDir(base).filePath(local));
    };

    // Bind the tables in the form's order; an entry without alias takes the
    // form's first table.
    QList<RpTable> bound = tables;
    for (const QString &alias : std::as_const(d->form.tables)) {
        auto it = std::find_if(bound.begin(), bound.end(), [&](const RpTable &t) {
            return t.alias.compare(alias, Qt::CaseInsensitive) == 0;
        });
        // Only the form's first table accepts an entry without alias, so a caller with a single
        // table needn't name it.
        if (it == bound.end() && alias == d->form.tables.first())
            it = std::find_if(bound.begin(), bound.end(),
                              [](const RpTable &t) { return t.alias.isEmpty(); });
        if (it == bound.end()) {
            fail(QStringLiteral("No table was given for %1 of the report form %2.")
                     .arg(alias, formFile));
            return;
        }
        auto server = std::make_unique<DBSERVER>(inFolder(it->file), true, true);
        if (!server->Used()) {
            fail(QStringLiteral("The table %1 (%2) could not be opened for the report: %3")
                     .arg(alias, it->file, server->Status()));
            return;
        }
        server->SetDeleted(DeletedRecordsHidden);
        if (!it->indexFile.isEmpty() && !server->SetIndex(inFolder(it->indexFile))) {
            fail(QStringLiteral("The index %1 could not be opened for the report: %2")
                     .arg(it->indexFile, server->Status()));
            return;
        }
        // Added in the form's order, which makes the first one the main table.
        d->tables.push_back({alias, std::move(server)});
        // An entry serves one table of the form only; the following aliases search among those
        // left.
        bound.erase(it);
    }
    // The form's bands and totals for the layout of the main table bound.
    if (DBSERVER *main = d->main())
        d->form = d->form.forMainTable(
            [main](const QString &field) { return main->FieldPos(field) > 0; });
}

// Defined here, where Data is complete, as its owner must be able to delete it.
RpReport::~RpReport() = default;

// Keeps the first failure, as later ones often only follow from it. The result is false in every
// case, so callers can return it directly.
bool RpReport::fail(const QString &text)
{
    if (d->error.isEmpty())
        d->error = text;
    return false;
}

bool RpReport::IsValid() const
{
    // The counts agree only when the constructor got through its loop. A form without any tables
    // is valid too, with 0 on both sides.
    return d->loaded && !d->closed && d->tables.size() == size_t(d->form.tables.size());
}

// Names are stored trimmed and in upper case, the form in which a layout looks them up. A second
// value replaces the first, and a blank name is refused without marking the report as failed.
bool RpReport::SetVariableValue(const QString &name, const QVariant &value)
{
    if (name.trimmed().isEmpty())
        return false;
    d->variables.insert(name.trimmed().toUpper(), value);
    return true;
}

// The filter stays on the main table for every later output until it is replaced or cleared with
// an empty expression.
bool RpReport::FilterExpression(const QString &expression)
{
    DBSERVER *server = d->main();
    if (!IsValid() || !server)
        return fail(QStringLiteral("The report has no table to filter."));
    if (expression.trimmed().isEmpty()) {
        server->ClearFilter();
        return true;
    }
    // A wrong filter is recorded as a failure, so the report is refused instead of printing
    // records that were meant to be left out.
    if (!server->SetFilter(expression))
        return fail(QStringLiteral("The report filter %1 is not valid: %2")
                        .arg(expression, server->Status()));
    return true;
}

bool RpReport::SetIndex(const QString &indexFile, const QString &order)
{
    DBSERVER *server = d->main();
    if (!IsValid() || !server)
        return fail(QStringLiteral("The report has no table to order."));
    if (!server->SetIndex(platform::resolvePath(indexFile)))
        return fail(QStringLiteral("The index %1 could not be opened for the report: %2")
                        .arg(indexFile, server->Status()));
    // A blank order leaves the one that opening the index has chosen.
    if (!order.trimmed().isEmpty() && !server->SetOrder(order.trimmed()))
        return fail(QStringLiteral("The index %1 has no order %2.").arg(indexFile, order));
    return true;
}

// Takes either the name of an order of the main table's index or a list of expressions such as
// "CITY, NAME DESC". An empty text removes the sort and leaves the table's current order.
bool RpReport::SetSortOrder(const QString &sort)
{
    DBSERVER *server = d->main();
    if (!IsValid() || !server)
        return fail(QStringLiteral("The report has no table to sort."));
    d->sortKeys.clear();
    d->sort = sort.trimmed();
    if (d->sort.isEmpty())
        return true;
    // With an existing order the table itself delivers the records sorted, so sortKeys stays empty
    // and collect() sorts nothing.
    if (server->workarea().findOrder(toTable(d->sort)) > 0)
        return server->SetOrder(d->sort);

    // Blanks must stand before the word, so a field called XDESC is not cut. From "NAME DESC" the
    // match is " DESC", and chopping its 5 characters leaves "NAME".
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Removes a leading alias, turning "CUST.NAME" into "NAME". A letter or underscore must follow
    // the point.
    static const QRegularExpression aliasDot(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.(?=[A-Za-z_])"));
    for (QString part : splitTopLevel(d->sort)) {
        part = part.trimmed();
        Data::SortKey key;
        const QRegularExpressionMatch m = direction.match(part);
        if (m.hasMatch()) {
            key.descending = m.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
            part.chop(m.capturedLength());
        }
        part.remove(aliasDot);
        if (xbase::Status s =
                xbase::Expression::compile(toTable(part), server->workarea().table(), key.expr);
            !s.ok()) {
            // The keys of the parts before are dropped too, so half a sort order is never used.
            d->sortKeys.clear();
            return fail(QStringLiteral("The report sort order %1 is not valid: %2")
                            .arg(sort, QString::fromStdString(s.text())));
        }
        d->sortKeys.push_back(std::move(key));
    }
    return true;
}

bool RpReport::Connect2Source()
{
    // The constructor has already opened the tables, so there is nothing left to connect and only
    // the result is told.
    return IsValid();
}

// Shows one box in the report's lifetime; further attempts to print fail silently.
void RpReport::showFailure()
{
    if (d->failureShown)
        return;
    d->failureShown = true;
    MSG_STOP(d->error, QStringLiteral("REPORT ERROR"));
}

bool RpReport::ready()
{
    if (d->closed)
        fail(QStringLiteral("The report has been closed."));
    // A recorded error counts even when all tables are open, for instance a filter that was
    // refused.
    if (!d->error.isEmpty() || !IsValid()) {
        showFailure();
        return false;
    }
    return true;
}

bool RpReport::layout(reports::LaidOutReport &out)
{
    if (!ready())
        return false;
    // A new source for each layout starts with zero totals and unplaced child tables, while
    // variables, filter and sort are taken again from the report.
    TableSource source(*d);
    QString error;
    // The layout only reads the main table, record after record: they are
    // read from the file a block at a time.
    DBSERVER *main = d->main();
    const bool readAhead = main && main->Used();
    if (readAhead)
        main->workarea().table().beginReadAhead();
    // collect() must come first, as the layout asks for the rows and sets the totals prepared
    // there. The result is held back so that reading ahead is ended after a failure too.
    const bool laidOut =
        source.collect(error) && reports::layoutReport(d->form, source, out, error);
    if (readAhead)
        main->workarea().table().endReadAhead();
    if (!laidOut) {
        fail(QStringLiteral("The report %1 could not be prepared: %2").arg(d->formFile, error));
        showFailure();
        return false;
    }
    return true;
}

// The pages are laid out before the device is touched, and the paper is set before drawing begins,
// since a device takes its page layout ahead of the first page.
bool RpReport::renderTo(QPagedPaintDevice &device)
{
    reports::LaidOutReport laidOut;
    if (!layout(laidOut))
        return false;
    setUpPaper(d->form, device);
    if (!reports::drawReport(laidOut, device)) {
        fail(QStringLiteral("The report could not be drawn."));
        showFailure();
        return false;
    }
    return true;
}

namespace
{

// Widens a preview, when it shows at the size its contents give it, to the
// width of its whole tool bar, within the room a window has on the screen.
class WidenToToolBar : public QObject
{
  public:
    // The filter sees the window's events only while this object lives, so it must exist until the
    // preview has been shown.
    explicit WidenToToolBar(QWidget *window) : window_(window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // On showing, the window has got its size from its contents, which isn't known earlier.
        if (watched == window_ && event->type() == QEvent::Show) {
            if (QToolBar *bar = window_->findChild<QToolBar *>()) {
                const int wanted = bar->sizeHint().width() +
                                   2 * bar->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
                // A window is never made narrower. With 918 wanted, a window of 700 on a screen
                // with room for 800 becomes 800 wide.
                if (window_->width() < wanted)
                    window_->resize(std::min(wanted, windowRoom(window_).width()),
                                    window_->height());
            }
        }
        // The event is passed on, so the window still handles its own showing.
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget *window_;
};

} // namespace

// Returns true once the preview has been shown, whether or not the user printed or exported from
// it.
bool RpReport::PrintPreview(const QString &caption, const QString &outputFile,
                            const QString &previewTitle, const QString &progressText, bool, int,
                            int)
{
    Q_UNUSED(previewTitle);
    Q_UNUSED(progressText);
    // Shared with the paint handler below, which may run many times; the pages are laid out once
    // and the tables aren't read again for a repaint.
    auto laidOut = std::make_shared<reports::LaidOutReport>();
    if (!layout(*laidOut))
        return false;

    QPrinter printer(QPrinter::HighResolution);
    // Puts the origin at the corner of the paper, from which the placed items are measured.
    printer.setFullPage(true);
    printer.setDocName(caption);
    setUpPaper(d->form, printer);
    QPrintPreviewDialog dialog(&printer, d->owner);
    dialog.setObjectName(QStringLiteral("RpPreview"));
    dialog.setWindowTitle(caption.isEmpty() ? d->form.title : caption);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [laidOut](QPrinter *p) { reports::drawReport(*laidOut, *p); });

    // Export from the preview: a save dialog offering the output file.
    if (QToolBar *bar = dialog.findChild<QToolBar *>()) {
        QAction *exportAction = bar->addAction(QStringLiteral("Export..."));
        exportAction->setObjectName(QStringLiteral("ExportAction"));
        // Print and Export lead the tool bar, where a user looks for them
        // first and where a narrow window never moves them into the bar's
        // overflow.
        QAction *first = bar->actions().value(0);
        // actions() returns a copy of the list, so the bar may be changed inside the loop. The "&"
        // marking the shortcut letter is removed before the text is compared; if no text matches,
        // Print keeps its place.
        for (QAction *action : bar->actions())
            if (action != exportAction && !action->isSeparator() &&
                action->text().remove(QLatin1Char('&')) == QLatin1String("Print")) {
                action->setObjectName(QStringLiteral("PrintAction"));
                bar->insertAction(first, action);
                break;
            }
        // insertAction moves an action that is already in the bar, so the bar now begins with
        // Print, Export and a separator, followed by the rest.
        bar->insertAction(first, exportAction);
        bar->insertSeparator(first);
        // The handler refers to the dialog on this function's stack; having the dialog as its
        // context, the connection ends with it.
        QObject::connect(exportAction, &QAction::triggered, &dialog, [this, &dialog, outputFile] {
            RpExportKind kind = RpExportKind::Pdf;
            const QString name = exportName(outputFile, kind);
            // The documents folder when the desktop has one; a dialog opened on
            // a folder that does not exist would drop the offered name.
            QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (folder.isEmpty() || !QDir(folder).exists())
                folder = QDir::homePath();
            QFileDialog save(&dialog, QStringLiteral("Export Report"), QDir(folder).filePath(name),
                             kind == RpExportKind::Text ? QStringLiteral("Text files (*.txt)")
                                                        : QStringLiteral("PDF files (*.pdf)"));
            save.setAcceptMode(QFileDialog::AcceptSave);
            save.setObjectName(QStringLiteral("RpExport"));
            if (runModal(&save) != QDialog::Accepted || save.selectedFiles().isEmpty())
                return;
            // Exports by laying the report out anew from the tables, not from the pages on show; a
            // failure brings up its own message.
            PrintExport(kind, save.selectedFiles().first());
        });
    }

    // The preview opens wide enough for its whole tool bar where the screen
    // has room for it, so no command hides behind the bar's overflow button.
    WidenToToolBar widen(&dialog);

    // Returns when the preview is closed, so the printer, the dialog and the widening filter on
    // this stack outlive its use of them.
    runModal(&dialog);
    return true;
}

bool RpReport::Print(const QString &caption, const QString &outputFile, const QString &previewTitle,
                     const QString &progressText)
{
    Q_UNUSED(outputFile);
    Q_UNUSED(previewTitle);
    Q_UNUSED(progressText);
    // Checked before the printer is set up, so a report that cannot be printed fails before the
    // setup service is called.
    if (!ready())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(caption);
    // The service may choose a printer or name an output file; the test below takes either.
    service<ReportPrinterSetup>().setUp(printer);
    // Without a file to print to, the printer must be one the print system
    // lists (with no print system at all the printer falls back to a PDF
    // with no file, which cannot be drawn on).
    const bool toFile = !printer.outputFileName().isEmpty();
    if (!toFile &&
        (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty() ||
         !platform::installedPrinters().contains(printer.printerName()))) {
        fail(QStringLiteral("No printer is installed to print the report on."));
        showFailure();
        return false;
    }
    return Print(printer);
}

bool RpReport::Print(QPrinter &printer)
{
    // The paper is set by renderTo from the form, so a page size the caller gave this printer is
    // replaced.
    printer.setFullPage(true);
    return renderTo(printer);
}

// Text is written straight from the laid out pages, while a PDF is drawn through the same path as
// a print.
bool RpReport::PrintExport(RpExportKind kind, const QString &file)
{
    const QString path = platform::localPath(file);
    if (kind == RpExportKind::Text) {
        reports::LaidOutReport laidOut;
        if (!layout(laidOut))
            return false;
        // Opened only after the layout has succeeded, so a failed report leaves an existing file
        // of that name as it was.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(QByteArray::fromStdString(toTable(reports::reportText(laidOut)))) < 0 ||
            !out.flush()) {
            fail(QStringLiteral("The report could not be written to %1: %2")
                     .arg(path, out.errorString()));
            showFailure();
            return false;
        }
        return true;
    }
    if (!ready())
        return false;
    QPdfWriter writer(path);
    // The layout is in millimetres, so this sets only the fineness of the drawing: 25.4 mm are 300
    // dots.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Tolvane"));
    writer.setTitle(d->form.title);
    if (!renderTo(writer))
        return false;
    if (!QFileInfo::exists(path)) {
        fail(QStringLiteral("The report could not be written to %1.").arg(path));
        showFailure();
        return false;
    }
    return true;
}

bool RpReport::PrintExport(const QString &caption, const QString &format, RpExportKind kind,
                           const QString &file)
{
    Q_UNUSED(caption);
    // The format word goes before `kind`: "txt" or "TEXT" gives text, any other word such as "DOC"
    // gives a PDF, and only a blank one leaves `kind` as passed.
    const QString word = format.trimmed().toUpper();
    if (word == QLatin1String("TXT") || word == QLatin1String("TEXT"))
        kind = RpExportKind::Text;
    else if (!word.isEmpty())
        kind = RpExportKind::Pdf;
    return PrintExport(kind, file);
}

void RpReport::Close()
{
    // Destroying the servers releases the tables. Later outputs are refused by ready(), and a
    // second call changes nothing.
    d->tables.clear();
    d->sortKeys.clear();
    d->closed = true;
}

namespace
{
// Copies the files of a resource folder that are missing from the program
// folder into it, writable by the store.
bool installShipped(const QString &resourceFolder, const QString &programFolder)
{
    // One file that cannot be copied doesn't stop the others; the result is false if any failed,
    // and true when there was nothing to copy.
    bool ok = true;
    const QDir folder(platform::localPath(programFolder));
    for (const QString &name : QDir(resourceFolder).entryList(QDir::Files, QDir::Name)) {
        const QString target = folder.filePath(name);
        // A file already there is left alone, so changes made to it survive the next start.
        if (!platform::findFile(target).isEmpty())
            continue;
        if (!QFile::copy(resourceFolder + QLatin1Char('/') + name, target)) {
            ok = false;
            continue;
        }
        // Copies out of the resources are read-only; the store may edit them.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner |
                                          QFileDevice::ReadOwner);
    }
    return ok;
}
} // namespace

bool installReportForms(const QString &programFolder)
{
    // A path beginning with ":/" names files built into the program as Qt resources, not a folder
    // on disk.
    return installShipped(QStringLiteral(":/reports"), programFolder);
}

bool installLabelTemplates(const QString &programFolder)
{
    return installShipped(QStringLiteral(":/labels"), programFolder);
}
