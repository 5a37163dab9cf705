#pragma once
// The find-client picker "CLIENTPICKLIST", the modal dialog "FIND CLIENT":
// a grid of six client columns, a search field that seeks the typed text in
// the order of the search mode at every change (an index seek, never a
// scan), five search-mode buttons, a word search over nineteen fields and a
// reader of swiped identity cards, which finds the card holder or adds one.
//
// Opened by the client window it works on the window's own table (and
// leaves it where the user left it) with I - Q - L and Edit disabled; any
// other caller gets a client table of the picker's own. OK leaves the
// chosen client's record number in DialogNumber and the request ("",
// "INVOICES", "QUOTES", "LAYAWAYS" or "EDIT") in DialogText; Cancel leaves 0
// and "". The search mode is kept in the station settings, [POS] "Client
// Sort".
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

#include "controls/picklist.h"
#include "tables/dbserver.h"

class QTableView;

// The parts of an identity-card swipe the picker reads; `valid` false for a
// text that is no such swipe.
struct CardSwipe {
    bool valid = false;
    QString lastName, firstName, address, city, state, zip;
    QDate birthday;
};
CardSwipe parseCardSwipe(const QString &text);

class CLIENTPICKLIST : public QDialog
{
    Q_OBJECT
  public:
    // `clients` is used only when `fromClientWindow`; `startRecord` (not 0)
    // is shown first.
    CLIENTPICKLIST(QWidget *owner, DBSERVER *clients, bool fromClientWindow,
                   quint32 startRecord = 0);
    ~CLIENTPICKLIST() override;

    DBSERVER *OCLIENT() const { return clients_; }
    quint32 NRECNO = 0;
    QString SSEARCHTARGET;
    QTableView *BROWSER() const { return grid_; }

  public slots:
    void FINDNAMEBUTTON();
    void FINDCOMPANYBUTTON();
    void FINDCUSTNOBUTTON();
    void FINDPHONEBUTTON();
    void FINDEMAILBUTTON();
    void RESETBACKGROUND();
    void EDITCHANGE();
    void DETAILEDSEARCHBUTTON();
    void SHOWDETAIL();
    void CAPTIONCLICK(const QString &field);
    void CELLDOUBLECLICK();
    void OKBUTTON();
    void DIRECTINVOICES();
    void DIRECTQUOTES();
    void DIRECTLAYAWAYS();
    void DIRECTEDIT();
    void CLOSEBUTTON();
    void HB_CLIENTPICKLIST();

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void selectMode(const QString &mode);
    void follow();
    void cardSwipe(const QString &text);

    QPointer<DBSERVER> clients_;
    DBSERVER *own_ = nullptr;
    PICKSLE *search_ = nullptr;
    PICKGRID *grid_ = nullptr;
    bool searching_ = false;
};
