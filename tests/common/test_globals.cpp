// The location code of an inventory file's name, as report headings and the
// register's documents name the location.
#include <gtest/gtest.h>

#include "common/globals.h"

namespace
{

TEST(InventoryFileLocation, ThreeCharactersBeforeTheFirstInvInCapitals)
{
    const struct {
        const char *file;
        const char *code;
    } cases[] = {
        {"/store/POS/POSINV.DBF", "POS"},
        {"/store/abc/abcinv.dbf", "ABC"},
        {"/store/INVENTORY/XYZINV.DBF", "XYZ"}, // the folder's name is not looked at
        {"/store/ABINV.DBF", ""},
        {"/store/POS.DBF", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inventoryFileLocation(QString::fromLatin1(c.file)).toStdString(), c.code)
            << c.file;
    resetProgramValues();
    ActiveInventoryFile = QStringLiteral("/store/NTH/nthINV.DBF");
    EXPECT_EQ(activeInventoryLocation().toStdString(), "NTH");
    resetProgramValues();
}

} // namespace
