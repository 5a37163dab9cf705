// The Sales page.
#include "inventory/invpagesales.h"

#include "common/busypointer.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{

// Month numbers run from 0 here, so month 0 is JAN and month 11 is DEC. Nothing checks the index:
// a caller must stay within 0 to 11, as the loops over twelve months do.
const char *const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// One row ties together the three names of a commission type. Saving, showing and reading the
// group all walk kTypes, so a new type needs a row here and a radio button of that object name on
// the page; the lookups by name use the button without testing for null.
struct CommissionType {
    const char *button;
    const char *value; // the group's value of the button
    const char *word;  // what COMMTYPE keeps
};
const CommissionType kTypes[] = {
    {"RBFIXED", "rbFixed", "Fixed Amount"},
    {"RBSALE", "rbSale", "Percent Of Sale"},
    {"RBPROFIT", "rbProfit", "Percent Of Profit"},
    {"RBNONE", "rbNone", "None"},
};

// monthField(0, "_GROSS") gives "JAN_GROSS"; the suffix brings its own underscore.
QString monthField(int month, const char *suffix)
{
    return QString::fromLatin1(kMonths[month]) + QLatin1String(suffix);
}

QString lastYearName(int month)
{
    return QStringLiteral("LASTYR_") + QString::fromLatin1(kMonths[month]);
}

} // namespace

// The result has twelve entries whatever the text holds, and showLastYear relies on that when it
// indexes it. "5,7.5," gives "5.00", "7.50" and then ten times "0.00"; an empty text gives twelve
// times "0.00".
QStringList lastYearVolumes(const QString &lastYear)
{
    QString text = lastYear.trimmed();
    QStringList values;
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    const QStringList parts = text.isEmpty() ? QStringList() : FT_PARSE(text, QStringLiteral(","));
    for (int month = 0; month < 12; ++month)
        values << (month < parts.size() ? QString::number(NUMERIC(parts.at(month)), 'f', 2)
                                        : QStringLiteral("0.00"));
    return values;
}

// The object name must match exactly. An unknown name gives an empty string, which BUTTONCLICK
// takes as nothing to store.
QString commissionWord(const QString &button)
{
    for (const CommissionType &type : kTypes)
        if (button == QLatin1String(type.button))
            return QString::fromLatin1(type.word);
    return QString();
}

// The stored word is trimmed first, since a fixed-width field comes back padded with blanks. Upper
// and lower case must match: "FIXED AMOUNT" would press RBNONE.
QString commissionButton(const QString &word)
{
    const QString trimmed = word.trimmed();
    for (const CommissionType &type : kTypes)
        if (trimmed == QLatin1String(type.word))
            return QString::fromLatin1(type.button);
    return QStringLiteral("RBNONE");
}

SALESTAB::SALESTAB(QWidget *owner, int controlId, DBSERVER *server)
    : ITEMPAGE(owner, QStringLiteral("SALESTAB"), controlId)
{
    setEnterMovesFocus(true);
    for (int month = 0; month < 12; ++month)
        findChild<QLineEdit *>(lastYearName(month))->setAlignment(Qt::AlignCenter);
    if (auto *hint = findChild<QLabel *>(QStringLiteral("FIXEDTEXT123")))
        hint->setWordWrap(true);
    for (const CommissionType &type : kTypes) {
        auto *button = findChild<QRadioButton *>(QString::fromLatin1(type.button));
        // Qt emits clicked when the user presses a button but not on setChecked, so showing a
        // record's type never writes COMMTYPE back to the record.
        connect(button, &QRadioButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    }
    // showCommissionType copes with having no server, so the buttons get a defined state even when
    // the page is built without one.
    POSTINIT();
    if (server)
        Use(server);
}

void SALESTAB::POSTINIT()
{
    showCommissionType();
}

// The base class handles each notice first. Codes up to and including NoticeIntentToMove end
// there; the higher ones refresh the parts the page fills itself, the last-year edits and the type
// buttons.
void SALESTAB::NOTIFY(int code, const QVariant &description)
{
    ITEMPAGE::NOTIFY(code, description);
    if (code <= DBSERVER::NoticeIntentToMove)
        return;
    showLastYear();
    showCommissionType();
}

void SALESTAB::showLastYear()
{
    DBSERVER *t = Server();
    const bool onItem = t && !t->EOF_();
    const auto lastYear = [t] {
        return t->FieldGet(QStringLiteral("LASTYR")).toString().trimmed();
    };
    QString stored = onItem ? lastYear() : QString();
    // The page keeps the text without the comma the year end writes after
    // the twelfth month; the record is mended when it can be locked. Under
    // the lock the text is the one stored then: a year end another station
    // ran while the lock was awaited keeps its figures.
    if (onItem && stored.endsWith(QLatin1Char(',')) && !t->ReadOnly() && RECLOCK(this, *t, 5)) {
        stored = lastYear();
        // The text is tested again because another station may have removed the comma before the
        // lock was granted. Cutting a character without the test would then damage the last
        // figure: "...,30" would become "...,3".
        if (stored.endsWith(QLatin1Char(',')))
            t->FieldPut(QStringLiteral("LASTYR"), stored.left(stored.size() - 1));
        t->Commit();
        t->Unlock(t->RecNo());
    }
    // lastYearVolumes drops a trailing comma itself, so the figures shown are the same when the
    // record is read only or could not be locked.
    const QStringList values = lastYearVolumes(stored);
    for (int month = 0; month < 12; ++month)
        write(lastYearName(month), values.at(month));
}

// With no server or at the end of the table the word is empty, so RBNONE is pressed. Each button
// is set on or off in turn.
void SALESTAB::showCommissionType()
{
    DBSERVER *t = Server();
    const QString word =
        t && !t->EOF_() ? t->FieldGet(QStringLiteral("COMMTYPE")).toString() : QString();
    const QString pressed = commissionButton(word);
    for (const CommissionType &type : kTypes)
        findChild<QRadioButton *>(QString::fromLatin1(type.button))
            ->setChecked(pressed == QLatin1String(type.button));
}

QVariant SALESTAB::RADIOBUTTONGROUP1() const
{
    for (const CommissionType &type : kTypes)
        if (findChild<QRadioButton *>(QString::fromLatin1(type.button))->isChecked())
            return QString::fromLatin1(type.value);
    return QString();
}

// setChecked does not emit clicked, so pressing a button this way does not store COMMTYPE. A value
// that matches no type leaves the buttons as they are.
QVariant SALESTAB::RADIOBUTTONGROUP1(const QVariant &value)
{
    for (const CommissionType &type : kTypes)
        if (value.toString() == QLatin1String(type.value))
            findChild<QRadioButton *>(QString::fromLatin1(type.button))->setChecked(true);
    return value;
}

void SALESTAB::BUTTONCLICK(QRadioButton *button)
{
    const QString word = commissionWord(button->objectName());
    if (!word.isEmpty())
        putField(QStringLiteral("COMMTYPE"), word);
}

// Qt emits editingFinished when an edit loses the focus or Return is pressed, so text still being
// typed has not been announced yet. Emitting the signal here runs the same handlers. Edits the
// user has not changed, and read-only ones, are passed over.
void SALESTAB::takePendingInput()
{
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        if (edit->isModified() && !edit->isReadOnly())
            emit edit->editingFinished();
}

void SALESTAB::RECALCSALESTOTALS()
{
    DBSERVER *t = Server();
    if (!t || t->EOF_())
        return;
    // Done before the sums, so that a month figure typed just before the click is counted.
    takePendingInput();
    // The months are summed as the record stands under its lock: a sale
    // another station booked while the lock was awaited counts.
    if (!RECLOCK(this, *t, 5))
        return;
    double gross = 0;
    double volume = 0;
    for (int month = 0; month < 12; ++month) {
        gross += t->FieldGet(monthField(month, "_GROSS")).toDouble();
        volume += t->FieldGet(monthField(month, "_VOLUME")).toDouble();
    }
    // YTDTOTAL takes the sum of the twelve volumes and YTDGROSS that of the twelve gross amounts.
    t->FieldPut(QStringLiteral("YTDTOTAL"), volume);
    t->FieldPut(QStringLiteral("YTDGROSS"), gross);
    t->Skip(0);
    t->Commit();
    t->Unlock(t->RecNo());
    findChild<QLineEdit *>(QStringLiteral("YTDGROSS"))->setText(QString::number(gross, 'f', 2));
    findChild<QLineEdit *>(QStringLiteral("YTDTOTAL"))->setText(QString::number(volume, 'f', 2));
}

void SALESTAB::SETCOMMISSIONS()
{
    DBSERVER *t = Server();
    if (!t || t->EOF_())
        return;
    takePendingInput();
    // The three values are read before the walk starts, because the walk moves the same server
    // away from the item they come from.
    const QString type = t->FieldGet(QStringLiteral("COMMTYPE")).toString().trimmed();
    const double commission = t->FieldGet(QStringLiteral("COMMISSION")).toDouble();
    const double maximum = t->FieldGet(QStringLiteral("MAXCOMM")).toDouble();
    if (!MSG_YN(QStringLiteral("Are you sure you want to set all flagged items to the same "
                               "commission as this one?"),
                QStringLiteral("CONFIRM")))
        return;
    const quint32 saved = t->RecNo();
    {
        BusyPointer busy;
        // The walk moves the server the page itself shows, so notices are held back and the page
        // does not follow every step.
        t->SuspendNotification();
        for (t->GoTop(); !t->EOF_(); t->Skip(1)) {
            if (!t->FieldGet(QStringLiteral("PRTFLAG")).toBool())
                continue;
            if (!RECLOCK(this, *t, 10))
                continue;
            // Under the lock the item is read again: one unflagged while the
            // lock was awaited is left as it is.
            if (!t->FieldGet(QStringLiteral("PRTFLAG")).toBool()) {
                t->Unlock(t->RecNo());
                continue;
            }
            t->FieldPut(QStringLiteral("COMMTYPE"), type);
            t->FieldPut(QStringLiteral("COMMISSION"), commission);
            t->FieldPut(QStringLiteral("MAXCOMM"), maximum);
            t->Commit();
            t->Unlock(t->RecNo());
        }
        t->Commit();
        // The server is back on the user's item before notices are resumed.
        t->GoTo(saved);
        t->ResetNotification();
    }
    // The changes were made while notices were suspended, so the page is redrawn by hand.
    refreshControls();
    showCommissionType();
    MSG(QStringLiteral("All flagged items were set to the same commision as this item."),
        QStringLiteral("DONE"));
}

void SALESTAB::WEELYSALESBUTTON()
{
    if (!controls::windowAvailable(QStringLiteral("WKSALES"), QStringLiteral("Weekly Sales")))
        return;
    controls::openWindow(QStringLiteral("WKSALES"), this, ItemTableArgs{Server(), {}});
    QCoreApplication::processEvents();
}

void SALESTAB::HB_SALESTAB()
{
    TVHELP(this, QStringLiteral("Inventory Sales"));
}

void SALESTAB::HB_COMMISSIONS()
{
    TVHELP(this, QStringLiteral("Inventory Sales Commissions"));
}
