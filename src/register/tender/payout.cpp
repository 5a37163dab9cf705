// The cash pay-out and pay-in dialogs and the register's two commands that
// open them.
#include "register/tender/payout.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"

PAYOUTWIN::PAYOUTWIN(QWidget *owner)
    : PAYOUTWIN(owner, "PAYOUTWIN", "HB_CASHPAYOUT", QStringLiteral("POS Cash Pay Out"))
{
}

PAYOUTWIN::PAYOUTWIN(QWidget *owner, const char *resource, const char *helpButton,
                     const QString &helpTopic)
    : QDialog(owner), helpTopic_(helpTopic)
{
    setObjectName(QString::fromLatin1(resource));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QString::fromLatin1(resource), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    POSCREDITITEM = controls::namedControl<QLineEdit>(this, "POSCREDITITEM");
    POSCREDITPRICE = controls::namedControl<QLineEdit>(this, "POSCREDITPRICE");
    POSCREDITQTY = controls::namedControl<QLineEdit>(this, "POSCREDITQTY");
    ok_ = controls::namedControl<QPushButton>(this, "OKBUTTON");
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    ok_->setDefault(true);
    // The help button opens the dialog's own topic, named by its title.
    if (auto *help = findChild<QPushButton *>(QString::fromLatin1(helpButton))) {
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, [this] { TVHELP(this, helpTopic_); });
    }
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    connect(POSCREDITITEM, &QLineEdit::textChanged, this, &PAYOUTWIN::EDITCHANGE);
    POSTINIT();
}

void PAYOUTWIN::POSTINIT()
{
    ok_->setEnabled(false);
    POSCREDITQTY->setText(QStringLiteral("1"));
    POSCREDITPRICE->setText(QStringLiteral("0.00"));
    POSCREDITITEM->setFocus();
}

void PAYOUTWIN::EDITCHANGE()
{
    ok_->setEnabled(!trimBlanks(POSCREDITITEM->text()).isEmpty());
}

void PAYOUTWIN::OKBUTTON()
{
    // Taken as typed: the line builder reads the numbers from the texts.
    LineQtyText = POSCREDITQTY->text();
    LinePriceText = POSCREDITPRICE->text();
    LineDescription = POSCREDITITEM->text();
    done(QDialog::Accepted);
}

void PAYOUTWIN::CANCELBUTTON()
{
    LineQtyText = QStringLiteral("0.00");
    QDialog::reject();
}

void PAYOUTWIN::reject()
{
    CANCELBUTTON();
}

void PAYOUTWIN::HB_CASHPAYOUT()
{
    TVHELP(this, helpTopic_);
}

PAYINWIN::PAYINWIN(QWidget *owner)
    : PAYOUTWIN(owner, "PAYINWIN", "HB_CASHPAYIN", QStringLiteral("POS Cash Pay In"))
{
}

void PAYINWIN::HB_CASHPAYIN()
{
    HB_CASHPAYOUT();
}

namespace
{

// The command of either dialog: the entry values emptied, the dialog, then
// the line when the dialog left a quantity above 0 and a description.
void cashEntry(POS &pos, const QString &window, const QString &name, const QString &status,
               const QString &mode)
{
    LineDescription.clear();
    LinePriceText.clear();
    LineQtyText = QStringLiteral("1");
    if (controls::windowAvailable(window, name)) {
        STATBAR(status);
        pos.BUTTONSOFF();
        controls::openWindow(window, &pos);
        pos.BUTTONSON();
        if (VAL(LineQtyText) > 0 && !trimBlanks(LineDescription).isEmpty()) {
            pos.ADDITEM(mode);
            return;
        }
    }
    // Nothing added: the next line starts from the usual entry values, not
    // from the cancelled quantity.
    LineDescription.clear();
    LinePriceText = QStringLiteral("0.00");
    LineQtyText = QStringLiteral("1");
}

} // namespace

void POS::PAYOUTDIALOG()
{
    cashEntry(*this, QStringLiteral("PAYOUTWIN"), QStringLiteral("Pay Out"),
              QStringLiteral("Enter a payout description, amount, and quantity ..."),
              QStringLiteral("PAYOUT"));
}

void POS::PAYINDIALOG()
{
    cashEntry(*this, QStringLiteral("PAYINWIN"), QStringLiteral("Pay In"),
              QStringLiteral("Enter a pay-in description, amount, and quantity ..."),
              QStringLiteral("PAY-IN"));
}
