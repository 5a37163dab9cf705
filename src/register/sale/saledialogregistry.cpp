/*
 * Registers the dialogs that accompany a sale, each as a name with a factory that builds it on the
 * given owner. Some factories also centre the dialog or unpack an argument struct for its
 * constructor, and one returns null if its dialog has closed itself.
 */
#include "register/sale/saledialogregistry.h"

#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/devices/slipprint.h"
#include "register/entry/bodialog.h"
#include "register/sale/posmoremenu.h"
#include "register/sale/registerargs.h"
#include "register/tender/poscurrency.h"
#include "register/tender/postaxes.h"

void registerSaleDialogs()
{
    // Without a tax list the dialog has said so and gives no window.
    controls::registerWindow(QStringLiteral("POSTAXES"), [](QWidget *owner) -> QWidget * {
        auto *dialog = new POSTAXES(owner);
        // The constructor signals through isClosed() that there is nothing to choose from; the
        // unused dialog is freed before null is returned.
        if (dialog->isClosed()) {
            delete dialog;
            return nullptr;
        }
        return dialog;
    });
    controls::registerWindow(QStringLiteral("POS_CURRENCY"), [](QWidget *owner) -> QWidget * {
        auto *dialog = new POS_CURRENCY(owner);
        // Centred here, after the constructor has finished, as for "POSNOTES" below.
        WINCENTER(dialog);
        return dialog;
    });
    controls::registerWindowWith<BackOrderArgs>(
        QStringLiteral("BODIALOG"), [](QWidget *owner, const BackOrderArgs &args) -> QWidget * {
            return new BODIALOG(owner, args);
        });
    controls::registerWindowWith<MoreOptionsArgs>(
        QStringLiteral("POSMOREMENU"),
        [](QWidget *owner, const MoreOptionsArgs &args) -> QWidget * {
            // The pad starts from the sale's date; a date chosen there returns through
            // SaleDateChoice.
            return new POSMOREMENU(owner, args.saleDate);
        });
    controls::registerWindow(QStringLiteral("POSNOTES"), [](QWidget *owner) -> QWidget * {
        auto *dialog = new POSNOTES(owner);
        WINCENTER(dialog);
        return dialog;
    });
    controls::registerWindowWith<SlipPreviewArgs>(
        QStringLiteral("SLIPPRINT"), [](QWidget *owner, const SlipPreviewArgs &args) -> QWidget * {
            return new SLIPPRINT(owner, args.text);
        });
}
