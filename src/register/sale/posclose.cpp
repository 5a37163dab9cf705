// Closing the register: the Exit command asks what becomes of a sale still
// on the screen; the close gives back the sale number the open register
// took, closes the register's tables and hands the main window back its
// caption and commands.
#include "register/sale/pos.h"

#include <QCloseEvent>
#include <QFile>
#include <QMainWindow>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QStatusBar>

#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/screenarea.h"
#include "register/sale/saleseam.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

void POS::POSCLOSE()
{
    if (!trimTrailingBlanks(LINEITEMS()).isEmpty()) {
        if (!MSG_YN(QStringLiteral("There is still a transaction on the screen. Closing the POS "
                                   "window will log a voided sale. Are you sure you want to "
                                   "quit?"),
                    QStringLiteral("INCOMPLETE SALE")))
            return;
        STATBAR(QStringLiteral("Logging voided sale..."));
        LOGIT(QStringLiteral("SALEVOID"));
    } else if (AccessLevel < 3 &&
               !MSG_YN(QStringLiteral("Are you sure you want to close the Point-Of-Sale?"),
                       QStringLiteral("CONFIRM"))) {
        return;
    }
    CLOSE();
}

void POS::CLOSE()
{
    if (closed_)
        return;
    // A layaway retrieved onto the sale left on the screen stays a layaway.
    releaseRetrievedLayaways(false);
    emit registerClosing();
    if (LPOLEDISPLAY)
        POLEMESSAGE();
    QWidget *owner = parentWidget();
    if (service<ScreenArea>().clientWidth(this) < 700 && owner)
        if (auto *shell = qobject_cast<QMainWindow *>(owner->window()))
            shell->statusBar()->show();

    // The number this register took goes back, unless another station has
    // taken a later one meanwhile, or a save of the sale under it was left
    // pending (the number is the sale's). The counter is compared again once
    // it is locked: a station may have taken a number while the lock was
    // being waited for, and that number must never be handed out twice.
    if (ONUMBERS && saleNumberHeld_ && SaleNumber > 0 &&
        !QFile::exists(PendingSale::fileFor(StationCode, SaleNumber))) {
        const auto heldNumber = [this] {
            return !ONUMBERS->EOF_() &&
                   ONUMBERS->FieldGet(QStringLiteral("LASTINVNO")).toDouble() == SaleNumber;
        };
        ONUMBERS->GoTop();
        if (heldNumber() && RECLOCK(this, *ONUMBERS, 10)) {
            if (heldNumber()) {
                ONUMBERS->FieldPut(QStringLiteral("LASTINVNO"), SaleNumber - 1);
                ONUMBERS->Commit();
            }
            ONUMBERS->Unlock();
        }
    }
    saleNumberHeld_ = false;

    closeTables();
    showShellCaption(false);
    COMMITALLTABLES();

    if (owner)
        QMetaObject::invokeMethod(owner->window(), "SETMENU", Qt::DirectConnection);
    closing_ = true;
    closed_ = true;
    close();
}

void POS::closeEvent(QCloseEvent *event)
{
    if (closing_ || closed_) {
        event->accept();
        return;
    }
    // The close box of the frame is greyed: the register closes through its
    // own Exit command.
    if (frameClick_) {
        event->ignore();
        return;
    }
    // Closed from outside (the main window's shutdown closes every child
    // window): no question. A sale still on the screen is logged as voided,
    // as Exit logs it, so that a sale rung and closed away leaves a trace.
    if (!trimTrailingBlanks(LINEITEMS()).isEmpty()) {
        STATBAR(QStringLiteral("Logging voided sale..."));
        LOGIT(QStringLiteral("SALEVOID"));
    }
    CLOSE();
    event->setAccepted(closed_);
}
