// The ship-to dialog and the register's POSSHIPTO that opens it.
#include "register/client/shipto.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

const QString kCrLf = QStringLiteral("\r\n");

// Trimmed, so a field holding only blanks counts as empty in the tests below.
QString fieldText(const DBSERVER &table, const char *name)
{
    return trimBlanks(table.FieldGet(QString::fromLatin1(name)).toString());
}

} // namespace

// Reads the current record and leaves the table where it stands. An empty record yields only
// separators, 7 characters in all, and so gives "SAME".
QString shipToFromClient(const DBSERVER &clients)
{
    QString text = fieldText(clients, "FNAME") + QLatin1Char(' ') + fieldText(clients, "LNAME");
    const QString work = fieldText(clients, "WORKPHONE");
    const QString mobile = fieldText(clients, "HOMEPHONE");
    // Only one number is shown: HOMEPHONE is used when WORKPHONE is empty.
    if (!work.isEmpty())
        text += QStringLiteral("   Tel:") + work;
    else if (!mobile.isEmpty())
        text += QStringLiteral("   Tel:") + mobile;
    text += kCrLf;
    // Empty lines are left out, so the address has no gaps.
    for (const char *line : {"COMPANY", "ADDR1", "ADDR2"}) {
        const QString value = fieldText(clients, line);
        if (!value.isEmpty())
            text += value + kCrLf;
    }
    text += fieldText(clients, "CITY") + QLatin1Char(' ') + fieldText(clients, "STATE") +
            QLatin1Char(' ') + fieldText(clients, "ZIP") + kCrLf + fieldText(clients, "COUNTRY");
    return trimBlanks(text).size() > 10 ? text : QStringLiteral("SAME");
}

POSSHIPTO::POSSHIPTO(POS *owner, DBSERVER *clients) : QDialog(owner), OSERVER(clients), pos_(owner)
{
    setObjectName(QStringLiteral("POSSHIPTO"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSSHIPTO"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral(" SHIPPING ADDRESS"));
    SLESHIPTO = controls::namedControl<QPlainTextEdit>(this, "SLESHIPTO");
    // Tab moves on to the next control instead of being typed into the address.
    SLESHIPTO->setTabChangesFocus(true);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // The help button may be absent from the dialog. Its existing click connections are removed
    // first, so that one click runs only HB_SHIPTO.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_SHIPTO"))) {
        disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &POSSHIPTO::HB_SHIPTO);
    }
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    WINCENTER(this);
    POSTINIT();
}

// Shows the stored SHIPTO, or an empty box when there is no clients table.
void POSSHIPTO::POSTINIT()
{
    const QString shipTo = OSERVER ? fieldText(*OSERVER, "SHIPTO") : QString();
    // The box shows lines apart; the memo keeps them with CR LF.
    SLESHIPTO->setPlainText(QString(shipTo).replace(kCrLf, QStringLiteral("\n")));
    SLESHIPTO->setFocus();
    SLESHIPTO->moveCursor(QTextCursor::Start);
}

// Writes nothing without a table or when the lock is refused. The box gives its line ends as a
// single line feed, so turning each into CR LF never doubles a CR.
void POSSHIPTO::store()
{
    if (!OSERVER || !RECLOCK(this, *OSERVER, 10))
        return;
    OSERVER->FieldPut(QStringLiteral("SHIPTO"),
                      trimBlanks(SLESHIPTO->toPlainText().replace(QLatin1Char('\n'), kCrLf)));
    OSERVER->Commit();
    OSERVER->Unlock();
}

void POSSHIPTO::SHIPTOOKBUTTON()
{
    store();
    done(QDialog::Accepted);
}

void POSSHIPTO::SHIPTOCANCELBUTTON()
{
    done(QDialog::Rejected);
}

// The pick list moves the same table the sale uses and answers through the global DialogNumber.
// The chosen client only fills the box; nothing is stored until Save or Print Label.
void POSSHIPTO::CLIENTLIST()
{
    if (!OSERVER)
        return;
    // Remembered so that the table can be put back on the sale's client.
    const quint32 record = OSERVER->RecNo();
    // Cleared first, so that an answer left by an earlier window is not taken for a choice made
    // here.
    DialogText.clear();
    DialogNumber = 0;
    if (controls::windowAvailable(QStringLiteral("CLIENTPICKLIST"), QStringLiteral("Find Client")))
        controls::openWindow(QStringLiteral("CLIENTPICKLIST"), this,
                             ClientPickListArgs{OSERVER, false, record});
    // 0 means no client was chosen, and the box then keeps its text.
    if (DialogNumber != 0 && OSERVER->GoTo(quint32(DialogNumber)))
        SLESHIPTO->setPlainText(shipToFromClient(*OSERVER).replace(kCrLf, QStringLiteral("\n")));
    DialogText.clear();
    // Must come before any store(), which writes SHIPTO to whichever record the table stands on.
    OSERVER->GoTo(record);
    DialogNumber = 0;
}

// The label takes its text from the box, not from the stored field.
void POSSHIPTO::SHIPLABEL()
{
    store();
    if (pos_)
        pos_->SHIPLABEL(SLESHIPTO->toPlainText().replace(QLatin1Char('\n'), kCrLf));
}

void POSSHIPTO::HB_SHIPTO()
{
    TVHELP(this, QStringLiteral("POS Ship To"));
}

void POS::POSSHIPTO()
{
    // Fewer than 10 characters in the client box counts as no billing address.
    if (trimTrailingBlanks(MLECLIENT()).size() < 10) {
        MSG_STOP(QStringLiteral("Sorry - to enter a Ship-To address you first need a Bill-To "
                                "address."),
                 QStringLiteral("NO PRIMARY ADDRESS"));
        return;
    }
    STATBAR(QStringLiteral("Enter a shipping address for this order"));
    // The register's buttons stay off until the window has closed; BUTTONSON must follow on the
    // same path.
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("POSSHIPTO"), this,
                         ClientDialogArgs{OCLIENT, QString(), nullptr});
    BUTTONSON();
    // Read from the table after the window closes, so a cancelled edit does not reach the sale. An
    // empty field shows as "SAME".
    const QString shipTo =
        OCLIENT ? trimBlanks(OCLIENT->FieldGet(QStringLiteral("SHIPTO")).toString()) : QString();
    MLESHIPTO(shipTo.isEmpty() ? QStringLiteral("SAME") : shipTo);
    // The register may have been closed in the meantime, and then takes no focus.
    if (!isClosed())
        ODCPLUNUM->setFocus();
}
