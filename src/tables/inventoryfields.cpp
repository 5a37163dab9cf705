#include "tables/inventoryfields.h"

#include "tables/layouts.h"

#define INVENTORY_DEFINE_SPEC(name, type, width, decimals)                                         \
    RECORD_FIELD_SPEC_DEFINITION(INVENTORYSERVER, name, type, width, decimals, layoutFieldSpec)
LAYOUT_INV_NAMED_FIELDS(INVENTORY_DEFINE_SPEC)
#undef INVENTORY_DEFINE_SPEC

QList<FIELDSPEC> inventoryFieldSpecs()
{
#define INVENTORY_LIST_SPEC(name, type, width, decimals) INVENTORYSERVER_##name(),
    return {LAYOUT_INV_NAMED_FIELDS(INVENTORY_LIST_SPEC)};
#undef INVENTORY_LIST_SPEC
}
