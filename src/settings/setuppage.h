#pragma once
// The base of every page of the settings window (setupwin.h): a form built
// from the dialog resource of its class name, kept with the frame.
//
// Pages that edit the location's SETUP record use the frame's record object
// as their data server and never close it. Each control whose name is a
// SETUP field is bound to it: it shows the field of the record and a value
// entered in it is written into the field when the control is left (a check
// box when it is clicked). Every write into the shared record is locked for
// that one write only (RECLOCK, 10 seconds); a refused lock stores nothing.
//
// Use() attaches the server, moves it to the record number the main window
// left in DialogNumber, shows the bound fields and then runs POSTINIT(). The
// frame runs CLOSE() once when the window ends, after it has committed and
// closed the record object: a page writes only its own settings keys, files
// and tables there.
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "tables/dbserver.h"

class QLineEdit;

class SETUPPAGE : public QWidget
{
    Q_OBJECT
  public:
    // The page's controls come from the dialog resource of its class name,
    // or of `resourceName` when one is given.
    SETUPPAGE(QWidget *owner, const QString &className, const QString &resourceName = {});

    // The settings window the page belongs to.
    QWidget *Owner() const { return owner_; }

    // Attaches the record server (not owned), positions it on the
    // location's record, shows the bound controls and runs POSTINIT().
    void Use(DBSERVER *server);
    DBSERVER *Server() const { return server_; }

    // The field of the current record (an empty value without a record).
    QVariant read(const QString &field) const;
    // Stores the value into the field under the record lock; false when the
    // lock was refused or the table took nothing.
    bool write(const QString &field, const QVariant &value);

    // Shows the fields of the record in every bound control again.
    void refreshControls();
    // The close of the page, run once by the frame when the window ends.
    virtual void CLOSE();

  protected:
    virtual void POSTINIT() {}
    // Binds the edit of that name to the SETUP field of the same name; with
    // `decimals` >= 0 the field is a number shown with that many decimals.
    // What the edit takes (its picture, limit, capitals) is its resource's.
    void bindEdit(const QString &name, int decimals = -1);
    void bindCheck(const QString &name);
    // Enter and the up and down arrows move between the page's inputs.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveWithKeys(QWidget *control);
    // The page's help button of that name opens the help at `topic`.
    void helpButton(const char *name, const QString &topic);

  private:
    void storeEdit(QLineEdit *edit);

    QWidget *owner_ = nullptr;
    QPointer<DBSERVER> server_;
    QHash<QString, int> decimals_; // bound edits: field name -> decimals (-1: text)
    QStringList checks_;
};
