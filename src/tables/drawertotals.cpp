/*
 * Adds the drawer records of several tables into one list of 22 labelled amounts, and ties tender
 * slots to their table columns. It also defines the EXITOT table class, whose field descriptions
 * and accessors are all generated from one layout list. The combined rows depend on position: the
 * column array and the label list must keep the same order. Slot lookup by name reads
 * TenderSlotNames as it stands, while combining refreshes it first through MOPINIT.
 */
#include "tables/drawertotals.h"

#include <array>

#include "common/globals.h"
#include "common/text.h"
#include "tables/dbserver.h"
#include "tables/documents.h"
#include "tables/layouts.h"

namespace
{

// A field's description as the layout gives it; its label opens the help at
// its description class's name.
FIELDSPEC drawerFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    spec.helpContext = QStringLiteral("EXITOT_") + spec.name;
    return spec;
}

// The column summed into each row, in row order.
constexpr std::array<const char *, 22> kColumns = {
    "R_CASH",     "R_VISA",     "R_MC",       "R_AMEX",    "R_DISCOVER", "R_STORECD",
    "R_OC",       "R_CHEQUE",   "R_ACCOUNT",  "R_LAYAWAY", "CUSCREDITS", "CH2_GROSS",
    "TAX1_GROSS", "TAX2_GROSS", "PAYOUT",     "PAYIN",     "R_TOTAL",    "R_COGS",
    "NOTAXSALE",  "CUSTCOUNT",  "BOTLRETURN", "AVGSALE",
};

// Slot n sits at index n - 1. Slot 9 is the account column; quotes and layaways have no entry
// here.
constexpr std::array<const char *, 9> kSlotColumns = {
    "R_CASH",    "R_VISA", "R_MC",     "R_AMEX",    "R_DISCOVER",
    "R_STORECD", "R_OC",   "R_CHEQUE", "R_ACCOUNT",
};

} // namespace

QString drawerSlotColumn(int slot)
{
    // The range test comes before the subtraction, so slot 0 or 10 gives an empty text instead of
    // reading outside the array; slot 9 gives R_ACCOUNT.
    return slot >= 1 && slot <= int(kSlotColumns.size())
               ? QString::fromLatin1(kSlotColumns[std::size_t(slot - 1)])
               : QString();
}

int drawerSlotOf(const QString &method, bool ignoreCase)
{
    QString text = method.trimmed();
    if (ignoreCase)
        text = text.toUpper();
    // The lowest slot whose name occurs anywhere in the method text wins. With slot 2 named
    // "Visa", the method "Visa Gold" gives 2; with no match the result is 0.
    for (int slot = 1; slot <= int(kSlotColumns.size()); ++slot) {
        QString name = TenderSlotNames.value(slot - 1).trimmed();
        // An empty name is contained in every text and would match at once, so it must be skipped.
        // The placeholder is tested before upper-casing, while it still has its mixed-case
        // spelling.
        if (name.isEmpty() || name == QLatin1String("Empty"))
            continue;
        if (ignoreCase)
            name = name.toUpper();
        if (text.contains(name))
            return slot;
    }
    return 0;
}

#define EXITOT_DEFINE_SPEC(name, type, width, decimals)                                            \
    RECORD_FIELD_SPEC_DEFINITION(EXITOT, name, type, width, decimals, drawerFieldSpec)
// One expansion per layout field, each passing drawerFieldSpec so that the field gets its own help
// context.
LAYOUT_EXITOT_FIELDS(EXITOT_DEFINE_SPEC)
#undef EXITOT_DEFINE_SPEC

EXITOT::EXITOT(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
               const QString &driver)
{
    // The defaults are in place before init runs; an empty driver argument leaves XDRIVER as it
    // was.
    CDBFPATH.clear();
    CNAME = QStringLiteral("TOTAL001.DBF");
    LSHAREDMODE = true;
    NORDER = 0;
    serverLabel_ = {
        QStringLiteral("EXITOT"), QStringLiteral("EXITOT"), {}, QStringLiteral("EXITOT")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> EXITOT::FIELDDESC() const
{
#define EXITOT_LIST_SPEC(name, type, width, decimals) EXITOT_##name(),
    // Each expansion ends with a comma, which a braced list allows after its last element, so the
    // fields keep layout order.
    return {LAYOUT_EXITOT_FIELDS(EXITOT_LIST_SPEC)};
#undef EXITOT_LIST_SPEC
}

QList<INDEXENTRY> EXITOT::INDEXLIST() const
{
    return {};
}

#define EXITOT_DEFINE_ACCESSORS(name, type, width, decimals)                                       \
    RECORD_ACCESSOR_DEFINITIONS(EXITOT, name, type)
LAYOUT_EXITOT_FIELDS(EXITOT_DEFINE_ACCESSORS)
#undef EXITOT_DEFINE_ACCESSORS

namespace
{

// The 22 rows with their labels and no amounts.
QList<CombinedTotal> emptyCombinedRows()
{
    // Must run before the labels are read, so that they follow the current TenderNames.
    MOPINIT();

    QList<CombinedTotal> rows;
    for (int slot = 0; slot < 8; ++slot)
        rows.append({properCase(TenderSlotNames.value(slot)), 0});
    rows.append({properCase(TenderSlotNames.value(8)), 0});  // "On Account "
    // Index 9 is the price quote slot, which has no column to sum, so the labels jump from 8 to
    // 10.
    rows.append({properCase(TenderSlotNames.value(10)), 0}); // "Layaway    "
    rows.append({QStringLiteral("Customer Credits"), 0});
    rows.append({properCase(Charge2Name), 0});
    rows.append({properCase(SaleTax1Name), 0});
    rows.append({properCase(SaleTax2Name), 0});
    for (const char *label :
         {"Cash Pay Out", "Cash Pay In", "Total", "Cost Of Goods Sold", "Non Taxable Sales",
          "Customer Count", "Bottle Return", "Average Sale"})
        rows.append({QString::fromLatin1(label), 0});
    return rows;
}

void addTable(QList<CombinedTotal> &rows, DBSERVER &table)
{
    // Field positions once per table; a column the table lacks adds nothing.
    std::array<int, kColumns.size()> positions{};
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        positions[i] = table.FieldPos(QString::fromLatin1(kColumns[i]));
    for (table.GoTop(); !table.EOF_(); table.Skip()) {
        // Index i is both column and row: i = 9 adds R_LAYAWAY to the layaway row. A row added to
        // one list needs its partner at the same place in the other.
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            if (positions[i] > 0)
                rows[qsizetype(i)].amount += table.FieldGet(positions[i]).toDouble();
        }
    }
}

} // namespace

QList<CombinedTotal> COMBINETOTALS(const QList<DBSERVER *> &tables)
{
    QList<CombinedTotal> rows = emptyCombinedRows();
    for (DBSERVER *table : tables) {
        // Null and unopened tables are passed over, so an empty list still gives all 22 rows with
        // 0. A table listed twice is counted twice.
        if (table && table->Used())
            addTable(rows, *table);
    }
    return rows;
}
