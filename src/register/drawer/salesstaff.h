#pragma once
// The sales staff window STAFFSALESWIN: the shift table STAFF.DBF of one
// user at a time (all of the user's shifts, or those within a date range)
// in an editable grid, with commands to delete one or all of the listed
// shifts, recalculate the hours of one and print the staff hours report.
// The main window opens it with the staff table, which it takes over.
//
// The grid's filter is a condition compiled into the program over the
// selected user's stored name and the report range: no name becomes part
// of an expression text. Open shifts (no clock-out time) are listed like
// any other, so a supervisor closes a shift left open on an earlier day
// here, by entering its clock-out date and time and recalculating.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "controls/recordpage.h"

class DBBROWSER;
class DBSERVER;
class QListWidget;

// The staff hours report's lines for the listed shifts of `staff` (from its
// first listed record, in its order), as REPORTCREATE writes them into the
// report work table; `recalculate` is run on each complete shift before it
// is listed. `found` tells whether a shift was listed.
QStringList staffHoursReportLines(DBSERVER &staff, const QString &user,
                                  const std::function<void()> &recalculate, bool &found);

// The sub-window with the shifts' grid. It is built as a data window with a
// form of labelled fields bound to the shift's fields ("StaffWin"), but it
// stays in its grid view: no command brings the form into view.
class STAFFWIN : public controls::RecordPage
{
    Q_OBJECT
  public:
    STAFFWIN(QWidget *owner, DBSERVER *table);
    ~STAFFWIN() override;
    DBSERVER *OSTAFF = nullptr;
    DBBROWSER *grid() const { return grid_; }
    void refresh();

  private:
    DBBROWSER *grid_ = nullptr;
};

class STAFFSALESWIN : public QWidget
{
    Q_OBJECT
  public:
    // Takes `table` over (without one, STAFF.DBF is opened here).
    STAFFSALESWIN(QWidget *owner, DBSERVER *table);
    ~STAFFSALESWIN() override;

    bool LDATESON = false;
    DBSERVER *OSTAFF = nullptr;
    STAFFWIN *OSFSTAFFWIN = nullptr;
    QString CSELECTEDUSER;
    QListWidget *ODCLBUSERLIST = nullptr;

    // The staff hours report into the report work table; true when a shift
    // was listed.
    bool REPORTCREATE();

  public slots:
    void POSTINIT();
    void LISTBOXSELECT();
    void USERFILTER();
    void DATERANGE();
    void SHOWALL();
    void DELLINE();
    void DELALL();
    void HOURSBUTTON();
    void PRINTBUTTON();
    void HB_STAFFSALES();
    void CLOSEBUTTON();

  protected:
    bool event(QEvent *event) override;

  private:
    std::unique_ptr<DBSERVER> table_;
};
