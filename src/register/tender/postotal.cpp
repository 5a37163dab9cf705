// The payment window: its controls, its filling, the closing commands, the
// method, currency and copies boxes, and the tender arithmetic behind PRINT.
#include "register/tender/postotal.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/sale/pos.h"
#include "tables/salevalues.h"
#include "tables/tender.h"

namespace
{

const QString kSplitWithoutMethod =
    QStringLiteral("Sorry - you have an amount in Split Tender but no method of payment. Please "
                   "select an option under Paid By in the Split Tender panel.");
// Shared by DOMATH and CALCBUTTON, which both refuse this combination.
const QString kSplitAndForeign =
    QStringLiteral("Cannot do split tender and foreign exchange at the same time.");

// The customer display's clear-and-home prefix.
QString poleHome()
{
    return QString(QChar(31)) + QChar(20);
}

// Position (1-based) of the first entry that begins with `sought`; 0 for
// none.
int positionIn(const QStringList &list, const QString &sought)
{
    // The comparison is case-sensitive and looks at the beginning only, so a padded entry is found
    // by its unpadded name. Every text begins with the empty one, so an empty `sought` gives 1 on
    // a list with entries.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).startsWith(sought))
            return i + 1;
    }
    return 0;
}

bool hasEntry(const QStringList &list, const QString &sought)
{
    return positionIn(list, sought) > 0;
}

} // namespace

POSTOTAL::POSTOTAL(POS *owner, double cashDiscount) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("POSTOTAL"));
    setModal(true);
    // The order matters: PREINIT completes TenderNames, buildControls copies that list into the
    // method box, and POSTINIT then writes to the finished controls.
    PREINIT();
    buildControls();
    setWindowTitle(QString());
    POSTINIT(cashDiscount);
}

POSTOTAL::~POSTOTAL() = default;

void POSTOTAL::PREINIT()
{
    // TenderNames outlives the window, so the test keeps a second opening from adding the entries
    // again. The blanks after "Layaway" take part in the test: an entry without them does not
    // count as present.
    if (!hasEntry(TenderNames, QStringLiteral("Price Quote")))
        TenderNames << QStringLiteral("Price Quote");
    if (!hasEntry(TenderNames, QStringLiteral("Layaway    ")))
        TenderNames << QStringLiteral("Layaway    ");
}

void POSTOTAL::buildControls()
{
    // The window fits a 1024 x 768 screen with its frame: where the dialog
    // font's units would make it wider or taller, the dialog font is taken
    // a point smaller (the controls' own faces stay as they are).
    controls::DialogResource resource;
    if (controls::loadDialogResource(QStringLiteral("POSTOTAL"), resource)) {
        // Each turn measures the dialog again with the smaller font, until it fits both ways. The
        // loop ends at 6 points even if the dialog is still too large.
        while (resource.font.pointSize > 6) {
            const QSize size =
                controls::DialogUnits::of(controls::resourceFont(resource.font, font()))
                    .toPixels(resource.size);
            if (size.width() <= kLargestSize.width() && size.height() <= kLargestSize.height())
                break;
            --resource.font.pointSize;
        }
        controls::buildDialog(resource, this, this);
    }
    auto edit = [this](const char *name) { return controls::namedControl<QLineEdit>(this, name); };
    auto button = [this](const char *name) {
        return controls::namedControl<QPushButton>(this, name);
    };
    auto combo = [this](const char *name) {
        auto *box = controls::namedControl<QComboBox>(this, name);
        // The boxes show any text the window puts in them (a padded tender
        // name, an empty second method), as well as their lists: the
        // resource makes them editable, and nothing typed joins the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    OTOTALSTENDERED = edit("TOTALSTENDERED");
    OTOTALSOKBUTTON = button("TOTALSOKBUTTON");
    OMOPSELECTDN = button("MOPSELECTDN");
    OSPLITBUTTON = button("SPLITBUTTON");
    OG_CARD = button("G_CARD");
    OD_CARD = button("D_CARD");
    OC_CARD = button("C_CARD");
    OHB_SALETOTALS = button("HB_SALETOTALS");
    OTOTALSCANCELBUTTON = button("TOTALSCANCELBUTTON");
    OTOTALSMOREBUTTON = button("TOTALSMOREBUTTON");
    OPOSNUMPAD = button("POSNUMPAD");
    OTOTALS2TENDERED = edit("TOTALS2TENDERED");
    OTOTALSMOP2COMBOBOX = combo("TOTALSMOP2COMBOBOX");
    OCURRENCYCOMBOBOX = combo("CURRENCYCOMBOBOX");
    OTOTALSCOPIESCOMBOBOX = combo("TOTALSCOPIESCOMBOBOX");
    // These texts are used to look the buttons up, so they have to agree with the control names in
    // the resource, TENTYFIVECENT included.
    for (const char *name : {"ONE", "ONECENT", "TWO", "FIVECENT", "FIVE", "TENCENT", "TEN",
                             "TENTYFIVECENT", "TWENTY", "FIFTYCENT", "FIFTY"})
        quickCashKeys << button(name);
    OCLEARBUTTON = button("CLEARBUTTON");
    OTOTALSMOPCOMBOBOX = combo("TOTALSMOPCOMBOBOX");
    OTOTALSTOTAL = edit("TOTALSTOTAL");
    groupPrimary_ = findChild<QGroupBox *>(QStringLiteral("GROUPBOX4"));
    // Help opens the window's own topic.
    OHB_SALETOTALS->disconnect(this);
    connect(OHB_SALETOTALS, &QPushButton::clicked, this, &POSTOTAL::HB_SALETOTALS);

    // The frames lie under the fields they hold.
    if (groupPrimary_)
        groupPrimary_->lower();
    if (auto *frame = findChild<QGroupBox *>(QStringLiteral("THEGROUPBOX1")))
        frame->lower();
    for (const char *name : {"THEGROUPBOX2", "GROUPBOX3"})
        if (auto *frame = findChild<QGroupBox *>(QString::fromLatin1(name)))
            frame->lower();
    for (QLineEdit *field : {OTOTALSTENDERED, OTOTALS2TENDERED, OTOTALSTOTAL})
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The boxes get copies of the lists as they stand now; later changes to the global lists do
    // not reach an open window.
    OTOTALSMOP2COMBOBOX->addItems(AccountTenderNames);
    OCURRENCYCOMBOBOX->addItems(CurrencyNames);
    OTOTALSCOPIESCOMBOBOX->addItems(NUMCOPIES());
    OTOTALSMOPCOMBOBOX->addItems(TenderNames);

    // Only PRINT answers Enter; the other buttons are pressed.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        if (b != OTOTALSOKBUTTON)
            b->setAutoDefault(false);
    }
    OTOTALSOKBUTTON->setDefault(true);

    // activated is sent for a choice by the user and not for setCurrentText(), so CALCBUTTON can
    // set these boxes itself without being called again. The copies box is connected too, so
    // choosing there also recalculates the amounts.
    for (QComboBox *box :
         {OTOTALSMOPCOMBOBOX, OTOTALSMOP2COMBOBOX, OCURRENCYCOMBOBOX, OTOTALSCOPIESCOMBOBOX})
        connect(box, &QComboBox::activated, this, [this] { LISTBOXSELECT(); });
    OTOTALSTENDERED->installEventFilter(this);
}

bool POSTOTAL::eventFilter(QObject *watched, QEvent *event)
{
    // Page Up and Page Down in the first amount step the method of payment.
    if (watched == OTOTALSTENDERED && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // This steps the method without CALCBUTTON, so an amount already typed stays, unlike with
        // MOPSELECTUP and MOPSELECTDN. Consuming the key keeps it from the field.
        if (key == Qt::Key_PageUp) {
            MOPADVANCE(3);
            return true;
        }
        if (key == Qt::Key_PageDown) {
            MOPADVANCE(4);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- control values ---

QString POSTOTAL::TOTALSTENDERED() const
{
    return OTOTALSTENDERED->text();
}
// Each control value has a pair of functions with one name: without an argument it reads the
// control, with one it writes it.
void POSTOTAL::TOTALSTENDERED(const QString &value)
{
    OTOTALSTENDERED->setText(value);
}
QString POSTOTAL::TOTALS2TENDERED() const
{
    return OTOTALS2TENDERED->text();
}
void POSTOTAL::TOTALS2TENDERED(const QString &value)
{
    OTOTALS2TENDERED->setText(value);
}
QString POSTOTAL::TOTALSTOTAL() const
{
    return OTOTALSTOTAL->text();
}
void POSTOTAL::TOTALSTOTAL(const QString &value)
{
    OTOTALSTOTAL->setText(value);
}
QString POSTOTAL::TOTALSMOPCOMBOBOX() const
{
    return OTOTALSMOPCOMBOBOX->currentText();
}
void POSTOTAL::TOTALSMOPCOMBOBOX(const QString &value)
{
    // In an editable box this changes the shown text and not the current index. The position for
    // stepping is therefore kept in TenderIndex, and in SplitTenderIndex for the second box.
    OTOTALSMOPCOMBOBOX->setCurrentText(value);
}
QString POSTOTAL::TOTALSMOP2COMBOBOX() const
{
    return OTOTALSMOP2COMBOBOX->currentText();
}
void POSTOTAL::TOTALSMOP2COMBOBOX(const QString &value)
{
    OTOTALSMOP2COMBOBOX->setCurrentText(value);
}
QString POSTOTAL::CURRENCYCOMBOBOX() const
{
    return OCURRENCYCOMBOBOX->currentText();
}
void POSTOTAL::CURRENCYCOMBOBOX(const QString &value)
{
    OCURRENCYCOMBOBOX->setCurrentText(value);
}
QString POSTOTAL::TOTALSCOPIESCOMBOBOX() const
{
    return OTOTALSCOPIESCOMBOBOX->currentText();
}
void POSTOTAL::TOTALSCOPIESCOMBOBOX(const QString &value)
{
    OTOTALSCOPIESCOMBOBOX->setCurrentText(value);
}

QStringList POSTOTAL::NUMCOPIES()
{
    return {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
            QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
}

// --- filling ---

void POSTOTAL::POSTINIT(double /*cashDiscount*/)
{
    // Runs when the window is built and again from CLEARBUTTON once the cash discount is taken.
    // Before that, the button carries the offer; afterwards the register refreshes its subtotal,
    // which has to come before SaleTotal is read below.
    if (!CashDiscountApplied && CashDiscountRate > 0) {
        OCLEARBUTTON->setText(tender::cashDiscountCaption(CashDiscountRate));
        OCLEARBUTTON->setToolTip(QStringLiteral("Extra discount for cash payment"));
    } else if (CashDiscountApplied && CashDiscountRate > 0 && owner_) {
        owner_->SHOWSUBTOTAL();
    }
    // Padded to two places, so one copy shows as " 1"; VAL turns the text back into a number in
    // DOMATH.
    TOTALSCOPIESCOMBOBOX(QString::number(SaleCopies).rightJustified(2, QLatin1Char(' ')));

    // Clears what an earlier payment left in the shared currency values. Rate 1 with an empty
    // currency name stands for local money.
    AmountTendered = 0;
    ForeignCurrency.clear();
    SaleCurrencyAmount = 0;
    SaleChangeText.clear();
    ExchangeRate = 1;
    ChangeInForeign = false;
    CURRENCYCOMBOBOX(QStringLiteral("Local"));

    // With the discount taken, the method box keeps the "Cash" that CLEARBUTTON put there and is
    // locked, since the discount holds for cash.
    if (!CashDiscountApplied)
        TOTALSMOPCOMBOBOX(SaleTender);
    else
        OTOTALSMOPCOMBOBOX->setEnabled(false);
    TOTALSMOP2COMBOBOX(QString());

    // Positions count from 1, with 0 for a method not in the list. MOPADVANCE steps on from here.
    TenderIndex = positionIn(TenderNames, SaleTender);
    SplitTenderIndex = positionIn(AccountTenderNames, SplitTender);

    const QString tenderUpper = SaleTender.toUpper();
    TOTALSTOTAL(tender::amountText(SaleTotal));
    // Account sales and quotes start with nothing tendered, other methods with the exact total.
    TOTALSTENDERED(tenderUpper.contains(QLatin1String("ACCOUNT")) ||
                           tenderUpper.contains(QLatin1String("QUOTE"))
                       ? QStringLiteral("0.00")
                       : tender::amountText(SaleTotal));
    TOTALS2TENDERED(QStringLiteral("0.00"));

    QLineEdit *focus = OTOTALSTENDERED;
    // A layaway locks the first amount and the method, so the focus goes to the second amount
    // instead; a disabled field could not take it.
    if (tenderUpper.contains(QLatin1String("LAYAWAY"))) {
        setWindowTitle(QStringLiteral("LAYAWAY PURCHASE"));
        OTOTALSTENDERED->setEnabled(false);
        OTOTALSMOPCOMBOBOX->setEnabled(false);
        focus = OTOTALS2TENDERED;
    }
    poleDisplay(poleHome() + QStringLiteral("TOTAL  ") + tender::amountText(SaleTotal) +
                QStringLiteral("\r\n") + tenderUpper);
    // A quote takes no payment, so the amounts and methods are locked and the closing commands
    // remain.
    if (tenderUpper.contains(QLatin1String("QUOTE"))) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{OTOTALSMOPCOMBOBOX, OTOTALSMOP2COMBOBOX, OTOTALSTOTAL,
                                              OTOTALSTENDERED, OTOTALS2TENDERED})
            w->setEnabled(false);
        setWindowTitle(QStringLiteral("PRICE QUOTE"));
    }
    // Without a settings file the printer port keeps its present value.
    if (SettingsIni)
        InvoicePrinterPort =
            SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("POSInvoicePort"));
    // The amount is selected so that the first key typed replaces it. A length beyond the end of
    // the text selects up to the end.
    selectAmount(focus, 13);
}

// --- closing ---

bool POSTOTAL::missingSplitMethod()
{
    // Returns true when the closing command must stop: there is a second amount but no method to
    // book it under. A zero amount needs no method.
    if (NUMERIC(TOTALS2TENDERED()) != 0 && trimBlanks(TOTALSMOP2COMBOBOX()).isEmpty()) {
        MSG_STOP(kSplitWithoutMethod, QStringLiteral("MISSING METHOD OF PAYMENT"));
        return true;
    }
    return false;
}

void POSTOTAL::TOTALSOKBUTTON()
{
    if (missingSplitMethod())
        return;
    // DOMATH returns false when the cashier has something to correct or has declined a question;
    // the window then stays open.
    if (DOMATH())
        accept();
}

void POSTOTAL::TOTALSCANCELBUTTON()
{
    // Tells the register to put its discount caption and subtotal back. The entries are still
    // stored below, without the checks DOMATH makes, so the register keeps the chosen methods.
    PaymentCancelled = true;
    SaleTender = TOTALSMOPCOMBOBOX();
    SplitTender = TOTALSMOP2COMBOBOX();
    SaleCopies = DefaultCopies;
    SplitOnly = false;
    SplitAmount = NUMERIC(TOTALS2TENDERED());
    const double first = NUMERIC(TOTALSTENDERED());
    // Computed before the split amount is cleared for a quote, in the same order as in DOMATH.
    TotalTendered = tender::totalTendered(SaleTender, first, SplitAmount);
    if (SplitTender.contains(QLatin1String("QUOTE")))
        SplitAmount = 0;
    // Reads the field again because SplitAmount may just have been set to 0.
    if (first == 0 && NUMERIC(TOTALS2TENDERED()) != 0)
        SplitOnly = true;
    reject();
}

void POSTOTAL::TOTALSPREVIEWBUTTON()
{
    if (PrinterOutputMode == 4) {
        MSG(QStringLiteral("Printer output has been turned off - no print preview is available."),
            QStringLiteral("PRINTER OFF"));
        return;
    }
    if (missingSplitMethod())
        return;
    // Set before DOMATH because changeStep reads it: with 2 it skips the change message, the
    // customer display and the register caption.
    OutputChoice = 2;
    if (!DOMATH()) {
        OutputChoice = 0;
        return;
    }
    // DOMATH leaves 1 when the calculation went through and 0 when it did not. The 1 is turned
    // back into 2 for the preview; a 0 stays, and the register then neither prints nor saves.
    if (OutputChoice != 0)
        OutputChoice = 2;
    accept();
}

void POSTOTAL::SAVENOPRINT()
{
    if (AccessLevel != 4) {
        SORRY();
        return;
    }
    if (missingSplitMethod())
        return;
    if (!DOMATH())
        return;
    // The copies are set after DOMATH, which takes SaleCopies from the box and would overwrite the
    // 0. Choice 5 makes the register save the sale without printing it.
    if (OutputChoice != 0) {
        SaleCopies = 0;
        OutputChoice = 5;
    }
    accept();
}

void POSTOTAL::done(int result)
{
    // accept() and reject() both end here, so the register's buttons come back on however the
    // window closes. The flag keeps a repeated call from doing this twice. The cash discount ends
    // with the window, so the next sale starts without it.
    if (!closing_) {
        closing_ = true;
        if (owner_)
            owner_->BUTTONSON();
        CashDiscountApplied = false;
    }
    QDialog::done(result);
}

// --- method, amount, currency and copies ---

void POSTOTAL::MOPADVANCE(int direction)
{
    // Directions 1 and 2 step the second method back and forward, 3 and 4 the first. A position of
    // 0 leaves the box alone, because there is no entry at index -1.
    switch (direction) {
    case 1:
        SplitTenderIndex = tender::stepBack(SplitTenderIndex, int(AccountTenderNames.size()));
        if (SplitTenderIndex > 0)
            TOTALSMOP2COMBOBOX(AccountTenderNames.at(SplitTenderIndex - 1));
        break;
    case 2:
        SplitTenderIndex = tender::stepForward(SplitTenderIndex, int(AccountTenderNames.size()));
        if (SplitTenderIndex > 0)
            TOTALSMOP2COMBOBOX(AccountTenderNames.at(SplitTenderIndex - 1));
        break;
    case 3:
        TenderIndex = tender::stepBack(TenderIndex, int(TenderNames.size()));
        if (TenderIndex > 0)
            TOTALSMOPCOMBOBOX(TenderNames.at(TenderIndex - 1));
        break;
    case 4:
        TenderIndex = tender::stepForward(TenderIndex, int(TenderNames.size()));
        if (TenderIndex > 0)
            TOTALSMOPCOMBOBOX(TenderNames.at(TenderIndex - 1));
        break;
    default:
        break;
    }
}

void POSTOTAL::MOPSELECTDN()
{
    // The step comes first because CALCBUTTON reads the method from the box, for example to refuse
    // a foreign currency for a layaway.
    MOPADVANCE(4);
    CALCBUTTON();
    AMTSELECT();
}

void POSTOTAL::MOPSELECTUP()
{
    MOPADVANCE(3);
    CALCBUTTON();
    AMTSELECT();
}

void POSTOTAL::selectAmount(QLineEdit *field, int length)
{
    field->setFocus();
    field->setSelection(0, length);
}

void POSTOTAL::AMTSELECT()
{
    selectAmount(OTOTALSTENDERED, 10);
}

void POSTOTAL::SPLITAMTSELECT()
{
    selectAmount(OTOTALS2TENDERED, 10);
    CALCBUTTON();
}

void POSTOTAL::ENTER_AMOUNT()
{
    AMTSELECT();
}

void POSTOTAL::ENTER_SPLITAMOUNT()
{
    SPLITAMTSELECT();
}

void POSTOTAL::LISTBOXSELECT()
{
    CALCBUTTON();
}

void POSTOTAL::CURRENCYSELECT()
{
    if (CurrencyNames.isEmpty())
        return;
    // A text not in the list gives -1, so the step goes to entry 0. With three names, position 2
    // goes to (2 + 1) % 3 = 0, back to the first.
    const int at = int(CurrencyNames.indexOf(CURRENCYCOMBOBOX()));
    CURRENCYCOMBOBOX(CurrencyNames.at((at + 1) % int(CurrencyNames.size())));
    CALCBUTTON();
}

void POSTOTAL::COPIESSELECT()
{
    // No recalculation here: the number of copies does not affect the amounts, and CALCBUTTON
    // would replace a typed amount.
    TOTALSCOPIESCOMBOBOX(QString::number(tender::nextCopies(int(VAL(TOTALSCOPIESCOMBOBOX())))));
    AMTSELECT();
}

void POSTOTAL::BUTTONSOFF()
{
    // A button switched off loses the focus to the next field; it comes back
    // where it was when the buttons are switched on again.
    QWidget *focused = focusWidget();
    // Noted before the buttons are disabled, because disabling the focused one moves the focus. A
    // widget outside this window is not remembered.
    focusBeforeOff_ = focused && isAncestorOf(focused) ? focused : nullptr;
    for (QPushButton *b : {OC_CARD, OTOTALSCANCELBUTTON, OTOTALSOKBUTTON, OHB_SALETOTALS,
                           OPOSNUMPAD, OMOPSELECTDN, OG_CARD, OD_CARD, OTOTALSMOREBUTTON})
        b->setEnabled(false);
    for (const char *name : {"TWO", "ONE", "FIVE", "TEN", "TWENTY", "FIFTY"})
        controls::namedControl<QPushButton>(this, name)->setEnabled(false);
}

void POSTOTAL::BUTTONSON()
{
    for (QPushButton *b : {OC_CARD, OTOTALSCANCELBUTTON, OTOTALSOKBUTTON, OHB_SALETOTALS,
                           OPOSNUMPAD, OMOPSELECTDN, OG_CARD, OD_CARD, OTOTALSMOREBUTTON})
        b->setEnabled(true);
    for (const char *name : {"TWO", "ONE", "FIVE", "TEN", "TWENTY", "FIFTY"})
        controls::namedControl<QPushButton>(this, name)->setEnabled(true);
    // Comes after the buttons are enabled, since a disabled one cannot take the focus. Clearing
    // the pointer afterwards keeps a second call from moving the focus again.
    if (focusBeforeOff_ && focusBeforeOff_->isEnabled() && focusBeforeOff_->isVisibleTo(this))
        focusBeforeOff_->setFocus();
    focusBeforeOff_ = nullptr;
}

// --- the register ---

void POSTOTAL::poleDisplay(const QString &text)
{
    // The window can exist without a register; the customer display and the caption are then left
    // out.
    if (owner_)
        owner_->POLEDISPLAY(text);
}

void POSTOTAL::setRegisterCaption(const QString &caption)
{
    if (owner_)
        owner_->setWindowTitle(caption);
}

// --- the tender arithmetic ---

bool POSTOTAL::DOMATH()
{
    // Checks the entries, moves them into the shared sale values and works out the change. False
    // keeps the window open; true lets it close, with OutputChoice telling the register what to
    // do. Both flags start fresh because an earlier attempt in the same window may have set them.
    SaleRounded = false;
    ChangeInForeign = false;
    // ForeignCurrency may still hold the currency of the last calculation although the box has
    // since gone back to "Local".
    if (CURRENCYCOMBOBOX().toUpper().contains(QLatin1String("LOCAL")))
        ForeignCurrency.clear();

    if (!ForeignCurrency.isEmpty() && NUMERIC(TOTALS2TENDERED()) != 0) {
        MSG_STOP(kSplitAndForeign, QStringLiteral("SORRY"));
        TOTALS2TENDERED(QStringLiteral("0.00"));
        selectAmount(OTOTALSTENDERED, 13);
        return false;
    }

    SaleCopies = int(VAL(TOTALSCOPIESCOMBOBOX()));
    SaleTender = TOTALSMOPCOMBOBOX();
    SplitTender = TOTALSMOP2COMBOBOX();
    // Must come before the amount is read below, so that a sale on account counts nothing as
    // tendered in the first field.
    if (tender::isOnAccount(SaleTender))
        TOTALSTENDERED(QStringLiteral("0.00"));

    SplitOnly = false;
    AmountTendered = NUMERIC(TOTALSTENDERED());
    // CALCBUTTON overwrites the first field with the amount due. With 17.35 due and 20.00 typed,
    // the field would end at 17.35 and the change would be lost, so the typed amount is kept here
    // and put back after the call.
    typedAmount_ = AmountTendered;
    SplitAmount = NUMERIC(TOTALS2TENDERED());

    tender::ShortTenderInput check;
    check.tender = SaleTender;
    check.first = NUMERIC(trimBlanks(TOTALSTENDERED()));
    check.split = NUMERIC(trimBlanks(TOTALS2TENDERED()));
    // The amount due comes from the field and not from SaleTotal: for a foreign payment CALCBUTTON
    // has put the converted total there, in the same currency as the typed amount.
    check.due = NUMERIC(trimBlanks(TOTALSTOTAL()));
    check.cashDiscountOn = CashDiscountApplied;
    check.cashDiscountRate = CashDiscountRate;
    check.minimumCoin = MinimumCoin;
    switch (tender::shortTender(check)) {
    case tender::ShortTender::Enough:
        break;
    case tender::ShortTender::NoPartialPayment:
        MSG_STOP(QStringLiteral("SORRY - NO PARTIAL PAYMENTS ARE ALLOWED BECAUSE YOU HAVE "
                                "ACTIVATED THE DISCOUNT FOR CASH PAYMENT. PLEASE PRESS CANCEL IF "
                                "YOU WANT TO GO BACK ONE STEP."),
                 QStringLiteral("NO PARTIAL PAYMENTS ALLOWED"));
        return false;
    case tender::ShortTender::BalanceToSplit:
        // The rest goes into the second amount and the window stays open. If no second method is
        // chosen, the next PRINT is stopped by missingSplitMethod.
        TOTALS2TENDERED(tender::amountText(tender::balanceDue(check.due, check.first)));
        MSG_STOP(QStringLiteral("PLEASE SELECT A METHOD OF PAYMENT IN THE SPLIT TENDER WINDOW "
                                "FOR THE BALANCE DUE."),
                 QStringLiteral("FULL PAYMENT REQUIRED"));
        return false;
    case tender::ShortTender::RoundDue:
        // Changes the total on show and returns, so the cashier sees the rounded amount before
        // pressing PRINT again. SaleTotal itself is left alone here; changeStep rounds it.
        SaleRounded = true;
        TOTALSTOTAL(tender::amountText(tender::cashRounded(check.due, MinimumCoin)));
        return false;
    case tender::ShortTender::AskCashier:
        // On yes the short payment goes on through the steps below; on no the amount is selected
        // for correction.
        if (!MSG_YN(QStringLiteral("THE AMOUNT TENDERED IS LESS THAN THE AMOUNT DUE. ARE YOU "
                                   "SURE YOU WANT TO PROCEED?"),
                    QStringLiteral("SHORT TENDER"))) {
            selectAmount(OTOTALSTENDERED, 13);
            return false;
        }
        break;
    }

    bool changeIsDue = false;
    if (!CALCBUTTON()) {
        // With 0 the register neither prints nor saves after the window closes.
        OutputChoice = 0;
    } else {
        TOTALSTENDERED(tender::amountText(typedAmount_));
        if (!TOTALS2TENDERED().isEmpty() && !TOTALS2TENDERED().contains(QLatin1Char('.')))
            TOTALS2TENDERED(tender::amountText(NUMERIC(TOTALS2TENDERED())));
        // Uses the restored first amount, so it has to follow the line that puts typedAmount_
        // back.
        TotalTendered = tender::totalTendered(SaleTender, NUMERIC(TOTALSTENDERED()), SplitAmount);
        // Local payments show tendered and change here. A foreign payment gets its own display
        // text in changeStep, because its amounts are in another currency.
        if (!tender::isQuote(SaleTender) &&
            (ForeignCurrency.isEmpty() || ForeignCurrency.contains(QLatin1String("LOCAL"))))
            poleDisplay(poleHome() + QStringLiteral("TENDERED  ") +
                        tender::amountText(TotalTendered) + QStringLiteral("\r\nCHANGE ") +
                        tender::amountText(TotalTendered - SaleTotal));
        if (SplitTender.contains(QLatin1String("QUOTE")))
            SplitAmount = 0;
        if (NUMERIC(TOTALSTENDERED()) == 0 && NUMERIC(TOTALS2TENDERED()) != 0)
            SplitOnly = true;
        changeIsDue = tender::changeDue(TotalTendered, NUMERIC(TOTALSTOTAL()));
        // changeStep may be declined by the cashier, which keeps the window open. OutputChoice
        // becomes 1 after it and not before, since changeStep still has to see the 2 of a preview.
        if (tender::changeStepRuns(SaleTender, SaleTotal, changeIsDue) && !changeStep())
            return false;
        OutputChoice = 1;
    }
    // A foreign payment is booked as settling the sale in full: with 100.00 local due and 80.00
    // typed in the currency, AmountTendered is 80 and TotalTendered is 100. Without change due,
    // the text of an earlier attempt is cleared.
    if (!ForeignCurrency.isEmpty()) {
        AmountTendered = NUMERIC(TOTALSTENDERED());
        TotalTendered = SaleTotal;
        if (!changeIsDue)
            ChangeText.clear();
    }
    // The currency takings of the save and the receipt's tender lines read
    // these after the register has emptied ChangeText.
    SaleCurrencyAmount = ForeignCurrency.isEmpty() ? 0 : AmountTendered;
    SaleChangeText = ForeignCurrency.isEmpty() ? QString() : ChangeText;
    return true;
}

bool POSTOTAL::changeStep()
{
    // Rounding comes before any change is worked out, because the change is taken from SaleTotal.
    // From here on the sale itself carries the rounded total.
    if (tender::roundsForCash(SaleTender, SaleTotal, MinimumCoin)) {
        SaleTotal = tender::cashRounded(SaleTotal, MinimumCoin);
        TOTALSTOTAL(tender::amountText(SaleTotal));
        SaleRounded = true;
    }
    const QString tab = QStringLiteral("\t");
    const QString cr = QStringLiteral("\r");
    // The rule is five dashes longer than the amount: "20.00" has five characters and gives ten.
    int dashes = int(tender::amountText(TotalTendered).size()) + 5;

    if (!ForeignCurrency.isEmpty()) {
        // When change is set to be given in local money the question is left out, and
        // ChangeInForeign stays false as DOMATH set it.
        if (!LocalChange)
            ChangeInForeign = MSG_YN(QStringLiteral("ARE YOU GIVING CHANGE IN ") + ForeignCurrency +
                                     QStringLiteral("?"));
        dashes = int(tender::amountText(AmountTendered).size()) + 5;
        double dueInCurrency = NUMERIC(TOTALSTOTAL());
        const QString padded = ForeignCurrency.leftJustified(11, QLatin1Char(' '));
        QString message = QStringLiteral("AMT DUE IN ") + padded + tab + trimBlanks(TOTALSTOTAL()) +
                          cr + QStringLiteral("AMT TENDERED") + tab + tab +
                          tender::amountText(TotalTendered) + cr + tab + tab + tab +
                          QString(dashes, QLatin1Char('-')) + cr;
        // Change in the currency compares two amounts in that currency. Local change starts from a
        // foreign amount tendered and a local total, so it needs the exchange rate as well.
        if (ChangeInForeign) {
            ChangeText = tender::amountText(tender::foreignChange(TotalTendered, dueInCurrency));
            message += QStringLiteral("CHANGE IN ") + padded + tab + ChangeText + cr;
        } else {
            ChangeText = tender::amountText(
                tender::localChangeForForeign(TotalTendered, SaleTotal, ExchangeRate));
            message += QStringLiteral("CHANGE IN LOCAL FUNDS") + tab + ChangeText + cr;
            dueInCurrency = TotalTendered;
        }
        AmountTendered = dueInCurrency;
        // A preview still gets its ChangeText, worked out above, but no message, customer display
        // or caption.
        if (OutputChoice != 2) {
            // Declining returns false through DOMATH, so the window stays open and the payment can
            // be changed.
            if (!MSG_OC(message, QStringLiteral("CHANGE OWING")))
                return false;
            poleDisplay(poleHome() + ForeignCurrency + QStringLiteral(" ") +
                        tender::amountText(TotalTendered) + QStringLiteral("\r\nCHANGE ") +
                        ChangeText);
            setRegisterCaption(
                ChangeInForeign ? StoreName + QStringLiteral("  /  CHANGE OWING IN ") +
                                      ForeignCurrency.toUpper() + QStringLiteral(": ") + ChangeText
                                : StoreName + QStringLiteral("  /  CHANGE OWING: ") + ChangeText);
        }
        return true;
    }

    QString message = QStringLiteral("TOTAL:") + tab + tab + tender::amountText(SaleTotal) + cr +
                      QStringLiteral("TENDERED:") + tab + tender::amountText(TotalTendered) + cr +
                      tab + tab + QString(dashes, QLatin1Char('-')) + cr;
    const double change = tender::localChange(TotalTendered, SaleTotal, SaleRounded, MinimumCoin);
    ChangeText = tender::amountText(change);
    message += QStringLiteral("CHANGE:") + tab + tab + ChangeText;
    // Tells the cashier why the total differs from the one first shown.
    if (SaleRounded)
        message +=
            cr + cr + QStringLiteral("TOTAL ROUNDED TO NEAREST ") + tender::amountText(MinimumCoin);
    // As with a foreign payment, a preview passes without the message; otherwise the change also
    // goes into the register's caption, where it can be read after this window has closed.
    if (OutputChoice != 2) {
        if (!MSG_OC(message, QStringLiteral("CHANGE OWING")))
            return false;
        setRegisterCaption(StoreName + QStringLiteral("  /  CHANGE LAST SALE: ") + ChangeText);
    }
    return true;
}

bool POSTOTAL::CALCBUTTON()
{
    // Works out the amounts due from the currency, the method and the second amount, and writes
    // them into the fields. ForeignCurrency starts empty and is set again when the currency is
    // found with a rate, so a refusal leaves the payment local.
    ForeignCurrency.clear();
    const QString method = trimBlanks(TOTALSMOPCOMBOBOX());
    const QString code = trimBlanks(CURRENCYCOMBOBOX()).toUpper();
    // An empty currency box counts as neither foreign nor local, so neither branch below rewrites
    // the amounts for it.
    const bool foreign = !code.isEmpty() && code != QLatin1String("LOCAL");

    if (foreign && AmountTendered != 0 && NUMERIC(TOTALS2TENDERED()) != 0) {
        MSG_STOP(kSplitAndForeign, QStringLiteral("SORRY"));
        TOTALS2TENDERED(QStringLiteral("0.00"));
        selectAmount(OTOTALSTENDERED, 13);
        return true;
    }
    // From here on it is 0 for a local payment and the converted amount due for a foreign one.
    AmountTendered = 0;
    if (code.contains(QLatin1String("LOCAL"))) {
        ForeignCurrency.clear();
        // Replaces whatever was typed with the full total; a caller that needs the typed amount
        // has to keep it first, as DOMATH does.
        TOTALSTENDERED(tender::amountText(SaleTotal));
        TOTALSTOTAL(tender::amountText(SaleTotal));
        poleDisplay(poleHome() + QStringLiteral("TOTAL  ") + tender::amountText(SaleTotal) +
                    QStringLiteral("\r\n") + TOTALSMOPCOMBOBOX().toUpper());
    }
    // Puts the window back to a plain local payment: no second amount, "Local" in the box and the
    // full total tendered.
    if (foreign && NUMERIC(TOTALS2TENDERED()) != 0) {
        MSG_STOP(kSplitAndForeign, QStringLiteral("SORRY"));
        TOTALS2TENDERED(QStringLiteral("0.00"));
        CURRENCYCOMBOBOX(QStringLiteral("Local"));
        TOTALSTENDERED(tender::amountText(SaleTotal));
        selectAmount(OTOTALSTENDERED, 13);
        return false;
    }
    // Follows the local branch, which has just written the full total, and lowers the first amount
    // to what the second leaves open.
    if (NUMERIC(TOTALS2TENDERED()) > 0)
        TOTALSTENDERED(tender::amountText(
            tender::firstAmountBesideSplit(SaleTotal, NUMERIC(TOTALS2TENDERED()))));
    if (foreign) {
        const QString upper = method.toUpper();
        if (upper.contains(QLatin1String("ACCOUNT")) || upper.contains(QLatin1String("QUOTE")) ||
            upper.contains(QLatin1String("LAYAWAY"))) {
            MSG_STOP(QStringLiteral("Sorry - you cannot create invoices, price quotes or layaways "
                                    "in another currency. You can only accept payment in foreign "
                                    "exchange."),
                     QStringLiteral("CURRENCY ERROR"));
            return false;
        }
        bool found = false;
        for (const QStringList &row : CurrencyList) {
            // Names are compared without outer blanks and in capitals, so "Euro " in the list
            // matches "EURO". A row without a rate is passed over, and the first match ends the
            // search.
            if (row.size() < 2 || trimBlanks(row.at(0)).toUpper() != code ||
                trimBlanks(row.at(1)).isEmpty())
                continue;
            ExchangeRate = NUMERIC(row.at(1));
            AmountTendered = tender::foreignDue(SaleTotal, ExchangeRate);
            TOTALSTOTAL(tender::amountText(AmountTendered));
            TOTALSTENDERED(tender::amountText(AmountTendered));
            // Holds the name in capitals, as it then appears in the messages, on the customer
            // display and in the register's caption.
            ForeignCurrency = code;
            poleDisplay(poleHome() + QStringLiteral("TOTAL  ") +
                        tender::amountText(AmountTendered) + QStringLiteral("\r\n") + code);
            found = true;
            break;
        }
        if (!found) {
            MSG_STOP(QStringLiteral(
                         "Sorry - that currency has not been set up or shows no exchange rate."),
                     QStringLiteral("CURRENCY ERROR"));
            // Back to "Local", so the next calculation does not meet the same unknown currency
            // again.
            CURRENCYCOMBOBOX(QStringLiteral("Local"));
            ForeignCurrency.clear();
            return false;
        }
    }
    selectAmount(OTOTALSTENDERED, 13);
    return true;
}

// --- quick cash, Clear and the number pad ---

void POSTOTAL::quickCash(double step)
{
    // A cash key also sets the method to cash. CALCBUTTON is not called afterwards, because it
    // would replace the new amount with the sale total.
    TOTALSMOPCOMBOBOX(QStringLiteral("Cash"));
    TOTALSTENDERED(
        tender::amountText(tender::quickCash(NUMERIC(TOTALSTENDERED()), SaleTotal, step)));
    OTOTALSTENDERED->setFocus();
}

void POSTOTAL::ONE()
{
    // The keys differ in their step alone, given in units of the local currency: 1 here, 0.25 for
    // the 25-cent key.
    quickCash(1);
}
void POSTOTAL::TWO()
{
    quickCash(2);
}
void POSTOTAL::FIVE()
{
    quickCash(5);
}
void POSTOTAL::TEN()
{
    quickCash(10);
}
void POSTOTAL::TWENTY()
{
    quickCash(20);
}
void POSTOTAL::FIFTY()
{
    quickCash(50);
}
void POSTOTAL::HUNDRED()
{
    quickCash(100);
}
void POSTOTAL::ONECENT()
{
    quickCash(0.01);
}
void POSTOTAL::FIVECENT()
{
    quickCash(0.05);
}
void POSTOTAL::TENCENT()
{
    quickCash(0.10);
}
void POSTOTAL::TENTYFIVECENT()
{
    quickCash(0.25);
}
void POSTOTAL::FIFTYCENT()
{
    quickCash(0.50);
}

void POSTOTAL::CLEARBUTTON()
{
    // The button has two uses. While a cash discount is on offer, the first press takes it; after
    // that, or without an offer, a press sets the first amount to zero.
    if (!CashDiscountApplied && CashDiscountRate > 0) {
        // Set before POSTINIT, which chooses its branch by this flag.
        CashDiscountApplied = true;
        OCLEARBUTTON->setText(QStringLiteral("Clear"));
        OCLEARBUTTON->setToolTip(QStringLiteral("Set tendered amount to zero"));
        // The discount is for a full cash payment, so the card keys, the method step and the whole
        // second tender are switched off.
        for (QWidget *w : std::initializer_list<QWidget *>{OMOPSELECTDN, OSPLITBUTTON, OG_CARD,
                                                           OD_CARD, OC_CARD, OTOTALSMOREBUTTON,
                                                           OTOTALS2TENDERED, OTOTALSMOP2COMBOBOX})
            w->setEnabled(false);
        // Has to come before POSTINIT, which locks the method box and leaves its text as it finds
        // it.
        TOTALSMOPCOMBOBOX(QStringLiteral("Cash"));
        POSTINIT(CashDiscountRate);
    } else {
        TOTALSTENDERED(QStringLiteral("0.00"));
    }
    OTOTALSTENDERED->setFocus();
}

void POSTOTAL::POSNUMPAD()
{
    // PadText carries the entry back from the number pad. It starts as "0", so a pad closed
    // without an entry can be told from one where zero was entered.
    PadText = QStringLiteral("0");
    controls::openWindow(QStringLiteral("NUMPAD"), nullptr,
                         controls::NumPadArgs{QStringLiteral("POSTOTAL:POSNUMPAD"), QString()});
    const QString entry = trimBlanks(PadText);
    // An entry of "12.5" is taken over as an amount. "0.00" is accepted as a deliberate zero,
    // while the preset "0" leaves the tendered amount unchanged.
    if (NUMERIC(entry) > 0 || entry == QLatin1String("0.00"))
        TOTALSTENDERED(tender::amountText(NUMERIC(entry)));
    OTOTALSTENDERED->setFocus();
}
