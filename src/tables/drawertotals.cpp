#include "tables/drawertotals.h"

#include <array>

#include "common/globals.h"
#include "tables/dbserver.h"
#include "tables/documents.h"

namespace
{

// The first letter of every blank-separated word in upper case, the rest in
// lower case; blanks, trailing ones too, stay as they are.
QString properCase(const QString &text)
{
    QString out = text;
    bool wordStart = true;
    for (QChar &c : out) {
        if (c == QLatin1Char(' ')) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

// The column summed into each row, in row order.
constexpr std::array<const char *, 22> kColumns = {
    "R_CASH",     "R_VISA",     "R_MC",       "R_AMEX",    "R_DISCOVER", "R_STORECD",
    "R_OC",       "R_CHEQUE",   "R_ACCOUNT",  "R_LAYAWAY", "CUSCREDITS", "CH2_GROSS",
    "TAX1_GROSS", "TAX2_GROSS", "PAYOUT",     "PAYIN",     "R_TOTAL",    "R_COGS",
    "NOTAXSALE",  "CUSTCOUNT",  "BOTLRETURN", "AVGSALE",
};

} // namespace

QList<CombinedTotal> COMBINETOTALS(const QList<QStringList> &files)
{
    MOPINIT();

    QList<CombinedTotal> rows;
    for (int slot = 0; slot < 8; ++slot)
        rows.append({properCase(TenderSlotNames.value(slot)), 0});
    rows.append({properCase(TenderSlotNames.value(8)), 0});  // "On Account "
    rows.append({properCase(TenderSlotNames.value(10)), 0}); // "Layaway    "
    rows.append({QStringLiteral("Customer Credits"), 0});
    rows.append({properCase(Charge2Name), 0});
    rows.append({properCase(SaleTax1Name), 0});
    rows.append({properCase(SaleTax2Name), 0});
    for (const char *label :
         {"Cash Pay Out", "Cash Pay In", "Total", "Cost Of Goods Sold", "Non Taxable Sales",
          "Customer Count", "Bottle Return", "Average Sale"})
        rows.append({QString::fromLatin1(label), 0});

    for (const QStringList &entry : files) {
        if (entry.isEmpty())
            continue;
        DBSERVER table(DataFolder + entry.first(), false, false);
        if (!table.Used())
            continue;
        // Field positions once per table; a column the table lacks adds nothing.
        std::array<int, kColumns.size()> positions{};
        for (std::size_t i = 0; i < kColumns.size(); ++i)
            positions[i] = table.FieldPos(QString::fromLatin1(kColumns[i]));
        for (table.GoTop(); !table.EOF_(); table.Skip()) {
            for (std::size_t i = 0; i < kColumns.size(); ++i) {
                if (positions[i] > 0)
                    rows[qsizetype(i)].amount += table.FieldGet(positions[i]).toDouble();
            }
        }
        table.Close();
    }
    return rows;
}
