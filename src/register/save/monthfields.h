#pragma once
// The inventory record's month fields of the sales history: the gross and
// the volume of each month, January first (index month - 1).

inline constexpr const char *kGrossFields[12] = {
    "JAN_GROSS", "FEB_GROSS", "MAR_GROSS", "APR_GROSS", "MAY_GROSS", "JUN_GROSS",
    "JUL_GROSS", "AUG_GROSS", "SEP_GROSS", "OCT_GROSS", "NOV_GROSS", "DEC_GROSS"};
inline constexpr const char *kVolumeFields[12] = {
    "JAN_VOLUME", "FEB_VOLUME", "MAR_VOLUME", "APR_VOLUME", "MAY_VOLUME", "JUN_VOLUME",
    "JUL_VOLUME", "AUG_VOLUME", "SEP_VOLUME", "OCT_VOLUME", "NOV_VOLUME", "DEC_VOLUME"};
