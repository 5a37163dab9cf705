#pragma once
// The register's new and edited client dialog "POSCLIENTNEW" ("CLIENT ENTRY"
// in new mode, "EDIT CLIENT" in edit mode) over the register's clients table,
// on the record that table stands on: in new mode a blank record the
// register appended for it (locked), in edit mode the record as it is.
//
// The boxes show the record's fields; they are written into the record when
// the dialog closes (and, with New, before the next record is appended), and
// committed then. Save gives the record an account and a customer number
// when it has none, stores the price level and shows the client on the
// register; New keeps the record and starts another one with both numbers;
// Cancel discards a new record or leaves an edited one as it was stored.
// Closing a new record without last name and company discards it too. A
// discarded record stays in the file, deleted.
//
// Save and New write the city, state or province, postal code and country of
// the record into CarriedAddress, which fills those boxes of the next new
// record.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class DATESLE;
class DBSERVER;
class POS;
class QCheckBox;
class QLineEdit;
class QRadioButton;

// The next customer number: the location code and the counter LASTCUSTNO
// of NUMBERS.DBF advanced by one under the counter record's lock (its own
// table object). Empty, the counter unchanged, when the lock is refused.
QString GETNEXTCUSTNO();
// The carried address of the current record of a clients table: CITY,
// STATE, ZIP and COUNTRY, each trimmed, joined by ",".
QString GETCARRYADDRESS(const DBSERVER &clients);
// The fields whose values in `now` differ from those `shown`: what was
// typed since a record was shown.
QStringList changedValues(const QHash<QString, QVariant> &shown,
                          const QHash<QString, QVariant> &now);

class POSCLIENTNEW : public QDialog
{
    Q_OBJECT
  public:
    // `mode` "Edit Client" is edit mode, anything else new mode.
    // `discarded`, when given, is set as the dialog closes: true when the
    // record on the form was discarded (marked deleted) or the dialog closed
    // after a failed append.
    POSCLIENTNEW(POS *owner, DBSERVER *clients, const QString &mode, bool *discarded = nullptr);

    DBSERVER *OCLIENT = nullptr;
    quint32 NRECNO = 0;
    bool LEDITING = false;

    QLineEdit *box(const QString &field) const;
    DATESLE *birthdayBox() const { return birthday_; }
    QRadioButton *levelButton(int level) const; // 1 Regular ... 4

  public slots:
    void POSTINIT(const QString &mode);
    void OKBUTTON();
    void REPEATNEWCLIENT();
    void POSCLIENTEXIT();
    void HB_NEWCLIENT();
    void MAILBUTTON();
    void WEBBUTTON();
    void RECURRENT();
    void ADDWIZ();

  public:
    // Every close ends here: Save, Cancel and F12, and the window's own
    // close (the close box, Escape), which keeps what was typed and discards
    // a new record only when it has neither last name nor company.
    void done(int result) override;

  private:
    // The values the controls hold, by field.
    QHash<QString, QVariant> shownValues() const;
    void fillFromRecord();
    // Writes the values typed since the record was shown, under its lock.
    void writeToRecord();
    void fillCarried();
    int pressedLevel() const;
    void pressLevel(int level);
    void giveNumbers(bool accountWhenEmpty, bool customerWhenEmpty);

    POS *pos_ = nullptr;
    DATESLE *birthday_ = nullptr;
    QCheckBox *tax1_ = nullptr;
    QCheckBox *tax2_ = nullptr;
    bool cancelled_ = false;
    bool discarded_ = false;
    bool closing_ = false;
    // The cashier gave up the lock of the record on the form.
    bool lockGivenUp_ = false;
    bool *discardedOut_ = nullptr;
    // What the controls showed of the record.
    QHash<QString, QVariant> shown_;
};
