#include "tables/adjustserver.h"

#include "common/globals.h"
#include "tables/layouts.h"

namespace
{

// A field's description as the layout gives it, with the help context of its
// label: the description's class name ("SERV_ADJUST_PLU").
FIELDSPEC adjustFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    spec.helpContext = QStringLiteral("SERV_ADJUST_") + spec.name;
    return spec;
}

} // namespace

#define ADJUST_DEFINE_SPEC(name, type, width, decimals)                                            \
    RECORD_FIELD_SPEC_DEFINITION(SERV_ADJUST, name, type, width, decimals, adjustFieldSpec)
LAYOUT_ADJUST_FIELDS(ADJUST_DEFINE_SPEC)
#undef ADJUST_DEFINE_SPEC

SERV_ADJUST::SERV_ADJUST(const QString &file, std::optional<bool> shared,
                         std::optional<bool> readOnly, const QString &driver)
{
    // The work table is the data folder's, as the count adjustment keeps it,
    // and a bare name is looked for there, so the class's own folder is the
    // data folder rather than the current one.
    CDBFPATH = DataFolder;
    CNAME = QStringLiteral("ADJUST.DBF");
    // Opened shared or not as the program-wide default says.
    LSHAREDMODE.reset();
    NORDER = 1;
    serverLabel_ = {QStringLiteral("SERV_ADJUST"),
                    QStringLiteral("SERV_ADJUST"),
                    {},
                    QStringLiteral("SERV_ADJUST")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> SERV_ADJUST::FIELDDESC() const
{
#define ADJUST_LIST_SPEC(name, type, width, decimals) SERV_ADJUST_##name(),
    return {LAYOUT_ADJUST_FIELDS(ADJUST_LIST_SPEC)};
#undef ADJUST_LIST_SPEC
}

QList<INDEXENTRY> SERV_ADJUST::INDEXLIST() const
{
    return {{QStringLiteral("ADJUST"),
             {},
             {{QStringLiteral("ADJUST"), QStringLiteral("UPPER(PROD)")},
              {QStringLiteral("PLU"), QStringLiteral("UPPER(PLU)")}}}};
}

#define ADJUST_DEFINE_ACCESSORS(name, type, width, decimals)                                       \
    RECORD_ACCESSOR_DEFINITIONS(SERV_ADJUST, name, type)
LAYOUT_ADJUST_FIELDS(ADJUST_DEFINE_ACCESSORS)
#undef ADJUST_DEFINE_ACCESSORS
