#pragma once
// The Detail, History and Options pages of the client window. Each is a
// record page (controls/recordpage.h) over the window's one client table
// object, attached with Use() once the window has opened it: every page shows
// its current client, and "<" and ">" step it in the window's order and view.
//
//  - CLIENTTAB (Detail): name, address, phones, e-mail, web site, type,
//    customer number, dates, flag. Before every move of the table it writes
//    what was typed and commits, so an edit on any page is stored before
//    another client is shown. Its "Go" buttons hand a mailto address (the
//    e-mail address as its whole path) or an http/https address to the
//    desktop; any other kind of web address is refused.
//  - HISTORYTAB (History): notes and purchase history, account number,
//    credit limit and the recurring charge; the client's documents open in
//    "POS_INVOICEWIN"; Update Clients copies the charge to every flagged
//    client.
//  - OPTIONSTAB (Options): points, discount, tax exemptions, price level,
//    ship-to address and the client's photo.
#include "controls/recordpage.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class PBFILESLE;

class CLIENTTAB : public controls::RecordPage
{
    Q_OBJECT
  public:
    explicit CLIENTTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);

    RECORDPAGE_ACCESSOR(FNAME)
    RECORDPAGE_ACCESSOR(LNAME)
    RECORDPAGE_ACCESSOR(TITLE)
    RECORDPAGE_ACCESSOR(COMPANY)
    RECORDPAGE_ACCESSOR(ADDR1)
    RECORDPAGE_ACCESSOR(ADDR2)
    RECORDPAGE_ACCESSOR(CITY)
    RECORDPAGE_ACCESSOR(STATE)
    RECORDPAGE_ACCESSOR(ZIP)
    RECORDPAGE_ACCESSOR(COUNTRY)
    RECORDPAGE_ACCESSOR(CLIENTTYPE)
    RECORDPAGE_ACCESSOR(EMAIL)
    RECORDPAGE_ACCESSOR(WEBSITE)
    RECORDPAGE_ACCESSOR(WORKPHONE)
    RECORDPAGE_ACCESSOR(EXT)
    RECORDPAGE_ACCESSOR(FAX)
    RECORDPAGE_ACCESSOR(HOMEPHONE)
    RECORDPAGE_ACCESSOR(CUSTNO)
    RECORDPAGE_ACCESSOR(LPURCHASE)
    RECORDPAGE_ACCESSOR(LMAIL)
    RECORDPAGE_ACCESSOR(BIRTHDAY)
    RECORDPAGE_ACCESSOR(PR)

  public slots:
    void MAILBUTTON();
    void WEBBUTTON();
    void HB_CLIENTTAB();
    void NOTIFY(int code, const QVariant &description) override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class HISTORYTAB : public controls::RecordPage
{
    Q_OBJECT
  public:
    explicit HISTORYTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);

    // The units of the billing interval, in list order.
    static QStringList FILLDMY();

    RECORDPAGE_ACCESSOR(LNAME)
    RECORDPAGE_ACCESSOR(PR)
    RECORDPAGE_ACCESSOR(FNAME)
    RECORDPAGE_ACCESSOR(NOTES)
    RECORDPAGE_ACCESSOR(COMPANY)
    RECORDPAGE_ACCESSOR(CREDIT)
    RECORDPAGE_ACCESSOR(ACCTNO)
    RECORDPAGE_ACCESSOR(LBILLED)
    RECORDPAGE_ACCESSOR(NEXTBILL)
    RECORDPAGE_ACCESSOR(BILLEVERY)
    RECORDPAGE_ACCESSOR(NOWACTIVE)
    RECORDPAGE_ACCESSOR(BILLITEM)
    RECORDPAGE_ACCESSOR(DMY)
    RECORDPAGE_ACCESSOR(BILLQTY)
    RECORDPAGE_ACCESSOR(BILLSSENT)

    // Opens the client's documents of the kind word ("INVOICES", "QUOTES",
    // "LAYAWAYS") in the documents window.
    void GETINVOICES(const QString &kind);

  public slots:
    void VIEWINVOICES();
    void VIEWQUOTES();
    void VIEWLAYAWAYS();
    void FINDITEMBUTTON();
    void APPLYBILLING();
    void HB_HISTORYTAB();
};

class OPTIONSTAB : public controls::RecordPage
{
    Q_OBJECT
  public:
    explicit OPTIONSTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);

    bool LGETPHOTOS = false;
    QLabel *ODCBMPPICT() const { return picture_; }
    PBFILESLE *ODCPICPATH() const { return path_; }
    // The file a stored photo path is read from on this station.
    static QString displayPath(const QString &path);

    RECORDPAGE_ACCESSOR(POINTS)
    RECORDPAGE_ACCESSOR(DISCOUNT)
    RECORDPAGE_ACCESSOR(EXEMPTTAX1)
    RECORDPAGE_ACCESSOR(EXEMPTTAX2)
    RECORDPAGE_ACCESSOR(SHIPTO)
    RECORDPAGE_ACCESSOR(PICPATH)
    RECORDPAGE_ACCESSOR(LNAME)
    RECORDPAGE_ACCESSOR(FNAME)
    RECORDPAGE_ACCESSOR(COMPANY)
    RECORDPAGE_ACCESSOR(PR)
    // The pressed price-level button's value ("rbRegular" ... "rbLevel4").
    QVariant RADIOBUTTONGROUP1() const;

    void POSTINIT();

  public slots:
    void GETPHOTOBUTTON();
    void HB_OPTIONSTAB();
    void NOTIFY(int code, const QVariant &description) override;

  private:
    void showPriceLevel();
    void hidePicture();

    QLabel *picture_ = nullptr;
    PBFILESLE *path_ = nullptr;
    QImage image_;
};
