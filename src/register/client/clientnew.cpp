// The new and edited client dialog, the register's NEWCLIENT that opens it,
// the next customer number and the carried address.
#include "register/client/clientnew.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QUrl>

#include "common/globals.h"
#include "common/messages.h"
#include "common/registervalues.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/icons.h"
#include "controls/typingrules.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "platform/launcher.h"
#include "register/client/clientpad.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"
#include "register/sale/registerargs.h"
#include "tables/catalogue.h"
#include "tables/clientserver.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{

// The text boxes; their limits and capitals are the resource's.
const char *const kBoxes[] = {"FNAME",     "LNAME", "COMPANY", "ADDR1",      "ADDR2", "CITY",
                              "STATE",     "ZIP",   "COUNTRY", "CLIENTTYPE", "EMAIL", "WEBSITE",
                              "WORKPHONE", "EXT",   "FAX",     "HOMEPHONE"};

// Kept apart from kBoxes because these two are shown with two decimals and go back to the record
// as numbers through VAL, while the others are copied as trimmed text.
const char *const kNumberBoxes[] = {"DISCOUNT", "POINTS"};

// Trimmed, so a field holding nothing but blanks counts as empty in the tests for a missing
// number.
QString fieldText(const DBSERVER &table, const char *name)
{
    return trimBlanks(table.FieldGet(QString::fromLatin1(name)).toString());
}

} // namespace

// Gives a number only after the advanced counter is stored and committed. With LASTCUSTNO at 1041
// and LocationCode "A", the table and LastCustomerNumber become 1042 and the result is "A1042".
// The result is also empty when the table does not open, has no record or refuses the write, so
// callers must test for that.
QString GETNEXTCUSTNO()
{
    DBSERVER numbers(tablePath(StoreTable::Numbers), true, false);
    QString number;
    if (numbers.Used()) {
        numbers.GoTop();
        if (!numbers.EOF_() && RECLOCK(nullptr, numbers, 10)) {
            const double next = numbers.FieldGet(QStringLiteral("LASTCUSTNO")).toDouble() + 1;
            // Committed while the lock is still held, so the next station to get the lock reads
            // the advanced counter and cannot hand out the same number.
            if (numbers.FieldPut(QStringLiteral("LASTCUSTNO"), next) && numbers.Commit()) {
                LastCustomerNumber = next;
                // The cast to a whole number matters: QString::number on a double keeps six
                // significant digits and would turn 1234567 into "1.23457e+06".
                number = LocationCode + QString::number(qint64(next));
            }
            numbers.Unlock();
        }
        numbers.Close();
    }
    return number;
}

// The commas are written even between empty parts, so a record without any address gives ",,,",
// three characters long. fillCarried relies on that length to tell that there is nothing to carry.
QString GETCARRYADDRESS(const DBSERVER &clients)
{
    return fieldText(clients, "CITY") + QLatin1Char(',') + fieldText(clients, "STATE") +
           QLatin1Char(',') + fieldText(clients, "ZIP") + QLatin1Char(',') +
           fieldText(clients, "COUNTRY");
}

// Walks the fields of `now`; a field missing from `shown` compares as an invalid value and so
// counts as changed, while one found only in `shown` is ignored. The order of the result is that
// of the hash, so callers must not depend on it.
QStringList changedValues(const QHash<QString, QVariant> &shown,
                          const QHash<QString, QVariant> &now)
{
    QStringList changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (shown.value(it.key()) != it.value())
            changed << it.key();
    return changed;
}

// The order counts: the controls are built and looked up first, then OCLIENT is set, and POSTINIT
// comes last because it fills those controls from the table's current record.
POSCLIENTNEW::POSCLIENTNEW(POS *owner, DBSERVER *clients, const QString &mode, bool *discarded)
    : QDialog(owner), pos_(owner), discardedOut_(discarded)
{
    setObjectName(QStringLiteral("POSCLIENTNEW"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("POSCLIENTNEW"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("CLIENT ENTRY"));
    setWindowIcon(AATVICON());
    birthday_ = controls::namedControl<DATESLE>(this, "BIRTHDAY");
    tax1_ = controls::namedControl<QCheckBox>(this, "EXEMPTTAX1");
    tax2_ = controls::namedControl<QCheckBox>(this, "EXEMPTTAX2");
    // Push buttons in a QDialog are auto-default, so Enter in a text box would press one of them;
    // this turns that off.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // Help opens the topic of the mode.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_NEWCLIENT"))) {
        // Drops whatever is connected to the click already, so that one click opens the help once.
        disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &POSCLIENTNEW::HB_NEWCLIENT);
    }
    // F12 leaves without saving, as the last-name message tells the cashier.
    auto *leave = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(leave, &QShortcut::activated, this, &POSCLIENTNEW::POSCLIENTEXIT);
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    OCLIENT = clients;
    POSTINIT(mode);
}

QLineEdit *POSCLIENTNEW::box(const QString &field) const
{
    return controls::namedControl<QLineEdit>(const_cast<POSCLIENTNEW *>(this),
                                             field.toLatin1().constData());
}

// A level outside 1 to 4 is pulled to the nearest end: 0 gives RBREGULAR and 7 gives RBLEVEL4, so
// the array is never read out of bounds.
QRadioButton *POSCLIENTNEW::levelButton(int level) const
{
    static const char *const names[] = {"RBREGULAR", "RBLEVEL2", "RBLEVEL3", "RBLEVEL4"};
    return controls::namedControl<QRadioButton>(const_cast<POSCLIENTNEW *>(this),
                                                names[std::clamp(level, 1, 4) - 1]);
}

// Remembers the record number first, since the other methods go back to it before they touch the
// table. The carried address is filled in after fillFromRecord has taken its snapshot, so it
// differs from shown_ and is written like typed text.
void POSCLIENTNEW::POSTINIT(const QString &mode)
{
    NRECNO = OCLIENT ? OCLIENT->RecNo() : 0;
    fillFromRecord();
    LEDITING = mode == QLatin1String("Edit Client");
    if (LEDITING)
        setWindowTitle(mode.toUpper());
    else
        fillCarried();
    // A stored level outside 2 to 4, such as 0 in a blank record, shows as level 1. The level is
    // not part of shownValues, so writeToRecord does not store it; OKBUTTON and REPEATNEWCLIENT do
    // that themselves.
    const int level = OCLIENT ? OCLIENT->FieldGet(QStringLiteral("PRICELEVEL")).toInt() : 1;
    pressLevel(level >= 2 && level <= 4 ? level : 1);
    // At the register's own origin: the register is a child window of the
    // main window, so the screen's corner is not the register's.
    move(pos_ ? pos_->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0));
    box(QStringLiteral("FNAME"))->setFocus();
}

// Serves both as the snapshot and as the later state compared with it, so both sides hold the same
// types. DISCOUNT and POINTS are compared as text: "5.00" retyped as "5" counts as changed and is
// written again with the same value.
QHash<QString, QVariant> POSCLIENTNEW::shownValues() const
{
    QHash<QString, QVariant> values;
    for (const char *name : kBoxes)
        values.insert(QString::fromLatin1(name), box(QString::fromLatin1(name))->text());
    for (const char *name : kNumberBoxes)
        values.insert(QString::fromLatin1(name), box(QString::fromLatin1(name))->text());
    values.insert(QStringLiteral("BIRTHDAY"), birthday_->dateValue());
    values.insert(QStringLiteral("EXEMPTTAX1"), tax1_->isChecked());
    values.insert(QStringLiteral("EXEMPTTAX2"), tax2_->isChecked());
    return values;
}

void POSCLIENTNEW::fillFromRecord()
{
    if (!OCLIENT)
        return;
    for (const char *name : kBoxes)
        box(QString::fromLatin1(name))->setText(fieldText(*OCLIENT, name));
    for (const char *name : kNumberBoxes) {
        const double value = OCLIENT->FieldGet(QString::fromLatin1(name)).toDouble();
        box(QString::fromLatin1(name))->setText(QString::number(value, 'f', 2));
    }
    birthday_->setVALUE(OCLIENT->FieldGet(QStringLiteral("BIRTHDAY")).toDate());
    tax1_->setChecked(OCLIENT->FieldGet(QStringLiteral("EXEMPTTAX1")).toBool());
    tax2_->setChecked(OCLIENT->FieldGet(QStringLiteral("EXEMPTTAX2")).toBool());
    // Taken last and from the controls, not from the record, so a value that a control shows
    // differently from the way it is stored is not mistaken for something typed.
    shown_ = shownValues();
}

// The caller must have moved the table to NRECNO, as this writes to whatever record is current. A
// lock taken here is kept; done() releases it. When the lock is refused nothing is written and
// shown_ stays as it was, so the next call finds the same changes again.
void POSCLIENTNEW::writeToRecord()
{
    if (!OCLIENT || OCLIENT->EOF_())
        return;
    // Only what was typed (or carried in) since the record was shown: a
    // value another station stored meanwhile stays.
    const QHash<QString, QVariant> now = shownValues();
    const QStringList typed = changedValues(shown_, now);
    if (typed.isEmpty())
        return;
    // A record of a shared table takes a write only under its lock; taking
    // it reads the record again. Once the cashier has given the lock up for
    // this record, it is tried once more without asking again.
    if (!OCLIENT->RecordLocked() &&
        !(lockGivenUp_ ? OCLIENT->RLock() : RECLOCK(this, *OCLIENT, 10))) {
        lockGivenUp_ = true;
        return;
    }
    for (const QString &field : std::as_const(typed)) {
        // A birthday that cannot be read leaves the stored one as it is.
        if (field == QLatin1String("BIRTHDAY") && !birthday_->isReadable())
            continue;
        QVariant value = now.value(field);
        // These boxes hold text, but their fields take numbers.
        if (field == QLatin1String("DISCOUNT") || field == QLatin1String("POINTS"))
            value = VAL(value.toString());
        // The snapshot moves on field by field, so a second call, as from done() after Save,
        // writes nothing twice, while a field that was refused still counts as changed and is
        // tried again.
        if (OCLIENT->FieldPut(field, value))
            shown_.insert(field, now.value(field));
    }
}

// Does nothing for ",,," or less, the result for a record without an address. Otherwise
// "Reno,NV,89501,USA" fills CITY, STATE, ZIP and COUNTRY in that order, the order GETCARRYADDRESS
// writes; the two must be changed together. The snapshot is left alone, so the filled boxes are
// saved as if typed.
void POSCLIENTNEW::fillCarried()
{
    if (trimBlanks(CarriedAddress).size() <= 3)
        return;
    const QStringList parts = FT_PARSE(CarriedAddress, QStringLiteral(","));
    const char *const names[] = {"CITY", "STATE", "ZIP", "COUNTRY"};
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        QLineEdit *edit = box(QString::fromLatin1(names[i]));
        // As if typed: the box's picture and limit apply.
        edit->setText(controls::asTyped(edit, parts[i]));
    }
}

// The price-level group is read and set through its four buttons: the group
// is bound to no field, and no caller takes its value as such.
int POSCLIENTNEW::pressedLevel() const
{
    // The result is 0 when no button is pressed: OKBUTTON then leaves the stored level alone,
    // while REPEATNEWCLIENT stores 1.
    for (int level = 1; level <= 4; ++level)
        if (levelButton(level)->isChecked())
            return level;
    return 0;
}

void POSCLIENTNEW::pressLevel(int level)
{
    // Qt does not let the checked button of an exclusive group be unchecked by itself, so
    // exclusiveness is lifted while each button is set. Going from level 3 to 1, both are checked
    // for a moment until the loop reaches button 3 and clears it.
    for (int l = 1; l <= 4; ++l) {
        levelButton(l)->setAutoExclusive(false);
        levelButton(l)->setChecked(l == level);
        levelButton(l)->setAutoExclusive(true);
    }
}

// Call it with the record locked, since it writes fields directly. Numbers the record already has
// are kept, so saving an edited client again does not renumber it. A customer number is drawn from
// the counter for good: if the record is discarded later, that number is skipped.
void POSCLIENTNEW::giveNumbers(bool accountWhenEmpty, bool customerWhenEmpty)
{
    if (accountWhenEmpty && fieldText(*OCLIENT, "ACCTNO").isEmpty())
        OCLIENT->FieldPut(QStringLiteral("ACCTNO"), newClientAccountNumber(*OCLIENT));
    if (customerWhenEmpty && fieldText(*OCLIENT, "CUSTNO").isEmpty()) {
        const QString number = GETNEXTCUSTNO();
        if (number.isEmpty()) {
            // The client keeps an empty number, which a later save fills,
            // rather than one that every refused lock would give alike.
            MSG_STOP(QStringLiteral("The customer number counter is in use at another station, "
                                    "so this client was given no customer number. The client "
                                    "gets one with the next sale saved for it."),
                     QStringLiteral("CUSTOMER NUMBER"));
        } else {
            OCLIENT->FieldPut(QStringLiteral("CUSTNO"), number);
        }
    }
}

void POSCLIENTNEW::OKBUTTON()
{
    // A birthday typed that cannot be read would be lost by the save: the
    // dialog stays open on it.
    if (controls::refuseUnreadableDate(this))
        return;
    if (trimBlanks(box(QStringLiteral("LNAME"))->text()).isEmpty()) {
        MSG_STOP(QStringLiteral("Sorry - you must have a last name in order to save a client "
                                "record. Use the F12 key to exit without saving a client "
                                "record."),
                 QStringLiteral("MISSING INFO"));
        box(QStringLiteral("LNAME"))->setFocus();
        return;
    }
    if (!OCLIENT)
        return;
    // The table is shared with the register and other windows, so it may stand on another record
    // by now.
    OCLIENT->GoTo(NRECNO);
    if (RECLOCK(this, *OCLIENT, 10)) {
        giveNumbers(true, true);
        // Without a pressed button the level is 0 and the stored one stays.
        if (const int level = pressedLevel())
            OCLIENT->FieldPut(QStringLiteral("PRICELEVEL"), level);
    } else {
        // Makes writeToRecord, here and again in done(), try the lock without asking the cashier a
        // second time.
        lockGivenUp_ = true;
    }
    writeToRecord();
    if (pos_)
        pos_->DISPCLIENT();
    // Read from the record, not from the boxes, so it has to follow writeToRecord.
    CarriedAddress = GETCARRYADDRESS(*OCLIENT);
    done(QDialog::Accepted);
}

// Finishes the record on the form and starts the next one in the same dialog. The old record must
// be written and committed before ADDREC moves the table on; from then on NRECNO, the snapshot and
// the flags belong to the new record.
void POSCLIENTNEW::REPEATNEWCLIENT()
{
    if (!OCLIENT)
        return;
    OCLIENT->GoTo(NRECNO);
    if (trimBlanks(box(QStringLiteral("LNAME"))->text()).isEmpty()) {
        if (!MSG_YN(QStringLiteral("The current client record is incomplete. All client records "
                                   "must have a last name. Do you want to discard it?"),
                    QStringLiteral("MISSING INFO")))
            return;
        OCLIENT->Delete();
    } else {
        if (RECLOCK(this, *OCLIENT, 10)) {
            const int level = pressedLevel();
            // With no button pressed the level becomes 1 here, whereas Save would leave the field
            // as it is.
            OCLIENT->FieldPut(QStringLiteral("PRICELEVEL"), level ? level : 1);
        } else {
            lockGivenUp_ = true;
            MSG(QStringLiteral("POS New Client - Record Lock Failed"));
        }
        // The level has been read and stored above, so the buttons can go back to Regular for the
        // next client.
        pressLevel(1);
        writeToRecord();
        CarriedAddress = GETCARRYADDRESS(*OCLIENT);
    }
    OCLIENT->Commit();
    if (!ADDREC(this, *OCLIENT, 10)) {
        MSG(QStringLiteral("Could not add a new record to CLIENT.DBF."),
            QStringLiteral("FILE ERROR"));
        // No record belongs to the form now, so done() must neither go back to NRECNO nor write
        // the boxes. The flag also tells POS::NEWCLIENT to move its table back.
        discarded_ = true;
        done(QDialog::Rejected);
        return;
    }
    // Both flags describe a single record; a lock given up for the last client must not stop the
    // cashier from being asked for this one.
    discarded_ = false;
    lockGivenUp_ = false;
    NRECNO = OCLIENT->RecNo();
    // Same order as in POSTINIT: the snapshot of the blank record first, then the carried address,
    // which therefore counts as typed.
    fillFromRecord();
    fillCarried();
    OCLIENT->FieldPut(QStringLiteral("PRICELEVEL"), 1);
    pressLevel(1);
    // This record gets its numbers at once, while the first one of the dialog gets them when it is
    // saved.
    giveNumbers(true, true);
    box(QStringLiteral("FNAME"))->setFocus();
}

// A new record is marked deleted and done() then passes over it; for an edited one cancelled_
// keeps done() from writing the boxes.
void POSCLIENTNEW::POSCLIENTEXIT()
{
    if (OCLIENT) {
        OCLIENT->GoTo(NRECNO);
        if (!LEDITING) {
            OCLIENT->Delete();
            discarded_ = true;
        }
    }
    cancelled_ = true;
    done(QDialog::Rejected);
}

void POSCLIENTNEW::done(int result)
{
    // The message boxes raised while closing run their own event loop, so a second close could
    // arrive before the first has ended; it is ignored.
    if (closing_)
        return;
    closing_ = true;
    if (OCLIENT && !discarded_) {
        OCLIENT->GoTo(NRECNO);
        if (!cancelled_) {
            writeToRecord();
            // Looser than Save, which insists on a last name: a new record with the company "ACME"
            // and no last name is kept when the window is simply closed. An edited record is never
            // deleted here, even with both boxes empty.
            if (!LEDITING && trimBlanks(box(QStringLiteral("LNAME"))->text()).isEmpty() &&
                trimBlanks(box(QStringLiteral("COMPANY"))->text()).isEmpty()) {
                OCLIENT->Delete();
                discarded_ = true;
            }
        }
    }
    // Runs for discarded records too, so the deletion mark is committed as well, and before the
    // lock is released.
    if (OCLIENT) {
        OCLIENT->Commit();
        OCLIENT->Unlock();
    }
    // Points at a variable of the caller, which has to outlive the dialog; it is set before the
    // dialog ends so that the caller finds it filled.
    if (discardedOut_)
        *discardedOut_ = discarded_;
    QDialog::done(result);
}

void POSCLIENTNEW::HB_NEWCLIENT()
{
    TVHELP(this, LEDITING ? QStringLiteral("POS Edit Client") : QStringLiteral("POS New Client"));
}

void POSCLIENTNEW::MAILBUTTON()
{
    // Taken from the box, so an address just typed works before it is stored.
    const QString address = trimBlanks(box(QStringLiteral("EMAIL"))->text());
    if (!address.isEmpty())
        platform::openAddress(mailtoAddress(address));
}

void POSCLIENTNEW::WEBBUTTON()
{
    const QString site = trimBlanks(box(QStringLiteral("WEBSITE"))->text());
    if (site.isEmpty())
        return;
    // Only web addresses reach the browser: a bare site name is taken as
    // http, any other scheme is refused by openAddress.
    QUrl url = QUrl::fromUserInput(site);
    platform::openAddress(url);
}

// Stores what was typed first, so the window opened on the same table finds it in the record. That
// window may move the table or change fields, hence the return to NRECNO and the refill, which
// also takes a new snapshot.
void POSCLIENTNEW::RECURRENT()
{
    if (!OCLIENT)
        return;
    OCLIENT->GoTo(NRECNO);
    writeToRecord();
    controls::openWindow(QStringLiteral("RECURRENTWIN"), this, TableWindowArgs{OCLIENT});
    OCLIENT->GoTo(NRECNO);
    fillFromRecord();
}

void POS::NEWCLIENT(const QString &mode)
{
    if (!OCLIENT)
        return;
    const bool editing = mode == QLatin1String("Edit Client");
    const bool clientShown = trimBlanks(MLECLIENT()).size() > 15;
    // Record numbers of the table start at 1, so 0 can stand for no client shown.
    const quint32 shown = clientShown ? OCLIENT->RecNo() : 0;
    // Where the table goes back to when the record on the form is
    // discarded: the client the box shows, or the first record as with no
    // client.
    auto backToShown = [this, shown] {
        if (shown)
            OCLIENT->GoTo(shown);
        else
            OCLIENT->GoTop();
    };
    if (!editing) {
        // Has to come before ADDREC, which moves the table to the new blank record. With no client
        // shown, the address carried from the last save stays in use.
        if (clientShown)
            CarriedAddress = GETCARRYADDRESS(*OCLIENT);
        if (!ADDREC(this, *OCLIENT, 10)) {
            MSG(QStringLiteral("Could not add a new record to CLIENTS.DBF."),
                QStringLiteral("FILE ERROR"));
            backToShown();
            return;
        }
        STATBAR(QStringLiteral("Enter the new client's name and address"));
    }
    // The path is read before the object goes. The register's own numbers table is closed while
    // the dialog is open, when GETNEXTCUSTNO opens the file through an object of its own, and is
    // opened again on the same path afterwards.
    const QString numbersPath = ONUMBERS ? ONUMBERS->FileSpec() : tablePath(StoreTable::Numbers);
    delete ONUMBERS;
    ONUMBERS = nullptr;
    BUTTONSOFF();
    bool discarded = false;
    // The code below relies on this call returning after the dialog has closed, as it reads
    // `discarded` and reopens the table. An empty mode is passed for anything but "Edit Client",
    // which the dialog takes as new mode.
    controls::openWindow(QStringLiteral("POSCLIENTNEW"), this,
                         ClientDialogArgs{OCLIENT, editing ? mode : QString(), &discarded});
    BUTTONSON();
    ONUMBERS = new DBSERVER(numbersPath, true, false);
    if (discarded)
        backToShown();
    // The register itself may have been closed while the dialog was open; it then takes no focus.
    if (!isClosed())
        ODCPLUNUM->setFocus();
}
