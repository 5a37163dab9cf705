/*
 * Ties window names to factories, so that the register opens its client windows through
 * controls::openWindow by name instead of constructing them. Each factory unpacks the argument
 * struct it is registered with and passes the owner on as the new window's parent. The
 * registration has to run before the first of these names is opened.
 */
#include "register/client/clientregisterwindows.h"

#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/client/addrwiz.h"
#include "register/client/clientdocs.h"
#include "register/client/clientnew.h"
#include "register/client/clientnotes.h"
#include "register/client/clientpad.h"
#include "register/client/recurrentwin.h"
#include "register/client/refund.h"
#include "register/client/shipto.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"

void registerClientRegisterWindows()
{
    // The argument is plain text because CLIENTBUTTON opens the pad with the trimmed client box.
    controls::registerWindowWith<QString>(QStringLiteral("POSCLIENTMENU"),
                                          [](QWidget *owner, const QString &client) -> QWidget * {
                                              return new POSCLIENTMENU(owner, client);
                                          });
    controls::registerWindowWith<ClientDialogArgs>(
        QStringLiteral("POSCLIENTNEW"),
        [](QWidget *owner, const ClientDialogArgs &args) -> QWidget * {
            // Without a clients table of its own the dialog works on the
            // register's.
            POS *pos = qobject_cast<POS *>(owner);
            // The caller's table wins; otherwise the register's is used if the owner is a POS, and
            // with any other owner the dialog gets null for both.
            DBSERVER *clients = args.clients ? args.clients : pos ? pos->OCLIENT : nullptr;
            return new POSCLIENTNEW(pos, clients, args.mode, args.discarded);
        });
    // Unlike the client dialog above, this one has no fallback: it gets the table exactly as the
    // caller set it.
    controls::registerWindowWith<ClientDialogArgs>(
        QStringLiteral("POSSHIPTO"), [](QWidget *owner, const ClientDialogArgs &args) -> QWidget * {
            return new POSSHIPTO(qobject_cast<POS *>(owner), args.clients);
        });
    // The notes dialog takes its hand-over text in the mode's place.
    controls::registerWindowWith<ClientDialogArgs>(
        QStringLiteral("CLIENTNOTES"),
        [](QWidget *owner, const ClientDialogArgs &args) -> QWidget * {
            return new CLIENTNOTES(owner, args.clients, args.mode);
        });
    // A window that found no document has said so and gives no window.
    controls::registerWindowWith<ClientDocumentsArgs>(
        QStringLiteral("POS_INVOICEWIN"),
        [](QWidget *owner, const ClientDocumentsArgs &args) -> QWidget * {
            auto *window = new POS_INVOICEWIN(owner, args);
            // Deleted here because it is already a child of the owner and would otherwise live on,
            // unseen, as long as the owner does.
            if (window->isClosed()) {
                delete window;
                return nullptr;
            }
            return window;
        });
    controls::registerWindowWith<RefundArgs>(
        QStringLiteral("REFUND"), [](QWidget *owner, const RefundArgs &args) -> QWidget * {
            return new REFUND(owner, args);
        });
    controls::registerWindow(QStringLiteral("ADDRWIZ"),
                             [](QWidget *owner) -> QWidget * { return new ADDRWIZ(owner); });
    // The table in the generic arguments is the clients table, standing on the client whose
    // charges are edited.
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("RECURRENTWIN"),
        [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            return new RECURRENTWIN(owner, args.table);
        });
}
