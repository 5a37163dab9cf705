#include "controls/controlwindows.h"

#include "controls/datesle.h"
#include "controls/popupcalc.h"
#include "controls/windowargs.h"
#include "controls/windows.h"

namespace controls
{

void registerControlWindows()
{
    registerWindowWith<CalendarArgs>(QStringLiteral("DLGPECALENDAR"),
                                     [](QWidget *owner, const CalendarArgs &args) -> QWidget * {
                                         return new DLGPECALENDAR(owner, args.field);
                                     });
    registerWindowWith<CalculatorArgs>(QStringLiteral("POPUPCALC"),
                                       [](QWidget *owner, const CalculatorArgs &args) -> QWidget * {
                                           return new POPUPCALC(owner, args.text);
                                       });
}

} // namespace controls
