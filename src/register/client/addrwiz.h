#pragma once
// The address entry wizard "ADDRWIZ" ("Address Entry Wizard") of the client
// dialog: text pasted into its paste area, parts of it selected and taken
// into the boxes of fifteen address elements by their buttons (cleaned, cut
// to the element's length and put in its case), the boxes still editable.
// ACCEPT leaves the filled boxes in DialogText as tagged text
// ("<fname>John</fname><city>Springfield</city>"); CANCEL leaves DialogText
// as it is.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

// One address element: its name in the tagged text, its box and button,
// its length, its case (0 none, 1 title case, 2 capitals) and the client
// field it fills.
struct AddressElement {
    const char *name;
    const char *box;
    const char *button;
    int length;
    int caseRule;
    const char *field;
};
// The fifteen, in the order of the tagged text.
const QList<AddressElement> &addressElements();

// The value of an element in the tagged text; a single blank when it is
// absent or empty.
QString ADDR_PARSE(const QString &text, const QString &element);
// What a selection gives an element's box: the selection trimmed and
// cleaned (CLEANSTR2), cut to the element's length and put in its case;
// empty when nothing is left.
QString addressItemText(const QString &selection, const AddressElement &element);

class ADDRWIZ : public QDialog
{
    Q_OBJECT
  public:
    explicit ADDRWIZ(QWidget *owner);

    QPlainTextEdit *MULTILINEEDIT1 = nullptr;
    QLineEdit *box(const QString &element) const;

  public slots:
    void POSTINIT() {}
    void GETADDRITEM(const QString &element);
    void PBFNAME() { GETADDRITEM(QStringLiteral("fname")); }
    void PBLNAME() { GETADDRITEM(QStringLiteral("lname")); }
    void PBTITLE() { GETADDRITEM(QStringLiteral("title")); }
    void PBCOMPANY() { GETADDRITEM(QStringLiteral("company")); }
    void PBADDR1() { GETADDRITEM(QStringLiteral("addr1")); }
    void PBADDR2() { GETADDRITEM(QStringLiteral("addr2")); }
    void PBCITY() { GETADDRITEM(QStringLiteral("city")); }
    void PBSTATE() { GETADDRITEM(QStringLiteral("state")); }
    void PBZIP() { GETADDRITEM(QStringLiteral("zip")); }
    void PBCOUNTRY() { GETADDRITEM(QStringLiteral("country")); }
    void PBPHONE() { GETADDRITEM(QStringLiteral("phone")); }
    void PBEXT() { GETADDRITEM(QStringLiteral("ext")); }
    void PBFAX() { GETADDRITEM(QStringLiteral("fax")); }
    void PBMOBILE() { GETADDRITEM(QStringLiteral("mobile")); }
    void PBEMAIL() { GETADDRITEM(QStringLiteral("email")); }
    void OKBUTTON();
    void QUITBUTTON();
};
