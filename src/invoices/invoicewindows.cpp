/*
 * Ties four window names to functions that build them, three taking a table in TableWindowArgs and
 * one the owner alone. The dialogs come back centred, the invoice window only when it opened.
 */
#include "invoices/invoicewindows.h"

#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "invoices/invoicedialogs.h"
#include "invoices/invoicewin.h"

void registerInvoiceWindows()
{
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("INVOICEWIN"), [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            auto *window = new INVOICEWIN(owner, args.table);
            if (window->opened())
                return window;
            // INVOICEWIN leaves a window that did not open for its caller to delete, so the opener
            // gets null.
            delete window;
            return nullptr;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("INVOICEFINDDIALOG"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            // The dialog gets the sort order of the invoice window that owns it; any other owner
            // makes the cast null and gives order 1.
            auto *window = qobject_cast<INVOICEWIN *>(owner);
            auto *dialog =
                new INVOICEFINDDIALOG(owner, args.table, window ? window->NINVOICEORDER : 1);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("INVOICESORT"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            auto *dialog = new INVOICESORT(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindow(QStringLiteral("INVOICEHEADERWIN"), [](QWidget *owner) -> QWidget * {
        auto *dialog = new INVOICEHEADERWIN(owner);
        WINCENTER(dialog);
        return dialog;
    });
}
