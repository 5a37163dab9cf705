#pragma once
// Small questions about QVariant values that the servers share.
#include <QVariant>

// True when the value holds a number of any width (not text, not bool).
inline bool isNumberVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
