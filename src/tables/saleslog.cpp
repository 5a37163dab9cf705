/*
 * Turns the header's single field list into the description classes, the list FIELDDESC returns
 * and the field accessors, so all three keep the same fields in the same order. The constructor
 * sets its defaults first and hands over to init last.
 */
#include "tables/saleslog.h"

#include "tables/layouts.h"

namespace
{

// A field's description at its described width; its label opens the help
// at its description class's name.
FIELDSPEC salesLogFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    // Needs the name already filled in by layoutFieldSpec: a spec named DEPT gets "SLOG_DEPT".
    spec.helpContext = QStringLiteral("SLOG_") + spec.name;
    return spec;
}

} // namespace

#define SLOG_DEFINE_SPEC(name, type, width, decimals)                                              \
    RECORD_FIELD_SPEC_DEFINITION(SLOG, name, type, width, decimals, salesLogFieldSpec)
SLOG_DESCRIBED_FIELDS(SLOG_DEFINE_SPEC)
#undef SLOG_DEFINE_SPEC

SLOG::SLOG(const QString &file, std::optional<bool> shared, std::optional<bool> readOnly,
           const QString &driver)
{
    CDBFPATH.clear();
    CNAME = QStringLiteral("sales001.dbf");
    LSHAREDMODE.reset();
    NORDER = 0;
    keepsNetworkPaths_ = true;
    serverLabel_ = {QStringLiteral("SLOG"), QStringLiteral("SLOG"), {}, QStringLiteral("SLOG")};
    // An empty driver argument leaves XDRIVER as it stood.
    if (!driver.isEmpty())
        XDRIVER = driver;
    init(file, shared, readOnly);
}

QList<FIELDSPEC> SLOG::FIELDDESC() const
{
// Expands to SLOG_SALEDATE(), SLOG_SALESTIME(), and so on; the comma left after the last entry is
// legal in a braced list.
#define SLOG_LIST_SPEC(name, type, width, decimals) SLOG_##name(),
    return {SLOG_DESCRIBED_FIELDS(SLOG_LIST_SPEC)};
#undef SLOG_LIST_SPEC
}

QList<INDEXENTRY> SLOG::INDEXLIST() const
{
    return {};
}

// Width and decimals are dropped here, so the accessors are generated without the described
// widths.
#define SLOG_DEFINE_ACCESSORS(name, type, width, decimals)                                         \
    RECORD_ACCESSOR_DEFINITIONS(SLOG, name, type)
SLOG_DESCRIBED_FIELDS(SLOG_DEFINE_ACCESSORS)
#undef SLOG_DEFINE_ACCESSORS
