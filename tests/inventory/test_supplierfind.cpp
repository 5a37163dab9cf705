// The supplier find dialog over a real suppliers table (layout CLIENT, with
// its ten-order index): the field it opens on, the forward scan's matching
// rules, new and continued searches with their messages, Find Prev, typing
// in the table's own order, and the field remembered on Quit.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/globals.h"
#include "common/inifile.h"
#include "inventory/supplierfind.h"
#include "support/named_child.h"
#include "support/scripted_messages.h"
#include "support/test_station.h"
#include "tables/dbserver.h"
#include "tables/mkdbf.h"
#include "tables/reindex.h"

namespace
{

struct Supplier {
    const char *lname;
    const char *company;
    const char *phone;
    const char *email;
};

// Record numbers 1 to 4. Last-name order: Adams (4), Jones (3), Smith (1),
// smithers (2). Company order: Acme Hardware (4), Acme Paints (2), Acme
// Tools (1), Beta Parts (3). E-mail order: info (4), jones (3), orders (2),
// sales (1).
const Supplier kSuppliers[] = {
    {"Smith", "Acme Tools", "(555) 123-4567", "sales@acme.com"},
    {"smithers", "Acme Paints", "555 987 6543", "orders@paints.ca"},
    {"Jones", "Beta Parts", "555-123-0000", "jones@beta.com"},
    {"Adams", "Acme Hardware", "5559876543", "info@acmehardware.com"},
};

class SupplierFindTest : public ::testing::Test
{
  protected:
    TestStation station{"tolvane_supfind"};
    ScriptedMessages messages;
    std::unique_ptr<DBSERVER> suppliers;

    void SetUp() override
    {
        const QString file = station.program(QStringLiteral("SUPPTEST.DBF"));
        const QString index = station.program(QStringLiteral("SUPPTEST.CDX"));
        MKDBF(QStringLiteral("CLIENT"), file);
        {
            DBSERVER t(file, false);
            ASSERT_TRUE(t.Used()) << t.Status().toStdString();
            for (const Supplier &s : kSuppliers) {
                ASSERT_TRUE(t.Append());
                t.FieldPut(QStringLiteral("LNAME"), QString::fromLatin1(s.lname));
                t.FieldPut(QStringLiteral("COMPANY"), QString::fromLatin1(s.company));
                t.FieldPut(QStringLiteral("WORKPHONE"), QString::fromLatin1(s.phone));
                t.FieldPut(QStringLiteral("EMAIL"), QString::fromLatin1(s.email));
            }
            CLIENTREINDEX(t, index);
            ASSERT_FALSE(t.HasStatus()) << t.Status().toStdString();
            t.Commit();
            t.Close();
        }
        suppliers = std::make_unique<DBSERVER>(file, true);
        ASSERT_TRUE(suppliers->Used());
        if (suppliers->OrderCount() == 0) {
            ASSERT_TRUE(suppliers->SetIndex(index));
        }
        ASSERT_TRUE(suppliers->SetOrder(1));
        suppliers->GoTop();
    }

    QString findBy() const
    {
        return SettingsIni->GETSTRING(QStringLiteral("CLIENT"), QStringLiteral("Find By"));
    }
};

TEST_F(SupplierFindTest, OpensOnTheRememberedFieldOrTheTablesOrder)
{
    struct Case {
        const char *findBy; // nullptr: no entry
        int order;
        const char *field;
    };
    const Case cases[] = {
        {"3", 1, "Phone"},         {"4", 2, "Email Address"}, {nullptr, 2, "Company"},
        {nullptr, 1, "Last Name"}, {"0", 2, "Company"},       {"5", 1, "Last Name"},
        {"abc", 7, "Last Name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.findBy ? c.findBy : "none") + " order " +
                     std::to_string(c.order));
        if (c.findBy)
            SettingsIni->WRITESTRING(QStringLiteral("CLIENT"), QStringLiteral("Find By"),
                                     QString::fromLatin1(c.findBy));
        else
            SettingsIni->WRITESTRING(QStringLiteral("CLIENT"), QStringLiteral("Find By"), {});
        suppliers->SetOrder(c.order);
        SUPPLIERFINDDIALOG dialog(nullptr, suppliers.get());
        EXPECT_EQ(testsupport::namedChild<QComboBox>(&dialog, "SEARCHLISTBOX")->currentText(),
                  QString::fromLatin1(c.field));
        EXPECT_FALSE(testsupport::namedChild<QPushButton>(&dialog, "FINDNEXTBUTTON")->isEnabled());
        EXPECT_FALSE(testsupport::namedChild<QPushButton>(&dialog, "FINDPREVBUTTON")->isEnabled());
    }
}

TEST_F(SupplierFindTest, TheForwardScanMatchesEachFieldByItsRule)
{
    struct Case {
        const char *field;
        const char *text; // upper case, as the dialog passes it
        quint32 recno;    // 0: no match, the table at its end
    };
    // Scanned from the top of the last-name order: Adams, Jones, Smith,
    // smithers.
    const Case cases[] = {
        {"Last Name", "SMITH", 1},
        {"Last Name", "SMITHE  ", 2}, // trailing blanks do not count
        {"Last Name", "MITH", 0},     // a prefix, not anywhere
        {"Company", "BETA", 3},
        {"Phone", "987-6543", 4}, // digits only, within the phone's digits
        {"Phone", "(555)123", 3},
        {"Phone", "NONE", 0},         // no digit: no match
        {"Email Address", "ACME", 4}, // anywhere in the address
        {"Email Address", "@PAINTS", 2},
        {"Fax", "555", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        suppliers->GoTop();
        const bool found =
            MYCLIENTLOCATE(QString::fromLatin1(c.field), QString::fromLatin1(c.text), *suppliers);
        EXPECT_EQ(found, c.recno != 0);
        if (c.recno)
            EXPECT_EQ(suppliers->RecNo(), c.recno);
        else
            EXPECT_TRUE(suppliers->EOF_());
    }
    EXPECT_EQ(NUMBERSONLY(QStringLiteral("(555) 12-3a4")), QStringLiteral("555123"
                                                                          "4"));
}

TEST_F(SupplierFindTest, ANewSearchSeeksInTheFieldsOrderOrReportsAndStays)
{
    struct Case {
        const char *field;
        const char *typed;
        quint32 recno; // 0: not found
        int order;     // the order left on the table
    };
    const Case cases[] = {
        {"Last Name", "smi", 1, 1},        {"Company", "acme", 4, 2},
        {"Email Address", "orders", 2, 7}, // begins with the text
        {"Email Address", "acme", 0, 7},   // a new e-mail search is a seek: no match
        {"Phone", "555 987", 4, 1},        // Adams before smithers: the table's order
        {"Company", "zeta", 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        messages.clear();
        suppliers->SetOrder(1);
        suppliers->GoTo(3);
        SUPPLIERFINDDIALOG dialog(nullptr, suppliers.get());
        testsupport::namedChild<QComboBox>(&dialog, "SEARCHLISTBOX")
            ->setCurrentText(QString::fromLatin1(c.field));
        QTest::keyClicks(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"),
                         QString::fromLatin1(c.typed));
        EXPECT_TRUE(testsupport::namedChild<QPushButton>(&dialog, "FINDNEXTBUTTON")->isEnabled());
        const quint32 before = suppliers->RecNo();
        EXPECT_EQ(dialog.FINDNEXTBUTTON(), c.recno != 0);
        EXPECT_EQ(suppliers->OrderNumber(), c.order);
        if (c.recno) {
            EXPECT_EQ(suppliers->RecNo(), c.recno);
            EXPECT_EQ(messages.count(), 0u) << boxTexts(messages);
            EXPECT_TRUE(
                testsupport::namedChild<QPushButton>(&dialog, "FINDPREVBUTTON")->isEnabled());
        } else {
            EXPECT_EQ(suppliers->RecNo(), before);
            ASSERT_EQ(messages.count(), 1u);
            EXPECT_EQ(messages.last().title, QStringLiteral("FIND"));
            EXPECT_EQ(messages.last().icon, MessageIcon::Warning);
            EXPECT_EQ(messages.last().text, QStringLiteral("No client record found with ") +
                                                QString::fromLatin1(c.typed).toUpper() +
                                                QStringLiteral(" in the ") +
                                                QString::fromLatin1(c.field));
        }
    }
}

TEST_F(SupplierFindTest, FindNextWalksTheMatchesThenEndsTheSearch)
{
    suppliers->SetOrder(2);
    SUPPLIERFINDDIALOG dialog(nullptr, suppliers.get());
    ASSERT_EQ(testsupport::namedChild<QComboBox>(&dialog, "SEARCHLISTBOX")->currentText(),
              QStringLiteral("Company"));
    dialog.show();
    QTest::keyClicks(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"),
                     QStringLiteral("acme"));
    QList<quint32> walked;
    while (dialog.isVisible() && walked.size() < 5) {
        if (!dialog.FINDNEXTBUTTON())
            break;
        walked << suppliers->RecNo();
    }
    EXPECT_EQ(walked, (QList<quint32>{4, 2, 1})); // company order
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(messages.count(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.last().title, QStringLiteral("END OF SEARCH"));
    EXPECT_EQ(messages.last().text, QStringLiteral("No more matching client records found."));
    EXPECT_EQ(suppliers->RecNo(), 1u); // back on the last one found
}

TEST_F(SupplierFindTest, FindPrevStepsBackOnceAndAnotherFieldStartsAfresh)
{
    SUPPLIERFINDDIALOG dialog(nullptr, suppliers.get());
    testsupport::namedChild<QComboBox>(&dialog, "SEARCHLISTBOX")
        ->setCurrentText(QStringLiteral("Email Address"));
    QTest::keyClicks(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"), QStringLiteral("o"));
    suppliers->GoTo(1);
    ASSERT_TRUE(dialog.FINDNEXTBUTTON()); // seek "O": orders@ (2)
    ASSERT_EQ(suppliers->RecNo(), 2u);
    ASSERT_TRUE(dialog.FINDNEXTBUTTON()); // continued, anywhere: sales@acme.cOm (1)
    ASSERT_EQ(suppliers->RecNo(), 1u);
    dialog.FINDPREVBUTTON();
    EXPECT_EQ(suppliers->RecNo(), 2u);
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&dialog, "FINDPREVBUTTON")->isEnabled());
    dialog.FINDPREVBUTTON();
    EXPECT_EQ(suppliers->RecNo(), 2u);

    // Another field: a new search, not a continuation, so a miss is reported
    // under "FIND" and the dialog stays open.
    dialog.show();
    testsupport::namedChild<QComboBox>(&dialog, "SEARCHLISTBOX")
        ->setCurrentText(QStringLiteral("Phone"));
    EXPECT_FALSE(dialog.FINDNEXTBUTTON()); // no digit in "O" matches no phone
    ASSERT_EQ(messages.count(), 1u) << boxTexts(messages);
    EXPECT_EQ(messages.last().title, QStringLiteral("FIND"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(suppliers->RecNo(), 2u);
}

TEST_F(SupplierFindTest, TypingMovesTheTableOnlyInTheChosenFieldsOrder)
{
    SUPPLIERFINDDIALOG dialog(nullptr, suppliers.get());
    ASSERT_EQ(testsupport::namedChild<QComboBox>(&dialog, "SEARCHLISTBOX")->currentText(),
              QStringLiteral("Last Name"));
    const struct {
        char key;
        quint32 recno;
    } steps[] = {{'s', 1}, {'m', 1}, {'i', 1}, {'t', 1}, {'h', 1}, {'e', 2}};
    for (const auto &step : steps) {
        QTest::keyClick(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"), step.key);
        EXPECT_EQ(suppliers->RecNo(), step.recno)
            << testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE")->text().toStdString();
    }
    EXPECT_TRUE(testsupport::namedChild<QPushButton>(&dialog, "FINDPREVBUTTON")->isEnabled());

    // E-mail in last-name order: typing only goes to the first record.
    testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE")->clear();
    testsupport::namedChild<QComboBox>(&dialog, "SEARCHLISTBOX")
        ->setCurrentText(QStringLiteral("Email Address"));
    suppliers->GoTo(2);
    QTest::keyClicks(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"),
                     QStringLiteral("sal"));
    EXPECT_EQ(suppliers->RecNo(), 4u);
}

// The supplier window follows the table's notices: typing tells it of a
// supplier found and of nothing else, and a text no last name begins with
// leaves the table on the supplier the window shows.
TEST_F(SupplierFindTest, TypingTellsTheSupplierWindowOnlyOfASupplierFound)
{
    // On Smith, where neither the top of the last-name order (Adams) nor the
    // place a search for "B" lands on (Jones) lies.
    suppliers->GoTo(1);
    SUPPLIERFINDDIALOG dialog(nullptr, suppliers.get());
    QList<quint32> shown;
    QObject listening; // the notices heard while the test runs
    QObject::connect(suppliers.get(), &DBSERVER::notice, &listening,
                     [&](int code, const QVariant &) {
                         if (code != DBSERVER::NoticeIntentToMove)
                             shown << suppliers->RecNo();
                     });
    QTest::keyClick(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"), 'b');
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(suppliers->RecNo(), 1u);
    EXPECT_FALSE(testsupport::namedChild<QPushButton>(&dialog, "FINDPREVBUTTON")->isEnabled());

    testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE")->setText(QStringLiteral("jones"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 3u);
    EXPECT_EQ(suppliers->RecNo(), 3u);
    EXPECT_TRUE(testsupport::namedChild<QPushButton>(&dialog, "FINDPREVBUTTON")->isEnabled());
}

TEST_F(SupplierFindTest, QuitRemembersTheChosenField)
{
    struct Case {
        const char *field;
        bool escape;
        const char *stored;
    };
    const Case cases[] = {
        {"Email Address", false, "4"}, {"Phone", true, "3"}, {"Last Name", false, "1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        SUPPLIERFINDDIALOG dialog(nullptr, suppliers.get());
        dialog.show();
        testsupport::namedChild<QComboBox>(&dialog, "SEARCHLISTBOX")
            ->setCurrentText(QString::fromLatin1(c.field));
        if (c.escape)
            QTest::keyClick(testsupport::namedChild<QLineEdit>(&dialog, "SEARCHSLE"),
                            Qt::Key_Escape);
        else
            dialog.findChild<QPushButton *>(QStringLiteral("CANCELBUTTON"))->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(findBy(), QString::fromLatin1(c.stored));
    }
}

} // namespace
