#pragma once
// The invoice window's find and sort dialogs and the header and footer
// texts dialog.
//
// INVOICEFINDDIALOG looks through the window's current view and order for
// an invoice whose last name, company or account number starts with the
// typed text (in capitals), or whose number equals it: Find Next from the
// first invoice after opening, typing or a change of field, else after the
// last one found; Find Prev goes back once to where the last find started.
// INVOICESORT selects one of the five orders (DialogNumber brings the
// current one). INVOICEHEADERWIN edits DataFolder's HEADER.TXT and
// FOOTER.TXT; each file is written beside the old one and renamed over it,
// so one that cannot be replaced keeps its old text.
#include <QDialog>
#include <QPointer>
#include <QString>

#include "tables/dbserver.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The search from the current record of `server` through its view and
// order: the first record whose field (by "Look In" caption) matches; the
// server stands on it, or at the end of the view when none does.
bool MYINVOICELOCATE(const QString &field, const QString &text, DBSERVER &server);

class INVOICEFINDDIALOG : public QDialog
{
    Q_OBJECT
  public:
    INVOICEFINDDIALOG(QWidget *owner, DBSERVER *invoices, int order);

  public slots:
    bool FINDNEXTBUTTON();
    void FINDPREVBUTTON();
    void CANCELBUTTON();
    void HB_INVOICEFIND();

  private:
    void EDITCHANGE();

    QPointer<DBSERVER> OSERVER;
    QString SSEARCHTARGET;
    quint32 NLASTFIND = 0;
    bool LFIRSTTIME = true;
    QLineEdit *text_ = nullptr;
    QComboBox *field_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *prev_ = nullptr;
};

class INVOICESORT : public QDialog
{
    Q_OBJECT
  public:
    INVOICESORT(QWidget *owner, DBSERVER *invoices);

  public slots:
    void SORTBUTTON();
    void CANCELBUTTON();

  private:
    QPointer<DBSERVER> OSERVER;
    QComboBox *list_ = nullptr;
};

class INVOICEHEADERWIN : public QDialog
{
    Q_OBJECT
  public:
    explicit INVOICEHEADERWIN(QWidget *owner);

    QString SHEADERFILE;
    QString SFOOTERFILE;

  public slots:
    void SAVEBUTTON();
    void CLOSEBUTTON();
    void HB_INVOICEHEADER();

  private:
    QPlainTextEdit *header_ = nullptr;
    QPlainTextEdit *footer_ = nullptr;
};
