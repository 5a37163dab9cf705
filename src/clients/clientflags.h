#pragma once
// Set Flags of the client window: the dialog "CLIENTFLAGS" ("FLAG CLIENTS").
// It works on a table object of its own over CLIENTS.DBF in last-name order,
// so every client of the table is reached whatever the window shows. OK runs
// the chosen option over every client: flag, unflag or reverse all, or flag
// the clients that meet a criterion (discount, tax exemption, active
// repeating charge, points at or above a target, an e-mail address, a
// birthday in a range, an open layaway) or a search in one field; with
// "Reset All Previous Flags" checked the clients that do not meet it are
// unflagged. Each write of PR takes the record lock (5 seconds); a client
// whose lock is given up is skipped and not counted.
//
// Open layaways are found in one pass over INVOICES.DBF: the first layaway
// of an account in record order decides, and an empty account number
// matches nothing. A birthday range whose end's day of the year comes
// before its start's runs over the turn of the year.
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include "tables/clientserver.h"

class QProgressBar;

class CLIENTFLAGS : public QDialog
{
    Q_OBJECT
  public:
    explicit CLIENTFLAGS(QWidget *owner);
    ~CLIENTFLAGS() override;

    QStringList AMARKFIELDS;
    CLIENTSERVER *OCLIENTFILE() const { return clients_.get(); }
    QProgressBar *ODCBARFLAGS() const { return bar_; }

  public slots:
    void OKBUTTON();
    void CANCELBUTTON();
    void HB_FLAGS();
    void HB_SEARCH();

  private:
    void BUTTONCLICK(QWidget *clicked);
    bool setFlag(bool on);
    void advance(quint32 visited, quint32 step);
    void flagAll(int how);
    // Flags the clients that meet `meets` (and unflags the others with
    // `reset`); `counted` sees each client flagged and counted.
    int flagWhere(const std::function<bool(const DBSERVER &)> &meets, bool reset,
                  const std::function<void(const DBSERVER &)> &counted = {});
    void flagBirthdays(bool reset);
    void flagOpenLayaways();
    void flagBySearch(bool reset);

    std::unique_ptr<CLIENTSERVER> clients_;
    QProgressBar *bar_ = nullptr;
};

// The birthday rule: true when the month and
// day of `birthday` lie in the range from `start`'s to `end`'s, both ends
// included (over the turn of the year when the end's come first).
bool birthdayInRange(const QDate &birthday, const QDate &start, const QDate &end);
