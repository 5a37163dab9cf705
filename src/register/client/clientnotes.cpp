// The client notes dialog and the register's VIEWCLIENTNOTES that opens it.
#include "register/client/clientnotes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/fixedfont.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

// The memo separates its lines with CR LF, the edit box with a bare LF; POSTINIT and
// NOTESSAVEBUTTON convert between the two.
const QString kCrLf = QStringLiteral("\r\n");

QString fieldText(const DBSERVER &table, const char *name)
{
    return trimBlanks(table.FieldGet(QString::fromLatin1(name)).toString());
}

} // namespace

// Packs two values into one string that POSTINIT splits at position 30. The name is therefore cut
// or padded on the left to exactly 30 characters: "ACME" becomes 26 blanks and "ACME", followed by
// the notes. The company goes before the person's name.
QString clientNotesHandOver(const DBSERVER &clients)
{
    const QString company = fieldText(clients, "COMPANY");
    const QString name = company.isEmpty() ? fieldText(clients, "FNAME") + QLatin1Char(' ') +
                                                 fieldText(clients, "LNAME")
                                           : company;
    return name.left(30).rightJustified(30) + fieldText(clients, "NOTES");
}

// Keeps what was appended to the memo while the dialog was open. With `read` "A", `current` "A/B"
// and `edited` "A!", the tail "/B" is added and "A!/B" is stored. An empty `read` matches as well,
// so the whole current memo follows the text. If the memo no longer begins with `read`, the edited
// text is stored alone. `read` must come trimmed, since it is compared with the trimmed memo.
QString notesToStore(const QString &edited, const QString &read, const QString &current)
{
    QString text = trimBlanks(edited);
    const QString now = trimBlanks(current);
    if (now.size() > read.size() && now.startsWith(read))
        text += now.mid(read.size());
    return text;
}

CLIENTNOTES::CLIENTNOTES(QWidget *owner, DBSERVER *clients, const QString &handOver)
    : QDialog(owner), clients_(clients)
{
    setObjectName(QStringLiteral("CLIENTNOTES"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("CLIENTNOTES"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    MLENOTES = controls::namedControl<QPlainTextEdit>(this, "MLENOTES");
    MLENOTES->setLineWrapMode(QPlainTextEdit::NoWrap);
    MLENOTES->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MLENOTES->setFont(controls::fixedPitchFont(MLENOTES->font()));
    save_ = controls::namedControl<QPushButton>(this, "NOTESSAVEBUTTON");
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_CLIENTNOTES"))) {
        disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &CLIENTNOTES::HB_CLIENTNOTES);
    }
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    WINCENTER(this);
    POSTINIT(handOver);
    // Connected after POSTINIT, whose setPlainText also signals a change and would enable Save
    // before anything was typed.
    connect(MLENOTES, &QPlainTextEdit::textChanged, this, &CLIENTNOTES::EDITCHANGE);
}

void CLIENTNOTES::POSTINIT(const QString &handOver)
{
    setWindowTitle(QLatin1Char(' ') + trimBlanks(handOver.left(30)).toUpper() +
                   QStringLiteral(" NOTES AND HISTORY"));
    save_->setEnabled(false);
    // Kept with its CR LF, the form the memo is stored in, because notesToStore compares it with
    // the memo read at saving; the box gets a converted copy.
    read_ = trimBlanks(handOver.mid(30));
    MLENOTES->setPlainText(QString(read_).replace(kCrLf, QStringLiteral("\n")));
    MLENOTES->setFocus();
    MLENOTES->moveCursor(QTextCursor::Start);
}

void CLIENTNOTES::EDITCHANGE()
{
    // Stays enabled after the first change, even if the text is put back as it was.
    save_->setEnabled(true);
}

// Writes to the record the table stands on, as no record number is kept; the table must not be
// moved while the dialog is open. At access level 0 nothing is stored and the dialog stays open.
void CLIENTNOTES::NOTESSAVEBUTTON()
{
    if (AccessLevel == 0) {
        MSG(QStringLiteral("Command not executed."), QStringLiteral("TRAINING MODE"));
        return;
    }
    // Back to the memo's line ends before merging, so the edited text and the tail taken from the
    // stored memo use the same ones.
    const QString edited = MLENOTES->toPlainText().replace(QLatin1Char('\n'), kCrLf);
    if (clients_ && RECLOCK(this, *clients_, 10)) {
        // Read again under the lock: a sale saved meanwhile at another
        // station appended its history, which stays.
        const QString current = clients_->FieldGet(QStringLiteral("NOTES")).toString();
        clients_->FieldPut(QStringLiteral("NOTES"), notesToStore(edited, read_, current));
        // Committed before the lock goes, so no station reads the memo half
        // written.
        clients_->Commit();
        clients_->Unlock();
    }
    done(QDialog::Accepted);
}

void CLIENTNOTES::NOTESCANCELBUTTON()
{
    done(QDialog::Rejected);
}

void CLIENTNOTES::HB_CLIENTNOTES()
{
    TVHELP(this, QStringLiteral("POS Client History"));
}

// Uses the same length test on the client box as NEWCLIENT to decide whether a client is shown.
// The name and notes are read before the window opens and passed in the argument that carries the
// mode for the client dialog.
void POS::VIEWCLIENTNOTES()
{
    if (trimBlanks(MLECLIENT()).size() <= 15 || !OCLIENT) {
        MSG_STOP(QStringLiteral("To display a client history you must have a client on the "
                                "screen who has made purchases in the past."),
                 QStringLiteral("SORRY"));
        return;
    }
    const QString handOver = clientNotesHandOver(*OCLIENT);
    STATBAR(QStringLiteral("View or edit client notes and purchase history..."));
    BUTTONSOFF();
    controls::openWindow(QStringLiteral("CLIENTNOTES"), this,
                         ClientDialogArgs{OCLIENT, handOver, nullptr});
    BUTTONSON();
    if (!isClosed())
        ODCPLUNUM->setFocus();
}
