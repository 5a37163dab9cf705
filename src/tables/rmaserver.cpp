/*
 * Expands one field list, LAYOUT_RMA_FIELDS, three times: into a description for each field, into
 * the list FIELDDESC() returns, and into the accessors, so that the three stay in step.
 * Descriptions are built with rmaFieldSpec(), and the constructor sets the table's defaults before
 * it opens anything.
 */
#include "tables/rmaserver.h"

#include "common/globals.h"
#include "tables/layouts.h"

namespace
{

FIELDSPEC rmaFieldSpec(const LayoutField &field)
{
    // The layout's spec comes first: the help context and the overrides below all depend on its
    // name.
    FIELDSPEC spec = layoutFieldSpec(field);
    spec.helpContext = QStringLiteral("RMAServer_") + spec.name;
    if (spec.name == QLatin1String("CUST_RDATE"))
        spec.caption = QStringLiteral("Cust Rdatde");
    else if (spec.name == QLatin1String("SUPP_RDATE"))
        spec.caption = QStringLiteral("Supp Rmadatd");
    else if (spec.name == QLatin1String("SET_TYPE"))
        spec.length = 12;
    return spec;
}

} // namespace

#define RMA_DEFINE_SPEC(name, type, width, decimals)                                               \
    RECORD_FIELD_SPEC_DEFINITION(RMASERVER, name, type, width, decimals, rmaFieldSpec)
LAYOUT_RMA_FIELDS(RMA_DEFINE_SPEC)
#undef RMA_DEFINE_SPEC

RMASERVER::RMASERVER(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
                     const QString &driver)
{
    CDBFPATH = ProgramFolder;
    CNAME = QStringLiteral("RMA.DBF");
    NORDER = 0;
    keepsNetworkPaths_ = true;
    serverLabel_ = {
        QStringLiteral("RMASERVER"), QStringLiteral("RMAServer"), {}, QStringLiteral("RMAServer")};
    // An empty driver leaves XDRIVER as it was. Either way it is settled before init(), which is
    // not given the driver.
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> RMASERVER::FIELDDESC() const
{
#define RMA_LIST_SPEC(name, type, width, decimals) RMASERVER_##name(),
    return {LAYOUT_RMA_FIELDS(RMA_LIST_SPEC)};
#undef RMA_LIST_SPEC
}

QList<INDEXENTRY> RMASERVER::INDEXLIST() const
{
    return {};
}

#define RMA_DEFINE_ACCESSORS(name, type, width, decimals)                                          \
    RECORD_ACCESSOR_DEFINITIONS(RMASERVER, name, type)
LAYOUT_RMA_FIELDS(RMA_DEFINE_ACCESSORS)
#undef RMA_DEFINE_ACCESSORS
