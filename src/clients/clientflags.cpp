// Set Flags: the dialog and its options.
#include "clients/clientflags.h"

#include "common/busypointer.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/statusline.h"
#include "common/text.h"
#include "controls/commands.h"
#include "controls/datesle.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "tables/catalogue.h"
#include "tables/locks.h"
#include "xbase/dbf.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace
{

// The search fields behind the captions of AMARKFIELDS, in their order.
const char *const SearchFields[] = {"CITY",    "STATE",   "NOTES",      "ZIP",      "TITLE",
                                    "COMPANY", "COUNTRY", "CLIENTTYPE", "LPURCHASE"};

QString text(const DBSERVER &t, const char *name)
{
    return t.FieldGet(QString::fromLatin1(name)).toString();
}

// A button that the dialog does not have counts as not checked, so its option is simply not taken.
bool isChecked(QWidget *dialog, const char *name)
{
    auto *button = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
    return button && button->isChecked();
}

// Gives null when no control has both this name and this class. Callers use the result directly,
// so a control renamed in the dialog resource must be renamed here too.
template <class T> T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

// Turns a date into a number that sorts by day within the year: 7 March gives 307 and 25 December
// gives 1225.
int monthDay(const QDate &d)
{
    return d.month() * 100 + d.day();
}

} // namespace

// Compares month and day alone, with both ends included; the years of all three dates are ignored.
bool birthdayInRange(const QDate &birthday, const QDate &start, const QDate &end)
{
    // An invalid date has month 0 and day 0 and would count as 0, which lies inside every range
    // that runs over New Year.
    if (!birthday.isValid())
        return false;
    const int day = monthDay(birthday);
    const int from = monthDay(start);
    const int to = monthDay(end);
    if (from <= to)
        return day >= from && day <= to;
    // The range runs over New Year. From 15 December to 10 January is 1215 to 110: 3 January (103)
    // passes the second test, while 1 June (601) fails both.
    return day >= from || day <= to;
}

CLIENTFLAGS::CLIENTFLAGS(QWidget *owner) : QDialog(owner)
{
    // Each caption belongs to the SearchFields entry at the same position, so "History" searches
    // NOTES. An addition or a move has to be made in both lists, since flagBySearch uses one index
    // for the two.
    AMARKFIELDS = {QStringLiteral("City"),
                   QStringLiteral("State"),
                   QStringLiteral("History"),
                   QStringLiteral("Zip Code"),
                   QStringLiteral("Title"),
                   QStringLiteral("Company"),
                   QStringLiteral("Country"),
                   QStringLiteral("Customer Type"),
                   QStringLiteral("Last Purchase Date")};
    setObjectName(QStringLiteral("CLIENTFLAGS"));
    controls::buildDialog(QStringLiteral("CLIENTFLAGS"), this, this);
    setWindowTitle(QStringLiteral("FLAG CLIENTS"));
    child<QComboBox>(this, "SEARCHLISTBOX")->addItems(AMARKFIELDS);
    bar_ = controls::namedControl<QProgressBar>(this, "BARFLAGS");
    bar_->setRange(1, 100);
    bar_->setValue(1);

    // Opening state.
    clients_ = std::make_unique<CLIENTSERVER>(tablePath(StoreTable::Clients), true, false);
    clients_->SetOrder(1);
    clients_->GoTop();
    child<QRadioButton>(this, "RBFLAGALL")->setChecked(true);
    // Checked but disabled, because the opening choice is to flag all, where resetting has no
    // meaning; the check takes effect once another option is clicked.
    auto *reset = child<QCheckBox>(this, "CBCLEARFLAGS");
    reset->setChecked(true);
    reset->setEnabled(false);
    child<QRadioButton>(this, "MRKBUTTON")->setChecked(true);
    child<QComboBox>(this, "SEARCHLISTBOX")->setCurrentIndex(0);
    // Every button click, push buttons too, ends with the enabled states
    // kept (after the button's own operation).
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    // With null for the button, the dependent controls get their opening states while the reset
    // box is left alone and no focus is moved.
    BUTTONCLICK(nullptr);
    child<QCheckBox>(this, "CBCLEARFLAGS")->setEnabled(false);
}

// The dialog opened this table for itself and closes it here, whether it ended with OK or Cancel.
CLIENTFLAGS::~CLIENTFLAGS()
{
    if (clients_)
        clients_->Close();
}

// Brings the controls that depend on an option into line with it. The reset box goes by the button
// just clicked, the others by which radio button is now checked.
void CLIENTFLAGS::BUTTONCLICK(QWidget *clicked)
{
    const QString name = clicked ? clicked->objectName() : QString();
    // Flag all, unflag all and reverse decide every client's flag themselves, so there is nothing
    // left for a reset to clear.
    if (clicked)
        child<QCheckBox>(this, "CBCLEARFLAGS")
            ->setEnabled(name != QLatin1String("RBFLAGALL") &&
                         name != QLatin1String("RBUNFLAGALL") &&
                         name != QLatin1String("RBREVERSEFLAGS"));
    const bool search = isChecked(this, "RBFLAGBYSEARCH");
    for (const char *n : {"SEARCHLISTBOX", "SEARCHSLE", "MRKBUTTON", "UNMRKBUTTON"})
        child<QWidget>(this, n)->setEnabled(search);
    auto *points = child<QWidget>(this, "SLEPOINTS");
    points->setEnabled(isChecked(this, "RBFLAGPOINTS"));
    // The focus goes to the entry field only after a real click, so opening the dialog does not
    // pull it there.
    if (points->isEnabled() && clicked)
        points->setFocus();
    const bool birthdays = isChecked(this, "RBFLAGBIRTHDAY");
    child<QWidget>(this, "SLEBIRTHDAY1")->setEnabled(birthdays);
    child<QWidget>(this, "SLEBIRTHDAY2")->setEnabled(birthdays);
    if (birthdays && clicked)
        child<QWidget>(this, "SLEBIRTHDAY1")->setFocus();
}

// Writes the flag of the current record under a record lock. False means that the lock was not had
// and the flag is unchanged, so callers count a client only on true.
bool CLIENTFLAGS::setFlag(bool on)
{
    DBSERVER &t = *clients_;
    if (!RECLOCK(this, t, 5))
        return false;
    t.FieldPut(QStringLiteral("PR"), on);
    t.Unlock(t.RecNo());
    return true;
}

// Called once per client, with step about a hundredth of the table. For 250 clients step is 2,
// which would mean 125 moves, so the value is held at the maximum. A step of 0 is ruled out first
// because the remainder by 0 is undefined.
void CLIENTFLAGS::advance(quint32 visited, quint32 step)
{
    if (step > 0 && visited % step == 0)
        bar_->setValue(qMin(bar_->value() + 1, bar_->maximum()));
}

void CLIENTFLAGS::OKBUTTON()
{
    DBSERVER &t = *clients_;
    // An empty table ends here without accept(), so the dialog stays open.
    if (t.RecCount() == 0)
        return;
    bar_->setRange(1, 100);
    bar_->setValue(1);
    bar_->show();
    BusyPointer busy;
    t.GoTop();
    const bool reset = isChecked(this, "CBCLEARFLAGS");
    // Commits the flags and gives the pointer back before the message appears, so the flags are
    // written by the time the user reads the count.
    auto found = [&](const QString &message, const QString &title) {
        t.Commit();
        busy.done();
        MSG(message, title);
    };
    auto counted = [](int n) {
        return QString::number(n) + QStringLiteral(" clients where found.");
    };
    if (isChecked(this, "RBFLAGALL")) {
        flagAll(1);
    } else if (isChecked(this, "RBUNFLAGALL")) {
        flagAll(0);
    } else if (isChecked(this, "RBREVERSEFLAGS")) {
        flagAll(2);
    } else if (isChecked(this, "RBFLAGDISCOUNTS")) {
        const int n = flagWhere(
            [](const DBSERVER &c) { return c.FieldGet(QStringLiteral("DISCOUNT")).toDouble() > 0; },
            reset);
        found(counted(n), QStringLiteral("AUTOMATIC DISCOUNTS"));
    } else if (isChecked(this, "RBFLAGEXEMPTIONS")) {
        const int n = flagWhere(
            [](const DBSERVER &c) {
                return c.FieldGet(QStringLiteral("EXEMPTTAX1")).toBool() ||
                       c.FieldGet(QStringLiteral("EXEMPTTAX2")).toBool();
            },
            reset);
        found(counted(n), QStringLiteral("TAX EXEMPTIONS"));
    } else if (isChecked(this, "RBREPEATING")) {
        const int n = flagWhere(
            [](const DBSERVER &c) { return c.FieldGet(QStringLiteral("NOWACTIVE")).toBool(); },
            reset);
        found(QString::number(n) +
                  QStringLiteral(" clients where found with active repeating charges."),
              QStringLiteral("RESULT"));
    } else if (isChecked(this, "RBFLAGPOINTS")) {
        // Text that is no whole number reads as 0, so an empty box selects every client whose
        // points are not negative.
        const double target = child<QLineEdit>(this, "SLEPOINTS")->text().trimmed().toLongLong();
        const int n = flagWhere(
            [target](const DBSERVER &c) {
                return c.FieldGet(QStringLiteral("POINTS")).toDouble() >= target;
            },
            reset);
        found(counted(n), QStringLiteral("POINTS SEARCH"));
    } else if (isChecked(this, "RBFLAGEMAIL")) {
        const int n = flagWhere(
            [](const DBSERVER &c) { return !text(c, "EMAIL").trimmed().isEmpty(); }, reset);
        found(counted(n), QStringLiteral("CLIENTS WITH EMAIL"));
    } else if (isChecked(this, "RBFLAGBIRTHDAY")) {
        // The birthday, layaway and search options show their own messages and set their own busy
        // pointer, so the one from above is ended before each of them.
        busy.done();
        flagBirthdays(reset);
    } else if (isChecked(this, "RBOPENLAYAWAYS")) {
        busy.done();
        flagOpenLayaways();
    } else if (isChecked(this, "RBFLAGBYSEARCH")) {
        busy.done();
        flagBySearch(reset);
    }
    t.Commit();
    accept();
}

// The argument is 1 to flag, 0 to unflag and 2 to reverse every client.
void CLIENTFLAGS::flagAll(int how)
{
    DBSERVER &t = *clients_;
    const quint32 count = t.RecCount();
    const quint32 step = count < 100 ? 1 : count / 100;
    quint32 visited = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        const bool flagged = t.FieldGet(QStringLiteral("PR")).toBool();
        // For 0 and 1 only the clients whose flag differs are written, which saves locking the
        // rest; reversing writes every one.
        if (how == 2 || flagged != (how == 1))
            setFlag(how == 2 ? !flagged : how == 1);
        ++visited;
        STATBAR(QStringLiteral("Clients processed: ") + QString::number(visited));
        advance(visited, step);
    }
    t.Commit();
}

// The shared pass behind most options: a client that meets the test is flagged, and with reset on
// any other flagged client is unflagged. The result counts clients that met the test and could be
// written, including those flagged before; one whose lock was refused is left out.
int CLIENTFLAGS::flagWhere(const std::function<bool(const DBSERVER &)> &meets, bool reset,
                           const std::function<void(const DBSERVER &)> &counted)
{
    DBSERVER &t = *clients_;
    const quint32 count = t.RecCount();
    const quint32 step = count < 100 ? 1 : count / 100;
    quint32 visited = 0;
    int n = 0;
    // Flags can be written during the walk because no order is keyed on PR. Changing a keyed field
    // here could move the record within the order and make the walk miss or repeat clients.
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        if (meets(t)) {
            if (setFlag(true)) {
                ++n;
                // Called while the client is still the current record, so the callback can read
                // its fields.
                if (counted)
                    counted(t);
            }
        } else if (reset && t.FieldGet(QStringLiteral("PR")).toBool()) {
            // A client already unflagged is left unwritten: its flag is as
            // the option leaves it, and no lock held elsewhere asks about it.
            setFlag(false);
        }
        // The criteria show no running count; only the bar moves.
        advance(++visited, step);
    }
    t.Commit();
    return n;
}

void CLIENTFLAGS::flagBirthdays(bool reset)
{
    const QString first = child<QLineEdit>(this, "SLEBIRTHDAY1")->text().trimmed();
    const QString second = child<QLineEdit>(this, "SLEBIRTHDAY2")->text().trimmed();
    const QDate start = textToDate(first);
    const QDate end = textToDate(second);
    // A text long enough that reads as no date is refused the same way: as
    // the empty date it would start the range before every birthday and,
    // with Reset on, unflag every client outside it.
    if (first.size() < 6 || second.size() < 6 || !start.isValid() || !end.isValid()) {
        MSG(QStringLiteral("Two valid dates in the form DD/MM/YYYY are required."),
            QStringLiteral("CANNOT READ GIVEN DATES"));
        return;
    }
    // This check includes the years although the match does not, so a range over New Year is given
    // with its end in the next year: 20/12/2024 to 05/01/2025 passes.
    if (end < start) {
        MSG_STOP(QStringLiteral("Sorry, the starting date must come before the ending date."),
                 QStringLiteral("CANNOT USE GIVEN DATES"));
        return;
    }
    const QDate today = service<Clock>().today();
    qint64 ages = 0;
    BusyPointer busy;
    const int n = flagWhere(
        [&](const DBSERVER &c) {
            return birthdayInRange(c.FieldGet(QStringLiteral("BIRTHDAY")).toDate(), start, end);
        },
        reset,
        // Only a client flagged and counted adds its age; a birth year after
        // this one counts as age 0.
        [&](const DBSERVER &c) {
            // Takes the difference of the years alone: a birth in December 1990 adds 35 throughout
            // 2025.
            ages += qMax(0, today.year() - c.FieldGet(QStringLiteral("BIRTHDAY")).toDate().year());
        });
    busy.done();
    if (n > 0) {
        // The division drops the fraction, so ages adding up to 116 for 3 clients give 38. It
        // stands inside the test for n above 0, which keeps it from dividing by zero.
        qint64 average = ages / n;
        // Before the range begins, this year's birthdays in it are still to come, so the year
        // difference is one too high: 38 becomes 37.
        if (today < start)
            average -= 1;
        MSG(QString::number(n) + QStringLiteral(" clients where found. Their average age is ") +
                QString::number(average) + QStringLiteral("."),
            QStringLiteral("CLIENT BIRTHDAYS"));
    } else {
        MSG(QStringLiteral("No client birthdays where found in that date range."),
            QStringLiteral("CLIENT BIRTHDAYS"));
    }
}

// Decides the flag of every client, clearing it where no open layaway is found, and therefore
// takes no reset argument. It first collects balances by account, then compares each client with
// them, then writes the differences.
void CLIENTFLAGS::flagOpenLayaways()
{
    DBSERVER &t = *clients_;
    const quint32 noted = t.RecNo();
    BusyPointer busy;
    // One pass over the documents: the balance of each account's first
    // layaway in record order.
    QHash<QString, double> firstLayaway;
    {
        DBSERVER invoices(tablePath(StoreTable::Invoices), true, true);
        if (invoices.Used()) {
            // Order 0 is record order, which is what makes "first" mean the lowest record number.
            invoices.SetOrder(0);
            const int acct = invoices.FieldPos(QStringLiteral("ACCTNO"));
            const int type = invoices.FieldPos(QStringLiteral("DOCTYPE"));
            const int balance = invoices.FieldPos(QStringLiteral("BALANCE"));
            for (invoices.GoTop(); !invoices.EOF_(); invoices.Skip(1)) {
                if (int(invoices.FieldGet(type).toDouble()) != 3)
                    continue;
                const QString key = invoices.FieldGet(acct).toString().trimmed();
                // A later layaway does not replace the first one: with balances of 0 and then 50
                // under one account, 0 is kept.
                if (!key.isEmpty() && !firstLayaway.contains(key))
                    firstLayaway.insert(key, invoices.FieldGet(balance).toDouble());
            }
            invoices.Close();
        }
    }
    DialogText.clear();
    DialogNumber = 0;
    // The clients are read in record order (each is decided alone); the
    // flags that change are written together, in place, under the file
    // lock when it can be had at once: a flag is one byte of its record and
    // no order is keyed on it. Otherwise each client is locked for its own
    // write.
    const int order = t.OrderNumber();
    t.SetOrder(0);
    const int flagField = t.FieldPos(QStringLiteral("PR"));
    const int acctField = t.FieldPos(QStringLiteral("ACCTNO"));
    const quint32 count = t.RecCount();
    const quint32 step = count < 100 ? 1 : count / 100;
    quint32 visited = 0;
    int n = 0;
    std::vector<std::pair<uint32_t, bool>> changes;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        const QString key = t.FieldGet(acctField).toString().trimmed();
        // A client without an account number has no documents, and a
        // layaway without one belongs to no client: the two never match.
        const auto it = key.isEmpty() ? firstLayaway.cend() : firstLayaway.constFind(key);
        const bool open = it != firstLayaway.cend() && it.value() != 0;
        // A client already flagged correctly is counted at once. The changes are only noted here
        // and counted when they have been written, so n does not include a failed write.
        if (open != t.FieldGet(flagField).toBool())
            changes.emplace_back(t.RecNo(), open);
        else if (open)
            ++n;
        ++visited;
        STATBAR(QStringLiteral("Clients processed: ") + QString::number(visited));
        advance(visited, step);
    }
    // This layer numbers fields from 0 while FieldPos numbers them from 1, hence the flagField - 1
    // in the calls below.
    xbase::Table &records = t.workarea().table();
    // The tests run from left to right, so the file lock is asked for only when there is something
    // to write and the field is one byte wide.
    const bool inPlace =
        !changes.empty() && records.fieldInfo(flagField - 1).width == 1 && t.FLock();
    if (inPlace) {
        // Success empties the list, which leaves the loop below nothing to do. On failure the list
        // stays whole, and the file lock is released before that loop takes its record locks.
        if (records.putLogicalInPlace(flagField - 1, changes).ok()) {
            for (const auto &[recno, on] : changes)
                n += on ? 1 : 0;
            changes.clear();
        }
        t.Commit();
        t.Unlock();
    }
    // setFlag works on the current record, so GoTo has to succeed first. The last test keeps
    // cleared flags out of the count.
    for (const auto &[recno, on] : changes)
        if (t.GoTo(recno) && setFlag(on) && on)
            ++n;
    t.Commit();
    // The order is put back before the record, so the table stands as it did when the method
    // began.
    t.SetOrder(order);
    t.GoTo(noted);
    DialogText.clear();
    DialogNumber = 0;
    bar_->setValue(100);
    busy.done();
    if (n > 0) {
        // VIEWMARKED is called by name, so the dialog needs no knowledge of its parent's class,
        // and a parent without it is passed over. It runs before OKBUTTON reaches accept().
        if (MSG_YN(QString::number(n) +
                       QStringLiteral(" client found with open layaways. Do you want to list them "
                                      "now?"),
                   QStringLiteral("ITEMS FLAGGED")))
            if (QWidget *owner = parentWidget();
                owner && controls::hasOperation(owner, QStringLiteral("VIEWMARKED")))
                QMetaObject::invokeMethod(owner, "VIEWMARKED");
    } else {
        MSG(QStringLiteral("No open layaways found."), QStringLiteral("END OF SEARCH"));
    }
}

void CLIENTFLAGS::flagBySearch(bool reset)
{
    DBSERVER &t = *clients_;
    auto *list = child<QComboBox>(this, "SEARCHLISTBOX");
    // With nothing selected the index is -1, which would read before the start of SearchFields;
    // the first entry is taken instead.
    const int index = qMax(0, list->currentIndex());
    const QString caption = AMARKFIELDS.value(index);
    const QString field = QString::fromLatin1(SearchFields[index]);
    const QString target = child<QLineEdit>(this, "SEARCHSLE")->text().toUpper();
    // Only blanks at the end are cut, so a leading one still counts: " YORK" finds "NEW YORK" but
    // not "YORKTON".
    QString wanted = target;
    while (wanted.endsWith(QLatin1Char(' ')))
        wanted.chop(1);
    const bool byDate = field == QLatin1String("LPURCHASE");
    const QDate since = byDate ? textToDate(target.trimmed()) : QDate();
    // Decides whether the clients found are flagged or unflagged; the reset option clears the
    // others in either case.
    const bool flag = isChecked(this, "MRKBUTTON");
    BusyPointer busy;
    int n = 0;
    quint32 visited = 0;
    for (t.GoTop(); !t.EOF_(); t.Skip(1)) {
        bool hit;
        if (byDate) {
            // A target that is no date reads as the empty date, which lies
            // before every date.
            const QDate last = t.FieldGet(field).toDate();
            // A client without a purchase date is not a match, and a purchase on the very day
            // given is.
            hit = last.isValid() && (!since.isValid() || last >= since);
        } else {
            const QString value = t.FieldGet(field).toString().toUpper();
            // An empty search text looks for clients whose field is blank, since contains() with
            // an empty text would match every client.
            hit = wanted.trimmed().isEmpty() ? value.trimmed().isEmpty() : value.contains(wanted);
        }
        if (hit) {
            if (setFlag(flag))
                ++n;
        } else if (reset && t.FieldGet(QStringLiteral("PR")).toBool()) {
            setFlag(false);
        }
        // The bar moves for the first 99 clients, from 1 to 100, and then stands still however
        // long the table is.
        if (++visited < 100)
            bar_->setValue(qMin(bar_->value() + 1, bar_->maximum()));
    }
    t.Commit();
    bar_->setValue(100);
    busy.done();
    if (n == 0)
        MSG(QStringLiteral("No matching records found."), QStringLiteral("END OF SEARCH"));
    else if (byDate)
        MSG(QString::number(n) + QStringLiteral(" client who purchased since ") + target,
            QStringLiteral("ITEMS FLAGGED"));
    else
        MSG(QString::number(n) + QStringLiteral(" client found with ") +
                (target.trimmed().isEmpty() ? QStringLiteral("nothing") : target) +
                QStringLiteral(" in the ") + caption,
            QStringLiteral("ITEMS FLAGGED"));
}

void CLIENTFLAGS::CANCELBUTTON()
{
    // There is nothing to undo, because flags are written only from OKBUTTON.
    reject();
}

void CLIENTFLAGS::HB_FLAGS()
{
    TVHELP(this, QStringLiteral("Flagging Records"));
}

void CLIENTFLAGS::HB_SEARCH()
{
    TVHELP(this, QStringLiteral("Flag By Search"));
}
