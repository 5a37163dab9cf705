#pragma once
// The building blocks of a record class whose fields come from its layout's
// field list (tables/layoutfields.h): a description class per field, named
// after the class and the field (INVENTORYSERVER_PROD), and a reader and a
// writer per field, named after the field. A record class binds its own
// name to them in one-line macros that its layout's list then runs:
//
//   #define ITEMS_SPEC(name, type, width, decimals) RECORD_FIELD_SPEC(ITEMS, name)
//   LAYOUT_ITEMS_FIELDS(ITEMS_SPEC)
//
// The writers neither lock nor commit (the caller's part) and return whether
// the table stored the value: the value itself, handed back, could not tell a
// refused write from a stored one.
#include <QDate>
#include <QString>

#include "tables/dbserver.h"
#include "tables/layoutfields.h"

// The value type of a field's reader and writer, by type letter; memo fields
// read and write their text, empty dates read as a null QDate.
#define RECORD_VALUE_C QString
#define RECORD_VALUE_N double
#define RECORD_VALUE_D QDate
#define RECORD_VALUE_L bool
#define RECORD_VALUE_M QString

// In the header: the description class of a field.
#define RECORD_FIELD_SPEC(prefix, name)                                                            \
    struct prefix##_##name : FIELDSPEC {                                                           \
        prefix##_##name();                                                                         \
    };
// In the class: the field's reader and writer.
#define RECORD_ACCESSORS(name, type)                                                               \
    RECORD_VALUE_##type name() const;                                                              \
    bool name(const RECORD_VALUE_##type &value);

// In the source: the description class made by `describe`, a function that
// takes the LayoutField (layoutFieldSpec, or the class's own variant of it).
#define RECORD_FIELD_SPEC_DEFINITION(prefix, name, type, width, decimals, describe)                \
    prefix##_##name::prefix##_##name() : FIELDSPEC(describe({#name, #type[0], width, decimals})) {}
// In the source: the field's reader and writer for the class `record`.
#define RECORD_ACCESSOR_DEFINITIONS(record, name, type)                                            \
    RECORD_VALUE_##type record::name() const                                                       \
    {                                                                                              \
        return FieldGet(QStringLiteral(#name)).value<RECORD_VALUE_##type>();                       \
    }                                                                                              \
    bool record::name(const RECORD_VALUE_##type &value)                                            \
    {                                                                                              \
        return FieldPut(QStringLiteral(#name), value);                                             \
    }
