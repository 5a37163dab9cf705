#pragma once
// Which kinds of a dialog resource's controls a user types into or chooses
// with: the edits, date, number and file edits, multi-line edits, check
// boxes, radio buttons, combo boxes, lists and list views. The control-table
// cases must name every control of these kinds.
#include "controls/dialogresource.h"

namespace testsupport
{

inline bool isInputKind(controls::ControlKind kind)
{
    using controls::ControlKind;
    switch (kind) {
    case ControlKind::MultiLineEdit:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::ListView:
        return true;
    default:
        return controls::isLineEditKind(kind);
    }
}

} // namespace testsupport
