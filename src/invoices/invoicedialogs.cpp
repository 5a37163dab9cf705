/*
 * Runs the invoice window's dialogs for finding and sorting invoices and for editing the header
 * and footer texts. The find and sort dialogs work directly on the table object they are given, so
 * its current record and order are their result. A find goes from FINDNEXTBUTTON through
 * MYINVOICELOCATE, with LFIRSTTIME choosing between a start at the top and a step past the last
 * match. The sort dialog takes its opening choice from the global DialogNumber and clears it. The
 * header dialog touches no table: it loads two text files and writes them back only on saving.
 */
#include "invoices/invoicedialogs.h"

#include "common/busypointer.h"
#include "common/globals.h"
#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/headerfooter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// MYINVOICELOCATE compares these same strings, so a changed entry must be changed there too. The
// first three stand at the same positions as in the sort list, which lets the find dialog open on
// the field of orders 1 to 3.
const char *const kLookIn[] = {"Last Name", "Company", "Account No.", "Invoice No."};
// The position is the order number less one, so entries must follow the sequence of the table's
// orders.
const char *const kSortBy[] = {"Last Name", "Company", "Account No.", "Invoice Date",
                               "Invoice No."};

// The dialog's "?" button opens the dialog's own topic.
void ownHelp(QDialog *dialog, const char *button, const QString &topic)
{
    if (auto *help = dialog->findChild<QPushButton *>(QString::fromLatin1(button))) {
        // Drops whatever is already connected to the button's click, so that one press does not
        // run another handler besides this topic. The button must exist by now, so this is called
        // after buildDialog.
        QObject::disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        QObject::connect(help, &QPushButton::clicked, dialog,
                         [dialog, topic] { TVHELP(dialog, topic); });
    }
}

} // namespace

// Starts with the current record and leaves the table on the match, or at its end when there is
// none; choosing the start and restoring the position are the caller's work. The text must come in
// upper case, as only the field is converted.
bool MYINVOICELOCATE(const QString &field, const QString &text, DBSERVER &server)
{
    QString name;
    if (field == QLatin1String("Last Name"))
        name = QStringLiteral("LNAME");
    else if (field == QLatin1String("Company"))
        name = QStringLiteral("COMPANY");
    else if (field == QLatin1String("Account No."))
        name = QStringLiteral("ACCTNO");
    const bool byNumber = field == QLatin1String("Invoice No.");
    if (name.isEmpty() && !byNumber) {
        // An unknown field ends as a failed search does, with the table at its end.
        while (!server.EOF_())
            server.Skip(1);
        return false;
    }
    for (; !server.EOF_(); server.Skip(1)) {
        if (byNumber) {
            // Invoice numbers must match as a whole: a field of 1042 becomes "1042", without
            // decimals or exponent, so neither "104" nor "01042" finds it.
            if (QString::number(server.FieldGet(QStringLiteral("INV_NO")).toDouble(), 'f', 0) ==
                text)
                return true;
        } else if (server.FieldGet(name).toString().left(text.length()).toUpper() == text) {
            // A prefix test: for "SMI" the first three letters of "Smith" are cut off and raised
            // to "SMI".
            return true;
        }
    }
    return false;
}

// --- find -----------------------------------------------------------------------------

INVOICEFINDDIALOG::INVOICEFINDDIALOG(QWidget *owner, DBSERVER *invoices, int order)
    : QDialog(owner), OSERVER(invoices)
{
    setObjectName(QStringLiteral("INVOICEFINDDIALOG"));
    controls::buildDialog(QStringLiteral("INVOICEFINDDIALOG"), this, this);
    text_ = controls::namedControl<QLineEdit>(this, "SEARCHSLE");
    field_ = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    next_ = controls::namedControl<QPushButton>(this, "FINDNEXTBUTTON");
    prev_ = controls::namedControl<QPushButton>(this, "FINDPREVBUTTON");
    for (const char *entry : kLookIn)
        field_->addItem(QString::fromLatin1(entry));
    // Order 2 opens on index 1, Company; an order outside 1 to 3 opens on Last Name.
    field_->setCurrentIndex(order >= 1 && order <= 3 ? order - 1 : 0);
    next_->setEnabled(false);
    prev_->setEnabled(false);
    ownHelp(this, "HB_INVOICEFIND", QStringLiteral("Invoice Find"));
    connect(text_, &QLineEdit::textChanged, this, [this] { EDITCHANGE(); });
    text_->setFocus();
}

void INVOICEFINDDIALOG::EDITCHANGE()
{
    // Any edit, even one later undone, makes the next search start from the top.
    LFIRSTTIME = true;
    next_->setEnabled(!text_->text().isEmpty());
}

bool INVOICEFINDDIALOG::FINDNEXTBUTTON()
{
    if (!OSERVER)
        return false;
    DBSERVER &t = *OSERVER;
    const QString field = field_->currentText();
    // Taken before the table moves: it is the place to return to after a failure and the target of
    // FINDPREVBUTTON after a hit.
    const quint32 start = t.RecNo();
    const QString text = text_->text().toUpper().trimmed();
    BusyPointer busy;
    if (field != SSEARCHTARGET)
        LFIRSTTIME = true;
    SSEARCHTARGET = field;
    CurrentOrderKey = t.OrderKey();
    // When continuing, the step leaves the last match, which would otherwise be found again.
    if (LFIRSTTIME)
        t.GoTop();
    else
        t.Skip(1);
    t.SuspendNotification();
    const bool found = MYINVOICELOCATE(field, text, t);
    t.ResetNotification();
    // Ends the busy pointer before a message can wait for the user; the object itself lives until
    // the method returns.
    busy.done();
    if (found) {
        // The search moved the table without its windows: they are told of
        // the invoice found.
        t.GoTo(t.RecNo());
        NLASTFIND = start;
        prev_->setEnabled(true);
    } else {
        t.GoTo(start);
        if (LFIRSTTIME) {
            MSG(QStringLiteral("No invoices found where ") + field +
                    QStringLiteral(" starts with ") + text,
                QStringLiteral("END OF SEARCH"));
        } else {
            MSG(QStringLiteral("No more matching invoices found."),
                QStringLiteral("END OF SEARCH"));
            // Running out of further matches closes the dialog, while a first search without a hit
            // leaves it open for another text.
            reject();
        }
    }
    LFIRSTTIME = false;
    return found;
}

void INVOICEFINDDIALOG::FINDPREVBUTTON()
{
    // Zero means no hit so far. One record is remembered, so only one step back is offered.
    if (NLASTFIND > 0 && OSERVER) {
        OSERVER->GoTo(NLASTFIND);
        prev_->setEnabled(false);
    }
}

void INVOICEFINDDIALOG::CANCELBUTTON()
{
    reject();
}

void INVOICEFINDDIALOG::HB_INVOICEFIND()
{
    TVHELP(this, QStringLiteral("Invoice Find"));
}

// --- sort -----------------------------------------------------------------------------

INVOICESORT::INVOICESORT(QWidget *owner, DBSERVER *invoices) : QDialog(owner), OSERVER(invoices)
{
    setObjectName(QStringLiteral("INVOICESORT"));
    controls::buildDialog(QStringLiteral("INVOICESORT"), this, this);
    list_ = controls::namedControl<QComboBox>(this, "SEARCHLISTBOX");
    for (const char *entry : kSortBy)
        list_->addItem(QString::fromLatin1(entry));
    // The caller passes the present order in this global. A value outside 1 to 5 selects the first
    // entry, and the reset below keeps a later reader from taking this number for its own.
    const int order = int(DialogNumber);
    list_->setCurrentIndex(order >= 1 && order <= 5 ? order - 1 : 0);
    DialogNumber = 0;
}

void INVOICESORT::SORTBUTTON()
{
    if (OSERVER) {
        BusyPointer busy;
        // List index 3, Invoice Date, becomes order 4. The table then goes to the first record of
        // the new order.
        OSERVER->SetOrder(list_->currentIndex() + 1);
        OSERVER->GoTop();
    }
    accept();
}

void INVOICESORT::CANCELBUTTON()
{
    reject();
}

// --- header and footer ----------------------------------------------------------------

INVOICEHEADERWIN::INVOICEHEADERWIN(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("INVOICEHEADERWIN"));
    controls::buildDialog(QStringLiteral("INVOICEHEADERWIN"), this, this);
    header_ = controls::namedControl<QPlainTextEdit>(this, "MLEHEADER");
    footer_ = controls::namedControl<QPlainTextEdit>(this, "MLEFOOTER");
    header_->setLineWrapMode(QPlainTextEdit::NoWrap);
    header_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Wrapping is display only: toPlainText returns no line breaks for it, so the saved footer
    // does not depend on the box's width.
    footer_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ownHelp(this, "HB_INVOICEHEADER", QStringLiteral("Invoice Header"));
    // Each box takes the 1000 bytes its file holds (a line end is CR LF).
    SHEADERFILE = DataFolder + QStringLiteral("HEADER.TXT");
    // The name is appended as it is, so DataFolder must end with a separator.
    SFOOTERFILE = DataFolder + QStringLiteral("FOOTER.TXT");
    header_->setPlainText(readHeaderFooterText(SHEADERFILE));
    footer_->setPlainText(readHeaderFooterText(SFOOTERFILE));
    header_->setFocus();
}

void INVOICEHEADERWIN::SAVEBUTTON()
{
    // The file paths are not passed along, so changing SHEADERFILE or SFOOTERFILE here affects
    // only what is loaded.
    SAVEHEADERFOOTER(header_->toPlainText(), footer_->toPlainText());
    accept();
}

void INVOICEHEADERWIN::CLOSEBUTTON()
{
    // Edits are dropped, since nothing is written before SAVEBUTTON.
    reject();
}

void INVOICEHEADERWIN::HB_INVOICEHEADER()
{
    TVHELP(this, QStringLiteral("Invoice Header"));
}
