#pragma once
// The sales reports' month dialog "SALES REPORTS": one month or the year to
// date, and how the listing is subtotalled. The caller sets ReportMonth
// (the sales reports set 0), creates the dialog, runs it modally (runModal)
// and then reads ReportMonth: 1 to 12 for a month, 0 for the year to date,
// -1 after Cancel. OK also leaves the subtotal choice in DialogNumber (0 none,
// 1 by department, 2 by supplier). Escape and the close box change neither
// value, so the caller's ReportMonth stands.
//
// The three subtotal boxes act as one choice: a click checks the box clicked
// (also one already checked) and clears the other two.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

class GETMONTH : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "_GETMONTH", then INIT.
    explicit GETMONTH(QWidget *owner = nullptr);

    // Today's month in the month box, "Monthly Sales" on, "No Subtotals"
    // checked; centred over its owner.
    void INIT();

    // A click on one of the two period buttons or the three subtotal boxes.
    void BUTTONCLICK(QWidget *control);

  public slots:
    // ReportMonth from the choice (a month text that is none of "January"
    // to "November", as stored, gives 12), DialogNumber from the boxes.
    void OKBUTTON();
    // ReportMonth := -1; DialogNumber stays.
    void RCANCELBUTTON();

  private:
    QRadioButton *monthly_ = nullptr;
    QRadioButton *ytd_ = nullptr;
    QComboBox *month_ = nullptr;
    QCheckBox *dept_ = nullptr;
    QCheckBox *supplier_ = nullptr;
    QCheckBox *none_ = nullptr;
};
