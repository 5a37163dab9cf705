/*
 * Maps class names to factories that build a window from its owner and, where it needs them, a
 * table and a file path, so the opener needs the name and the argument struct but not the class.
 * The dialogs are centred here before they are handed back, while POWIN centres itself as it
 * opens. POWIN's factory is also the one that can return null.
 */
#include "purchasing/powindows.h"

#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "purchasing/pocreate.h"
#include "purchasing/poprint.h"
#include "purchasing/poreceive.h"
#include "purchasing/potools.h"
#include "purchasing/powin.h"

void registerPurchaseOrderWindows()
{
    controls::registerWindowWith<PurchaseOrderWindowArgs>(
        QStringLiteral("POWIN"),
        [](QWidget *owner, const PurchaseOrderWindowArgs &args) -> QWidget * {
            auto *window = new POWIN(owner, args.table, args.file);
            // When opened() is false the user has already been told and the order table deleted,
            // so after a null result the caller must not touch args.table again.
            if (window->opened())
                return window;
            delete window;
            return nullptr;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("POCREATE"), [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            auto *dialog = new POCREATE(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("POSHIPMENT"), [](QWidget *owner, const TableWindowArgs &) -> QWidget * {
            auto *dialog = new POSHIPMENT(owner);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindowWith<TableWindowArgs>(
        QStringLiteral("POSETUP"), [](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
            auto *dialog = new POSETUP(owner, args.table);
            WINCENTER(dialog);
            return dialog;
        });
    controls::registerWindow(QStringLiteral("POHEADER"), [](QWidget *owner) -> QWidget * {
        auto *dialog = new POHEADER(owner);
        WINCENTER(dialog);
        return dialog;
    });
    for (const char *name : {"POFLAGS", "POFINDDIALOG", "POSORTDIALOG"}) {
        const QString className = QString::fromLatin1(name);
        // The name is captured by value because the factory runs long after this loop has ended.
        controls::registerWindowWith<TableWindowArgs>(
            className, [className](QWidget *owner, const TableWindowArgs &args) -> QWidget * {
                // The last branch takes every other name, so a dialog added to the list above
                // needs a branch of its own or it opens as POSORTDIALOG.
                QDialog *dialog = nullptr;
                if (className == QLatin1String("POFLAGS"))
                    dialog = new POFLAGS(owner, args.table);
                else if (className == QLatin1String("POFINDDIALOG"))
                    dialog = new POFINDDIALOG(owner, args.table);
                else
                    dialog = new POSORTDIALOG(owner, args.table);
                WINCENTER(dialog);
                return dialog;
            });
    }
}
