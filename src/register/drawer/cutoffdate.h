#pragma once
// The cut-off date dialog CUTOFFDATE, asked before old records are purged:
// the register's deletion of old price quotes and the sales log's deletion
// of old entries. It hands its date back in ReportStartDate (the value the
// report date-range dialog fills): today while it is open, the date entered
// after OK (the empty date for a text that is no date), the empty date after
// Cancel. Escape and the close box end it as Cancel does, so that no purge
// runs on a date the user walked away from. The callers treat the empty date
// as no date given.
//
// It is opened by name, modal and centred on its owner: without arguments
// its field is labelled "On Or Before"; with CutoffDateArgs{true} (the sales
// log's deletion of old entries) "Delete Before".
#include <QDialog>

class DATESLE;
class QLabel;

struct CutoffDateArgs {
    bool deleteBefore = false; // the field reads "Delete Before"
};

class CUTOFFDATE : public QDialog
{
    Q_OBJECT
  public:
    // Built from the dialog resource "CutoffDate" over the owner, then
    // POSTINIT.
    explicit CUTOFFDATE(QWidget *owner = nullptr, bool deleteBefore = false);

    // The label of the field, then ReportStartDate := today, shown in the
    // program's date format.
    void POSTINIT();

    DATESLE *ODCSLESTARTDATE = nullptr;
    QLabel *ODCTHEFIXEDTEXT1 = nullptr;
    QLabel *ODCTHEFIXEDTEXT3 = nullptr;

  public slots:
    // A trimmed text shorter than 8 characters is replaced by one blank and
    // the dialog stays open, without a message; otherwise ReportStartDate :=
    // the text read as a date (the empty date when it is none) and the
    // dialog closes.
    void OKBUTTON();
    // ReportStartDate := the empty date; the dialog closes.
    void CANCELBUTTON();

  public:
    void reject() override;

  private:
    bool deleteBefore_ = false;
};

// Registers CUTOFFDATE by name.
void registerCutoffDate();
