#pragma once
// The supplier find dialog of the supplier window: finds a supplier by last
// name, company, phone number or e-mail address and leaves the suppliers
// table (layout CLIENT) on the record found, so that the window shows it.
// New last-name, company and e-mail searches are one index seek (orders 1,
// 2 and 7); phone searches and continued searches scan forward. The field
// last chosen is remembered under [CLIENT] "Find By" (1 to 4).
#include <QDialog>
#include <QString>
#include <QStringList>

class DBSERVER;
class QComboBox;
class QLineEdit;
class QPushButton;

// The digits of the text, in their order.
QString NUMBERSONLY(const QString &text);

// Scans forward from the current record, in the current order, to the first
// record whose field matches the search text (given in upper case): a prefix
// of LNAME or COMPANY; the digits of the text within the digits of
// WORKPHONE (a text without digits matches no record); the text within
// EMAIL. True on the matching record; false at the end of the table (also
// for an unknown field name).
bool MYCLIENTLOCATE(const QString &fieldName, const QString &searchText, DBSERVER &table);

class SUPPLIERFINDDIALOG : public QDialog
{
    Q_OBJECT
  public:
    // Builds the dialog from the resource "SupplierFindDialog" over `table`,
    // the supplier window's table object (not owned), and runs the opening
    // steps.
    SUPPLIERFINDDIALOG(QWidget *owner, DBSERVER *table);

    QStringList AFINDFIELDS;
    DBSERVER *OSERVER = nullptr;
    int NFINDTARGETFIELD = 0;
    QString CSEARCH;
    QString SSEARCHTARGET;
    bool LFIRSTTIME = true;
    quint32 NLASTFIND = 0;

  public slots:
    // After every change of the search text.
    void EDITCHANGE();
    // True when a record was found.
    bool FINDNEXTBUTTON();
    // Back to the record before the last successful search, once.
    void FINDPREVBUTTON();
    // Remembers the chosen field and closes the dialog.
    void CANCELBUTTON();

  protected:
    // Escape is Quit.
    void keyPressEvent(QKeyEvent *event) override;

  private:
    QComboBox *list_ = nullptr;
    QLineEdit *edit_ = nullptr;
    QPushButton *next_ = nullptr;
    QPushButton *prev_ = nullptr;
};
