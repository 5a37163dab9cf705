// The sale around its lines: starting a new sale with its number, the
// totals, deleting the last row, the return command, the Pay button, and the
// staff and supervisor prompts.
#include "register/sale/pos.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "common/carddata.h"
#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/windows.h"
#include "register/cards/mercurycard.h"
#include "register/sale/saleseam.h"
#include "register/tender/postaxes.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

QString numberText(double number)
{
    return QString::number(qint64(number));
}

} // namespace

bool POS::takeSaleNumber()
{
    saleNumberHeld_ = false;
    if (ONUMBERS)
        ONUMBERS->GoTop();
    if (!ONUMBERS || ONUMBERS->EOF_() || !RECLOCK(this, *ONUMBERS, 5)) {
        // A number read without the lock may be taken by another station at
        // the same moment: this sale has none until the lock is had.
        SaleNumber = 0;
        OCCINVNOBUTTON->setText(QStringLiteral("Inv#"));
        MSG_STOP(QStringLiteral("The next sale number could not be taken because the number "
                                "counter is in use at another station. This sale cannot be paid "
                                "until it has a number: press Pay to try again."),
                 QStringLiteral("SALE NUMBER"));
        return false;
    }
    const double last = ONUMBERS->FieldGet(QStringLiteral("LASTINVNO")).toDouble();
    if (last != 0)
        SaleNumber = last + 1;
    ONUMBERS->FieldPut(QStringLiteral("LASTINVNO"), SaleNumber);
    ONUMBERS->Commit();
    ONUMBERS->Unlock();
    saleNumberHeld_ = true;
    OCCINVNOBUTTON->setText(numberText(SaleNumber));
    return true;
}

void POS::showShellCaption(bool withSaleNumber)
{
    QWidget *owner = parentWidget();
    if (!owner)
        return;
    QString caption = ProductCaption.toUpper();
    if (!StoreName.isEmpty())
        caption += QStringLiteral(" - ") + StoreName.toUpper();
    if (!ActiveInventoryFile.isEmpty()) {
        caption += QStringLiteral("  -  STORE ") + LocationCode;
        if (withSaleNumber && saleNumberHeld_)
            caption += QStringLiteral("  -  SALE# ") + numberText(SaleNumber);
    }
    owner->window()->setWindowTitle(caption);
}

void POS::RESETDEFAULTS()
{
    // A retrieved layaway whose sale was voided or cleared is a layaway
    // again.
    releaseRetrievedLayaways(false);
    filledBackOrders_.clear();
    ShipWeights.clear();
    AMARGIN.clear();
    if (LPOLEDISPLAY)
        POLEMESSAGE();

    resetSalePayment();
    SaleCurrencyAmount = 0;
    SaleChangeText.clear();
    GiftReceiptWanted = false;

    useDefaultSaleTaxes();

    SaleClientName.clear();
    CardApproved = false;
    LREPEATED = false;
    ATRACKDEPT.clear();
    NCASHDISCOUNT = 0;
    LSAVENOPRINT = PrinterOutputMode == 4;

    LDELETELINES = false;
    SaleRecalled = false;
    LineDiscountable = true;
    CardApprovalCode.clear();
    SplitOnly = false;
    LDPCANDO = true;

    SkipItemDetail = LSCANMODE;
    OCCPOSGETPLUDETAILBUTTON->setText(SkipItemDetail ? QStringLiteral("Detail Off")
                                                     : QStringLiteral("Detail On"));

    SaleCardText = QStringLiteral("NONE");
    SaleShipTo.clear();
    OutputChoice = 1;
    TotalTendered = 0;
    PriceLevel = 1;
    LineOnSale = false;
    SaleCopies = DefaultCopies;
    SaleTender = DefaultTender;
    SplitTender = DefaultSplitTender;
    SaleCardAccount.clear();
    if (UseMps)
        CardTransactionData.clear();

    NCOMMISSION = 0;
    LINVOICE_PRINTED = false;

    LDISCOUNT = StaffDiscountAllowed || AccessLevel > 2;
    LDP_USENOW = false;
    SaleChargeOn = LSVCHRG2;

    ODCTHEFIXEDTEXT15->setText(QStringLiteral("Line Total    "));

    if (!LSKIPORDER)
        takeSaleNumber();

    GiftCardBalanceText.clear();
    LINEITEMS(QString());
    SLEAMTDUE(QStringLiteral("0.00"));
    CUSTCLEAR();
    SLESUBTOTAL(QStringLiteral("0.00"));
    SLETAXES(QStringLiteral("0.00"));
    SLEAMTDUE(QStringLiteral("0.00"));

    if (!LCARRYCSZ)
        CarriedAddress.clear();

    if (trimBlanks(CurrentStaff).isEmpty())
        CurrentStaff = QStringLiteral("Staff");
    OCCSTAFFBUTTON->setText(properCase(trimBlanks(CurrentStaff)));
    SlipCopyLabel.clear();
    if (!LSKIPORDER && StaffIdRequired) {
        BUTTONSOFF();
        GETID();
        BUTTONSON();
    }

    OCCDISCOUNTBUTTON->setEnabled(LDISCOUNT);
    OCCDISCOUNTBUTTON->setText(QStringLiteral("Discount"));
    OCCQTYBUTTON1->setText(QStringLiteral("Qty 1"));
    DPLDATE = service<Clock>().today();
    ODCPLUNUM->setFocus();

    showShellCaption(true);

    // A station on the integrated card path gets its card terminal ready.
    if (UseMps && (PinPadDownloadDue || PinPadReloadRequested) &&
        controls::hasWindow(QStringLiteral("MERCURYCARD"))) {
        MERCURYDATA(QStringLiteral("MakeArray"));
        if (PinPadReloadRequested)
            PinPadDownloadDue = true;
        LINEITEMS(QStringLiteral("\r\n") +
                  (PinPadReloadRequested
                       ? QStringLiteral("  PLEASE WAIT....DOWNLOADING PINPAD PARAMETERS. THIS MAY "
                                        "TAKE A MINUTE...")
                       : QStringLiteral("   PLEASE WAIT...RE-INITIALIZING THE CARD TERMINAL...")));
        controls::openWindow(QStringLiteral("MERCURYCARD"), this, MercuryCardRun::PadMaintenance);
        LINEITEMS(QString());
    }
}

void POS::SHOWSUBTOTAL()
{
    const QString text = LINEITEMS();
    const QStringList rows =
        text.trimmed().isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    SeamSaleInput input;
    input.tax1Name = SaleTax1Name;
    input.tax2Name = SaleTax2Name;
    input.tax1Rate = SaleTax1Rate;
    input.tax2Rate = SaleTax2Rate;
    input.tax1On = SaleTax1On;
    input.tax2On = SaleTax2On;
    input.taxIncludedPrices = TaxIncludedPrices;
    input.compound = LTAXCOMPOUND;
    input.chargeRate = NCHARGE2;
    input.chargeOn = SaleChargeOn;
    input.chargeTaxed = LCHG2TAXED;
    input.discountCaption = OCCDISCOUNTBUTTON->text();
    input.mayDiscount = LDISCOUNT;
    input.cashDiscountApplied = CashDiscountApplied;
    input.cashDiscountRate = CashDiscountRate;
    input.clientBox = MLECLIENT();
    // The discount of the client shown, which comes back whenever the
    // caption has been set back to "Discount" (pad cleared, payment cancelled).
    if (OCLIENT && !OCLIENT->EOF_())
        input.clientDiscount = OCLIENT->FieldGet(QStringLiteral("DISCOUNT")).toDouble();
    input.showMargin = LSHOWMARGIN;
    input.margins = AMARGIN;
    input.saleTender = SaleTender;
    input.extraCopy = ExtraCopy;
    input.defaultCopies = DefaultCopies;
    const SeamTotals totals = recalculateSale(rows, input);
    SaleSubtotal = totals.saleSubtotal;
    NPRETAXTOTAL = totals.preTaxTotal;
    NAMT_DISCOUNT = totals.discountPercent;
    NCASHDISCOUNT = totals.cashDiscount;
    NAMTCHRG2 = totals.charge;
    NCALCTAX1 = totals.tax1;
    NCALCTAX2 = totals.tax2;
    SaleTaxTotal = totals.saleTaxTotal;
    SaleTotal = totals.saleTotal;
    ClientOnSale = totals.clientOnSale;
    if (totals.discountCaption)
        OCCDISCOUNTBUTTON->setText(*totals.discountCaption);
    if (totals.marginHeading)
        ODCTHEFIXEDTEXT15->setText(*totals.marginHeading);
    if (totals.saleCopies)
        SaleCopies = *totals.saleCopies;
    if (totals.fieldsRewritten) {
        SLESUBTOTAL(totals.subtotalText);
        SLETAXES(totals.taxesText);
        SLEAMTDUE(totals.totalText);
    }
}

void POS::POSDELETEITEM()
{
    QString text = LINEITEMS();
    if (text.trimmed().isEmpty()) {
        ODCPLUNUM->setFocus();
        return;
    }
    LDELETELINES = false;
    STATBAR(QStringLiteral("Deleting last item from the sale"));
    POLEDISPLAY(QString(QChar(31)) + QChar(20));
    // Whatever row is selected, the last row goes, together with the line
    // break before it.
    const qsizetype lastBreak = text.lastIndexOf(QStringLiteral("\r\n"));
    text = lastBreak < 0 ? QString() : text.left(lastBreak);
    LDPCANDO = true;
    SLESUBTOTAL(QString());
    SLETAXES(QString());
    // Trailing blanks go; the first row keeps its leading blanks, which are
    // its columns.
    LINEITEMS(trimTrailingBlanks(text));
    SHOWSUBTOTAL();
    SLEAMTDUE(saleMoneyText(SaleTotal));
    LineQtyText = QStringLiteral("1");
    ODCPLUNUM->setFocus();
    LDELETELINES = false;
}

void POS::POSRETURN()
{
    if (LVOID_ID) {
        PasswordAccepted = false;
        for (;;) {
            if (!controls::hasWindow(QStringLiteral("GETVOID_ID"))) {
                controls::windowAvailable(QStringLiteral("GETVOID_ID"),
                                          QStringLiteral("Supervisor ID"));
                return;
            }
            VOIDID();
            if (PasswordAccepted)
                break;
            if (!MSG_YN(QStringLiteral("INVALID MANAGER PASSWORD. DO YOU WANT TO TRY AGAIN?"),
                        QStringLiteral("NOT AUTHORIZED...")))
                return;
        }
    }
    POSADDITEM(QStringLiteral("RETURN"));
}

void POS::POSSALETOTAL()
{
    if (LINEITEMS().trimmed().isEmpty()) {
        ODCPLUNUM->setFocus();
        return;
    }
    // A sale is paid only under a number of its own.
    if (!saleNumberHeld_) {
        if (!takeSaleNumber()) {
            ODCPLUNUM->setFocus();
            return;
        }
        showShellCaption(true);
    }
    STATBAR(QStringLiteral("Current sales totals..."));
    POSTOTALDIALOG();
}

void POS::GETID()
{
    // Whoever stands signed in afterwards sets the menu's access-level entries.
    const auto menuAccess = qScopeGuard([this] { applyMenuAccess(); });
    // Whoever stands signed in afterwards has the discount rights of his
    // level, whoever stood signed in before.
    const auto discountRights = qScopeGuard([this] {
        LDISCOUNT = StaffDiscountAllowed || AccessLevel > 2;
        OCCDISCOUNTBUTTON->setEnabled(LDISCOUNT);
        ODCPLUNUM->setFocus();
    });
    if (!StaffIdRequired && !PasswordsRequired)
        return;
    // The prompt comes back until somebody signs in; between tries the
    // trainee stands signed in at level 0, and the staff button says so.
    for (;;) {
        PasswordAccepted = false;
        if (!controls::windowAvailable(QStringLiteral("GETID"), QStringLiteral("Staff ID")))
            break;
        controls::openWindow(QStringLiteral("GETID"), this);
        if (PasswordAccepted)
            break;
        CurrentStaff = QStringLiteral("TRAINEE");
        AccessLevel = 0;
        OCCSTAFFBUTTON->setText(properCase(CurrentStaff));
    }
    CurrentStaff = trimBlanks(CurrentStaff);
    OCCSTAFFBUTTON->setText(properCase(CurrentStaff));
}

void POS::VOIDID()
{
    BUTTONSOFF();
    STATBAR(QStringLiteral("Supervisor password required to void this transaction..."));
    controls::openWindow(QStringLiteral("GETVOID_ID"), this);
    BUTTONSON();
    // The cashier goes on in the stock-code field, with what waited behind
    // the prompt (a key pressed, a repaint) done before the caller asks again.
    ODCPLUNUM->setFocus();
    QCoreApplication::processEvents();
}
