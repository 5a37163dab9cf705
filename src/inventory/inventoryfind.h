#pragma once
// The shared find-an-item dialog: a grid lists the items of the active
// inventory by item name or by stock code, and typing in the search field
// moves the grid to the first item whose key is at or after the typed text
// (one index seek per keystroke).
//
// Callers talk to it through DialogText and DialogNumber:
//  - before: DialogText holds a filter expression (or is empty), and
//    DialogNumber the record number to open at (or 0);
//  - the dialog empties both as it opens;
//  - OK (button, Enter, double click on a row): DialogNumber is the chosen
//    record number and DialogText its stock code as stored (padded), or its
//    MATRIX memo when the filter contains "MATRIX";
//  - Cancel or any other way of closing: both stay empty (0).
#include <QDialog>
#include <QString>
#include <QWidget>
#include <memory>

class DBBROWSER;
class DBSERVER;
class INVENTORYFIND;
class INVENTORYSERVER;
class QLabel;
class QLineEdit;
class QPushButton;

// The grid part of the dialog: stock code, description and size, read-only,
// over the dialog's item table.
class FINDSUBFORM : public QWidget
{
    Q_OBJECT
  public:
    explicit FINDSUBFORM(INVENTORYFIND *dialog, QWidget *parent);

    // Sets the grid's colours and makes its columns read-only.
    void POSTINIT();
    // Binds the grid to the table (not owned) and shows its records.
    void Use(DBSERVER *table);
    DBBROWSER *browser() const { return browser_; }

    // The three columns' fields in the current record.
    QString PLU() const;
    QString PROD() const;
    QString BSIZE() const;

  public slots:
    // A double click on a row: the row becomes current, then the dialog's OK.
    void CELLDOUBLECLICK();

  private:
    INVENTORYFIND *dialog_ = nullptr;
    DBBROWSER *browser_ = nullptr;
    DBSERVER *table_ = nullptr;
};

class INVENTORYFIND : public QDialog
{
    Q_OBJECT
  public:
    // Builds the dialog from the resource "InventoryFind" and runs POSTINIT.
    // `callerTable` is the caller's own inventory object; it is not used.
    explicit INVENTORYFIND(QWidget *owner = nullptr, DBSERVER *callerTable = nullptr);
    ~INVENTORYFIND() override;

    // Opening: reads DialogText (filter) and DialogNumber (start record),
    // then empties both.
    void POSTINIT();

    // The search field's value.
    QString SEARCHSLE() const;
    void SEARCHSLE(const QString &text);
    void FOCUSFORM();
    void FOCUSSLE();

  public slots:
    // After every change of the search text: the incremental search.
    void EDITCHANGE();
    void FINDNAMEBUTTON();
    void FINDCODEBUTTON();
    // Hands back the current item and closes (accepted).
    void OKBUTTON();
    // Empties DialogText, DialogNumber := 0, closes (rejected).
    void CLOSEBUTTON();
    // Help at the topic "Inventory Find".
    void HB_FINDINVENTORY();

  public:
    // Every other way of closing (Escape, the close box) is Cancel.
    void reject() override;

  private:
    void listBy(const QString &target, int order);

    QString entryFilter_;
    QString searchTarget_;
    std::unique_ptr<INVENTORYSERVER> items_;
    FINDSUBFORM *subForm_ = nullptr;
    QLineEdit *search_ = nullptr;
    QLabel *label_ = nullptr;
};
