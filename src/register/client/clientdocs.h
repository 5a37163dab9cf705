#pragma once
// The client documents window "POS_INVOICEWIN": one client's invoices on
// account (DOCTYPE 1), quotes (2) or layaways (3) of INVOICES.DBF, over the
// opener's document table (which stays the opener's, filtered to the
// client's documents of the kind while the window is open, then unfiltered
// in its newest-first order). A list view, one row per document in invoice
// number order, and a detail view of the current document with its sale
// lines; the detail view's boxes write what is typed into the document.
//
// Opening lists the documents (none: "NOT FOUND" and no window), writes the
// sum of the invoices' balances into the client's BALANCE once, shows the
// kind, the client and, for invoices and layaways, what is owed or in
// credit in the caption, and leaves that sum in DialogAmount. From the
// detail view: Payment (the window "POSPAYMENT"), Print (the reprint on the
// full-page invoice), Refund (the dialog "REFUND"), Retrieve (the document's
// lines onto the register that opened the window), Browse and Quit. F6
// switches views, Alt+F1 opens the help.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableWidget>

#include "controls/recordpage.h"
#include "controls/windowargs.h"

class DBSERVER;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

// The list of the documents window: a double click on a cell shows that
// document in detail.
class POS_INVOICEWIN_DATABROWSER : public QTableWidget
{
    Q_OBJECT
  public:
    using QTableWidget::QTableWidget;
  public slots:
    void CELLDOUBLECLICK();
};

class POS_INVOICEWIN : public QDialog
{
    Q_OBJECT
  public:
    POS_INVOICEWIN(QWidget *owner, const ClientDocumentsArgs &args);

    // True when opening found no document: the window is not shown.
    bool isClosed() const { return closed_; }

    DBSERVER *OINVOICE = nullptr;
    int NDOCTYPE = 1;
    QString SDOCTYPE;
    QString CCLIENTNAME;
    bool inListView() const;
    // The record numbers of the listed documents, in list order.
    const QList<quint32> &listed() const { return records_; }
    QWidget *opener() const { return opener_; }

    // The document fields the form shows, read from and written to the
    // current document (a write locks, stores and commits).
    QVariant fieldValue(const QString &field) const;
    bool setFieldValue(const QString &field, const QVariant &value);
    QLineEdit *box(const char *field) const;
    QPushButton *button(const char *name) const;

  public slots:
    void POSTINIT(const ClientDocumentsArgs &args);
    void DETAILBUTTON();
    void BROWSEBUTTON();
    void PRINTBUTTON();
    void PRINTINVOICE(const QString &date, const QString &number, const QString &customerNumber,
                      const QString &staff, const QString &billTo, const QString &body);
    void PAYMENTBUTTON();
    void REFUNDBUTTON();
    void RETRIEVEBUTTON();
    void INVOICEDELETE();
    void INVOICESELECT();
    void CLOSEBUTTON();
    void HB_POSINVOICES();
    void CLOSE();
    // The list read again (after a payment or a refund).
    void refreshList();
    // The detail view's boxes from the current document.
    void showDocument();

  public:
    void done(int result) override;

  private:
    void collect(const QString &account);
    void fillList();
    void showList(bool list);
    void kindCaption();
    // Writes a changed box to its field; false (with a beep, the text kept)
    // for a date that cannot be read.
    bool writeBox(const QString &field);
    void writeNotes();
    bool stillShown();
    bool goToRow(int row);

    QPointer<QWidget> opener_;
    DBSERVER *clients_ = nullptr;
    bool fromHistory_ = false;
    bool closed_ = false;
    bool closing_ = false;
    QString account_;
    QList<quint32> records_;
    QWidget *detail_ = nullptr;
    QStackedLayout *views_ = nullptr;
    POS_INVOICEWIN_DATABROWSER *browser_ = nullptr;
    QPlainTextEdit *notes_ = nullptr;
    QCheckBox *flag_ = nullptr;
    bool showing_ = false;
    // The document the detail boxes show: what was typed goes into it only.
    controls::ShownRecord shown_;
};

// The caption's amount prefix of invoices and layaways: "CREDIT: " and the
// sum without its sign for a sum below 0, else "OWING: " and the sum, two
// decimals, then " / ".
QString documentsOwingPrefix(double sum);
// The document lines a retrieval takes from NOTES: each line cut to 84
// characters, those whose first 25 characters are not all blank, each
// followed by CR LF.
QString retrievedLines(const QString &notes);
// The 84-column credit line of a retrieved layaway for the amount paid.
QString layawayCreditLine(double paid);
