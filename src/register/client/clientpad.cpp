// The client pad and the register's Client button: the pad's words, the
// commands they run, the guard before a client is deleted, the birthday
// notice after a search, the edit of the shown client and a new mail to it.
#include "register/client/clientpad.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "common/clock.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/launcher.h"
#include "register/sale/pos.h"
#include "register/sale/registerpad.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

// Sets the pad up in a fixed order: the controls are built first, since the bold font, SHOWCLIENT
// and the Help button are looked up among them, and POSTINIT runs last because it disables buttons
// by name.
POSCLIENTMENU::POSCLIENTMENU(QWidget *owner, const QString &client) : QDialog(owner)
{
    setObjectName(QStringLiteral("POSCLIENTMENU"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSCLIENTMENU"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("CLIENT MENU"));
    for (QPushButton *button : findChildren<QPushButton *>()) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    SHOWCLIENT = controls::namedControl<QLabel>(this, "SHOWCLIENT");
    // A QLabel left on automatic detection would render text that looks like markup. The client's
    // text is data, so it is shown character for character.
    SHOWCLIENT->setTextFormat(Qt::PlainText);
    SHOWCLIENT->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SHOWCLIENT->setWordWrap(true);
    // Help opens the pad's own topic and leaves the pad open.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_POSCLIENTMENU"))) {
        // Drops the connections the button already has, so that one click runs only the slot
        // connected next.
        disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &POSCLIENTMENU::HB_POSCLIENTMENU);
    }
    // No wider than the register, and lying over the register's own top-left
    // corner.
    fitPadToOwner(this);
    placePadAtOrigin(this);
    POSTINIT(client);
}

// Decides whether the pad has a client to work on. The comparison ignores case, so "Cash Sale"
// counts as none, but it does not trim: CLIENTBUTTON hands over text already trimmed. With no
// client the label gets no text here.
void POSCLIENTMENU::POSTINIT(const QString &client)
{
    if (client.isEmpty() || client.toUpper() == QLatin1String("CASH SALE")) {
        // These are the object names of the fourteen buttons that need a client; Find and New are
        // left out because they are how one is obtained. A new command that works on a client
        // belongs in this list too. A name the dialog does not contain is skipped.
        for (const char *name : {"DELETECLIENT", "EDITCLIENT", "INVOICES", "HISTORY", "SHIPTO",
                                 "CLEARCLIENT", "QUOTES", "LAYAWAYS", "QBINV", "SHIPLABEL",
                                 "ENVELOPE", "RECCHARGES", "ADDRCOPY", "SNDEMAIL"})
            if (auto *button = findChild<QPushButton *>(QString::fromLatin1(name)))
                button->setEnabled(false);
        return;
    }
    SHOWCLIENT->setText(client);
}

// The one way a command leaves the pad. The word goes into the global DialogText before the dialog
// ends, because CLIENTBUTTON reads it as soon as openWindow returns. It is compared there exactly,
// case included, so a word changed in one place must be changed in the other or the button does
// nothing.
void POSCLIENTMENU::choose(const QString &word)
{
    DialogText = word;
    done(QDialog::Accepted);
}

void POSCLIENTMENU::FINDCLIENT()
{
    choose(QStringLiteral("Find Client"));
}
void POSCLIENTMENU::NEWCLIENT()
{
    choose(QStringLiteral("New Client"));
}
void POSCLIENTMENU::EDITCLIENT()
{
    choose(QStringLiteral("Edit Client"));
}
void POSCLIENTMENU::HISTORY()
{
    choose(QStringLiteral("History"));
}
// "Invoices", "Quotes" and "Layaways" do more than select a branch: CLIENTBUTTON passes the word
// itself on to POSGETINVOICES.
void POSCLIENTMENU::INVOICES()
{
    choose(QStringLiteral("Invoices"));
}
void POSCLIENTMENU::QUOTES()
{
    choose(QStringLiteral("Quotes"));
}
void POSCLIENTMENU::LAYAWAYS()
{
    choose(QStringLiteral("Layaways"));
}
void POSCLIENTMENU::QBINV()
{
    choose(QStringLiteral("QBInv"));
}
void POSCLIENTMENU::SHIPTO()
{
    choose(QStringLiteral("Ship To"));
}
void POSCLIENTMENU::SHIPLABEL()
{
    choose(QStringLiteral("Shipping Label"));
}
void POSCLIENTMENU::ENVELOPE()
{
    choose(QStringLiteral("Envelope"));
}
// The word is "Recurring", not the slot's name; CLIENTBUTTON answers it with RECURRENT.
void POSCLIENTMENU::RECCHARGES()
{
    choose(QStringLiteral("Recurring"));
}
void POSCLIENTMENU::ADDRCOPY()
{
    choose(QStringLiteral("AddrCopy"));
}
void POSCLIENTMENU::DELETECLIENT()
{
    choose(QStringLiteral("Delete Client"));
}
void POSCLIENTMENU::SNDEMAIL()
{
    choose(QStringLiteral("Email"));
}
void POSCLIENTMENU::CLEARCLIENT()
{
    choose(QStringLiteral("Clear Client"));
}

// Leaves DialogText as it is, so Back relies on CLIENTBUTTON having emptied it before the pad
// opened.
void POSCLIENTMENU::EXITBUTTON()
{
    done(QDialog::Rejected);
}

void POSCLIENTMENU::HB_POSCLIENTMENU()
{
    TVHELP(this, QStringLiteral("POS Client Menu"));
}

// Opens the pad, then runs the command whose word it left. The command starts only after the pad
// has closed, so its own dialogs never stand on top of the pad. An empty word matches no branch
// and falls through to the clean-up.
void POS::CLIENTBUTTON()
{
    SLECHANGE(QString());
    // A word left by an earlier dialog must not run when the pad closes with
    // Back.
    DialogText.clear();
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("POSCLIENTMENU"), this, trimBlanks(MLECLIENT()));
    BUTTONSON();
    // Taken into a local and cleared at once: DialogText is shared with other dialogs, and a
    // command run below may use it for its own answer.
    const QString word = DialogText;
    DialogText.clear();
    if (word == QLatin1String("Recurring"))
        RECURRENT();
    else if (word == QLatin1String("QBInv"))
        runRegisterCommand(QStringLiteral("QBINVOICES"), QStringLiteral("QuickBooks Invoices"));
    else if (word == QLatin1String("Email"))
        EMAILMESSAGE();
    else if (word == QLatin1String("AddrCopy"))
        CLIENTCOPYTOCLIPBOARD();
    else if (word == QLatin1String("Envelope"))
        runRegisterCommand(QStringLiteral("POSENVELOPE"), QStringLiteral("Print An Envelope"));
    else if (word == QLatin1String("Clear Client"))
        CUSTCLEAR();
    else if (word == QLatin1String("Delete Client"))
        guardedClientDelete();
    else if (word == QLatin1String("Find Client")) {
        // The notice must follow the pick list, since it reads the record OCLIENT stands on once
        // the search is over.
        CLIENTPICKLIST();
        birthdayNotice();
    } else if (word == QLatin1String("New Client"))
        NEWCLIENT();
    else if (word == QLatin1String("History"))
        VIEWCLIENTNOTES();
    else if (word == QLatin1String("Shipping Label"))
        SHIPLABEL();
    else if (word == QLatin1String("Ship To"))
        POSSHIPTO();
    else if (word == QLatin1String("Edit Client"))
        POSCLIENTEDIT();
    else if (word == QLatin1String("Invoices") || word == QLatin1String("Quotes") ||
             word == QLatin1String("Layaways"))
        POSGETINVOICES(word);
    DialogText.clear();
    // A command may have closed the register, in which case the focus is left alone.
    if (!isClosed())
        ODCPLUNUM->setFocus();
}

// Checks the cheap refusals first: levels 0 to 2 get SORRY, level 3 and up go on, and only then is
// the record locked. A failed lock returns before the Unlock at the end, so that call gives back
// only a lock taken here.
void POS::guardedClientDelete()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!OCLIENT)
        return;
    if (!RECLOCK(this, *OCLIENT, 10)) {
        MSG_STOP(QStringLiteral("Failed to lock client record for deletion. Is there another "
                                "person using the file?)"),
                 QStringLiteral("FILE ERROR"));
        return;
    }
    CLIENTDELETE();
    // The lock is the guard's: it ends with the delete, also on No.
    OCLIENT->Unlock();
}

// Compares month and day only, so a birth date of 14 May 1980 gives the notice on 14 May of any
// year. A cash sale is left out even though the table may still stand on some client.
void POS::birthdayNotice()
{
    if (!OCLIENT || trimBlanks(MLECLIENT()).toUpper() == QLatin1String("CASH SALE"))
        return;
    const QDate birthday = OCLIENT->FieldGet(QStringLiteral("BIRTHDAY")).toDate();
    // An empty BIRTHDAY converts to an invalid date and ends the check quietly.
    if (!birthday.isValid())
        return;
    const QDate today = service<Clock>().today();
    if (birthday.month() != today.month() || birthday.day() != today.day())
        return;
    MSG(trimBlanks(OCLIENT->FieldGet(QStringLiteral("FNAME")).toString()) + QLatin1Char(' ') +
            trimBlanks(OCLIENT->FieldGet(QStringLiteral("LNAME")).toString()) +
            QStringLiteral("'s birthday is today!"),
        QStringLiteral("CLIENT'S BIRTHDAY"));
}

// Editing shares the new-client path; the mode text is what tells the two apart.
void POS::POSCLIENTEDIT()
{
    NEWCLIENT(QStringLiteral("Edit Client"));
    if (!isClosed())
        ODCPLUNUM->setFocus();
}

// Without a clients table or with a blank EMAIL nothing opens and no message is shown.
void POS::EMAILMESSAGE()
{
    if (!OCLIENT)
        return;
    const QString address = trimBlanks(OCLIENT->FieldGet(QStringLiteral("EMAIL")).toString());
    if (address.isEmpty())
        return;
    platform::openAddress(mailtoAddress(address));
}

// Decoded mode takes the text literally: "x?cc=y" becomes the path "x%3Fcc=y" instead of a path
// with a query, and a "%" already in the text is itself encoded.
QUrl mailtoAddress(const QString &address)
{
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    // The address is the whole path: "?" and "&" are encoded, so no text of
    // the record becomes a header or an attachment.
    mail.setPath(address, QUrl::DecodedMode);
    return mail;
}
