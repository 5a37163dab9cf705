/*
 * Builds the shift table's descriptions, field list and accessors from the one list
 * LAYOUT_STAFF_FIELDS, so their names and order agree. The descriptions pass through one function
 * that adjusts a caption and two pictures, and staffFieldSpec picks one by name at run time. The
 * constructor fills in the settings first and opens the table last.
 */
#include "tables/staff.h"

#include "tables/layouts.h"

namespace
{
FIELDSPEC describeStaffField(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    if (spec.name == QLatin1String("COMMISSION"))
        spec.caption = QStringLiteral("Commissionsn");
    else if (spec.name == QLatin1String("USERNAM"))
        spec.picture = QString(15, QLatin1Char('!'));
    else if (spec.name == QLatin1String("HOURS"))
        spec.picture = QStringLiteral("99999.99");
    return spec;
}
} // namespace

#define STAFF_DEFINE_SPEC(name, type, width, decimals)                                             \
    RECORD_FIELD_SPEC_DEFINITION(STAFF, name, type, width, decimals, describeStaffField)
LAYOUT_STAFF_FIELDS(STAFF_DEFINE_SPEC)
#undef STAFF_DEFINE_SPEC

FIELDSPEC staffFieldSpec(const QString &field)
{
    const QString name = field.trimmed().toUpper();
// Each field becomes one test that returns on a match. The parameter is fieldName because one
// called name would also replace the local variable in the comparison. Layout names must be in
// capitals to match.
#define STAFF_SPEC_OF(fieldName, type, width, decimals)                                            \
    if (name == QLatin1String(#fieldName))                                                         \
        return STAFF_##fieldName();
    LAYOUT_STAFF_FIELDS(STAFF_SPEC_OF)
#undef STAFF_SPEC_OF
    return {};
}

STAFF::STAFF(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
             const QString &driver)
{
    CDBFPATH.clear();
    CNAME = QStringLiteral("STAFF.DBF");
    // Left without a value, where SETUP fixes shared mode, so the program's default can decide.
    LSHAREDMODE.reset();
    NORDER = 0;
    serverLabel_ = {QStringLiteral("STAFF"), QStringLiteral("STAFF"), {}, QStringLiteral("STAFF")};
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> STAFF::FIELDDESC() const
{
#define STAFF_LIST_SPEC(name, type, width, decimals) STAFF_##name(),
    return {LAYOUT_STAFF_FIELDS(STAFF_LIST_SPEC)};
#undef STAFF_LIST_SPEC
}

QList<INDEXENTRY> STAFF::INDEXLIST() const
{
    return {};
}

#define STAFF_DEFINE_ACCESSORS(name, type, width, decimals)                                        \
    RECORD_ACCESSOR_DEFINITIONS(STAFF, name, type)
LAYOUT_STAFF_FIELDS(STAFF_DEFINE_ACCESSORS)
#undef STAFF_DEFINE_ACCESSORS
