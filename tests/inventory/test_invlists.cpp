// The department and category list dialogs from the inventory window's Edit
// menu, over the list tables of the program folder (whose blank names no
// reader lists).
#include <QLineEdit>
#include <QListWidget>

#include <QTest>

#include "inventory/invlists.h"
#include "inventory/invpagestock.h"
#include "invtools_fixture.h"
#include "support/named_child.h"
#include "tables/catalogue.h"

namespace
{

QStringList stored(StoreTable table, const char *field)
{
    DBSERVER t(tablePath(table), true, true);
    t.SetDeleted(true);
    QStringList names;
    for (t.GoTop(); !t.EOF_(); t.Skip())
        if (const QString name = t.FieldGet(QString::fromLatin1(field)).toString().trimmed();
            !name.isEmpty())
            names << name;
    return names;
}

// The department dialog's list and name field, as its resource names them.
QListWidget *list(NAMELISTDIALOG *d)
{
    return testsupport::namedChild<QListWidget>(d, "DEPTLISTBOX");
}
QLineEdit *edit(NAMELISTDIALOG *d)
{
    return testsupport::namedChild<QLineEdit>(d, "SLENEWDEPT");
}

QStringList shown(NAMELISTDIALOG *d)
{
    QStringList names;
    for (int i = 0; i < list(d)->count(); ++i)
        names << list(d)->item(i)->text();
    return names;
}

} // namespace

TEST_F(InventoryToolsTest, TheListDialogsAddDeleteAndRebuildTheirNames)
{
    addItems({{"A1", "Axe", "tools", 0, true},
              {"B2", "Bin", "GARDEN", 0, false},
              {"C3", "Cap", "", 0, true}});
    {
        DBSERVER items(ActiveInventoryFile, true, false);
        items.GoTo(3);
        items.RLock();
        items.FieldPut("CATEGORY", QStringLiteral("Hats"));
        items.Commit();
        items.Unlock();
    }
    open();
    QStringList seen;
    dialogs.then([&](QDialog *dialog) {
        auto *d = qobject_cast<NAMELISTDIALOG *>(dialog);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        seen << shown(d).join(',');
        // Typed letters become capitals; the name takes 13 characters.
        QTest::keyClicks(edit(d), QStringLiteral("shoes and socks"));
        EXPECT_EQ(edit(d)->text(), "SHOES AND SOC");
        d->ADDBUTTON();
        edit(d)->setText(QStringLiteral("SHOES AND SOC"));
        d->ADDBUTTON(); // already there
        seen << shown(d).join(',');
        edit(d)->setText(QStringLiteral("   "));
        EXPECT_FALSE(d->findChild<QWidget *>("ADDBUTTON")->isEnabled());
        list(d)->setCurrentRow(0); // EMPTY: no such record, nothing changes
        d->DELETEBUTTON();
        seen << shown(d).join(',');
        d->QUITBUTTON();
        return d->result();
    });
    window->INVDEPT();
    EXPECT_EQ(seen.join(" | "), "EMPTY | EMPTY,SHOES AND SOC | EMPTY,SHOES AND SOC");
    EXPECT_EQ(stored(StoreTable::Departments, "DEPT"), QStringList{"SHOES AND SOC"});

    // Rebuilt in the flagged view: the flagged items' names alone.
    window->VIEWMARKED();
    messages.answer(MessageReply::Ok);
    dialogs.then([&](QDialog *dialog) {
        auto *d = qobject_cast<NAMELISTDIALOG *>(dialog);
        d->UPDATEFROMINV();
        seen << shown(d).join(',');
        EXPECT_TRUE(d->close()) << "the department list closes by its title bar";
        return d->result();
    });
    window->INVDEPT();
    EXPECT_EQ(seen.last(), "TOOLS          ");
    EXPECT_EQ(stored(StoreTable::Departments, "DEPT"), QStringList{"TOOLS"});

    messages.answer(MessageReply::Ok);
    dialogs.then([&](QDialog *dialog) {
        auto *d = qobject_cast<NAMELISTDIALOG *>(dialog);
        EXPECT_EQ(d->objectName(), "INVENTORYCATS");
        EXPECT_FALSE(d->close()) << "no title-bar close";
        d->UPDATEFROMINV();
        d->QUITBUTTON();
        return d->result();
    });
    window->INVCAT();
    EXPECT_EQ(stored(StoreTable::Categories, "CATEGORY"), QStringList{"HATS"});
}

// The list readers give each stored name once, in capitals and as wide as
// the field; names differ when they differ before their trailing blanks.
TEST_F(InventoryToolsTest, TheListReadersGiveEachNameOnceAsWideAsTheField)
{
    const struct {
        const char *name;
        QStringList stored, listed;
    } cases[] = {
        {"an empty list", {}, {"EMPTY"}},
        {"blank names only", {"", "   "}, {"EMPTY"}},
        {"repeats and a leading blank",
         {"garden", "GARDEN", " Garden", "", "tools"},
         {"GARDEN         ", " GARDEN        ", "TOOLS          "}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const StoreTable table : {StoreTable::Departments, StoreTable::Categories}) {
            const char *field = table == StoreTable::Departments ? "DEPT" : "CATEGORY";
            {
                DBSERVER t(tablePath(table), false);
                ASSERT_TRUE(t.Used());
                t.Zap();
                for (const QString &name : c.stored) {
                    t.Append();
                    t.FieldPut(QString::fromLatin1(field), name);
                }
                t.Commit();
            }
            EXPECT_EQ(table == StoreTable::Departments ? GETDEPARTMENTLIST() : GETCATEGORYLIST(),
                      c.listed)
                << field;
        }
    }
}

// After an import the items' departments join the list in capitals, each
// once; a department of no name is kept as one blank record, which no
// reader lists.
TEST_F(InventoryToolsTest, TheMergeAfterAnImportAddsEachMissingDepartmentOnce)
{
    addItems({{"A1", "Axe", "tools", 0},
              {"B2", "Bin", "", 0},
              {"C3", "Cap", "Tools", 0},
              {"D4", "Dip", "garden", 0},
              {"E5", "Elm", "", 0}});
    {
        DBSERVER t(tablePath(StoreTable::Departments), false);
        t.Append();
        t.FieldPut("DEPT", QStringLiteral("Garden"));
        t.Commit();
    }
    open();
    window->GETDEPTLIST();
    DBSERVER t(tablePath(StoreTable::Departments), true, true);
    t.SetDeleted(true);
    QStringList names;
    for (t.GoTop(); !t.EOF_(); t.Skip())
        names << t.FieldGet("DEPT").toString().trimmed();
    EXPECT_EQ(names, (QStringList{"Garden", "TOOLS", ""}));
}
