#pragma once
// The purchase-order window's list tools over its order table: setting the
// lines' flags in bulk or by search ("POFLAGS"), finding a line by the
// start of a field ("POFINDDIALOG", with MYPOLOCATE doing the scan) and
// choosing the order of the lines ("POSORTDIALOG"). Each works on the table
// of the window that opened it, in its current order and view.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class DBSERVER;
class QAbstractButton;
class QComboBox;
class QLineEdit;

// From the table's current line towards its end: stops on the first line
// whose `entry` field ("Item Name", "Stock Code", "Supplier", "Reorder
// Number"), in capitals, begins with `text`; false at the end.
bool MYPOLOCATE(const QString &entry, const QString &text, DBSERVER &table);

class POFLAGS : public QDialog
{
    Q_OBJECT
  public:
    POFLAGS(QWidget *owner, DBSERVER *order);
    QStringList AMARKFIELDS;

  public slots:
    // `clicked` is the button clicked (none: the dialog's start).
    void BUTTONCLICK(QAbstractButton *clicked);
    void EDITCHANGE();
    void OKBUTTON();
    void CANCELBUTTON();
    void HB_POFLAGS();

  private:
    QPointer<DBSERVER> order_;
};

class POFINDDIALOG : public QDialog
{
    Q_OBJECT
  public:
    POFINDDIALOG(QWidget *owner, DBSERVER *order);
    QString SSEARCHTARGET;
    quint32 NLASTFIND = 0;
    bool LFIRSTTIME = true;

  public slots:
    void EDITCHANGE();
    bool FINDNEXTBUTTON();
    void FINDPREVBUTTON();
    void CANCELBUTTON();

  private:
    QPointer<DBSERVER> order_;
};

class POSORTDIALOG : public QDialog
{
    Q_OBJECT
  public:
    POSORTDIALOG(QWidget *owner, DBSERVER *order);
    QStringList APOFIELDS;

  public slots:
    void SORTBUTTON();
    void CANCELBUTTON();

  private:
    QPointer<DBSERVER> OPO;
};
