// The options pad and the two register commands of its neighbourhood: the
// Options button (POPMENU), which opens the pad and carries out the word it
// leaves, and the Cash Sale button (CASHSALE), which puts one typed amount
// on the sale as a "CASH SALE" line that is no inventory item.
#include "register/sale/optionspad.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerpad.h"
#include "tables/salevalues.h"

POSPOPMENU::POSPOPMENU(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSPOPMENU"));
    // The strip lies over the register window, no wider than that window;
    // captions that need it take two lines, centred.
    buildPad(this, QStringLiteral("POSPOPMENU"));
    POSTINIT();
}

void POSPOPMENU::POSTINIT()
{
    placePad(this);
}

void POSPOPMENU::choose(const QString &word)
{
    DialogText = word;
    done(QDialog::Accepted);
}

void POSPOPMENU::SUSPENDSALE()
{
    choose(QStringLiteral("Suspend"));
}

void POSPOPMENU::RECALLSALE()
{
    choose(QStringLiteral("Recall"));
}

void POSPOPMENU::VOIDSALE()
{
    choose(QStringLiteral("Void Sale"));
}

void POSPOPMENU::NSI()
{
    choose(QStringLiteral("NSI"));
}

void POSPOPMENU::DRAWERBUTTON()
{
    choose(QStringLiteral("Drawer"));
}

void POSPOPMENU::POPMENUHOURS()
{
    choose(QStringLiteral("Hours"));
}

void POSPOPMENU::MOREOPTIONS()
{
    choose(QStringLiteral("More Options"));
}

void POSPOPMENU::EXITBUTTON()
{
    done(QDialog::Rejected);
}

void POS::POPMENU()
{
    SLECHANGE(QString());
    DialogText.clear();
    if (controls::windowAvailable(QStringLiteral("POSPOPMENU"), QStringLiteral("Options"))) {
        BUTTONSOFF();
        controls::openWindow(QStringLiteral("POSPOPMENU"), this);
        BUTTONSON();
        const QString word = DialogText;
        if (isPadCommand(word)) {
            DialogText.clear();
            runPadCommand(word);
        }
    }
    DialogText.clear();
    ODCPLUNUM->setFocus();
}

bool POS::isPadCommand(const QString &word)
{
    static const QStringList words = {QStringLiteral("Suspend"),     QStringLiteral("Recall"),
                                      QStringLiteral("Void Sale"),   QStringLiteral("NSI"),
                                      QStringLiteral("Drawer"),      QStringLiteral("Hours"),
                                      QStringLiteral("More Options")};
    return words.contains(word);
}

void POS::runPadCommand(const QString &word)
{
    // The drawer and More Options pads run with the register's buttons off,
    // which come back on once the pad's command is done.
    if (word == QLatin1String("Suspend")) {
        POSSUSPEND();
    } else if (word == QLatin1String("Recall")) {
        GETSALESRECALL();
    } else if (word == QLatin1String("Void Sale")) {
        POSVOID();
    } else if (word == QLatin1String("NSI")) {
        POSADDNSI();
    } else if (word == QLatin1String("Hours")) {
        STAFFHOURS();
    } else if (word == QLatin1String("More Options")) {
        BUTTONSOFF();
        MOREMENU();
        BUTTONSON();
    } else {
        BUTTONSOFF();
        POSDRAWERMENU();
        BUTTONSON();
    }
}

void POS::CASHSALE()
{
    SLECHANGE(QString());
    PadText = QStringLiteral("0");
    BUTTONSOFF();
    controls::openWindow(
        QStringLiteral("NUMPAD"), nullptr,
        controls::NumPadArgs{QStringLiteral("POS:CASHSALE"), QStringLiteral("ENTER A PRICE...")});
    BUTTONSON();
    if (VAL(NUMSTRING(PadText)) > 0.009) {
        LinePriceText = PadText;
        LineDescription = QStringLiteral("CASH SALE");
        // Only set here: the item entry leaves both off after every line.
        if (SaleTax1On)
            LineTax1 = true;
        if (SaleTax2On)
            LineTax2 = true;
        ADDITEM(QStringLiteral("NSI"));
    }
    DialogText.clear();
    ODCPLUNUM->setFocus();
}
