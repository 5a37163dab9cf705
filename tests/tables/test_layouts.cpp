// Table layouts and MKDBF: every layout makes a table whose header holds the
// declared fields, readable by our engine and by an independent DBF reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <string>

#include "support/scripted_messages.h"
#include "support/temp_files.h"
#include "tables/layouts.h"
#include "tables/mkdbf.h"
#include "xbase/dbf.h"

namespace
{

// Field counts, record lengths (deletion flag included) and memo files of
// the store's list.
struct LayoutCase {
    const char *layout;
    int fields;
    uint32_t recordLength;
    bool memo;
};

const LayoutCase kLayoutCases[] = {
    {"INV", 85, 1675, true},     {"CLIENT", 41, 734, true},    {"INVOICE", 25, 609, true},
    {"SETUP", 54, 452, false},   {"USERS", 4, 28, false},      {"STAFF", 8, 72, false},
    {"NUMBERS", 4, 36, false},   {"FASTKEYS", 9, 97, false},   {"DEPT", 1, 16, false},
    {"CATEGORY", 1, 16, false},  {"RMA", 25, 494, true},       {"ORDER", 30, 356, true},
    {"BACKORD", 14, 193, false}, {"SALESLOG", 30, 858, false}, {"EXITOT", 29, 270, false},
    {"TRANSFER", 40, 545, true}, {"PRINT", 1, 161, false},     {"ECOM", 29, 537, true},
    {"LEVELS", 8, 114, false},   {"ADJUST", 8, 105, false},    {"LABELS", 11, 138, false},
    {"SUSPEND", 4, 30, true},    {"XREPORT", 7, 97, false},    {"IMPORTXREPORT", 8, 102, false},
    {"YEAREND", 33, 361, false}, {"POINTS", 6, 18, false},
};

// The width a declared field takes in the file.
uint32_t storedWidth(const LayoutField &f)
{
    switch (f.type) {
    case 'D':
        return 8;
    case 'L':
        return 1;
    case 'M':
        return 10;
    default:
        return f.width;
    }
}

class LayoutsTest : public ::testing::Test
{
  protected:
    testsupport::TempFolder tmp{"tolvane_layouts"};
    ScriptedMessages messages;

    std::string file(const char *layout) const { return tmp.file(std::string(layout) + ".DBF"); }
    QString qfile(const char *layout) const { return QString::fromStdString(file(layout)); }
};

} // namespace

TEST_F(LayoutsTest, EveryLayoutMakesItsTable)
{
    ASSERT_EQ(tableLayouts().size(), std::size(kLayoutCases));
    for (const LayoutCase &c : kLayoutCases) {
        SCOPED_TRACE(c.layout);
        const Layout *layout = findLayout(QString::fromLatin1(c.layout));
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(int(layout->fields.size()), c.fields);

        MKDBF(QString::fromLatin1(c.layout), qfile(c.layout));
        xbase::Table t;
        ASSERT_TRUE(t.open(file(c.layout)).ok());
        EXPECT_EQ(t.recordCount(), 0u);
        ASSERT_EQ(t.fieldCount(), c.fields);
        for (int i = 0; i < t.fieldCount(); ++i) {
            const LayoutField &want = layout->fields[size_t(i)];
            const xbase::FieldInfo &got = t.fieldInfo(i);
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got.name, std::string(want.name).substr(0, 10));
            EXPECT_EQ(got.type, want.type);
            EXPECT_EQ(got.width, storedWidth(want));
            EXPECT_EQ(int(got.decimals), want.type == 'N' ? int(want.decimals) : 0);
            // Every field is found by the name the rest of the system uses.
            EXPECT_EQ(t.fieldIndex(want.name), i);
        }
        EXPECT_EQ(t.recordLength(), c.recordLength);
        EXPECT_TRUE(t.close().ok());
        EXPECT_EQ(std::filesystem::exists(tmp.file(std::string(c.layout) + ".FPT")), c.memo);
    }
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(LayoutsTest, FieldsWorthNotingReadBackAsDeclared)
{
    struct Case {
        const char *layout;
        const char *name; // as the system addresses it
        int position;     // 1-based, in file order
        const char *stored;
        char type;
        uint32_t width;
        int decimals;
    };
    const Case cases[] = {
        {"INV", "WEEKLY", 73, "WEEKLY", 'C', 600, 0},
        {"INV", "LASTYR", 72, "LASTYR", 'C', 150, 0},
        {"INV", "PICPATH", 39, "PICPATH", 'C', 100, 0},
        {"INV", "LASTCOST", 6, "LASTCOST", 'N', 11, 3},
        {"INV", "WEBDELETE", 85, "WEBDELETE", 'L', 1, 0},
        {"ORDER", "LASTSHIP", 11, "LASTSHIP", 'D', 8, 0},
        {"ORDER", "LASTYR", 20, "LASTYR", 'N', 6, 0},
        {"SETUP", "MINIMUM_COIN", 40, "MINIMUM_CO", 'N', 10, 2},
        {"SETUP", "GIFTCARDMAXN", 52, "GIFTCARDMA", 'N', 10, 2},
        {"SETUP", "DP_THRESHO", 26, "DP_THRESHO", 'N', 12, 0},
        {"SETUP", "ACTIVE", 1, "ACTIVE", 'L', 1, 0},
        {"SETUP", "DISC4CASH", 54, "DISC4CASH", 'N', 6, 2},
        {"POINTS", "DPTHRESHOLD", 3, "DPTHRESHOL", 'N', 5, 0},
        {"USERS", "PWCHANGE", 4, "PWCHANGE", 'L', 1, 0},
        {"INVOICE", "CHG2TAXED", 20, "CHG2TAXED", 'L', 1, 0},
        {"CLIENT", "LBILLED", 32, "LBILLED", 'D', 8, 0},
        {"FASTKEYS", "UNITPRICE1", 4, "UNITPRICE1", 'C', 12, 0},
        {"ECOM", "TAX1RATE", 20, "TAX1RATE", 'N', 8, 4},
        {"PRINT", "LINE", 1, "LINE", 'C', 160, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.layout) + "." + c.name);
        if (!std::filesystem::exists(file(c.layout)))
            MKDBF(QString::fromLatin1(c.layout), qfile(c.layout));
        xbase::Table t;
        ASSERT_TRUE(t.open(file(c.layout)).ok());
        const int i = t.fieldIndex(c.name);
        ASSERT_EQ(i, c.position - 1);
        EXPECT_EQ(t.fieldInfo(i).name, c.stored);
        EXPECT_EQ(t.fieldInfo(i).type, c.type);
        EXPECT_EQ(t.fieldInfo(i).width, c.width);
        EXPECT_EQ(int(t.fieldInfo(i).decimals), c.decimals);
    }
    EXPECT_EQ(messages.count(), 0u);
}

// The header check of the damage detection reads a character width over 255
// from the length byte (low) and the decimal byte (high) of the descriptor.
TEST_F(LayoutsTest, WideCharacterFieldUsesBothDescriptorBytes)
{
    MKDBF(QStringLiteral("INV"), qfile("INV"));
    const std::string bytes = testsupport::readAll(file("INV"));
    const size_t descriptor = 32 + 32 * (73 - 1); // WEEKLY is field 73
    ASSERT_GT(bytes.size(), descriptor + 32);
    EXPECT_EQ(bytes.substr(descriptor, 6), std::string("WEEKLY"));
    EXPECT_EQ(bytes[descriptor + 11], 'C');
    EXPECT_EQ(uint8_t(bytes[descriptor + 16]), 600 % 256);
    EXPECT_EQ(uint8_t(bytes[descriptor + 17]), 600 / 256);
}

// An independent reader opens the tables and sees the same structure. It
// refuses character fields wider than 255, so INV (WEEKLY 600) is left out.
TEST_F(LayoutsTest, IndependentReaderOpensTheTables)
{
    QStringList args{QStringLiteral("-c"), QStringLiteral(R"(
import sys, dbf
for path in sys.argv[1:]:
    t = dbf.Table(path)
    t.open()
    print(';'.join(s.upper() for s in t.structure()))
    t.close()
)")};
    QStringList expected;
    for (const LayoutCase &c : kLayoutCases) {
        if (std::string(c.layout) == "INV")
            continue;
        MKDBF(QString::fromLatin1(c.layout), qfile(c.layout));
        args << qfile(c.layout);
        QStringList spec;
        for (const LayoutField &f : findLayout(QString::fromLatin1(c.layout))->fields) {
            const QString name = QString::fromLatin1(f.name).left(10);
            if (f.type == 'C')
                spec << QStringLiteral("%1 C(%2)").arg(name).arg(f.width);
            else if (f.type == 'N')
                spec << QStringLiteral("%1 N(%2,%3)").arg(name).arg(f.width).arg(f.decimals);
            else
                spec << name + ' ' + QChar::fromLatin1(f.type);
        }
        expected << spec.join(';');
    }
    QProcess py;
    py.start(QStringLiteral(TOLVANE_PYTHON), args);
    ASSERT_TRUE(py.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(py.readAllStandardError());
    ASSERT_EQ(py.exitCode(), 0) << err.toStdString();
    const QStringList got =
        QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(got.size(), expected.size()) << err.toStdString();
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].toStdString(), expected[i].toStdString());
}

TEST_F(LayoutsTest, FailuresAreReportedAndLeaveNoFile)
{
    struct Case {
        const char *layout;
        std::string path;
    };
    const Case cases[] = {
        {"inv", file("LOWER")}, // layout names are compared exactly
        {"NOSUCH", file("NOSUCH")},
        {"", file("EMPTY")},
        {"DEPT", tmp.file("missing/DEPT.DBF")}, // folder that does not exist
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        messages.clear();
        const QString path = QString::fromStdString(c.path);
        MKDBF(QString::fromLatin1(c.layout), path);
        EXPECT_FALSE(std::filesystem::exists(c.path));
        ASSERT_EQ(messages.count(), 1u);
        EXPECT_EQ(messages.last().title, QStringLiteral("FILE CREATE ERROR"));
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Failed to create a new data file: \r\r") + path);
        EXPECT_EQ(messages.last().buttons, MessageButtons::Ok);
    }
}

TEST_F(LayoutsTest, ExistingTableIsReplacedByAnEmptyOne)
{
    MKDBF(QStringLiteral("CATEGORY"), qfile("LIST"));
    {
        xbase::Table t;
        ASSERT_TRUE(t.open(file("LIST")).ok());
        ASSERT_TRUE(t.appendBlank().ok());
        ASSERT_TRUE(t.putText("CATEGORY", "TOOLS").ok());
        ASSERT_TRUE(t.close().ok());
    }
    MKDBF(QStringLiteral("DEPT"), qfile("LIST"));
    xbase::Table t;
    ASSERT_TRUE(t.open(file("LIST")).ok());
    EXPECT_EQ(t.recordCount(), 0u);
    ASSERT_EQ(t.fieldCount(), 1);
    EXPECT_EQ(t.fieldInfo(0).name, "DEPT");
    EXPECT_EQ(messages.count(), 0u);
}

TEST_F(LayoutsTest, BareFileNameLandsInTheCurrentFolder)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(tmp.path())));
    MKDBF(QStringLiteral("PRINT"), QStringLiteral("PRNT.DBF"));
    QDir::setCurrent(before);
    EXPECT_TRUE(std::filesystem::exists(tmp.file("PRNT.DBF")));
    EXPECT_EQ(messages.count(), 0u);
}
