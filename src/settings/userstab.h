#pragma once
// The Security page of the settings window: four switches of the location's
// SETUP record (passwords and levels, an ID for voids and returns, a staff
// ID per sale, the time clock), stored at the click under the record lock;
// this station's trainee mode; and the users of USERS.DBF in the grid
// USERSBROWSER, edited in place. The password column shows a fixed mask:
// editing a password (opened by one click on its cell) starts empty and
// masked, stores its one-way value, and a password left empty keeps the old
// one. Tab moves from cell to cell. UserList is rebuilt after
// each deletion and when the page closes; when no user with a name and a
// password is left, the switches go off.
#include <QPointer>
#include <memory>

#include "settings/setuppage.h"

class DBBROWSER;
class QCheckBox;
class USERS;

// The text the password column shows for every user.
inline constexpr const char *kPasswordMask = "********";

class USERSBROWSER : public QWidget
{
    Q_OBJECT
  public:
    USERSBROWSER(QWidget *owner, USERS *users);
    ~USERSBROWSER() override;
    DBBROWSER *grid() const { return grid_; }
    // Stores the one-way value of `entry` as the password of the grid's
    // current user; an empty entry changes nothing.
    bool storePassword(int row, const QString &entry);

  private:
    DBBROWSER *grid_ = nullptr;
    USERS *users_ = nullptr;
};

class USERSTAB : public SETUPPAGE
{
    Q_OBJECT
  public:
    explicit USERSTAB(QWidget *owner);
    ~USERSTAB() override;

    QCheckBox *check(const char *name) const;
    USERS *OUSERS() const { return users_.get(); }

    void BUTTONCLICK(QWidget *control);
    void CLOSE() override;

  public slots:
    void ADDUSERBUTTON();
    void DELUSERBUTTON();

  protected:
    void POSTINIT() override;

  private:
    std::unique_ptr<USERS> users_;
    USERSBROWSER *browser_ = nullptr;
};
