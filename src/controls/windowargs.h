#pragma once
// The arguments of the window classes that take any (controls/windows.h):
// one struct per class, opened with a value of exactly that type.
#include <QString>

class RIGHTSLE;

namespace controls
{

// A calendar pop-up (DLGPECALENDAR, or the class an edit field's
// SYMCALANDARCLASS names): the field it opens for. The dialog exposes the
// chosen date as its property "DSELECTED".
struct CalendarArgs {
    RIGHTSLE *field = nullptr;
};

// A calculator pop-up (POPUPCALC, or the class an edit field's SYMCALCCLASS
// names): the number text it starts with. The dialog exposes its result text
// as its property "SEXPORT".
struct CalculatorArgs {
    QString text;
};

} // namespace controls
