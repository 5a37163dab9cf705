#pragma once
// The return-authorisation window RMAWIN ("RETURNED MERCHANDISE
// AUTHORIZATION"), a modal dialog over the program folder's RMA.DBF: one
// return at a time in record order (deleted returns hidden), its client,
// item, supplier and notes. The register opens it for a returned sale line
// (a client shown on the register: a new return, numbered from NUMBERS.DBF's
// LAST_RMA, filled from the line and the client) or from its menu to browse.
// OK leaves the return text ("RMA 17", "SUPPLIER RMA A-55 /  CUST RMA 17")
// in DialogText; Close and the frame leave none.
//
// Every change to a return is written under its record lock (RECLOCK, 10
// s). While the window stands on no return its fields take no typing.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "controls/recordpage.h"
#include "tables/dbserver.h"

class PICKSLE;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class RMASERVER;

// The text OK hands back from the two return numbers as shown.
QString rmaReturnText(const QString &storeNumber, const QString &supplierNumber);

// The print-out of one return: the window's values by field name (texts as
// shown), the store's header text (DataFolder's HEADER.TXT as read, empty
// for none) and the long dates already made.
QString rmaPrintText(const QHash<QString, QString> &values, const QString &header);
// The header block of the print-out from HEADER.TXT's first 1000 bytes:
// CR LF + each line trimmed and cut to 40 characters, then one more CR LF;
// empty for an empty text.
QString rmaHeaderText(const QByteArray &header);

class RMAWIN : public QDialog
{
    Q_OBJECT
  public:
    RMAWIN(QWidget *owner, int id, DBSERVER *clients,
           const QList<std::pair<QString, QString>> &values, bool clientShown);
    ~RMAWIN() override;

    // False when the return table could not be opened (the window has said
    // so).
    bool opened() const { return opened_; }
    RMASERVER *ORMASERVER() const { return rma_.get(); }
    DBSERVER *OCLIENTS() const { return clients_; }
    bool LNEWRMA = false;
    bool LDELETEDREC = false;

    // A control's text as shown (the settlement and supplier lists' edit
    // texts, a check box "T" or "F"). Every bound control is read by its
    // field's name here and written through the field binding, one way for
    // all of them rather than a pair of routines per field.
    QString controlText(const QString &field) const;
    QWidget *control(const QString &field) const;

    static QStringList GETSETTLEMENTTYPE();

  public slots:
    void NEWBUTTON();
    void NEXTBUTTON();
    void PREVIOUSBUTTON();
    void DELETEBUTTON();
    void CANCELBUTTON();
    void OKBUTTON();
    bool PRINTBUTTON();
    void LISTBOXSELECT(const QString &list);
    void NORECORDS();
    void HB_RMA();
    void WRITECAPTION();

  protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void POSTINIT(const QList<std::pair<QString, QString>> &values);
    // Step 1.5: the placeholders of an empty settlement type or supplier.
    void showPlaceholders();
    void showRecord();
    // Writes the controls the user changed into the current return.
    void storePending();
    void storeField(const QString &field, const QVariant &value);
    // True when the table stands on the return shown; else it is shown.
    bool atShownRecord();
    bool current() const;
    void deleteCurrent();

    std::unique_ptr<RMASERVER> rma_;
    QPointer<DBSERVER> clients_;
    bool clientShown_ = false;
    bool opened_ = false;
    bool closed_ = false;
    controls::ShownRecord shown_; // the return the window shows
    bool showing_ = false;
    bool quiet_ = false;
    QStringList fields_;
    QComboBox *setType_ = nullptr;
    QComboBox *supplier_ = nullptr;
    QPlainTextEdit *notes_ = nullptr;
    PICKSLE *plu_ = nullptr;
    QStringList changed_;
};

// Registers "RMAWIN".
void registerReturnWindows();
