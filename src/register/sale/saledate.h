#pragma once
// The sale-date change: the dialog "CHANGEDATE" that steps the month, day
// and year of the sale date independently with six arrow buttons, and the
// value SaleDateChoice through which it (and the More Options pad) hand the
// chosen date back to the register, which makes it the sale's date
// (POS::DATEBUTTON).
//
// The date on display is formed as text in the station's date order (day
// first exactly when DayFirstDates is on) and read back as a date. Stepping
// can show a day the month does not have (31 April, 30 February, 29
// February of a common year): such a display is no date, and the dialog
// never hands it back. OK then refuses, with a stop message, and keeps the
// dialog open; closing the window keeps the date the dialog opened with.
// SaleDateChoice is therefore always a calendar date once the dialog has
// closed.
#include <QDate>
#include <QDialog>
#include <QString>

class QLineEdit;

// The date the sale-date dialog and the More Options pad hand back.
extern QDate SaleDateChoice;

// The two-digit month number of an upper-case English month name:
// "FEBRUARY" "02" ... "DECEMBER" "12"; "JANUARY" and any other text "01".
// Names are compared whole and case-sensitively.
QString GETCMONTHNO(const QString &monthName);

// Opening the dialog by name: the date it starts from.
struct SaleDateArgs {
    QDate date;
};

class CHANGEDATE : public QDialog
{
    Q_OBJECT
  public:
    // Builds the dialog from the resource "CHANGEDATE" on `owner` and shows
    // `date` (POSTINIT).
    CHANGEDATE(QWidget *owner, const QDate &date);

    // The displayed parts: the upper-case English month name, the day and
    // the year as text, and the month's two-digit number.
    QString monthName() const { return month_; }
    QString CDAY;
    QString CYEAR;
    QString CMONTHNO;

    QLineEdit *SLEMONTH = nullptr;
    QLineEdit *SLEDAY = nullptr;
    QLineEdit *SLEYEAR = nullptr;

  public slots:
    void POSTINIT(const QDate &date);
    // Shows the fields and forms SaleDateChoice from them.
    void SHOWDATE();
    void PBMONTHBACK();
    void PBMONTHFORWARD();
    void PBDAYBACK();
    void PBDAYFORWARD();
    void PBYEARBACK();
    void PBYEARFORWARD();
    // Closes with the date on display; refused while that is no date.
    void OKBUTTON();
    // SaleDateChoice := today; closes.
    void CANCELBUTTON();

  public:
    // The window's close box and Escape: the date on display, or the date
    // the dialog opened with while the display is no date.
    void reject() override;

  private:
    void stepMonth(int by);
    // Sets the day and shows it.
    void setDay(int day);
    bool thirtyDayMonth() const;

    QString month_;
    QDate opened_;
    QDate shown_;
};
