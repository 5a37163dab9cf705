/*
 * Fills the Options page and stores it by two routes. Bound fields go into the SETUP record
 * through the base class as they are entered, while the next-number edits are filled from NUMBERS
 * in POSTINIT() and compared in CLOSE() with the texts kept in shownCounters_. POSTINIT() must
 * therefore run before CLOSE(). The backup switch lives in the settings file instead of a table.
 */
#include "settings/optionspage.h"

#include <QCheckBox>
#include <QLineEdit>

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "controls/dialogbuilder.h"
#include "tables/catalogue.h"
#include "tables/dbserver.h"
#include "tables/locks.h"

namespace
{
// The counter entries: control and NUMBERS field.
struct Counter {
    const char *control;
    const char *field;
};
// NUMBERS holds the last number given out, the page shows the next: a stored 1041 appears as 1042,
// and 2000 on the page is stored as 1999. The position here is also the index into shownCounters_.
const Counter Counters[] = {
    {"SLENEXTPONO", "LAST_PO"},
    {"SLENEXTINVNO", "LASTINVNO"},
    {"SLENEXTCUST", "LASTCUSTNO"},
    {"SLENEXTRMA", "LAST_RMA"},
};
} // namespace

SPECIALOPTIONSTAB::SPECIALOPTIONSTAB(QWidget *owner)
    : SETUPPAGE(owner, QStringLiteral("SPECIALOPTIONSTAB"), QStringLiteral("OPTIONSPAGE"))
{
    helpButton("HB_SPECIALOPTIONDTAB", QStringLiteral("Setup Options Tab"));
    for (const char *name : {"DP_ON", "DP_PRINT", "DP_PERCENT", "DP_FIXED", "UK_DATE"})
        bindCheck(QString::fromLatin1(name));
    bindEdit(QStringLiteral("GIFTCARDMAXN"), 2);
    bindEdit(QStringLiteral("DP_FACTOR"), 2);
    bindEdit(QStringLiteral("DP_THRESHO"), 0);
    bindEdit(QStringLiteral("DP_RATE"), 2);
    bindEdit(QStringLiteral("DP_AMT"), 2);
    bindEdit(QStringLiteral("PENRATE"), 2);
    bindEdit(QStringLiteral("GRACE"), 0);
    bindEdit(QStringLiteral("MINIMUM_COIN"), 2);
    for (const Counter &c : Counters) {
        moveWithKeys(edit(c.control));
    }
}

QLineEdit *SPECIALOPTIONSTAB::edit(const char *name) const
{
    return controls::namedControl<QLineEdit>(const_cast<SPECIALOPTIONSTAB *>(this), name);
}
QCheckBox *SPECIALOPTIONSTAB::check(const char *name) const
{
    return controls::namedControl<QCheckBox>(const_cast<SPECIALOPTIONSTAB *>(this), name);
}

void SPECIALOPTIONSTAB::POSTINIT()
{
    DBSERVER numbers(tablePath(StoreTable::Numbers), true, false);
    numbers.GoTop();
    NCHANGECHK = 0;
    shownCounters_.clear();
    for (const Counter &c : Counters) {
        // A missing or empty table counts as 0, so the page proposes 1.
        const double last = numbers.Used() && !numbers.EOF_()
                                ? numbers.FieldGet(QString::fromLatin1(c.field)).toDouble()
                                : 0;
        NCHANGECHK += last;
        // The cast to an integer keeps long numbers whole: as a double, 1234567 would print as
        // 1.23457e+06.
        const QString shown = QString::number(qint64(last) + 1);
        edit(c.control)->setText(shown);
        shownCounters_.append(shown);
    }
    numbers.Close();
    check("AUTOBACKUP")
        ->setChecked(SettingsIni &&
                     SettingsIni->GETSTRING(QStringLiteral("SHUTDOWN"),
                                            QStringLiteral("AUTOBACKUP")) == QLatin1String("TRUE"));
    // Empty reward terms get their usual values, which the record then keeps.
    const std::pair<const char *, double> proposals[] = {
        {"DP_FACTOR", 1}, {"DP_THRESHO", 500}, {"DP_RATE", 10}};
    // A stored 0 reads the same as an empty field and is replaced too.
    for (const auto &[field, value] : proposals)
        if (read(QString::fromLatin1(field)).toDouble() == 0)
            write(QString::fromLatin1(field), value);
    // Use() filled the edits before POSTINIT(), so they need a second pass to show the proposals.
    refreshControls();
}

void SPECIALOPTIONSTAB::CLOSE()
{
    SETUPPAGE::CLOSE();
    QList<int> changed;
    // Blanks around a number are no change; the limit 4 has to match the entries of Counters.
    for (int i = 0; i < 4; ++i)
        if (edit(Counters[i].control)->text().trimmed() != shownCounters_.value(i))
            changed.append(i);
    if (!changed.isEmpty()) {
        DBSERVER numbers(tablePath(StoreTable::Numbers), true, false);
        numbers.GoTop();
        // One lock covers all changed counters; if it is refused, NUMBERS stays as it was.
        if (numbers.Used() && !numbers.EOF_() && FILELOCK(this, numbers, 10)) {
            for (int i : changed)
                numbers.FieldPut(QString::fromLatin1(Counters[i].field),
                                 edit(Counters[i].control)->text().toDouble() - 1);
            numbers.Commit();
            numbers.Unlock();
        }
        numbers.Close();
    }
    // The record is already closed here, so read() would give nothing; the box still holds the
    // choice.
    DayFirstDates = check("UK_DATE")->isChecked();
    if (SettingsIni)
        SettingsIni->WRITESTRING(QStringLiteral("SHUTDOWN"), QStringLiteral("AUTOBACKUP"),
                                 check("AUTOBACKUP")->isChecked() ? QStringLiteral("TRUE")
                                                                  : QStringLiteral("FALSE"));
}

void SPECIALOPTIONSTAB::MPSINFOBUTTON()
{
    MSG(QStringLiteral("Gift cards are supported throughout North America using merchant services. "
                       "For more information please contact us."),
        QStringLiteral("GIFT CARDS"));
}
