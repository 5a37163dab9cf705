/*
 * Expands the one field list of the purchase-order layout into descriptions, accessors, a lookup
 * by name and the list FIELDDESC returns, so a field added to that list reaches all four. The
 * constructor sets the class's defaults and then opens the table.
 */
#include "tables/poserver.h"

#include "tables/layouts.h"

namespace
{

// A field's description: its caption is the name with only the first letter
// a capital, its help context the description class's name.
FIELDSPEC poSpec(const LayoutField &field)
{
    // ORDQTY, for example, gets the caption "Ordqty" and the help context "POServer_ORDQTY".
    FIELDSPEC spec;
    spec.name = QString::fromLatin1(field.name);
    spec.caption = spec.name.left(1) + spec.name.mid(1).toLower();
    spec.helpContext = QStringLiteral("POServer_") + spec.name;
    spec.type = field.type;
    spec.length = field.width;
    spec.decimals = field.decimals;
    return spec;
}

} // namespace

#define PO_DEFINE_SPEC(name, type, width, decimals)                                                \
    RECORD_FIELD_SPEC_DEFINITION(POSERVER, name, type, width, decimals, poSpec)
LAYOUT_PO_NAMED_FIELDS(PO_DEFINE_SPEC)
#undef PO_DEFINE_SPEC

#define PO_DEFINE_ACCESSORS(name, type, width, decimals)                                           \
    RECORD_ACCESSOR_DEFINITIONS(POSERVER, name, type)
LAYOUT_PO_NAMED_FIELDS(PO_DEFINE_ACCESSORS)
#undef PO_DEFINE_ACCESSORS

FIELDSPEC poFieldSpec(const QString &field)
{
#define PO_FIND_SPEC(name, type, width, decimals)                                                  \
    if (field.compare(QLatin1String(#name), Qt::CaseInsensitive) == 0)                             \
        return POSERVER_##name();
    // Becomes one comparison per described field, so "plu" finds PLU whatever its case, and
    // SUPPLIERID falls through to the empty description.
    LAYOUT_PO_NAMED_FIELDS(PO_FIND_SPEC)
#undef PO_FIND_SPEC
    return {};
}

POSERVER::POSERVER(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
                   const QString &driver)
{
    CDBFPATH.clear();
    CNAME = QStringLiteral("PO.DBF");
    LSHAREDMODE = false;
    NORDER = 0;
    keepsNetworkPaths_ = true;
    serverLabel_ = {
        QStringLiteral("POSERVER"), QStringLiteral("POServer"), {}, QStringLiteral("POServer")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    // Comes last because the names, modes and driver set above must be in place before the table
    // is opened.
    init(file, shared, readOnly);
}

QList<FIELDSPEC> POSERVER::FIELDDESC() const
{
    QList<FIELDSPEC> specs;
#define PO_LIST_SPEC(name, type, width, decimals) specs.append(POSERVER_##name());
    LAYOUT_PO_NAMED_FIELDS(PO_LIST_SPEC)
#undef PO_LIST_SPEC
    return specs;
}

bool isPurchaseOrderTable(const DBSERVER &table)
{
    // Fields count from 1, and a table that is not open is never asked for its field name.
    return table.Used() && table.FieldName(1) == QLatin1String("ORDQTY");
}
