/*
 * Ties three window names to functions that build the window from the argument struct given for
 * it. Each function unpacks its struct into the constructor and returns the new window, with the
 * owner passed along.
 */
#include "controls/controlwindows.h"

#include "controls/datesle.h"
#include "controls/numpad.h"
#include "controls/popupcalc.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"

namespace controls
{

void registerControlWindows()
{
    // The template argument fixes which struct the function receives, so it must match what
    // openers of this name supply.
    registerWindowWith<CalendarArgs>(QStringLiteral("DLGPECALENDAR"),
                                     [](QWidget *owner, const CalendarArgs &args) -> QWidget * {
                                         return new DLGPECALENDAR(owner, args.field);
                                     });
    registerWindowWith<CalculatorArgs>(QStringLiteral("POPUPCALC"),
                                       [](QWidget *owner, const CalculatorArgs &args) -> QWidget * {
                                           return new POPUPCALC(owner, args.text);
                                       });
    registerWindowWith<NumPadArgs>(QStringLiteral("NUMPAD"),
                                   [](QWidget *owner, const NumPadArgs &args) -> QWidget * {
                                       auto *pad = new NUMPAD(args.creator, owner);
                                       // An empty caption leaves the pad with the one it was
                                       // constructed with.
                                       if (!args.caption.isEmpty())
                                           pad->setCaption(args.caption);
                                       // Only the pad is placed here; the other two windows are
                                       // returned as constructed.
                                       WINCENTER(pad);
                                       return pad;
                                   });
}

} // namespace controls
