// The client window's CSV export and import through their dialogs: the
// value rules, the file-name rule, a round trip with a header line and
// quotes, and a short line.
#include "clients_fixture.h"
#include "common/dates.h"
#include "common/filechooser.h"
#include "support/scripted_dialogs.h"
#include "tables/appenddelimited.h"

#include <QFile>

namespace
{

// A chooser that gives the name as typed.
class NamedFile : public FileChooser
{
  public:
    explicit NamedFile(QString name) : name_(std::move(name)) {}
    QString choose(const ChooserRequest &) override { return name_; }

  private:
    QString name_;
};

class ClientCsvTest : public ClientsTest
{
  protected:
    void SetUp() override
    {
        ClientsTest::SetUp();
        DBSERVER t(tablePath(StoreTable::Clients), false);
        t.Zap();
        t.AppendRecord({{"FNAME", "Ann"},
                        {"LNAME", "ADAMS"},
                        {"COMPANY", "Smith, Jones and Co"},
                        {"ADDR1", "5 \"Elm\" Rd"},
                        {"CUSTNO", "C1"},
                        {"EMAIL", "ann@x.com"},
                        {"LPURCHASE", QDate(2017, 3, 1)},
                        {"PRICELEVEL", 2},
                        {"BALANCE", 12.5},
                        {"ACCTNO", "AA1"},
                        {"PR", true}});
        t.AppendRecord({{"FNAME", "Bob"}, {"LNAME", "BROWN"}, {"PR", false}});
        t.Commit();
        CLIENTREINDEX(t, tableIndexPath(StoreTable::Clients));
        t.Close();
        ASSERT_NE(open(), nullptr);
    }
    QString file(const char *name) const { return station.root() + QString::fromLatin1(name); }
    QStringList lines(const QString &path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    void exportTo(const QString &path, bool header)
    {
        dialogs.then(choosePath(path));
        messages.answer({header ? MessageReply::Yes : MessageReply::No, MessageReply::Ok});
        window->FILEEXPORT();
    }
    ScriptedDialogs dialogs;
};

TEST_F(ClientCsvTest, ExportWritesTheFlaggedClientsByTheValueRules)
{
    window->OCLIENT()->GoTo(2);
    exportTo(file("LIST.csv"), true);
    const QStringList out = lines(file("LIST.csv"));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], clientCsvHeader());
    EXPECT_EQ(out[0].count(QLatin1Char(',')), 23);
    const QString date = dateToText(QDate(2017, 3, 1));
    EXPECT_EQ(out[1], "Ann,ADAMS,,Smith  Jones and Co,5 \"Elm\" Rd,,,,,,,,,C1,ann@x.com," + date +
                          ",,,2,,AA1,,12.50,");
    EXPECT_EQ(window->OCLIENT()->RecNo(), 2u) << "back on its client";
    EXPECT_TRUE(messages.boxes().empty() || messages.last().title != "FILE ERROR");

    // Only the header when nothing is flagged; a bare ".csv" and another
    // ending are refused without a file.
    {
        DBSERVER t(tablePath(StoreTable::Clients));
        t.GoTop();
        t.RLock();
        t.FieldPut(QStringLiteral("PR"), false);
        t.Unlock();
        t.Commit();
    }
    exportTo(file("list.CSV"), true);
    EXPECT_EQ(lines(file("list.CSV")), QStringList{clientCsvHeader()});
    for (const char *name : {".csv", "clients.txt"}) {
        messages.clear();
        NamedFile typed{QString::fromLatin1(name)};
        ScopedService<FileChooser> chooser{typed};
        messages.answer({MessageReply::No, MessageReply::Ok});
        window->FILEEXPORT();
        EXPECT_EQ(messages.last().text, "Filename must end in .CSV") << name;
        EXPECT_EQ(messages.last().title, "FILE ERROR");
    }
}

TEST_F(ClientCsvTest, ImportReadsBackAnExportWithItsHeaderAndDropsBlankClients)
{
    exportTo(file("round.csv"), true);
    QFile f(file("round.csv"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // A quoted value with a comma, an unclosed quote, a short line and a
    // line of blanks only.
    f.write("\"Cole, Jr\",CLARK,,,,,,,,,,,,C9,\"cy@x.com\"\r\n");
    f.write("Dee,\"DAVIS,,,,,,,,,,,,C8,dee@x.com\r\n");
    f.write("Eve,EVANS\r\n");
    f.write(",,,,,,,,,,,,,C7,\r\n");
    f.close();

    dialogs.then(choosePath(file("round.csv")));
    messages.answer(MessageReply::Ok);
    window->FILEIMPORT();

    DBSERVER t(tablePath(StoreTable::Clients));
    QStringList got;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        if (t.RecNo() <= 2)
            continue;
        got << t.FieldGet(QStringLiteral("FNAME")).toString().trimmed() + "|" +
                   t.FieldGet(QStringLiteral("LNAME")).toString().trimmed() + "|" +
                   t.FieldGet(QStringLiteral("COMPANY")).toString().trimmed() + "|" +
                   t.FieldGet(QStringLiteral("ADDR1")).toString().trimmed() + "|" +
                   t.FieldGet(QStringLiteral("CUSTNO")).toString().trimmed() + "|" +
                   t.FieldGet(QStringLiteral("EMAIL")).toString().trimmed();
        EXPECT_FALSE(t.FieldGet(QStringLiteral("ACCTNO")).toString().trimmed().isEmpty());
        EXPECT_EQ(t.FieldGet(QStringLiteral("BALANCE")).toDouble(), 0) << "column 23 is not read";
    }
    EXPECT_EQ(got, (QStringList{"FNAME|LNAME|COMPANY|ADDR1|CUSTNO|EMAIL",
                                "Ann|ADAMS|Smith  Jones and Co|5 Elm Rd|C1|ann@x.com",
                                "Cole, Jr|CLARK|||C9|cy@x.com", "Dee|DAVIS|||C8|dee@x.com",
                                "Eve|EVANS||||"}))
        << got.join("\n").toStdString();
}

TEST_F(ClientCsvTest, ImportReadsEveryLineEndAndRefusesAFileThatIsNoText)
{
    const struct {
        const char *what;
        QByteArray bytes;
        QStringList names; // empty: refused with the import's message
        bool emptyTable = false;
    } cases[] = {
        {"CR only", "Cy,CARR\rDi,DEAN\rEd,EPPS\r", {"Cy CARR", "Di DEAN", "Ed EPPS"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFZo\xC3\xAB,Z\xC3\x9CRI\r\n", {"Zoë ZÜRI"}},
        {"UTF-16",
         QByteArray("\xFF\xFE"
                    "C\0y\0,\0C\0\r\0\n\0",
                    14),
         {}},
        {"into an empty table", "Fay,FOX\nGus,GRAY", {"Fay FOX", "Gus GRAY"}, true},
    };
    for (const auto &c : cases) {
        if (c.emptyTable) {
            delete window.data();
            DBSERVER t(tablePath(StoreTable::Clients), false);
            t.Zap();
            t.Close();
            ASSERT_NE(open(), nullptr);
        }
        QFile f(file("in.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        messages.clear();
        const quint32 before = window->OCLIENT()->RecCount();
        dialogs.then(choosePath(file("in.csv")));
        messages.answer(MessageReply::Ok);
        window->FILEIMPORT();

        DBSERVER t(tablePath(StoreTable::Clients));
        QStringList names;
        for (quint32 r = before + 1; r <= t.RecCount(); ++r) {
            ASSERT_TRUE(t.GoTo(r));
            names << t.FieldGet(QStringLiteral("FNAME")).toString().trimmed() + " " +
                         t.FieldGet(QStringLiteral("LNAME")).toString().trimmed();
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_FALSE(t.FileLocked()) << c.what;
        if (c.names.isEmpty()) {
            EXPECT_EQ(messages.last().text, "Could not append records. Please try again.");
            EXPECT_EQ(messages.last().title, "FILE ERROR");
        } else {
            EXPECT_EQ(messages.count(), 1u) << c.what << " asks only its confirmation";
        }
    }
}

TEST(DelimitedValues, QuotesHoldDelimitersAndAnUnclosedQuoteIsText)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"a,b,,c", {"a", "b", "", "c"}},
        {"\"x, y\",z", {"x, y", "z"}},
        {" \"say \"\"hi\"\"\" ,w", {"say \"hi\" ", "w"}},
        {"\"open,b,c", {"open", "b", "c"}},
        {"5 \"in\" screen,d", {"5 in screen", "d"}},
        {"", {""}},
    };
    for (const auto &[line, values] : cases)
        EXPECT_EQ(delimitedValues(QString::fromLatin1(line)), values) << line;
    EXPECT_EQ(delimitedValues(QStringLiteral("a;b,c"), QLatin1Char(';')),
              (QStringList{"a", "b,c"}));
}

} // namespace
