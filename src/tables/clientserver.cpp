#include "tables/clientserver.h"

#include "tables/layouts.h"

namespace
{

FIELDSPEC clientFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    // The customer number's description is one shorter than the field.
    if (spec.name == QLatin1String("CUSTNO"))
        spec.length = 10;
    return spec;
}

} // namespace

#define CLIENT_DEFINE_SPEC(name, type, width, decimals)                                            \
    RECORD_FIELD_SPEC_DEFINITION(CLIENTSERVER, name, type, width, decimals, clientFieldSpec)
LAYOUT_CLIENT_FIELDS(CLIENT_DEFINE_SPEC)
#undef CLIENT_DEFINE_SPEC

QString clientFieldHelpContext(const QString &field)
{
    return QStringLiteral("ClientServer_") + field;
}

CLIENTSERVER::CLIENTSERVER(const QString &file, std::optional<bool> shared,
                           std::optional<bool> readOnly, const QString &driver)
{
    CDBFPATH.clear();
    CNAME = QStringLiteral("clients.dbf");
    LSHAREDMODE = true;
    NORDER = 1;
    keepsNetworkPaths_ = true;
    serverLabel_ = {QStringLiteral("CLIENTSERVER"),
                    QStringLiteral("ClientServer"),
                    {},
                    QStringLiteral("ClientServer")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> CLIENTSERVER::FIELDDESC() const
{
    QList<FIELDSPEC> specs;
#define CLIENT_LIST_SPEC(name, type, width, decimals)                                              \
    if (QLatin1String(#name) != QLatin1String("EMAIL"))                                            \
        specs.append(CLIENTSERVER_##name());                                                       \
    if (QLatin1String(#name) == QLatin1String("PR"))                                               \
        specs.append(CLIENTSERVER_EMAIL());
    LAYOUT_CLIENT_FIELDS(CLIENT_LIST_SPEC)
#undef CLIENT_LIST_SPEC
    return specs;
}

QList<INDEXENTRY> CLIENTSERVER::INDEXLIST() const
{
    const auto tag = [](const char *name, const char *key) {
        return INDEXTAG{QString::fromLatin1(name), QString::fromLatin1(key)};
    };
    return {
        {QStringLiteral("CLIENTS"),
         {},
         {tag("CLIENTS", "UPPER(LNAME)"), tag("COMPANY", "UPPER(COMPANY)"),
          tag("CUSTNO", "UPPER(CUSTNO)"), tag("ZIP", "UPPER(ZIP)"),
          tag("STATE", "UPPER(STATE+CITY)"), tag("LASTPURCHA", "DESCEND(LPURCHASE)"),
          tag("EMAIL", "UPPER(EMAIL)")}},
        {QStringLiteral("CLIENT2"),
         {},
         {tag("CLIENT2", "UPPER(LNAME)"), tag("COMPANY", "UPPER(COMPANY)"),
          tag("CUSTNO", "UPPER(CUSTNO)"), tag("HOMEPHONE", "HOMEPHONE"),
          tag("EMAIL", "UPPER(EMAIL)")}},
    };
}

#define CLIENT_DEFINE_ACCESSORS(name, type, width, decimals)                                       \
    RECORD_ACCESSOR_DEFINITIONS(CLIENTSERVER, name, type)
LAYOUT_CLIENT_FIELDS(CLIENT_DEFINE_ACCESSORS)
#undef CLIENT_DEFINE_ACCESSORS
