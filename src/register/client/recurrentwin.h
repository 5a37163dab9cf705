#pragma once
// The recurring charge of a client, "RECURRENTWIN" ("RECURRING CHARGES"),
// over the client dialog's clients table standing on the client: the item
// billed (Find picks it from the active inventory; a matrix item is
// refused), how often, the next and last billing dates, the most billings
// and the billings so far, and whether the charge is active. What is typed
// goes into the record when the window closes; the client dialog commits
// it. Find stores the item at once under the record's lock.
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariant>

class DATESLE;
class DBSERVER;
class QCheckBox;
class QComboBox;
class QLineEdit;

class RECURRENTWIN : public QDialog
{
    Q_OBJECT
  public:
    RECURRENTWIN(QWidget *owner, DBSERVER *clients);

    static QStringList FILLDMY();
    QLineEdit *BILLITEM = nullptr;
    QLineEdit *BILLEVERY = nullptr;
    QComboBox *DMY = nullptr;
    DATESLE *NEXTBILL = nullptr;
    QLineEdit *BILLQTY = nullptr;
    QCheckBox *NOWACTIVE = nullptr;
    DATESLE *LBILLED = nullptr;
    QLineEdit *BILLSSENT = nullptr;

  public slots:
    void FINDITEMBUTTON();
    void CLOSEBUTTON();
    void HB_RECURRENTWIN();

  public:
    void done(int result) override;

  private:
    // The values the controls hold, by field.
    QHash<QString, QVariant> shownValues() const;
    // The values of the record as stored, in the controls' forms.
    QHash<QString, QVariant> storedValues() const;
    void showValue(const QString &field, const QVariant &value);
    // Shows the record as stored; with `keepChanges` a field changed in the
    // window since it was last shown keeps what was typed.
    void showRecord(bool keepChanges = false);
    // Writes the values changed since the record was shown, under its lock.
    void writeRecord();
    DBSERVER *clients_ = nullptr;
    // What the controls showed of the record.
    QHash<QString, QVariant> shown_;
};
