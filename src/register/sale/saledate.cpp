/*
 * Lets the user step the sale date by month, day and year, and carries the result back to the
 * register. POS::DATEBUTTON opens the dialog by name with the sale's date and afterwards reads the
 * global SaleDateChoice. The arrow slots change one part each and end in SHOWDATE, which redraws
 * the fields, rebuilds the date and stores it in SaleDateChoice. That stored date may be invalid
 * while the dialog is open; the three ways of closing each leave a valid one behind.
 */
#include "register/sale/saledate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/clock.h"
#include "common/dates.h"
#include "common/globals.h"
#include "common/messages.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windows.h"
#include "register/sale/captionfit.h"
#include "register/sale/pos.h"

QDate SaleDateChoice;

namespace
{

// The order matters: month n stands at index n - 1, and GETCMONTHNO, POSTINIT and stepMonth all
// rely on it. The names are fixed English text, independent of the computer's language.
const char *const kMonthNames[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                   "MAY",       "JUNE",     "JULY",     "AUGUST",
                                   "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};

// 1 to 12 for a month name as GETCMONTHNO reads it.
int monthNumber(const QString &name)
{
    return GETCMONTHNO(name).toInt();
}

} // namespace

QString GETCMONTHNO(const QString &monthName)
{
    // The loop starts at 2 because January shares the fallback below. "FEBRUARY" matches at month
    // 2 and is padded to "02".
    for (int month = 2; month <= 12; ++month)
        if (monthName == QLatin1String(kMonthNames[month - 1]))
            return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    return QStringLiteral("01");
}

CHANGEDATE::CHANGEDATE(QWidget *owner, const QDate &date) : QDialog(owner)
{
    setObjectName(QStringLiteral("CHANGEDATE"));
    setModal(true);
    QString error;
    if (!controls::buildDialog(QStringLiteral("CHANGEDATE"), this, this, &error))
        MSG(error, QStringLiteral("DIALOG RESOURCE"));
    setWindowTitle(QStringLiteral("CHANGE SALE DATE"));
    // A title bar with the system menu and the close box alone: the boxes
    // named, so that the window manager adds no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    SLEMONTH = controls::namedControl<QLineEdit>(this, "SLEMONTH");
    SLEDAY = controls::namedControl<QLineEdit>(this, "SLEDAY");
    SLEYEAR = controls::namedControl<QLineEdit>(this, "SLEYEAR");
    // Display only, in black on white also while disabled: the date changes
    // through the arrow buttons alone.
    for (QLineEdit *field : {SLEMONTH, SLEDAY, SLEYEAR}) {
        field->setEnabled(false);
        QPalette colours = field->palette();
        colours.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        colours.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
        field->setPalette(colours);
    }
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    if (auto *ok = findChild<QPushButton *>(QStringLiteral("OKBUTTON")))
        ok->setDefault(true);
    if (auto *note = findChild<QLabel *>(QStringLiteral("FIXEDTEXT1"))) {
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
    }
    scaleWindowToFit(this, windowRoom(this));
    fitCaptions(this);
    // The widest values the fields show.
    fitCaption(SLEMONTH, QStringLiteral("SEPTEMBER"));
    fitCaption(SLEDAY, QStringLiteral("30"));
    fitCaption(SLEYEAR, QStringLiteral("2000"));

    // Comes last because SHOWDATE writes to the three fields looked up above.
    POSTINIT(date);
}

void CHANGEDATE::POSTINIT(const QDate &date)
{
    // An invalid start date is replaced by today's, so opened_ is always a real date; the month
    // index below and the fallback in reject() depend on that.
    opened_ = date.isValid() ? date : service<Clock>().today();
    month_ = QString::fromLatin1(kMonthNames[opened_.month() - 1]);
    CDAY = QString::number(opened_.day());
    CYEAR = QString::number(opened_.year());
    SHOWDATE();
}

void CHANGEDATE::SHOWDATE()
{
    SLEMONTH->setText(month_.trimmed());
    SLEDAY->setText(CDAY.trimmed());
    SLEYEAR->setText(CYEAR.trimmed());
    // The number is derived from the name at each display, so thirtyDayMonth() always judges the
    // month on show.
    CMONTHNO = GETCMONTHNO(month_);
    const QString text =
        DayFirstDates
            ? CDAY.trimmed() + QLatin1Char('/') + CMONTHNO + QLatin1Char('/') + CYEAR.trimmed()
            : CMONTHNO + QLatin1Char('/') + CDAY.trimmed() + QLatin1Char('/') + CYEAR.trimmed();
    // The text must follow the order textToDate expects under DayFirstDates. With the switch on, 5
    // MARCH 2024 becomes "5/03/2024", otherwise "03/5/2024". An impossible day gives an invalid
    // date, which OKBUTTON and reject() test for.
    shown_ = textToDate(text);
    SaleDateChoice = shown_;
}

bool CHANGEDATE::thirtyDayMonth() const
{
    // A substring search works because CMONTHNO has two digits and the commas keep neighbouring
    // numbers apart. February is not in the list and so steps like a month of 31 days.
    return QStringLiteral("09,04,06,11").contains(CMONTHNO);
}

void CHANGEDATE::setDay(int day)
{
    CDAY = QString::number(day);
    SHOWDATE();
}

void CHANGEDATE::PBDAYBACK()
{
    const int day = int(VAL(SLEDAY->text()));
    // Stepping back from 1 wraps within the same month: in April to 30, in May to 31. Month and
    // year stay as they are.
    setDay(day == 1 ? (thirtyDayMonth() ? 30 : 31) : day - 1);
}

void CHANGEDATE::PBDAYFORWARD()
{
    const int day = int(VAL(SLEDAY->text()));
    // Day 31 wraps in every month, since a month step can leave 31 on display in a month of 30
    // days.
    if ((day == 30 && thirtyDayMonth()) || day == 31)
        setDay(1);
    else
        setDay(day + 1);
}

void CHANGEDATE::stepMonth(int by)
{
    // Adding 12 keeps the remainder from going negative: January back is (0 - 1 + 12) % 12 + 1 =
    // 12, December forward is (11 + 1 + 12) % 12 + 1 = 1. The year does not change with it.
    const int month = (monthNumber(month_) - 1 + by + 12) % 12 + 1;
    month_ = QString::fromLatin1(kMonthNames[month - 1]);
    SHOWDATE();
}

void CHANGEDATE::PBMONTHBACK()
{
    stepMonth(-1);
}

void CHANGEDATE::PBMONTHFORWARD()
{
    stepMonth(1);
}

void CHANGEDATE::PBYEARBACK()
{
    CYEAR = QString::number(qint64(VAL(SLEYEAR->text())) - 1);
    SHOWDATE();
}

void CHANGEDATE::PBYEARFORWARD()
{
    CYEAR = QString::number(qint64(VAL(SLEYEAR->text())) + 1);
    SHOWDATE();
}

void CHANGEDATE::OKBUTTON()
{
    if (!shown_.isValid()) {
        // A day the month does not have is no sale date: it would reach the
        // sales log, the drawer totals and the invoices.
        MSG_STOP(QStringLiteral("THERE IS NO ") + month_ + QLatin1Char(' ') + CDAY.trimmed() +
                     QStringLiteral(" IN ") + CYEAR.trimmed() +
                     QStringLiteral(". PLEASE CHOOSE ANOTHER DATE."),
                 QStringLiteral("INVALID DATE"));
        return;
    }
    SaleDateChoice = shown_;
    done(QDialog::Accepted);
}

void CHANGEDATE::CANCELBUTTON()
{
    // Uses done() and not reject(), because the override below would replace today's date with the
    // one on display.
    SaleDateChoice = service<Clock>().today();
    done(QDialog::Rejected);
}

void CHANGEDATE::reject()
{
    SaleDateChoice = shown_.isValid() ? shown_ : opened_;
    done(QDialog::Rejected);
}

void POS::DATEBUTTON()
{
    if (!controls::windowAvailable(QStringLiteral("CHANGEDATE"), QStringLiteral("Sale Date")))
        return;
    // The lines that follow rely on the dialog having closed by the time this call returns.
    controls::openWindow(QStringLiteral("CHANGEDATE"), this, SaleDateArgs{DPLDATE});
    // The dialog hands back calendar dates only; the sale keeps its date
    // should none come back.
    if (SaleDateChoice.isValid())
        DPLDATE = SaleDateChoice;
}
