#include "tables/boserver.h"

#include "common/globals.h"
#include "tables/layouts.h"

namespace
{

FIELDSPEC boFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    spec.helpContext = QStringLiteral("BO_") + spec.name;
    // The customer number's description is shorter than the stored field.
    if (spec.name == QLatin1String("CUSTNO"))
        spec.length = 7;
    return spec;
}

} // namespace

#define BO_DEFINE_SPEC(name, type, width, decimals)                                                \
    RECORD_FIELD_SPEC_DEFINITION(BO, name, type, width, decimals, boFieldSpec)
LAYOUT_BACKORD_FIELDS(BO_DEFINE_SPEC)
#undef BO_DEFINE_SPEC

BO::BO(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
       const QString &driver)
{
    // A table named by its bare name is the data folder's.
    CDBFPATH = DataFolder;
    CNAME = QStringLiteral("BACKORD.DBF");
    NORDER = 0;
    serverLabel_ = {QStringLiteral("BO"), QStringLiteral("BO"), {}, QStringLiteral("BO")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> boFieldDescriptions()
{
#define BO_LIST_SPEC(name, type, width, decimals) BO_##name(),
    return {LAYOUT_BACKORD_FIELDS(BO_LIST_SPEC)};
#undef BO_LIST_SPEC
}

QList<FIELDSPEC> BO::FIELDDESC() const
{
    return boFieldDescriptions();
}

QList<INDEXENTRY> BO::INDEXLIST() const
{
    return {};
}

#define BO_DEFINE_ACCESSORS(name, type, width, decimals) RECORD_ACCESSOR_DEFINITIONS(BO, name, type)
LAYOUT_BACKORD_FIELDS(BO_DEFINE_ACCESSORS)
#undef BO_DEFINE_ACCESSORS
