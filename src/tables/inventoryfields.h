#pragma once
// The field descriptions of the inventory table (layout INV): one class per
// field, INVENTORYSERVER_ + field name, for the record class's field list and
// for the edit controls that windows bind to an inventory field. They are
// made from the layout's own field list (LAYOUT_INV_NAMED_FIELDS, the first
// 84 fields in layout order) as layoutFieldSpec describes them, each with
// the help context "InventoryServer_" + field name; the 85th, WEBDELETE, has
// no description and is reached by name only.
#include <QList>
#include <QString>

#include "tables/recordfields.h"

#define INVENTORY_DECLARE_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(INVENTORYSERVER, name)
LAYOUT_INV_NAMED_FIELDS(INVENTORY_DECLARE_SPEC)
#undef INVENTORY_DECLARE_SPEC

// A new description of every described field, in layout order (what the
// record class's FIELDDESC gives, without opening a table).
QList<FIELDSPEC> inventoryFieldSpecs();
