/*
 * Expands INVENTORY_FIELD_LIST twice, into the constructors of the field classes and into the list
 * of their specs, so that both keep the same fields.
 */
#include "inventory/inventoryfields.h"

namespace
{

FIELDSPEC spec(const char *name, char type, int length, int decimals, const char *caption)
{
    FIELDSPEC f;
    f.name = QString::fromLatin1(name);
    f.caption = QString::fromLatin1(caption);
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    return f;
}

} // namespace

// The type is turned into text and its first character taken: C gives "C"[0], the character 'C'.
#define INVENTORY_DEFINE_SPEC(name, type, length, decimals, caption)                               \
    INVENTORYSERVER_##name::INVENTORYSERVER_##name()                                               \
        : FIELDSPEC(spec(#name, #type[0], length, decimals, caption))                              \
    {                                                                                              \
    }
INVENTORY_FIELD_LIST(INVENTORY_DEFINE_SPEC)
#undef INVENTORY_DEFINE_SPEC

QList<FIELDSPEC> inventoryFieldSpecs()
{
// The trailing comma makes the expansion an initialiser list in field order.
#define INVENTORY_LIST_SPEC(name, type, length, decimals, caption) INVENTORYSERVER_##name(),
    return {INVENTORY_FIELD_LIST(INVENTORY_LIST_SPEC)};
#undef INVENTORY_LIST_SPEC
}

QString inventoryFieldHelpContext(const QString &field)
{
    return QStringLiteral("InventoryServer_") + field;
}
