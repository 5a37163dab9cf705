#pragma once
// The record layouts of every table the store keeps: for each layout name,
// the fields in file order with their type, declared width and decimals.
// Tables are only ever created from these layouts (MKDBF), the open checks
// compare field counts with them and the rebuild re-creates tables from them.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "xbase/field.h"

// One field as a layout declares it. Logical fields may be declared 0 or 1
// wide (both are stored as one byte); names longer than ten characters are
// stored as their first ten.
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
