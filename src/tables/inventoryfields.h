#pragma once
// The field descriptions of the inventory table (layout INV): one class per
// field, INVENTORYSERVER_ + field name, for the record class's field list and
// for the edit controls that windows bind to an inventory field. They are
// made from the layout's own field list (LAYOUT_INV_NAMED_FIELDS, the first
// 84 fields in layout order) as layoutFieldSpec describes them; the 85th,
// WEBDELETE, has no description and is reached by name only.
#include <QDate>
#include <QList>
#include <QString>

#include "tables/dbserver.h"
#include "tables/layoutfields.h"

// The value type of a field's accessors, by type letter. Memo fields read
// and write their text.
#define INVENTORY_VALUE_C QString
#define INVENTORY_VALUE_N double
#define INVENTORY_VALUE_D QDate
#define INVENTORY_VALUE_L bool
#define INVENTORY_VALUE_M QString

#define INVENTORY_DECLARE_SPEC(name, type, width, decimals)                                        \
    struct INVENTORYSERVER_##name : FIELDSPEC {                                                    \
        INVENTORYSERVER_##name();                                                                  \
    };
LAYOUT_INV_NAMED_FIELDS(INVENTORY_DECLARE_SPEC)
#undef INVENTORY_DECLARE_SPEC

// A new description of every described field, in layout order (what the
// record class's FIELDDESC gives, without opening a table).
QList<FIELDSPEC> inventoryFieldSpecs();

// The help topic of a field's description: "InventoryServer_" + field name.
QString inventoryFieldHelpContext(const QString &field);
