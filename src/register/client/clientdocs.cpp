// The client documents window, the register's POSGETINVOICES that opens it,
// the retrieval of a document onto the register and the hold of a retrieved
// layaway until its sale is saved.
#include "register/client/clientdocs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <algorithm>

#include "common/busypointer.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/pendingedit.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "register/client/clientpayment.h"
#include "register/client/refund.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "reports/posinvoice.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/latecharges.h"
#include "tables/locks.h"
#include "tables/payments.h"
#include "tables/salevalues.h"

namespace
{

// Stored notes and the register's line list use this line end, while the notes box works with a
// bare line feed. showDocument and writeNotes therefore convert in opposite directions.
const QString kCrLf = QStringLiteral("\r\n");

// One column of the list. The width is in characters and becomes pixels in the constructor, so it
// follows the font in use.
struct ListColumn {
    const char *field;
    const char *heading;
    int width; // characters
};

// The position in this table is the column number in the list. fillList tests for column 1 to
// leave the date left-aligned, so moving INV_DATE means changing that test too.
const ListColumn kColumns[] = {
    {"INV_NO", "Invoice No.", 15},  {"INV_DATE", "Date", 15},
    {"TOTAL", "Invoice Total", 15}, {"LASTPAID", "Last Payment", 14},
    {"LASTAMT", "Amount Paid", 14}, {"BALANCE", "Balance", 14},
    {"PENALTY", "Late Charge", 18},
};

// The boxes of the form and their fields.
const char *const kBoxes[] = {"FNAME",    "LNAME",    "COMPANY", "INV_NO", "ACCTNO",  "SALESPER",
                              "INV_DATE", "LASTPAID", "LASTAMT", "TOTAL",  "PENALTY", "BALANCE"};
// The boxes below level 2 only shows.
const char *const kLevelTwoBoxes[] = {"INV_NO",  "INV_DATE", "TOTAL",  "LASTPAID",
                                      "LASTAMT", "PENALTY",  "BALANCE"};

// Formats a field by its type in the table, so the list and the boxes show a value the same way. A
// field the table does not have gives an empty text.
QString valueText(const DBSERVER &table, const QString &field)
{
    const int position = table.FieldPos(field);
    if (position == 0)
        return QString();
    const QVariant value = table.FieldGet(position);
    switch (table.FieldType(position)) {
    case 'D':
        return dateToText(value.toDate());
    case 'N':
        // A field with decimals shows exactly that many: 12.5 with two decimals reads 12.50. One
        // without goes through qint64, which drops any fraction and keeps a long number in plain
        // digits; as a double, 1234567 would come out as 1.23457e+06.
        return table.FieldDec(position) > 0
                   ? QString::number(value.toDouble(), 'f', table.FieldDec(position))
                   : QString::number(qint64(value.toDouble()));
    default:
        return trimTrailingBlanks(value.toString());
    }
}

// Writes a single field under its own record lock. False means that the lock was refused, or that
// the put or the commit failed; the caller cannot tell these apart.
bool lockAndPut(QWidget *owner, DBSERVER &table, const QString &field, const QVariant &value)
{
    if (!RECLOCK(owner, table, 10))
        return false;
    // The commit is tried only after a successful put. The outcome is kept in a variable so that
    // the lock is released either way before returning.
    const bool stored = table.FieldPut(field, value) && table.Commit();
    table.Unlock();
    return stored;
}

} // namespace

// The word carries the sign, so the amount is shown without one: -25.5 gives "CREDIT: 25.50 / "
// and 40 gives "OWING: 40.00 / ". A sum of zero counts as owing.
QString documentsOwingPrefix(double sum)
{
    return sum < 0
               ? QStringLiteral("CREDIT: ") + QString::number(-sum, 'f', 2) + QStringLiteral(" / ")
               : QStringLiteral("OWING: ") + QString::number(sum, 'f', 2) + QStringLiteral(" / ");
}

// Cuts stored notes down to the lines that can go into the register's line list, each ended by CR
// LF. An empty result is how RETRIEVEBUTTON knows that there is nothing to retrieve.
QString retrievedLines(const QString &notes)
{
    QString lines;
    QString text = notes;
    // The pair is replaced before the lone carriage return. In the other order each CR LF would
    // become two line feeds and split into an extra empty line.
    text.replace(kCrLf, QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &whole : text.split(QLatin1Char('\n'))) {
        // A line is cut to 84 characters, the width that layawayCreditLine builds as well.
        const QString line = whole.left(84);
        // A line counts only when something stands in its first 25 characters. One that is blank
        // there and has just an amount further right is dropped.
        if (!line.left(25).trimmed().isEmpty())
            lines += line + kCrLf;
    }
    return lines;
}

// Builds a line in the layout of the retrieved ones: 17 blanks, 26 characters of text, 30 blanks
// and an amount of 11 make 84. The amount paid is negated, so 50 paid ends in "-50.00" and counts
// against the items. An amount longer than 11 characters is not cut and makes the line longer.
QString layawayCreditLine(double paid)
{
    return QString(17, QLatin1Char(' ')) + QStringLiteral("CREDIT FOR LAYAWAY PAID   ") +
           QString(30, QLatin1Char(' ')) + QString::number(-paid, 'f', 2).rightJustified(11);
}

// Climbs the parents until it meets the documents window, so it does not depend on being its
// direct child. The click has already made the row current, and goToRow has moved the table to it,
// before the detail view opens.
void POS_INVOICEWIN_DATABROWSER::CELLDOUBLECLICK()
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *window = qobject_cast<POS_INVOICEWIN *>(w)) {
            window->DETAILBUTTON();
            return;
        }
}

// Builds both views, the form and the list, and connects them before calling POSTINIT. That call
// has to stay last: it fills the boxes and the list, switches the views and may close the window
// again.
POS_INVOICEWIN::POS_INVOICEWIN(QWidget *owner, const ClientDocumentsArgs &args) : QDialog(owner)
{
    setObjectName(QStringLiteral("POS_INVOICEWIN"));
    setModal(true);
    detail_ = new QWidget(this);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POS_INVOICEWIN"), detail_, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a box would
    // then press one of them.
    for (QPushButton *b : detail_->findChildren<QPushButton *>())
        b->setAutoDefault(false);
    if (auto *help = detail_->findChild<QPushButton *>(QStringLiteral("HB_POSINVOICES"))) {
        // Whatever was connected to this button's click before is dropped, so one press runs just
        // this window's help.
        disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &POS_INVOICEWIN::HB_POSINVOICES);
    }
    notes_ = controls::namedControl<QPlainTextEdit>(detail_, "NOTES");
    notes_->setLineWrapMode(QPlainTextEdit::NoWrap);
    notes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    flag_ = controls::namedControl<QCheckBox>(detail_, "PRTFLAG");
    resize(detail_->size());
    scaleWindowToFit(detail_, windowRoom(this));
    fitCaptions(detail_);
    // Taken a second time because the form's size may differ after the scaling. From here on the
    // stacked layout gives both views the size of the dialog.
    resize(detail_->size());

    browser_ = new POS_INVOICEWIN_DATABROWSER(this);
    browser_->setObjectName(QStringLiteral("POS_INVOICEWIN_DATABROWSER"));
    browser_->setColumnCount(int(std::size(kColumns)));
    // With an average of 7 pixels a column of 15 characters gets 15 * 7 + 8 = 113 pixels. A
    // heading 100 pixels wide needs 116 and wins.
    const int charWidth = browser_->fontMetrics().averageCharWidth();
    const QFontMetrics headingFont(browser_->horizontalHeader()->font());
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        const QString heading = QString::fromLatin1(kColumns[c].heading);
        browser_->setHorizontalHeaderItem(c, new QTableWidgetItem(heading));
        // A heading wider than its column's characters widens the column, so
        // it stands clear of the column's edges.
        browser_->setColumnWidth(c, std::max(kColumns[c].width * charWidth + 8,
                                             headingFont.horizontalAdvance(heading) + 16));
    }
    browser_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    browser_->setSelectionBehavior(QAbstractItemView::SelectRows);
    browser_->setSelectionMode(QAbstractItemView::SingleSelection);
    browser_->verticalHeader()->hide();
    browser_->setStyleSheet(QStringLiteral("QTableWidget { color: black; background: #ffffe8; }"));
    connect(browser_, &QTableWidget::cellDoubleClicked, browser_,
            &POS_INVOICEWIN_DATABROWSER::CELLDOUBLECLICK);
    // Moving through the list moves the table with it, which is what lets the buttons act on the
    // table's current record. fillList blocks this signal while it rebuilds the rows.
    connect(browser_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { goToRow(row); });

    views_ = new QStackedLayout(this);
    views_->setContentsMargins(0, 0, 0, 0);
    views_->addWidget(detail_);
    views_->addWidget(browser_);

    for (const char *field : kBoxes) {
        QLineEdit *edit = box(field);
        const QString name = QString::fromLatin1(field);
        // Both this signal and the taker below end in writeBox, and both may come for the same
        // edit. The call that takes the text clears the modified mark, so the next one returns at
        // once.
        connect(edit, &QLineEdit::editingFinished, this, [this, name] { writeBox(name); });
        // A route that does not leave the box (a key, a button, closing)
        // takes it too, and is refused where the box refuses its text.
        controls::setPendingEditTaker(edit, [this, name] { return writeBox(name); });
    }
    // The signal also comes when showDocument sets the check mark. Without the test of showing_,
    // merely displaying a record would write to it.
    connect(flag_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_ && OINVOICE && stillShown())
            setFieldValue(QStringLiteral("PRTFLAG"), on);
    });
    auto *select = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(select, &QShortcut::activated, this, &POS_INVOICEWIN::INVOICESELECT);
    auto *help = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &POS_INVOICEWIN::HB_POSINVOICES);
    POSTINIT(args);
}

// The boxes carry the names of the fields they show, so one name finds both the control and the
// table field.
QLineEdit *POS_INVOICEWIN::box(const char *field) const
{
    return controls::namedControl<QLineEdit>(detail_, field);
}

QPushButton *POS_INVOICEWIN::button(const char *name) const
{
    return controls::namedControl<QPushButton>(detail_, name);
}

bool POS_INVOICEWIN::inListView() const
{
    return views_->currentWidget() == browser_;
}

// Without a table the result is an invalid QVariant, which reads as an empty text, as 0 or as an
// invalid date. Callers can convert it without a test of their own.
QVariant POS_INVOICEWIN::fieldValue(const QString &field) const
{
    return OINVOICE ? OINVOICE->FieldGet(field) : QVariant();
}

bool POS_INVOICEWIN::setFieldValue(const QString &field, const QVariant &value)
{
    return OINVOICE && !OINVOICE->EOF_() && lockAndPut(this, *OINVOICE, field, value);
}

// Sets the window up for one client and one kind of document. The table belongs to the opener's
// side as well, so the filter and order set here are taken off again in CLOSE.
void POS_INVOICEWIN::POSTINIT(const ClientDocumentsArgs &args)
{
    OINVOICE = args.invoices;
    opener_ = parentWidget();
    clients_ = args.clients;
    fromHistory_ = args.fromHistoryPage;
    BusyPointer busy;
    // A kind outside 1 to 3 is treated as 3, layaways. This keeps the index NDOCTYPE - 1 valid
    // here and in HB_POSINVOICES.
    NDOCTYPE = args.kind >= 1 && args.kind <= 3 ? args.kind : 3;
    DialogNumber = 0;
    if (!OINVOICE) {
        // Both early ways out of this setup raise this mark, and CLOSE then leaves the notes
        // alone.
        closed_ = true;
        return;
    }
    static const char *const kinds[] = {"Invoices", "Quotes", "Layaways"};
    SDOCTYPE = QString::fromLatin1(kinds[NDOCTYPE - 1]);
    account_ = trimTrailingBlanks(args.account);
    collect(account_);
    const QString account = account_;
    const int kind = NDOCTYPE;
    // The filter outlives this method, so it captures copies of the account and the kind. It
    // matches the exact account with trailing blanks removed, as collect does.
    OINVOICE->SetFilter([account, kind](const DBSERVER &t) {
        return trimTrailingBlanks(t.FieldGet(QStringLiteral("ACCTNO")).toString()) == account &&
               t.FieldGet(QStringLiteral("DOCTYPE")).toInt() == kind;
    });
    // The form's own texts suit quotes; invoices and layaways change them. A quote cannot be paid,
    // so its payment and refund buttons are disabled instead.
    if (NDOCTYPE == 1) {
        button("RETRIEVEBUTTON")->setText(QStringLiteral("F5  &Copy"));
        button("RETRIEVEBUTTON")->setToolTip(QStringLiteral("Copy this invoice to the POS screen"));
    } else if (NDOCTYPE == 2) {
        button("PAYMENTBUTTON")->setEnabled(false);
        button("REFUNDBUTTON")->setEnabled(false);
    } else {
        button("RETRIEVEBUTTON")->setText(QStringLiteral("F5  &Complete"));
        button("RETRIEVEBUTTON")
            ->setToolTip(QStringLiteral("Complete this layaway on the POS screen"));
        controls::namedControl<QLabel>(detail_, "THEFIXEDTEXT1")
            ->setText(QStringLiteral("Laywy. No."));
        controls::namedControl<QLabel>(detail_, "THEFIXEDTEXT3")
            ->setText(QStringLiteral("Laywy. Total"));
        controls::namedControl<QLabel>(detail_, "THEFIXEDTEXT5")
            ->setText(QStringLiteral("Laywy. Date"));
    }
    OINVOICE->SetOrder(QStringLiteral("INV_NO"));
    if (records_.isEmpty()) {
        MSG_STOP(QStringLiteral("There are no ") + SDOCTYPE +
                     QStringLiteral(" on file for this client."),
                 QStringLiteral("NOT FOUND"));
        CLOSE();
        closed_ = true;
        return;
    }
    OINVOICE->GoTo(records_.first());
    const QString company = trimBlanks(fieldValue(QStringLiteral("COMPANY")).toString());
    // A client without a company name is shown by first and last name. The name is kept because
    // INVOICESELECT builds the caption from it again.
    CCLIENTNAME = company.isEmpty() ? trimBlanks(fieldValue(QStringLiteral("FNAME")).toString()) +
                                          QLatin1Char(' ') +
                                          trimBlanks(fieldValue(QStringLiteral("LNAME")).toString())
                                    : company;
    QString caption = (SDOCTYPE + QStringLiteral(" For ") + CCLIENTNAME +
                       QStringLiteral(" / Press Alt-F1 For Help, F6 To Select"))
                          .toUpper();
    double sum = 0;
    // Quotes owe nothing, so their sum stays 0 and the caption gets no amount. For the other kinds
    // this loop moves the table through each listed record, and the GoTo further down brings it
    // back to the first.
    if (NDOCTYPE != 2) {
        for (quint32 record : std::as_const(records_)) {
            OINVOICE->GoTo(record);
            sum += fieldValue(QStringLiteral("BALANCE")).toDouble();
        }
        // Adding doubles leaves small remainders, as 0.1 + 0.2 gives 0.30000000000000004. The sum
        // is rounded to cents before it is stored and shown.
        sum = ROUND(sum, 2);
        // The client's balance is written once, the sum of all its invoices:
        // a running sum written per invoice would leave a part of the sum
        // in the record when a later lock is refused.
        if (NDOCTYPE == 1 && clients_ && !clients_->EOF_())
            lockAndPut(this, *clients_, QStringLiteral("BALANCE"), sum);
        caption = documentsOwingPrefix(sum) + caption;
    }
    setWindowTitle(caption);
    // A read-only box is also passed over by writeBox, so below level 2 these fields can be
    // neither typed into nor written from here.
    if (AccessLevel < 2)
        for (const char *field : kLevelTwoBoxes)
            box(field)->setReadOnly(true);
    // The frame's boxes named: without them the window manager adds a
    // maximise box too.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // From the history page a document can be looked at but not taken onto the register, so
    // retrieving is disabled. The window then covers its owner's top left corner instead of being
    // centred.
    if (fromHistory_) {
        button("RETRIEVEBUTTON")->setEnabled(false);
        if (QWidget *owner = parentWidget())
            move(owner->mapToGlobal(QPoint(0, 0)));
    } else {
        WINCENTER(this);
    }
    // fillList sets the current row with the list's signals blocked, so goToRow does not run and
    // the boxes have to be filled by an explicit showDocument.
    OINVOICE->GoTo(records_.first());
    fillList();
    showDocument();
    showList(true);
    browser_->setFocus();
    DialogAmount = sum;
}

// Rebuilds records_ with the record numbers of the account's undeleted documents of this window's
// kind. The table is left in ACCTNO order wherever the walk ended, so each caller must set the
// order and the position again.
void POS_INVOICEWIN::collect(const QString &account)
{
    records_.clear();
    struct Listed {
        qint64 number;
        quint32 record;
    };
    QList<Listed> found;
    OINVOICE->SetOrder(QStringLiteral("ACCTNO"));
    if (!account.isEmpty() && OINVOICE->Seek(account, true)) {
        // The account's documents stand together in this order, after the
        // seek; an account that begins another one's stops at its end.
    }
    for (; !OINVOICE->EOF_(); OINVOICE->Skip()) {
        const QString acct =
            trimTrailingBlanks(OINVOICE->FieldGet(QStringLiteral("ACCTNO")).toString());
        // Two tests end or skip. For account 12, a record of 120 begins with 12 and is stepped
        // over, while one of 13 ends the walk.
        if (!acct.startsWith(account))
            break;
        if (acct != account || OINVOICE->Deleted())
            continue;
        if (OINVOICE->FieldGet(QStringLiteral("DOCTYPE")).toInt() != NDOCTYPE)
            continue;
        found.append(
            {qint64(OINVOICE->FieldGet(QStringLiteral("INV_NO")).toDouble()), OINVOICE->RecNo()});
    }
    // Numbers are compared as integers, so 99 comes before 100. The record number settles equal
    // invoice numbers and keeps the order the same from one call to the next.
    std::sort(found.begin(), found.end(), [](const Listed &a, const Listed &b) {
        return a.number != b.number ? a.number < b.number : a.record < b.record;
    });
    for (const Listed &l : std::as_const(found))
        records_.append(l.record);
}

// Makes row n of the list show records_[n]; goToRow and INVOICEDELETE rely on that match. Reading
// the rows moves the table, so the current record is noted first and found again afterwards.
void POS_INVOICEWIN::fillList()
{
    const quint32 current = OINVOICE->RecNo();
    // Changing the row count or the current cell would otherwise run goToRow in the middle of the
    // loop and move the table away from the row being filled.
    QSignalBlocker block(browser_);
    browser_->setRowCount(int(records_.size()));
    for (int row = 0; row < records_.size(); ++row) {
        OINVOICE->GoTo(records_[row]);
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            auto *item =
                new QTableWidgetItem(valueText(*OINVOICE, QString::fromLatin1(kColumns[c].field)));
            if (c != 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            browser_->setItem(row, c, item);
        }
    }
    // When the noted record is no longer listed, the first one becomes current. With an empty list
    // the table stays where it is.
    const int row = int(records_.indexOf(current));
    if (row >= 0) {
        OINVOICE->GoTo(current);
        browser_->setCurrentCell(row, 0);
    } else if (!records_.isEmpty()) {
        OINVOICE->GoTo(records_.first());
        browser_->setCurrentCell(0, 0);
    }
}

// Run after commands that may have changed documents, here or through another window. It collects
// again and refills both views from the table.
void POS_INVOICEWIN::refreshList()
{
    const quint32 current = OINVOICE ? OINVOICE->RecNo() : 0;
    if (!OINVOICE)
        return;
    collect(account_);
    OINVOICE->SetOrder(QStringLiteral("INV_NO"));
    // The same document stays current if it is still listed, otherwise the first one does. With
    // none left, the table is put past its last record, so EOF_ holds, the boxes are emptied and
    // the commands that test it return early.
    if (records_.contains(current))
        OINVOICE->GoTo(current);
    else if (!records_.isEmpty())
        OINVOICE->GoTo(records_.first());
    else
        OINVOICE->GoBottom(), OINVOICE->Skip();
    fillList();
    showDocument();
}

// The row can be -1 when the list has no current cell, as while it is empty; nothing moves then.
// The table is moved only when it stands on another record.
bool POS_INVOICEWIN::goToRow(int row)
{
    if (row < 0 || row >= records_.size() || !OINVOICE)
        return false;
    if (OINVOICE->RecNo() != records_[row])
        OINVOICE->GoTo(records_[row]);
    showDocument();
    return true;
}

// Loads the current record into the form and notes which record that was, for stillShown to
// compare before a write. At the end of the file everything is emptied.
void POS_INVOICEWIN::showDocument()
{
    if (!OINVOICE)
        return;
    showing_ = true;
    shown_.note(*OINVOICE);
    const bool none = OINVOICE->EOF_();
    // setText also clears a box's modified mark, so writeBox does not take loaded text for typing.
    for (const char *field : kBoxes)
        box(field)->setText(none ? QString() : valueText(*OINVOICE, QString::fromLatin1(field)));
    notes_->setPlainText(
        none ? QString()
             : fieldValue(QStringLiteral("NOTES")).toString().replace(kCrLf, QStringLiteral("\n")));
    // writeNotes goes by this mark, so it has to be clear once the stored notes are loaded.
    notes_->document()->setModified(false);
    flag_->setChecked(!none && fieldValue(QStringLiteral("PRTFLAG")).toBool());
    showing_ = false;
}

// Callers must have made sure that there is a table. False means that the boxes were loaded anew
// and the edit in hand is gone, so the caller must not go on to write it.
bool POS_INVOICEWIN::stillShown()
{
    // A command that moved the table without the boxes (a payment spread over
    // other documents, a list of another kind) leaves them showing a record
    // that is no longer current: they show the current one and write nothing.
    if (shown_.still(*OINVOICE))
        return true;
    showDocument();
    return false;
}

// Takes an edited box into its field. False is returned only for a date that cannot be read, and
// it keeps the window from closing. True means the box is settled, which includes an unchanged box
// and a write whose lock was refused.
bool POS_INVOICEWIN::writeBox(const QString &field)
{
    if (showing_ || !OINVOICE || OINVOICE->EOF_())
        return true;
    QLineEdit *edit = box(field.toLatin1().constData());
    if (!edit->isModified() || edit->isReadOnly())
        return true;
    const int position = OINVOICE->FieldPos(field);
    QVariant value = edit->text();
    if (OINVOICE->FieldType(position) == 'D') {
        // A date that cannot be read never replaces the stored one: the box
        // keeps its text and beeps; an emptied box empties the date.
        const QDate date = textToDate(edit->text());
        if (!date.isValid() && !edit->text().trimmed().isEmpty()) {
            controls::refusePendingEdit(edit);
            return false;
        }
        value = date;
    } else if (OINVOICE->FieldType(position) == 'N') {
        value = VAL(edit->text());
    }
    // Cleared before the write, so that a second call arriving while the first is at work finds
    // nothing to do.
    edit->setModified(false);
    if (!stillShown())
        return true;
    setFieldValue(field, value);
    // The box is refilled from the table, not from what was typed. In a field with two decimals a
    // typed 12.5 becomes 12.50, and after a refused write the stored value returns.
    edit->setText(valueText(*OINVOICE, field));
    return true;
}

// Stores the notes only if they were edited. It is called before printing, paying, retrieving,
// closing and going back to the list, because those steps read the stored notes or move away from
// the record.
void POS_INVOICEWIN::writeNotes()
{
    if (!notes_->document()->isModified() || !OINVOICE || OINVOICE->EOF_())
        return;
    notes_->document()->setModified(false);
    if (!stillShown())
        return;
    setFieldValue(QStringLiteral("NOTES"), notes_->toPlainText().replace(QLatin1Char('\n'), kCrLf));
}

// Going to the form loads it from the current record; going to the list first stores edited notes,
// since choosing another row would replace them.
void POS_INVOICEWIN::showList(bool list)
{
    if (!list)
        showDocument();
    else
        writeNotes();
    views_->setCurrentWidget(list ? static_cast<QWidget *>(browser_) : detail_);
}

// Any type but 1 and 2 reads as a layaway, which includes type 4, a layaway already completed.
void POS_INVOICEWIN::kindCaption()
{
    const int type = fieldValue(QStringLiteral("DOCTYPE")).toInt();
    setWindowTitle(type == 1   ? QStringLiteral("INVOICE")
                   : type == 2 ? QStringLiteral("QUOTE")
                               : QStringLiteral("LAYAWAY"));
}

void POS_INVOICEWIN::DETAILBUTTON()
{
    kindCaption();
    showList(false);
}

void POS_INVOICEWIN::BROWSEBUTTON()
{
    kindCaption();
    showList(true);
    browser_->setFocus();
}

// Switches between the two views. On the way back to the list the caption is built without the
// amount owing that POSTINIT put in front of it.
void POS_INVOICEWIN::INVOICESELECT()
{
    if (inListView()) {
        showList(false);
        return;
    }
    setWindowTitle((SDOCTYPE + QStringLiteral(" For ") + CCLIENTNAME +
                    QStringLiteral(" / Press Alt-F1 For Help, F6 To Select"))
                       .toUpper());
    showList(true);
}

void POS_INVOICEWIN::PRINTBUTTON()
{
    if (!OINVOICE || OINVOICE->EOF_())
        return;
    // The print below takes its body from the stored NOTES, so edited notes have to reach the
    // record first.
    writeNotes();
    // The stored ship-to without the field's padding: a document without one
    // prints "SAME", as the sale did.
    SaleShipTo = trimBlanks(fieldValue(QStringLiteral("SHIPTO")).toString());
    PRINTINVOICE(dateToText(fieldValue(QStringLiteral("INV_DATE")).toDate()),
                 QString::number(qint64(fieldValue(QStringLiteral("INV_NO")).toDouble())),
                 fieldValue(QStringLiteral("CUSTNO")).toString(),
                 trimBlanks(fieldValue(QStringLiteral("SALESPER")).toString()),
                 fieldValue(QStringLiteral("BILLTO")).toString(),
                 trimBlanks(fieldValue(QStringLiteral("NOTES")).toString()));
    // The address reaches the print through this global. Clearing it keeps it from being picked up
    // by a later one.
    SaleShipTo.clear();
}

void POS_INVOICEWIN::PRINTINVOICE(const QString &date, const QString &number,
                                  const QString &customerNumber, const QString &staff,
                                  const QString &billTo, const QString &body)
{
    // Constructing the object is the whole print call; nothing further is asked of it.
    const POSINVOICE invoice(this, OINVOICE, date, number, customerNumber, staff, billTo, body);
    button("CLOSEBUTTON")->setFocus();
}

// Checks the document afresh, adds any late charge and opens the payment window for it. DialogText
// carries the client's details to that window and is emptied on the ways out that follow.
void POS_INVOICEWIN::PAYMENTBUTTON()
{
    if (!OINVOICE || OINVOICE->EOF_())
        return;
    writeNotes();
    DBSERVER &t = *OINVOICE;
    // The document as it stands in the file now: another station may have
    // completed the layaway or taken a payment since the list was read.
    // A completed layaway takes no payment whatever its balance: the
    // register that completed it collects what it still owes.
    t.GoTo(t.RecNo());
    if (documentClosedForPayment(t)) {
        refreshList();
        return;
    }
    const int kind = fieldValue(QStringLiteral("DOCTYPE")).toInt();
    // Balances are doubles, so anything under one cent counts as paid. A remainder of 0.004 does,
    // and so does a credit of -5.00.
    if (fieldValue(QStringLiteral("BALANCE")).toDouble() < 0.01) {
        if (kind == 3) {
            MSG_YN(QStringLiteral("This layaway has been paid but the goods have not been "
                                  "delivered. Please press the Complete button to finish the "
                                  "layaway."),
                   QStringLiteral("LAYAWAY PAID IN FULL"));
            return;
        }
        if (!MSG_YN(QStringLiteral("There is nothing owing on this invoice. Do you still want to "
                                   "make a payment on it?"),
                    QStringLiteral("NO PAYABLE BALANCE")))
            return;
    }
    DialogText = paymentClientText(fieldValue(QStringLiteral("COMPANY")).toString(),
                                   fieldValue(QStringLiteral("FNAME")).toString(),
                                   fieldValue(QStringLiteral("LNAME")).toString(),
                                   fieldValue(QStringLiteral("CUSTNO")).toString());
    QString caption;
    if (kind == 1) {
        caption = QStringLiteral("PAYMENT ON INVOICE");
        // The charge is applied before the payment window opens, so the payment is made on an
        // invoice that already includes it. No result, or a charge of zero, gives no message.
        LateChargeRule rule(this);
        if (const std::optional<double> charge = rule.apply(t); charge && *charge > 0)
            MSG(QStringLiteral("A late charge of ") + QString::number(*charge, 'f', 2) +
                QStringLiteral(" has been added to this invoice."));
    } else if (kind == 3) {
        caption = QStringLiteral("PAYMENT ON LAYAWAY");
    } else if (kind == 2) {
        MSG_STOP(QStringLiteral("Sorry - You cannot make a payment on a price quote."),
                 QStringLiteral("QUOTE ONLY"));
        DialogText.clear();
        return;
    }
    // The payment window may move the table to other documents. Going back to the noted record
    // lets refreshList keep the same document current.
    const quint32 noted = t.RecNo();
    if (controls::windowAvailable(QStringLiteral("POSPAYMENT"), QStringLiteral("Payment")))
        controls::openWindow(QStringLiteral("POSPAYMENT"), this,
                             DocumentPaymentArgs{OINVOICE, caption, listed()});
    t.Commit();
    t.GoTo(noted);
    DialogText.clear();
    refreshList();
}

void POS_INVOICEWIN::REFUNDBUTTON()
{
    if (!OINVOICE || OINVOICE->EOF_())
        return;
    // Opening the form loads the boxes again, so the two figures read from them below belong to
    // the current record.
    showList(false);
    const QString kind = fieldValue(QStringLiteral("DOCTYPE")).toInt() == 1
                             ? QStringLiteral("Invoice")
                             : QStringLiteral("Layaway");
    // The difference is what has been paid: a total of 100.00 with a balance of 30.00 gives 70.00.
    const double amount = NUMERIC(box("TOTAL")->text()) - NUMERIC(box("BALANCE")->text());
    controls::openWindow(QStringLiteral("REFUND"), this, RefundArgs{OINVOICE, amount, kind});
    refreshList();
}

// Takes the document's lines to the register. A layaway is first marked completed, type 4, so that
// other stations see it is in use; the register then holds it until the sale is saved or given up.
// Each way out before that mark is stored leaves the window open.
void POS_INVOICEWIN::RETRIEVEBUTTON()
{
    if (!OINVOICE || OINVOICE->EOF_())
        return;
    writeNotes();
    DialogText.clear();
    // The document as it stands in the file now: another station may have
    // completed the layaway since the list was read.
    const quint32 record = OINVOICE->RecNo();
    OINVOICE->GoTo(record);
    int type = fieldValue(QStringLiteral("DOCTYPE")).toInt();
    if (type == 4 &&
        !MSG_YN(QStringLiteral("This layaway has already been completed. Do it again?"),
                QStringLiteral("ALREADY DONE!")))
        return;
    DialogText = retrievedLines(fieldValue(QStringLiteral("NOTES")).toString());
    const bool collected = !DialogText.isEmpty();
    // The kind the layaway has under the lock that marks it completed: a
    // clear or void gives back that kind, so that a layaway another register
    // holds marked completed stays so.
    int before = type;
    // Types 3 and 4 both come here, the latter when the user agreed to complete a layaway again.
    if (collected && type > 2) {
        if (!RECLOCK(this, *OINVOICE, 10)) {
            DialogText.clear();
            return;
        }
        // Read again under the lock, because the type may have changed between the question above
        // and the moment the lock was granted.
        OINVOICE->GoTo(record);
        before = OINVOICE->FieldGet(QStringLiteral("DOCTYPE")).toInt();
        const bool marked = OINVOICE->FieldPut(QStringLiteral("DOCTYPE"), 4) && OINVOICE->Commit();
        OINVOICE->Unlock();
        if (!marked) {
            DialogText.clear();
            return;
        }
        // What was paid goes onto the sale as a credit. A layaway of 200.00 with 150.00 still
        // owing adds a line of -50.00, so the sale comes to the 150.00.
        const double paid = NUMERIC(box("TOTAL")->text()) - NUMERIC(box("BALANCE")->text());
        if (paid != 0)
            DialogText += layawayCreditLine(paid);
        type = 4;
    }
    if (!collected) {
        MSG_STOP(QStringLiteral("Sorry - Nothing to retrieve."), QStringLiteral("EMPTY"));
    } else if (auto *pos = qobject_cast<POS *>(opener_.data())) {
        // The lines have to be in the list before the subtotal is shown.
        pos->SETLINEITEMS(DialogText, type);
        pos->SHOWSUBTOTAL();
        // A completed layaway leaves the file with the sale that completes
        // it; until then it is held, marked completed, as deleting it now
        // would lose the layaway and what was paid on it when the sale is
        // then cleared or voided.
        if (type > 2)
            pos->holdRetrievedLayaway(record, before);
    }
    DialogText.clear();
    done(QDialog::Accepted);
}

// Deletes the current document after checking the level, asking and locking, then shows a
// neighbour. collect passes over deleted records, so the document stays out of the list when it is
// built again.
void POS_INVOICEWIN::INVOICEDELETE()
{
    if (AccessLevel < 3) {
        SORRY();
        return;
    }
    if (!OINVOICE || OINVOICE->EOF_() || records_.isEmpty()) {
        MSG_STOP(QStringLiteral("Sorry - There are no more invoices left for this client."),
                 QStringLiteral("NOTHING TO DELETE"));
        return;
    }
    if (!MSG_YN(QStringLiteral("Do you want to permanently delete this invoice?"),
                QStringLiteral("CONFIRM")))
        return;
    if (!RECLOCK(this, *OINVOICE, 5)) {
        MSG(QStringLiteral("Failed to lock this invoice for deletion."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    const quint32 record = OINVOICE->RecNo();
    OINVOICE->Delete();
    RebuildFlags[RebuildInvoices] = true;
    OINVOICE->Commit();
    OINVOICE->Unlock();
    // Once the record is removed, the same row number names the document that followed it.
    // Deleting row 2 of five shows the former row 3; deleting the last one goes back to the first.
    const int row = int(records_.indexOf(record));
    records_.removeAll(record);
    if (!records_.isEmpty())
        OINVOICE->GoTo(records_[row >= 0 && row < records_.size() ? row : 0]);
    fillList();
    showDocument();
}

void POS_INVOICEWIN::CLOSEBUTTON()
{
    CLOSE();
}

void POS_INVOICEWIN::HB_POSINVOICES()
{
    static const char *const topics[] = {"POS Client Invoices", "POS Client Quotes",
                                         "POS Client Layaways"};
    TVHELP(this, QString::fromLatin1(topics[NDOCTYPE - 1]));
}

// The common end of the window: pending edits are stored and the table is given back without the
// filter and in date order. closing_ is set only after the pending edit was accepted, so a refused
// one leaves the window open and a later attempt can still succeed.
void POS_INVOICEWIN::CLOSE()
{
    if (closing_)
        return;
    // A box being typed into is written before the window goes.
    if (!controls::takePendingEdit(this))
        return;
    closing_ = true;
    if (OINVOICE) {
        if (!closed_)
            writeNotes();
        OINVOICE->ClearFilter();
        OINVOICE->SetOrder(QStringLiteral("INV_DATE"));
        if (DialogFlag)
            OINVOICE->GoTop();
    }
    QDialog::done(QDialog::Accepted);
}

// Qt brings Escape and the frame's close box here through reject, so they too pass through CLOSE.
// That first pass ends as Accepted whatever result was asked for; the result given here counts
// only when closing is already under way.
void POS_INVOICEWIN::done(int result)
{
    if (!closing_) {
        CLOSE();
        return;
    }
    QDialog::done(result);
}

// Opens the documents window for the client on the screen. The new table is opened before the old
// one is deleted, so when it cannot be opened the register keeps the one it had.
void POS::POSGETINVOICES(const QString &kind)
{
    auto *invoices = new DBSERVER(tablePath(StoreTable::Invoices), true, false);
    if (invoices->Used()) {
        invoices->SetIndex(tableIndexPath(StoreTable::Invoices));
        delete OINVOICE;
        OINVOICE = invoices;
    } else {
        delete invoices;
    }
    const QString box = trimBlanks(MLECLIENT());
    if (box.isEmpty() || box.toUpper() == QLatin1String("CASH SALE") || !OCLIENT) {
        MSG(QStringLiteral("Cannot look up ") + kind +
                QStringLiteral(" because no customer is on the screen."),
            QStringLiteral("OOPS"));
        // The register may have been closed while the message was up, so the focus is set only if
        // it is still open.
        if (!isClosed())
            ODCPLUNUM->setFocus();
        return;
    }
    DISPCLIENT();
    const QString upper = kind.toUpper();
    // The kind is found by a word within the text, in either case. Anything that names neither an
    // invoice nor a quote is taken as a layaway.
    const int type = upper.contains(QLatin1String("INVOICE")) ? 1
                     : upper.contains(QLatin1String("QUOTE")) ? 2
                                                              : 3;
    DialogNumber = type;
    const QString account = trimBlanks(OCLIENT->FieldGet(QStringLiteral("ACCTNO")).toString());
    DialogText.clear();
    if (account.isEmpty()) {
        MSG(QStringLiteral("Cannot look up ") + kind +
                QStringLiteral(" because there is no account number."),
            QStringLiteral("MISSING INFO"));
    } else if (OINVOICE) {
        // Only a payment in this window clears the client: a layaway paid
        // from the client window's history tab left the flag raised.
        DialogFlag = false;
        controls::openWindow(QStringLiteral("POS_INVOICEWIN"), this,
                             ClientDocumentsArgs{OINVOICE, account, type, OCLIENT, false});
    }
    // A raised flag here comes from within the window, since it was lowered just before opening.
    // It is lowered again so that the next caller does not see it.
    if (DialogFlag) {
        CUSTCLEAR();
        DialogFlag = false;
    }
    DialogText.clear();
    DialogNumber = 0;
    if (!isClosed())
        ODCPLUNUM->setFocus();
}

// Adds retrieved lines below what the register already holds, without replacing it, and tells the
// user what saving will do. Kinds 3 and 4 share the layaway message.
void POS::SETLINEITEMS(const QString &lines, int kind)
{
    if (lines.isEmpty())
        return;
    // The line list's last row has no line end of its own.
    QString added = lines;
    // With "A" in the list, adding "B" and its line end gives "A", a line end and "B". Left in
    // place, the last line end would make an empty row.
    if (added.endsWith(kCrLf))
        added.chop(2);
    const QString current = LINEITEMS();
    LINEITEMS(current.trimmed().isEmpty() ? added : current + kCrLf + added);
    if (kind > 2) {
        MSG(QStringLiteral("The layaway is being retrieved to the POS screen. You can now print "
                           "and save it to complete the transaction."),
            QStringLiteral("COMPLETE A LAYAWAY"));
        STATBAR(QStringLiteral("To take the items out of inventory total and save this layaway"));
    } else if (kind == 1) {
        MSG(QStringLiteral("The items on this invoice are being copied to the POS screen. You can "
                           "now modify, print and save it to create another transaction. Please "
                           "note that any changes will be saved under a new invoice number."),
            QStringLiteral("COPY ITEMS FROM AN INVOICE"));
        STATBAR(QStringLiteral("This is a copy of the items on the invoice, not the invoice "
                               "itself"));
    } else if (kind == 2) {
        MSG(QStringLiteral("The quote is being retrieved to the POS screen. You can now print and "
                           "save it to create a sale."),
            QStringLiteral("RETRIEVE A QUOTE"));
        STATBAR(QStringLiteral("This quote may now be saved as a sale with or without changes"));
    }
}

// Settles the layaways that RETRIEVEBUTTON marked completed. After a saved sale they are deleted;
// after a clear or void each gets back the type it had before.
void POS::releaseRetrievedLayaways(bool completed)
{
    if (retrievedLayaways_.isEmpty())
        return;
    // The list is emptied before the work starts, so a second call finds nothing and no layaway is
    // settled twice.
    const QList<RetrievedLayaway> held = std::exchange(retrievedLayaways_, {});
    // A table object of its own is used, so the position, filter and order of the register's
    // invoice table stay as they are.
    DBSERVER invoices(tablePath(StoreTable::Invoices), true, false);
    if (!invoices.Used())
        return;
    invoices.SetIndex(tableIndexPath(StoreTable::Invoices));
    for (const RetrievedLayaway &layaway : held) {
        // A record that is gone, deleted or no longer of type 4 has been changed since it was
        // marked, and is left alone.
        if (!invoices.GoTo(layaway.record) || invoices.Deleted() ||
            invoices.FieldGet(QStringLiteral("DOCTYPE")).toInt() != 4)
            continue;
        // This one was already completed before it was retrieved, so there is no other type to
        // give back.
        if (!completed && layaway.before == 4)
            continue;
        // A refused lock skips this layaway and goes on with the others; its record keeps type 4.
        if (!RECLOCK(this, invoices, 10))
            continue;
        if (completed) {
            invoices.Delete();
            RebuildFlags[RebuildInvoices] = true;
        } else {
            invoices.FieldPut(QStringLiteral("DOCTYPE"), layaway.before);
        }
        invoices.Commit();
        invoices.Unlock();
    }
    static_cast<void>(invoices.workarea().sync());
}
