#pragma once
// The register's time clock pad "POSHOURSMENU": five large buttons (Help,
// Clock In, Clock Out, View, Back) along the bottom of the register window.
// Opening it finds the signed-in staff member's current shift in the staff
// table (adding a blank record with the name alone for a user without
// one); Clock In, Clock Out and View act on that record, tell the result
// and close the pad. When no record of the user could be found or added the
// three buttons are refused, so that no other user's shift is changed.
#include <QDialog>

class DBSERVER;

class POSHOURSMENU : public QDialog
{
    Q_OBJECT
  public:
    POSHOURSMENU(QWidget *owner, DBSERVER *staffTable);

    DBSERVER *OSTAFF = nullptr;

  public slots:
    void POSTINIT();
    void HB_HOURS();
    void INBUTTON();
    void OUTBUTTON();
    void VIEWBUTTON();
    void EXITBUTTON();

  private:
    bool onUsersRecord_ = false;
};
