#include "tables/inventoryserver.h"

#include <QFileInfo>

#include "common/globals.h"
#include "platform/paths.h"
#include "tables/reindex.h"

INVENTORYSERVER::INVENTORYSERVER(const QString &file, std::optional<bool> shared,
                                 std::optional<bool> readOnly, const QString &driver)
{
    CDBFPATH.clear();
    CNAME = QStringLiteral("POSINV.DBF");
    LSHAREDMODE = true;
    NORDER = 1;
    keepsNetworkPaths_ = true;
    serverLabel_ = {QStringLiteral("INVENTORYSERVER"),
                    QStringLiteral("InventoryServer"),
                    {},
                    QStringLiteral("InventoryServer")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

void INVENTORYSERVER::PREINIT()
{
    CNAME = ActiveInventoryFile;
}

void INVENTORYSERVER::POSTINIT()
{
    if (!Used())
        return;
    // The class names its index file "POSINV.CDX". When the table opened is
    // another location's inventory (ABCINV.DBF beside POSINV.DBF), that name
    // finds the other table's index, whose keys point into a different
    // table, and every write would then change the other table's index.
    // Only the table's own index is kept; the order selected stays the same
    // by number (the own index's orders come first, so it was one of them).
    const QString own = QFileInfo(indexFileOf(FileSpec())).absoluteFilePath();
    const xbase::Workarea &wa = workarea();
    bool foreign = false;
    for (int order = 1; order <= wa.orderCount(); ++order) {
        const QString path =
            QFileInfo(QString::fromStdString(wa.orderInfo(order).indexPath)).absoluteFilePath();
        if (path.compare(own, Qt::CaseInsensitive) != 0)
            foreign = true;
    }
    if (!foreign)
        return;
    const int selected = wa.order();
    ClearIndex();
    const QString ownFound = platform::findFile(own);
    if (!ownFound.isEmpty())
        SetIndex(ownFound);
    SetOrder(selected <= OrderCount() ? selected : 0);
    GoTop();
}

QList<FIELDSPEC> INVENTORYSERVER::FIELDDESC() const
{
    return inventoryFieldSpecs();
}

QList<INDEXENTRY> INVENTORYSERVER::INDEXLIST() const
{
    const auto tags = [](const char *first) {
        return QList<INDEXTAG>{
            {QString::fromLatin1(first), QStringLiteral("UPPER(PROD)")},
            {QStringLiteral("PLU"), QStringLiteral("UPPER(PLU)")},
            {QStringLiteral("DEPT"), QStringLiteral("UPPER(DEPT)+UPPER(PLU)")},
            {QStringLiteral("SUPPLIER"), QStringLiteral("UPPER(SUPPLIER)+UPPER(PLU)")},
            {QStringLiteral("YTDTOTAL"), QStringLiteral("YTDTOTAL")},
        };
    };
    // The first entry's folder, C:\Tolvane 30\, is the one the class was
    // written in; no station has it, so it is looked for and never found.
    return {
        {QStringLiteral("POSINV.CDX"), QStringLiteral("C:\\Tolvane 30\\"), tags("POSINV")},
        {QStringLiteral("TSTINV"), {}, tags("TSTINV")},
    };
}

#define INVENTORY_DEFINE_ACCESSORS(name, type, width, decimals)                                    \
    RECORD_ACCESSOR_DEFINITIONS(INVENTORYSERVER, name, type)
LAYOUT_INV_NAMED_FIELDS(INVENTORY_DEFINE_ACCESSORS)
#undef INVENTORY_DEFINE_ACCESSORS

double stockValueCost(double averageCost, double lastCost)
{
    return averageCost != 0 ? averageCost : lastCost;
}
