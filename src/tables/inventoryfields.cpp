#include "tables/inventoryfields.h"

#define INVENTORY_DEFINE_SPEC(name, type, length, decimals, caption)                               \
    INVENTORYSERVER_##name::INVENTORYSERVER_##name()                                               \
        : FIELDSPEC(makeFieldSpec(#name, #type[0], length, decimals, caption))                     \
    {                                                                                              \
    }
INVENTORY_FIELD_LIST(INVENTORY_DEFINE_SPEC)
#undef INVENTORY_DEFINE_SPEC

QList<FIELDSPEC> inventoryFieldSpecs()
{
#define INVENTORY_LIST_SPEC(name, type, length, decimals, caption) INVENTORYSERVER_##name(),
    return {INVENTORY_FIELD_LIST(INVENTORY_LIST_SPEC)};
#undef INVENTORY_LIST_SPEC
}

QString inventoryFieldHelpContext(const QString &field)
{
    return QStringLiteral("InventoryServer_") + field;
}
