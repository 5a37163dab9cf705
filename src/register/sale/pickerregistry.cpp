/*
 * Registers factories that build the register's pay-out, recall and picker dialogs by name. A
 * factory may return null, which means that no window opens. The matrix and serial pickers get
 * their choices as segments cut from the inventory's memo text, and the serial picker also gets
 * the numbers found on the sale in progress.
 */
#include "register/sale/pickerregistry.h"

#include <QPlainTextEdit>

#include "common/text.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/entry/matrixpick.h"
#include "register/entry/picklist.h"
#include "register/entry/serialpick.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "register/sale/suspend.h"
#include "register/tender/payout.h"
#include "tables/inventoryserver.h"

namespace
{

// The segments of an item memo as the pickers read them: a trailing "|"
// dropped, then split at "|" with every segment trimmed.
QStringList memoSegments(QString memo)
{
    // Only one bar is dropped: "A|B||" goes on to the split as "A|B|".
    if (memo.endsWith(QLatin1Char('|')))
        memo.chop(1);
    return FT_PARSE(memo, QStringLiteral("|"));
}

// Returns the dialog it was given, so a factory can build, centre and return it in one expression.
template <class Dialog> QWidget *centred(Dialog *dialog)
{
    WINCENTER(dialog);
    return dialog;
}

} // namespace

void registerPickerDialogs()
{
    controls::registerWindow(QStringLiteral("PAYOUTWIN"), [](QWidget *owner) -> QWidget * {
        return centred(new PAYOUTWIN(owner));
    });
    controls::registerWindow(QStringLiteral("PAYINWIN"), [](QWidget *owner) -> QWidget * {
        return centred(new PAYINWIN(owner));
    });
    // With nothing parked the strip has said so and gives no window.
    controls::registerWindow(QStringLiteral("POSSALESRECALL"), [](QWidget *owner) -> QWidget * {
        auto *pos = qobject_cast<POS *>(owner);
        // The strip is built on a POS, so any other owner, or none, gives no window.
        if (!pos)
            return nullptr;
        auto *strip = new POSSALESRECALL(pos);
        // The strip can already be closed when its constructor returns. It is deleted here because
        // the null result leaves the caller no pointer to free it by.
        if (strip->isClosed()) {
            delete strip;
            return nullptr;
        }
        return strip;
    });
    controls::registerWindowWith<ItemPickListArgs>(
        QStringLiteral("INVENTORYPICKLIST"),
        [](QWidget *owner, const ItemPickListArgs &args) -> QWidget * {
            return centred(new INVENTORYPICKLIST(owner, args.inventory));
        });
    controls::registerWindowWith<RegisterItemArgs>(
        QStringLiteral("MATRIXPIK"), [](QWidget *owner, const RegisterItemArgs &args) -> QWidget * {
            // The memo is read through this pointer before the dialog exists, so a null inventory
            // must stop here.
            if (!args.inventory)
                return nullptr;
            return centred(new MATRIXPIK(owner, memoSegments(args.inventory->MATRIX())));
        });
    controls::registerWindowWith<RegisterItemArgs>(
        QStringLiteral("SERIALPIK"), [](QWidget *owner, const RegisterItemArgs &args) -> QWidget * {
            if (!args.inventory)
                return nullptr;
            // The match is exact and case-sensitive; an empty or other mode counts as a sale.
            const bool forReturn = args.mode == QLatin1String("RETURN");
            // The numbers the register's sale carries already for this item.
            QStringList taken;
            // With an owner that is not the register, the list stays empty and the picker still
            // opens.
            if (auto *pos = qobject_cast<POS *>(owner)) {
                // LINEITEMS() joins its rows with CR LF; splitting at LF alone would leave a CR on
                // the end of the rows.
                const QString lines = pos->LINEITEMS();
                taken = serialsOnSale(lines.split(QStringLiteral("\r\n")), args.inventory->PLU(),
                                      forReturn);
            }
            return centred(
                new SERIALPIK(owner, memoSegments(args.inventory->SERNO()), forReturn, taken));
        });
}
