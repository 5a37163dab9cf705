// The payment window's commands that open windows of their own: the
// more-options pad, the split payment, the e-mail of the sale document and
// the card buttons; and the registration of the tender windows.
#include "register/tender/postotal.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/singleinstance.h"
#include "register/cards/cardpath.h"
#include "register/sale/pos.h"
#include "register/tender/tenderdialogs.h"
#include "tables/salevalues.h"
#include "tables/tender.h"

void POSTOTAL::TOTALSMOREBUTTON()
{
    DialogText.clear();
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("MORESALETOTALS"), this);
    BUTTONSON();
    const QString word = DialogText;
    DialogText.clear();
    DialogAmount = 0;
    if (word == QLatin1String("Save")) {
        SAVENOPRINT();
    } else if (word == QLatin1String("Recalc")) {
        CALCBUTTON();
    } else if (word == QLatin1String("Preview")) {
        TOTALSPREVIEWBUTTON();
    } else if (word == QLatin1String("Email")) {
        // The mailed document is the full-page invoice; producing it puts
        // the station's own output mode back.
        PrinterOutputMode = 1;
        EMAILINVOICE();
    }
}

void POSTOTAL::SPLITBUTTON()
{
    DialogAmount = 0;
    DialogText.clear();
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("SPLITTENDERWIN"), this);
    BUTTONSON();
    TOTALS2TENDERED(tender::amountText(DialogAmount));
    DialogAmount = 0;
    TOTALSMOP2COMBOBOX(DialogText);
    DialogText.clear();
    CALCBUTTON();
}

void POSTOTAL::EMAILINVOICE()
{
    if (missingSplitMethod())
        return;
    OutputChoice = 3;
    if (!DOMATH()) {
        // A later Cancel goes back to the sale with nothing sent.
        OutputChoice = 0;
        return;
    }
    if (OutputChoice == 0) {
        accept(); // the currency error: back to the sale, nothing mailed
        return;
    }
    OutputChoice = 3;
    EmailAfterPrint = true;
    accept();
}

void POSTOTAL::HB_SALETOTALS()
{
    TVHELP(this, QStringLiteral("POS Sale Totals"));
}

// --- the card buttons ---

void POSTOTAL::cardPath(const QString &path, const QString &transaction)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("XCHARGE"), QStringLiteral("X-Charge card payment")},
        {QStringLiteral("MERCURYPAY"), QStringLiteral("Datacap card payment")},
        {QStringLiteral("TRANSNET"), QStringLiteral("Card gateway payment")},
    };
    if (!controls::windowAvailable(path, names.value(path, path)))
        return;
    controls::openWindow(path, this, transaction);
}

void POSTOTAL::XCHARGE(const QString &transaction)
{
    cardPath(QStringLiteral("XCHARGE"), transaction);
}

void POSTOTAL::MERCURYPAY(const QString &transaction)
{
    cardPath(QStringLiteral("MERCURYPAY"), transaction);
}

void POSTOTAL::TRANSNET(const QString &transaction)
{
    cardPath(QStringLiteral("TRANSNET"), transaction);
}

// The three card buttons take the path the card-path choice gives for the
// station's switches and the amount due.
void POSTOTAL::cardButton(CardButton button)
{
    const CardChoice choice =
        chooseCardPath(button, SaleTotal, currentCardSwitches(), TOTALSMOPCOMBOBOX());
    switch (choice.kind) {
    case CardChoice::Nothing:
        return;
    case CardChoice::MethodName:
        TOTALSMOPCOMBOBOX(choice.method);
        OTOTALSTENDERED->setFocus();
        return;
    case CardChoice::Charge:
        cardPath(cardPathWindow(choice.path), choice.transaction);
        return;
    }
}

void POSTOTAL::C_CARD()
{
    cardButton(CardButton::Credit);
}

void POSTOTAL::D_CARD()
{
    cardButton(CardButton::Debit);
}

void POSTOTAL::G_CARD()
{
    cardButton(CardButton::Gift);
}

bool POSTOTAL::ALREADYEXISTS(const QString &name)
{
    return platform::createNamedMutex(name);
}

// --- registration ---

void registerTenderWindows()
{
    // The payment window is owned by the register, takes the sale's
    // cash-discount amount from it and is centred on it.
    controls::registerWindow(QStringLiteral("POSTOTAL"), [](QWidget *owner) -> QWidget * {
        auto *pos = qobject_cast<POS *>(owner);
        auto *window = new POSTOTAL(pos, pos ? pos->NCASHDISCOUNT : 0.0);
        WINCENTER(window);
        return window;
    });
    // The split payment opens with or without the amount to show.
    controls::registerWindow(QStringLiteral("SPLITTENDERWIN"),
                             [](QWidget *owner, const std::any &arguments) -> QWidget * {
                                 const auto *amount = std::any_cast<QString>(&arguments);
                                 return new SPLITTENDERWIN(owner, amount ? *amount : QString());
                             });
    controls::registerWindow(QStringLiteral("MORESALETOTALS"),
                             [](QWidget *owner) -> QWidget * { return new MORESALETOTALS(owner); });
    controls::registerWindowWith<QString>(QStringLiteral("EMAILADDR"),
                                          [](QWidget *owner, const QString &address) -> QWidget * {
                                              return new EMAILADDR(owner, address);
                                          });
}
