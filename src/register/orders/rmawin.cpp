/*
 * Runs the modal window on the returns table RMA.DBF: it shows one return at a time, stores what
 * is typed and builds the text for the register and the printer. Typing only marks a field in
 * changed_; storePending writes the marked fields under a record lock before the window moves,
 * prints or closes. The table's notices come back to a handler set in POSTINIT, which stores
 * before a move and calls showRecord after it. Two flags keep this loop from feeding itself:
 * showing_ while controls are filled, quiet_ while the window writes. shown_ remembers which
 * return is on screen, so typed values cannot land on another one.
 */
#include "register/orders/rmawin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/picklist.h"
#include "controls/typingrules.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/paths.h"
#include "tables/counters.h"
#include "tables/documents.h"
#include "tables/locks.h"
#include "tables/rmaserver.h"
#include "xbase/codepage.h"

namespace
{

// Keeps the window from showing the record again while it writes into it.
struct Quiet {
    // Remembers the value it found, so an inner Quiet that ends inside an outer one leaves the
    // flag set; putting back plain false would let notices redraw the window in the middle of the
    // outer write.
    explicit Quiet(bool &flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Quiet() { flag_ = was_; }
    bool &flag_;
    bool was_;
};

const QString kUndetermined = QStringLiteral("TO BE DETERMINED");
const QString kSelectSupplier = QStringLiteral("<select supplier>");
const QString kCaption = QStringLiteral("RETURNED MERCHANDISE AUTHORIZATION");
const QString kCrLf = QStringLiteral("\r\n");

// The bound controls in tab order.
struct RmaControl {
    const char *field;
};
// Each name serves twice: as the object name control() looks up and as the table field that
// FieldGet and FieldPut use. A name changed here must therefore match both the dialog resource and
// the table.
const RmaControl kControls[] = {
    {"FNAME"},      {"LNAME"},      {"COMPANY"},    {"CUST_PHONE"}, {"CUST_EMAIL"}, {"CUST_RMANO"},
    {"CUST_RDATE"}, {"IS_ACTIVE"},  {"PLU"},        {"PROD"},       {"BSIZE"},      {"QTY"},
    {"UNITPRICE"},  {"SET_TYPE"},   {"SET_DATE"},   {"SUPPLIER"},   {"SUPP_FNAME"}, {"SUPP_LNAME"},
    {"SUPP_PHONE"}, {"SUPP_EMAIL"}, {"SUPP_RMANO"}, {"SUPP_RDATE"}, {"NOTES"},
};

// These two are typed as text but stored as numbers, so storePending and POSTINIT pass them
// through VAL before FieldPut.
bool isNumberField(const QString &field)
{
    return field == QLatin1String("QTY") || field == QLatin1String("UNITPRICE");
}

} // namespace

// Builds the text OKBUTTON leaves in DialogText. Store "1001" alone gives "RMA 1001", and so does
// the same number on both sides; store "1001" with supplier "77" gives "SUPPLIER RMA 77 /  CUST
// RMA 1001". With neither number the text is empty.
QString rmaReturnText(const QString &store, const QString &supplier)
{
    if (store.isEmpty() && supplier.isEmpty())
        return {};
    if (supplier.isEmpty())
        return QStringLiteral("RMA ") + store;
    if (store.isEmpty() || store == supplier)
        return QStringLiteral("RMA ") + supplier;
    return QStringLiteral("SUPPLIER RMA ") + supplier + QStringLiteral(" /  CUST RMA ") + store;
}

// Turns the raw header bytes into lines that each begin with CR LF, trimmed and cut to 40
// characters, with one CR LF closing the block. "A\r\nB\r\n" becomes "\r\nA\r\nB\r\n". Empty input
// gives empty text, so a slip without a header starts straight at its heading.
QString rmaHeaderText(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    // Soft line breaks (byte 141 before the line feed) are made hard; the
    // rest is the store's text as its files are written (Windows-1252).
    QByteArray hard = bytes;
    hard.replace('\x8D', '\r');
    QString text = QString::fromStdString(xbase::cp1252ToUtf8(hard.toStdString()));
    QString result;
    qsizetype start = 0;
    // Splits at the carriage return and then steps over a line feed behind it, so CR alone and CR
    // LF both end one line. In "A\r\nB\r\n" the first line ends at 1 and the next starts at 3;
    // after B the start reaches 6, the size, and the loop stops without adding an empty line.
    while (start <= text.size()) {
        qsizetype at = text.indexOf(u'\r', start);
        const QString line = text.mid(start, at < 0 ? -1 : at - start);
        result += kCrLf + line.trimmed().left(40);
        if (at < 0)
            break;
        start = at + 1;
        if (start < text.size() && text.at(start) == u'\n')
            ++start;
        if (start >= text.size())
            break;
    }
    return result + kCrLf;
}

// Lays out the slip from values already turned into text, keyed by field name; a missing key
// counts as blank. It reads neither controls nor table, so PRINTBUTTON has to gather everything
// first.
QString rmaPrintText(const QHash<QString, QString> &v, const QString &header)
{
    const auto value = [&v](const char *field) {
        return v.value(QString::fromLatin1(field)).trimmed();
    };
    QString text = header;
    // Leaves the whole line out, label included, when the value is blank. The line break goes in
    // front, so each section heading ends with its own break and the first line under it follows
    // after an empty one.
    const auto line = [&text](const QString &label, const QString &shown) {
        if (!shown.isEmpty())
            text += kCrLf + label + shown;
    };
    text += QStringLiteral("RETURN MERCHANDISE AUTHORIZATION") + kCrLf + kCrLf +
            QStringLiteral("CLIENT") + kCrLf;
    line(QStringLiteral("RMA #: "), value("CUST_RMANO"));
    if (!value("LNAME").isEmpty())
        text += kCrLf + value("FNAME") + QLatin1Char(' ') + value("LNAME");
    line({}, value("COMPANY"));
    line({}, value("CUST_PHONE"));
    line({}, value("CUST_EMAIL"));
    if (!value("CUST_RDATE").isEmpty())
        line(QStringLiteral("Date Issued: "), value("CUST_RDATE"));
    text += kCrLf + kCrLf + QStringLiteral("ITEM") + kCrLf;
    line(QStringLiteral("Code: "), value("PLU"));
    line(QStringLiteral("Desc: "), value("PROD"));
    line(QStringLiteral("Size: "), value("BSIZE"));
    line(QStringLiteral("Qty: "), value("QTY"));
    line(QStringLiteral("Price: "), value("UNITPRICE"));
    line(QStringLiteral("Settlement Type: "), value("SET_TYPE"));
    if (!value("SET_DATE").isEmpty())
        line(QStringLiteral("Settlement Date: "), value("SET_DATE"));
    text += kCrLf + kCrLf + QStringLiteral("SUPPLIER") + kCrLf;
    line(QStringLiteral("Supplier RMA #: "), value("SUPP_RMANO"));
    line({}, value("SUPPLIER"));
    if (!value("SUPP_FNAME").isEmpty() || !value("SUPP_LNAME").isEmpty())
        text += kCrLf + value("SUPP_FNAME") + QLatin1Char(' ') + value("SUPP_LNAME");
    line({}, value("SUPP_PHONE"));
    line({}, value("SUPP_EMAIL"));
    if (!value("SUPP_RDATE").isEmpty())
        line(QStringLiteral("Date Issued: "), value("SUPP_RDATE"));
    const QString notes = value("NOTES");
    if (!notes.isEmpty()) {
        // Notes are wrapped to 39 characters, each piece on its own line; the section heading
        // appears only when there are notes.
        text += kCrLf + kCrLf + QStringLiteral("NOTES") + kCrLf;
        for (const QString &wrapped : wrapMemoLines(notes, 39))
            text += kCrLf + wrapped;
    }
    return text;
}

// The constructor sorts this list before filling the box, so the shown order is CREDIT, EXCHANGE,
// REFUND, REPAIR, TO BE DETERMINED and not the order given here.
QStringList RMAWIN::GETSETTLEMENTTYPE()
{
    return {kUndetermined, QStringLiteral("CREDIT"), QStringLiteral("REPAIR"),
            QStringLiteral("EXCHANGE"), QStringLiteral("REFUND")};
}

// Wires the controls first and calls POSTINIT last, because POSTINIT already uses plu_, setType_
// and supplier_. A table that cannot be opened does not stop construction; the caller has to ask
// opened().
RMAWIN::RMAWIN(QWidget *owner, int, DBSERVER *clients,
               const QList<std::pair<QString, QString>> &values, bool clientShown)
    : QDialog(owner), clients_(clients), clientShown_(clientShown)
{
    setObjectName(QStringLiteral("RMAWIN"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("RMAWIN"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    for (const RmaControl &c : kControls) {
        const QString field = QString::fromLatin1(c.field);
        fields_ << field;
        if (field == QLatin1String("SET_TYPE") || field == QLatin1String("SUPPLIER")) {
            auto *list = controls::namedControl<QComboBox>(this, c.field);
            if (!list->lineEdit())
                list->setEditable(true);
            // Typing in a list's edit only marks the field and waits for the next storePending,
            // whereas picking an entry is stored at once by the activated handler below.
            connect(list->lineEdit(), &QLineEdit::textEdited, this,
                    [this, field] { changed_ << field; });
            connect(list, &QComboBox::activated, this, [this, field, list](int) {
                if (showing_)
                    return;
                if (field == QLatin1String("SET_TYPE")) {
                    // LISTBOXSELECT writes the picked entry itself, so the mark left by earlier
                    // typing is dropped and the field is not written a second time.
                    changed_.removeAll(field);
                    LISTBOXSELECT(field);
                } else {
                    storeField(field, list->currentText());
                }
            });
            (field == QLatin1String("SET_TYPE") ? setType_ : supplier_) = list;
            continue;
        }
        if (field == QLatin1String("IS_ACTIVE")) {
            auto *box = controls::namedControl<QCheckBox>(this, c.field);
            // clicked comes from the user only, not from the setChecked in showRecord, so showing
            // a return does not write its own value back.
            connect(box, &QCheckBox::clicked, this, [this](bool on) {
                if (!showing_)
                    storeField(QStringLiteral("IS_ACTIVE"), on);
            });
            continue;
        }
        if (field == QLatin1String("NOTES")) {
            notes_ = controls::namedControl<QPlainTextEdit>(this, c.field);
            notes_->setTabChangesFocus(true);
            notes_->installEventFilter(this);
            // Unlike textEdited, textChanged also fires when showRecord fills the control. Without
            // the showing_ test every return shown would be marked as edited and written again.
            connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
                if (!showing_ && !changed_.contains(QStringLiteral("NOTES")))
                    changed_ << QStringLiteral("NOTES");
            });
            continue;
        }
        // The date edits, limits, pictures and capitals are the resource's;
        // the stock code is the pick-list search edit in the resource edit's
        // place.
        QLineEdit *edit = controls::namedControl<QLineEdit>(this, c.field);
        if (field == QLatin1String("PLU")) {
            // The replacement happens before the connections below, so edit must point to plu_ by
            // then; otherwise stock code typing would be wired to the replaced edit and never
            // marked.
            plu_ = new PICKSLE(this, nullptr);
            plu_->installEventFilter(this);
            controls::replaceControl(edit, plu_);
            edit = plu_;
        }
        if (isNumberField(field))
            edit->setAlignment(Qt::AlignRight);
        connect(edit, &QLineEdit::textEdited, this, [this, field] {
            if (!changed_.contains(field))
                changed_ << field;
        });
        connect(edit, &QLineEdit::editingFinished, this, [this] { storePending(); });
    }
    QStringList types = GETSETTLEMENTTYPE();
    std::sort(types.begin(), types.end());
    setType_->addItems(types);
    // Push buttons in a QDialog are auto-default, so Enter in an edit would press one of them;
    // this turns that off.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_RMA"))) {
        // Drops every connection the button's click already has, leaving HB_RMA as its one
        // receiver.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &RMAWIN::HB_RMA);
    }
    supplier_->addItems(SupplierList);
    WRITECAPTION();
    POSTINIT(values);
}

RMAWIN::~RMAWIN()
{
    if (rma_)
        rma_->Close();
}

QWidget *RMAWIN::control(const QString &field) const
{
    return findChild<QWidget *>(field);
}

// True when the table is open and stands on a return. The writing methods test it first, since at
// end of file there is no record to lock or fill.
bool RMAWIN::current() const
{
    return rma_ && rma_->Used() && !rma_->EOF_();
}

// Gives any control's content as text. Date edits are tested before plain line edits because the
// constructor takes them as QLineEdit too, and that branch would hand on a half-typed date; here
// an invalid date gives empty text. A name with no control also gives empty text.
QString RMAWIN::controlText(const QString &field) const
{
    QWidget *widget = control(field);
    if (auto *list = qobject_cast<QComboBox *>(widget))
        return list->currentText();
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        return box->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    if (auto *date = qobject_cast<DATESLE *>(widget))
        return date->dateValue().isValid() ? date->text() : QString();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *mle = qobject_cast<QPlainTextEdit *>(widget))
        return controls::toFileLineEnds(mle->toPlainText());
    return {};
}

// Fills every control from the current record and notes that record in shown_. It also empties
// changed_, so anything typed that should survive must be stored before this is called. At end of
// file the controls are blanked and disabled. Numbers show two decimals: 2.5 appears as 2.50.
void RMAWIN::showRecord()
{
    shown_.note(*rma_);
    showing_ = true;
    const bool on = current();
    for (const QString &field : fields_) {
        const QVariant value = on ? rma_->FieldGet(field) : QVariant();
        QWidget *widget = control(field);
        if (auto *list = qobject_cast<QComboBox *>(widget)) {
            list->setEditText(trimTrailingBlanks(value.toString()));
        } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
            box->setChecked(value.toBool());
        } else if (auto *date = qobject_cast<DATESLE *>(widget)) {
            date->setVALUE(value.toDate());
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            edit->setText(value.typeId() == QMetaType::Double
                              ? QString::number(value.toDouble(), 'f', 2)
                              : trimTrailingBlanks(value.toString()));
        } else if (auto *mle = qobject_cast<QPlainTextEdit *>(widget)) {
            mle->setPlainText(controls::fromFileLineEnds(value.toString()));
        }
        // A window on no return takes no typing.
        if (widget)
            widget->setEnabled(on);
    }
    changed_.clear();
    showing_ = false;
}

// Asked before typed values are written. When the table has moved on, it redraws and answers
// false, and the caller then writes nothing.
bool RMAWIN::atShownRecord()
{
    if (shown_.still(*rma_))
        return true;
    // The table was moved without the window: it shows that return now and
    // what was typed goes nowhere.
    showRecord();
    return false;
}

// Writes one value at once, for the check box and a picked supplier. The order is lock, put,
// commit, unlock, so the change is committed before the lock is released; when the lock is not
// given, nothing is written.
void RMAWIN::storeField(const QString &field, const QVariant &value)
{
    if (!current() || !atShownRecord())
        return;
    const Quiet quiet(quiet_);
    if (RECLOCK(this, *rma_, 10)) {
        rma_->FieldPut(field, value);
        rma_->Commit();
        rma_->Unlock(rma_->RecNo());
    }
}

// Writes all marked fields under a single lock and commit. It is called freely before moves,
// prints and exits, since it returns early when nothing is marked.
void RMAWIN::storePending()
{
    if (showing_ || changed_.isEmpty() || !current() || !atShownRecord()) {
        changed_.clear();
        return;
    }
    const QStringList fields = changed_;
    // Emptied before the lock and the writes, so a call that comes back in here meanwhile finds
    // nothing left to store.
    changed_.clear();
    const Quiet quiet(quiet_);
    if (!RECLOCK(this, *rma_, 10))
        return;
    for (const QString &field : fields) {
        QWidget *widget = control(field);
        QVariant value;
        if (auto *date = qobject_cast<DATESLE *>(widget)) {
            // A date that cannot be read is never taken: the return keeps
            // its date.
            if (!date->isReadable())
                continue;
            value = date->dateValue();
        } else if (isNumberField(field))
            value = VAL(controlText(field));
        else
            value = controlText(field);
        rma_->FieldPut(field, value);
    }
    rma_->Commit();
    rma_->Unlock(rma_->RecNo());
}

// Stores the typed values before the stock code edit sees a paging or arrow key, and when the
// notes lose focus, because QPlainTextEdit has no editingFinished signal. The event is always
// passed on to QDialog, so the key keeps its effect.
bool RMAWIN::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == plu_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up ||
            key == Qt::Key_Down)
            storePending();
    } else if (watched == notes_ && event->type() == QEvent::FocusOut) {
        storePending();
    }
    return QDialog::eventFilter(watched, event);
}

void RMAWIN::WRITECAPTION()
{
    setWindowTitle(kCaption);
}

void RMAWIN::HB_RMA()
{
    TVHELP(this, QStringLiteral("Returned Merchandise Authorization"));
}

// Opens the table and picks the starting view: a new return filled from the values handed in, or
// the first return on file. The values count only when a client is shown and at least one of the
// first five differs from "NONE"; an empty list leaves LNEWRMA false.
void RMAWIN::POSTINIT(const QList<std::pair<QString, QString>> &values)
{
    LNEWRMA = false;
    for (int i = 0; i < std::min<qsizetype>(5, values.size()); ++i)
        LNEWRMA = LNEWRMA || values.at(i).second != QLatin1String("NONE");
    LDELETEDREC = false;
    rma_ = std::make_unique<RMASERVER>(ProgramFolder + QStringLiteral("RMA.DBF"), true, false);
    if (!rma_->Used()) {
        MSG(QStringLiteral("A data file was busy. Please try again later. Extended message "
                           "follows:\r\rServer Status: ") +
                rma_->Status(),
            QStringLiteral("FILE BUSY"));
        // opened_ is still false here, which makes the window's factory delete the window and
        // return null.
        return;
    }
    opened_ = true;
    rma_->SetDeleted(true);
    rma_->GoTop();
    plu_->setTable(rma_.get());
    // Connected after the first GoTop, so opening the table draws nothing. An announced move
    // stores the typing while the table still stands on the shown return; other notices redraw.
    // Both are skipped while the window itself is showing or writing.
    connect(rma_.get(), &DBSERVER::notice, this, [this](int code) {
        if (showing_ || quiet_)
            return;
        // What was typed belongs to the return about to be left.
        if (code != ServerNotices::NoticeIntentToMove)
            showRecord();
        else if (shown_.still(*rma_))
            storePending();
    });
    bool made = false;
    if (clientShown_ && LNEWRMA) {
        const quint32 before = rma_->RecCount();
        NEWBUTTON();
        // NEWBUTTON returns nothing, so success is read from the record count: 12 before and 13
        // after means a return was added. Without this test a failed append would let the values
        // overwrite the return the table stood on.
        made = rma_->RecCount() > before && current();
        // Only the return just made takes the line's values.
        const Quiet quiet(quiet_);
        if (made && RECLOCK(this, *rma_, 10)) {
            for (const auto &[field, value] : values) {
                if (value == QLatin1String("NONE"))
                    continue;
                if (isNumberField(field))
                    rma_->FieldPut(field, VAL(value));
                else
                    rma_->FieldPut(field, value);
            }
            // Put after the loop, so CREDIT wins over any settlement type among the values.
            rma_->FieldPut(QStringLiteral("SET_TYPE"), QStringLiteral("CREDIT"));
            rma_->Commit();
            rma_->Unlock(rma_->RecNo());
        }
        showRecord();
        if (made)
            plu_->setFocus();
    } else {
        // The first return on file: record 1 itself may be a deleted one,
        // which the window never shows.
        rma_->GoTop();
        showRecord();
        showPlaceholders();
    }
    WRITECAPTION();
    SupplierList = GETSUPPLIERLIST();
    showing_ = true;
    // Clearing an editable combo box also clears its text, so the shown supplier is kept aside and
    // put back once the fresh list is in.
    const QString shownSupplier = supplier_->currentText();
    supplier_->clear();
    supplier_->addItems(SupplierList);
    supplier_->setEditText(shownSupplier);
    showing_ = false;
}

// Fills a blank settlement type or supplier with its placeholder, in the record as well as on
// screen. Both values are read before the write, so the second half still knows which were blank.
// With no current return, or no lock, the placeholders are only shown.
void RMAWIN::showPlaceholders()
{
    const bool on = current();
    const QString type = on ? rma_->SET_TYPE().trimmed() : QString();
    const QString supplier = on ? rma_->SUPPLIER().trimmed() : QString();
    const Quiet quiet(quiet_);
    if ((type.isEmpty() || supplier.isEmpty()) && on && RECLOCK(this, *rma_, 10)) {
        if (type.isEmpty())
            rma_->SET_TYPE(kUndetermined);
        if (supplier.isEmpty())
            rma_->SUPPLIER(kSelectSupplier);
        rma_->Commit();
        rma_->Unlock(rma_->RecNo());
    }
    showing_ = true;
    if (type.isEmpty())
        setType_->setEditText(kUndetermined);
    if (supplier.isEmpty())
        supplier_->setEditText(kSelectSupplier);
    showing_ = false;
}

// Appends a return and numbers it. Typed values are stored first, because the append leaves the
// return they belong to. The client's name, phone, e-mail and today's dates are copied only when a
// client is shown and its table stands on a record.
void RMAWIN::NEWBUTTON()
{
    storePending();
    const Quiet quiet(quiet_);
    if (!ADDREC(this, *rma_, 10))
        return;
    // The number is drawn only after the append succeeded, so a failed append uses none up.
    const int number = GETNEXTRMA(nullptr);
    rma_->CUST_RMANO(QString::number(number));
    if (clientShown_ && clients_ && clients_->Used() && !clients_->EOF_()) {
        const auto text = [this](const char *field) {
            return clients_->FieldGet(QString::fromLatin1(field)).toString().trimmed();
        };
        rma_->FNAME(text("FNAME"));
        rma_->LNAME(text("LNAME"));
        rma_->COMPANY(text("COMPANY"));
        // Takes the first filled number in this order: with a blank WORKPHONE and both others
        // filled, HOMEPHONE is stored and FAX is not looked at.
        for (const char *phone : {"WORKPHONE", "HOMEPHONE", "FAX"})
            if (!text(phone).isEmpty()) {
                rma_->CUST_PHONE(text(phone));
                break;
            }
        rma_->CUST_EMAIL(text("EMAIL"));
        const QDate today = service<Clock>().today();
        rma_->CUST_RDATE(today);
        rma_->SET_DATE(today);
    }
    rma_->Commit();
    rma_->Unlock(rma_->RecNo());
    showRecord();
    if (clientShown_)
        plu_->setFocus();
    else if (QWidget *first = control(QStringLiteral("FNAME")))
        first->setFocus();
}

// There is no showRecord here: the notice raised by Skip redraws through the handler set in
// POSTINIT, and showPlaceholders then completes the view. Past the last return the table steps
// back before the message, so the window stays on a real record.
void RMAWIN::NEXTBUTTON()
{
    storePending();
    rma_->Skip(1);
    if (rma_->EOF_()) {
        rma_->Skip(-1);
        MSG_STOP(QStringLiteral("This is the last RMA."), QStringLiteral("FILE BOTTOM"));
    }
    showPlaceholders();
}

void RMAWIN::PREVIOUSBUTTON()
{
    storePending();
    rma_->Skip(-1);
    // In xBase a skip before the first record sets BOF but leaves the table on that first record,
    // so no step back is needed as it is in NEXTBUTTON.
    if (rma_->BOF_())
        MSG_STOP(QStringLiteral("This is the first RMA."), QStringLiteral("FILE TOP"));
    showPlaceholders();
}

// Stores the picked settlement type at once; any other list name is ignored. Focus moves on to the
// next button only when the lock was given and the value written.
void RMAWIN::LISTBOXSELECT(const QString &list)
{
    if (list != QLatin1String("SET_TYPE") || !current())
        return;
    const Quiet quiet(quiet_);
    if (RECLOCK(this, *rma_, 10)) {
        rma_->SET_TYPE(setType_->currentText());
        rma_->Commit();
        rma_->Unlock(rma_->RecNo());
        if (QWidget *next = findChild<QWidget *>(QStringLiteral("NEXTBUTTON")))
            next->setFocus();
    }
}

// Marks the current return deleted and moves to a neighbour. Callers run storePending first, since
// the closing showRecord discards marks. LDELETEDREC tells CANCELBUTTON that there is something to
// pack.
void RMAWIN::deleteCurrent()
{
    if (!current())
        return;
    if (!RECLOCK(this, *rma_, 10)) {
        MSG(QStringLiteral("Failed to lock this RMA record for deletion."),
            QStringLiteral("FILE ERROR"));
        return;
    }
    const quint32 record = rma_->RecNo();
    // The only record in the file (deleted returns not yet packed away
    // count): a blank one takes its place.
    const bool only = rma_->RecCount() < 2;
    rma_->Delete();
    RebuildFlags[RebuildReturns] = true;
    rma_->Commit();
    rma_->Unlock(record);
    LDELETEDREC = true;
    if (only) {
        NORECORDS();
        return;
    }
    // Goes to the following return, or round to the first when the last was deleted. If only
    // deleted records remain, GoTop finds none and showRecord disables the controls.
    rma_->Skip(1);
    if (rma_->EOF_())
        rma_->GoTop();
    showRecord();
}

void RMAWIN::DELETEBUTTON()
{
    storePending();
    deleteCurrent();
}

// Puts a blank return in place of the last one. The placeholders are only shown, not stored:
// setEditText raises no textEdited, so SUPPLIER stays empty in the table and CANCELBUTTON can
// still recognise the return as blank.
void RMAWIN::NORECORDS()
{
    if (!ADDREC(this, *rma_, 10)) {
        showRecord();
        return;
    }
    rma_->Commit();
    rma_->Unlock(rma_->RecNo());
    rma_->GoTop();
    showRecord();
    showing_ = true;
    setType_->setEditText(kUndetermined);
    supplier_->setEditText(kSelectSupplier);
    showing_ = false;
    if (QWidget *first = control(QStringLiteral("FNAME")))
        first->setFocus();
}

// Cancel does not undo typing: it is stored first, and the blank test below then reads the table.
// What the caller loses is the text, as DialogText is emptied.
void RMAWIN::CANCELBUTTON()
{
    storePending();
    if (current()) {
        QString joined;
        for (const char *field :
             {"FNAME", "LNAME", "COMPANY", "PROD", "PLU", "SUPPLIER", "SUPP_FNAME", "SUPP_LNAME"})
            joined += rma_->FieldGet(QString::fromLatin1(field)).toString().trimmed();
        // A return blank in all eight fields is removed. Number, dates and settlement type do not
        // count, so a new return holding just its number goes too, while a stored supplier
        // placeholder is enough to keep it.
        if (joined.isEmpty())
            deleteCurrent();
    }
    if (LDELETEDREC && rma_ && rma_->Used() && rma_->RecCount() > 0 && FILELOCK(this, *rma_, 10)) {
        // The deleted returns are packed away only when no other station has
        // the table open; otherwise they stay hidden until the rebuild their
        // flag asks for.
        rma_->PackAlone();
        rma_->ClearStatus();
        rma_->Commit();
        rma_->Unlock();
    }
    DialogText.clear();
    reject();
}

// The text is made from the two numbers on screen and set before accept, so it is ready when the
// window closes.
void RMAWIN::OKBUTTON()
{
    storePending();
    DialogText = rmaReturnText(controlText(QStringLiteral("CUST_RMANO")),
                               controlText(QStringLiteral("SUPP_RMANO")));
    accept();
}

// Refuses the 20 column printer before storing anything. Otherwise it stores the typing, gathers
// the controls' text and prints; true means the slip was handed to PRINTSTRING.
bool RMAWIN::PRINTBUTTON()
{
    if (PrinterOutputMode == 3) {
        MSG_STOP(QStringLiteral("Cannot print RMA on a 20 column printer."),
                 QStringLiteral("SORRY"));
        return false;
    }
    storePending();
    QHash<QString, QString> values;
    for (const QString &field : fields_) {
        if (field == QLatin1String("IS_ACTIVE"))
            continue;
        // Dates go out in FORMDATE's form in capitals; an invalid one becomes empty text, which
        // makes rmaPrintText drop its line.
        if (auto *date = qobject_cast<DATESLE *>(control(field)))
            values.insert(field, date->dateValue().isValid() ? FORMDATE(date->dateValue()).toUpper()
                                                             : QString());
        else
            values.insert(field, controlText(field));
    }
    // Stays empty when HEADER.TXT is missing or cannot be opened, and the slip is then printed
    // without a header. At most the first 1000 bytes are used.
    QByteArray header;
    const QString headerFile = platform::findFile(DataFolder + QStringLiteral("HEADER.TXT"));
    if (!headerFile.isEmpty()) {
        QFile file(headerFile);
        if (file.open(QIODevice::ReadOnly))
            header = file.read(1000);
    }
    PRINTSTRING(this, rmaPrintText(values, rmaHeaderText(header)));
    return true;
}

// accept, reject and the Escape key all end up here. The typing must be stored before Close,
// because storePending does nothing once the table is shut. closed_ lets this run once, even if
// done is called again.
void RMAWIN::done(int result)
{
    // Every way out stores what was typed: a date typed that cannot be read
    // keeps the window open on it.
    if (!closed_ && controls::refuseUnreadableDate(this))
        return;
    if (!closed_) {
        closed_ = true;
        storePending();
        if (rma_)
            rma_->Close();
    }
    QDialog::done(result);
}

void registerReturnWindows()
{
    controls::registerWindowWith<ReturnAuthorisationArgs>(
        QStringLiteral("RMAWIN"),
        [](QWidget *owner, const ReturnAuthorisationArgs &args) -> QWidget * {
            auto *window = new RMAWIN(owner, 0, args.clients, args.values, args.clientShown);
            // A window without its table is deleted here, so the opener gets either a working,
            // centred window or null.
            if (!window->opened()) {
                delete window;
                return nullptr;
            }
            WINCENTER(window);
            return window;
        });
}
