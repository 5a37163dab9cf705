#include "tables/inventoryfields.h"

#include "tables/layouts.h"

namespace
{

// A field's description as the layout gives it, with the help context of its
// label: "InventoryServer_" and the field name ("InventoryServer_LASTYR_TOT").
FIELDSPEC inventoryFieldSpec(const LayoutField &field)
{
    FIELDSPEC spec = layoutFieldSpec(field);
    spec.helpContext = QStringLiteral("InventoryServer_") + spec.name;
    return spec;
}

} // namespace

#define INVENTORY_DEFINE_SPEC(name, type, width, decimals)                                         \
    RECORD_FIELD_SPEC_DEFINITION(INVENTORYSERVER, name, type, width, decimals, inventoryFieldSpec)
LAYOUT_INV_NAMED_FIELDS(INVENTORY_DEFINE_SPEC)
#undef INVENTORY_DEFINE_SPEC

QList<FIELDSPEC> inventoryFieldSpecs()
{
#define INVENTORY_LIST_SPEC(name, type, width, decimals) INVENTORYSERVER_##name(),
    return {LAYOUT_INV_NAMED_FIELDS(INVENTORY_LIST_SPEC)};
#undef INVENTORY_LIST_SPEC
}
