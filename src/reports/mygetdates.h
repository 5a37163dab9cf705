#pragma once
// The start-and-end-date dialog of every report that covers a period. The
// caller opens it by its class name "MYGETDATES" over its window
// (controls::openWindow: made, centred with WINCENTER and run modally) and
// then reads ReportStartDate and ReportEndDate:
// today in both while the dialog is open, the entered dates after OK, empty
// dates after Cancel. The dialog compares nothing: the caller refuses an
// empty or reversed range with its own words.
#include <QDate>
#include <QDialog>

class DATESLE;

// The range of the last report-date dialog; empty at start.
extern QDate ReportStartDate;
extern QDate ReportEndDate;

class MYGETDATES : public QDialog
{
    Q_OBJECT
  public:
    // Built from the dialog resource "MYGETDATES" over the owner window,
    // then POSTINIT.
    explicit MYGETDATES(QWidget *owner = nullptr);

    // Both dates become today, shown in the current date format.
    void POSTINIT();

  public slots:
    // A field whose trimmed text is shorter than 8 characters is blanked
    // (the start field first) and the dialog stays open, without a message.
    // Otherwise both texts are read as dates (an unreadable one gives the
    // empty date) into ReportStartDate and ReportEndDate and the dialog
    // closes.
    void OKBUTTON();
    // Both dates become empty; the dialog closes.
    void CANCELBUTTON();

  public:
    // Escape and the title-bar close box end the dialog as Cancel does, so a
    // report never runs on a range the user walked away from.
    void reject() override;

  private:
    DATESLE *start_ = nullptr;
    DATESLE *end_ = nullptr;
};

// Registers "MYGETDATES" in the window registry.
void registerDateRangeWindow();
