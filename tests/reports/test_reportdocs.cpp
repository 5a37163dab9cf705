// The examples of docs/report-forms.md: every form block runs over the
// example tables the page describes, and its plain-text export must be the
// output block that follows it. With TOLVANE_WRITE_DOC_EXAMPLES set the
// outputs are written back into the page instead.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include "reports/rpreport.h"
#include "support/report_text.h"
#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/dbserver.h"
#include "xbase/dbf.h"

namespace
{

// Turns the Markdown page into a test: each form block is run through RpReport and its text export
// is compared with the output block below it. The page is held as one list of lines, and
// examples() returns positions in that list. SetUp builds the tables in the fixture's temporary
// folder before the loop writes one form after another to the same example.rpt there. In write
// mode the texts are gathered first and spliced into the same list afterwards, so the list must
// stay unchanged between the scan and the splice.
const QString kDocument = QStringLiteral(TOLVANE_SOURCE_DIR "/docs/report-forms.md");

struct Example {
    int line = 0; // of the form block, for messages
    QString form; // the form's text
    QString output;
    // A half-open range of zero-based indexes that leaves out both fences. With the output fence
    // at index 10 and two lines of text, outputFirst is 11 and outputEnd is 13. Both stay -1 when
    // no output block follows the form.
    int outputFirst = -1, outputEnd = -1; // the output's lines in the document
};

// The form blocks of the document with the output block after each.
QList<Example> examples(const QStringList &lines)
{
    QList<Example> out;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() != QLatin1String("```form"))
            continue;
        Example e;
        e.line = i + 1;
        int j = i + 1;
        for (; j < lines.size() && lines[j].trimmed() != QLatin1String("```"); ++j)
            e.form += lines[j] + '\n';
        // Steps over the closing fence and then any blank lines. Other text between the two blocks
        // stops the skip, and the form then counts as having no output.
        for (++j; j < lines.size() && lines[j].trimmed().isEmpty(); ++j) {
        }
        if (j < lines.size() && lines[j].trimmed() == QLatin1String("```output")) {
            e.outputFirst = j + 1;
            for (++j; j < lines.size() && lines[j].trimmed() != QLatin1String("```"); ++j)
                e.output += lines[j] + '\n';
            e.outputEnd = j;
        }
        out << e;
        i = j;
    }
    return out;
}

// The spelling decides the type: "12" in quotes stays text, a bare 12 becomes a number, true a
// logical value and 2024-03-01 a date. Quotes are tested first, so a quoted date or number can
// still be passed as text. Whatever fits no rule is passed on as plain text.
QVariant variableValue(const QString &text)
{
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        return text.mid(1, text.size() - 2);
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok ? QVariant(number) : QVariant(text);
}

// The text export as the document writes it.
QString documentText(QString text)
{
    // The page is split at bare newlines, so carriage returns would make every row differ. A form
    // feed has no visible form in Markdown and becomes a row of its own: "A\r\n\fB\r\n" turns into
    // the rows A, (new page) and B.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\f"), QLatin1String("(new page)\n"));
    return text;
}

class ReportDocs : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_reportdocs"};
    ScriptedMessages messages;

    QString path(const QString &name) const
    {
        return QString::fromStdString(tmp.path()) + "/" + name;
    }
    // Creates the file, fills it through DBSERVER and builds the index last, over the finished
    // records; an empty tag means no index. A failed ASSERT leaves only this helper, but
    // googletest does not run the test body after a fatal failure during SetUp.
    void makeTable(const QString &name, const std::vector<xbase::FieldDef> &fields,
                   const QList<QVariantList> &records, const QString &tag = {},
                   const QString &key = {}) const
    {
        ASSERT_TRUE(xbase::Table::create(path(name + ".DBF").toStdString(), fields).ok());
        DBSERVER server(path(name + ".DBF"), false);
        for (const QVariantList &record : records) {
            ASSERT_TRUE(server.Append());
            for (int i = 0; i < record.size(); ++i)
                ASSERT_TRUE(server.FieldPut(i + 1, record[i])) << server.Status().toStdString();
        }
        ASSERT_TRUE(server.Commit());
        if (!tag.isEmpty()) {
            ASSERT_TRUE(server.CreateIndex(path(name + ".CDX"), tag, key));
        }
    }
    void SetUp() override
    {
        // A200 has a zero quantity, a false flag and an empty note, and B200 has no date, so the
        // page's forms can meet blank and zero values as well as filled ones.
        makeTable(
            "ITEMS",
            {{"CODE", 'C', 6, 0},
             {"NAME", 'C', 12, 0},
             {"DEPT", 'C', 6, 0},
             {"QTY", 'N', 5, 0},
             {"PRICE", 'N', 8, 2},
             {"SOLD", 'D', 8, 0},
             {"ACTIVE", 'L', 1, 0},
             {"UPC", 'C', 12, 0},
             {"NOTE", 'C', 60, 0}},
            {{"A100", "Apples", "FRUIT", 12, 0.5, QDate(2024, 3, 1), true, "03600029145",
              "Crisp red apples from the valley orchards"},
             {"A200", "Pears", "FRUIT", 0, 0.75, QDate(2024, 2, 10), false, "04006381333", ""},
             {"B100", "Bread", "BAKERY", 5, 2.2, QDate(2024, 3, 3), true, "07000000001",
              "Sourdough"},
             {"B200", "Buns", "BAKERY", 30, 0.4, QDate(), true, "07000000002", ""}},
            "BYCODE", "CODE");
        makeTable("ORDERS", {{"ORDNO", 'C', 4, 0}, {"CLIENT", 'C', 10, 0}},
                  {{"O1", "Baker"}, {"O2", "Adams"}});
        // The two lines of order O1 are records 1 and 3 with O2 between them, so only the BYORD
        // order brings them together.
        makeTable("LINES", {{"ORDNO", 'C', 4, 0}, {"CODE", 'C', 6, 0}, {"QTY", 'N', 5, 0}},
                  {{"O1", "A100", 3}, {"O2", "B100", 1}, {"O1", "B200", 6}}, "BYORD", "ORDNO");
    }
};

TEST_F(ReportDocs, EveryExampleGivesTheOutputShown)
{
    QFile file(kDocument);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kDocument.toStdString();
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    file.close();
    const QList<Example> found = examples(lines);
    // Guards against a page whose fences are no longer recognised: with no examples found, the
    // loop would check nothing and the test would still pass.
    ASSERT_GE(found.size(), 8);
    // Lets an example set its own variables: "# variable first = 5" gives the name first and the
    // value 5. The line also stays in the form text that is written to disk.
    static const QRegularExpression variable(
        QStringLiteral("^#\\s*variable\\s+(\\w+)\\s*=\\s*(.*)$"));
    const bool write = qEnvironmentVariableIsSet("TOLVANE_WRITE_DOC_EXAMPLES");
    QList<std::pair<const Example *, QString>> rewrites;
    for (const Example &e : found) {
        SCOPED_TRACE("docs/report-forms.md line " + std::to_string(e.line));
        {
            // The inner scope closes the file, and so flushes it, before the report reads it.
            QFile form(path("example.rpt"));
            ASSERT_TRUE(form.open(QIODevice::WriteOnly | QIODevice::Truncate));
            form.write(e.form.toUtf8());
        }
        RpReport report(nullptr, path("example.rpt"), {},
                        {RpTable{"ITEMS", path("ITEMS.DBF"), path("ITEMS.CDX")},
                         RpTable{"ORDERS", path("ORDERS.DBF"), {}},
                         RpTable{"LINES", path("LINES.DBF"), path("LINES.CDX")}});
        ASSERT_TRUE(report.IsValid());
        for (const QString &l : e.form.split('\n')) {
            const QRegularExpressionMatch m = variable.match(l.trimmed());
            if (m.hasMatch())
                report.SetVariableValue(m.captured(1), variableValue(m.captured(2).trimmed()));
        }
        const QString text = documentText(testsupport::reportText(report));
        EXPECT_EQ(messages.count(), 0u) << boxTexts(messages);
        // Being fatal, this ends the test before the write step, so the splice below never works
        // with an index of -1.
        ASSERT_GE(e.outputFirst, 0) << "the form has no output block after it";
        if (write)
            rewrites << std::pair{&e, text};
        else
            EXPECT_EQ(text.toStdString(), e.output.toStdString());
    }
    if (!write)
        return;
    // From the last example up, so earlier line numbers stay right.
    for (auto it = rewrites.rbegin(); it != rewrites.rend(); ++it) {
        QStringList output = it->second.split('\n');
        // The text ends in a newline, so the split leaves an empty last element. Keeping it would
        // add a blank line before the closing fence on every rewrite.
        output.removeLast();
        lines = lines.mid(0, it->first->outputFirst) + output + lines.mid(it->first->outputEnd);
    }
    // The same QFile object is opened a second time, which works only because it was closed after
    // reading.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n').toUtf8());
}

} // namespace
