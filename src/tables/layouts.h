#pragma once
// The record layouts of every table the store keeps: for each layout name,
// the fields in file order with their type, declared width and decimals, as
// tables/layoutfields.h lists them. Tables are only ever created from these
// layouts (MKDBF), the open checks compare field counts with them, the
// rebuild re-creates tables from them and the record classes describe their
// fields by them.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "xbase/field.h"

// One field as a layout declares it. Logical fields may be declared 0 or 1
// wide (both are stored as one byte); names longer than ten characters are
// stored as their first ten.
struct FIELDSPEC;
struct LayoutField {
    const char *name;
    char type; // C, N, D, L or M
    uint32_t width;
    uint8_t decimals;
};

struct Layout {
    const char *name;
    std::span<const LayoutField> fields;
};

// All layouts, in the order of the store's list (INV first, POINTS last).
std::span<const Layout> tableLayouts();

// The layout of that name, compared exactly (upper case as listed: "inv" is
// not "INV"); null when there is none.
const Layout *findLayout(const QString &name);

// The layout's fields as the table engine takes them; empty for an unknown
// layout name.
std::vector<xbase::FieldDef> layoutFieldDefs(const QString &name);

// The field of that name (compared exactly) of the layout; null when either
// is unknown.
const LayoutField *findLayoutField(const QString &layout, const QString &field);

// The number of fields of the layout; 0 for an unknown name.
int layoutFieldCount(const QString &name);
// Whether the layout has memo fields (kept in the .FPT file beside a table).
bool layoutHasMemo(const QString &name);

// The description of a layout field for edit controls and grids: its name,
// type and decimals, one wide when logical, its declared width otherwise,
// captioned by its name in words at the underscores with the first letter of
// each word in capitals ("LASTYR_TOT" gives "Lastyr Tot"); no picture.
FIELDSPEC layoutFieldSpec(const LayoutField &field);
