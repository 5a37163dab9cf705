#pragma once
// Stock transfers between the locations of a business.
//
//   "MANUALTRANSFER"  the stock transfer window (TableWindowArgs: the
//                     inventory window's table, which it never closes). It
//                     keeps the location's transfer list, the table
//                     DataFolder + LocationCode + "TRANS.DBF", which lives on
//                     between openings and is shared by every station of the
//                     location. Each line is a snapshot of an item with the
//                     quantity to move in ONHAND. "Transfer" moves the listed
//                     quantities: straight into another location's inventory
//                     under the program folder (local), or, after relieving
//                     this location's stock, offers copies of the list under
//                     the destination's names to the FTP window (internet).
//   INTERNETTRANSFERIN  takes in a list another location sent this one: the
//                     FTP window downloads it into DataFolder + "TRANSIN/",
//                     and each line's quantity is added to its item here
//                     (items this location lacks are created from the line).
//
// A destination is a location code of three characters that can stand in a
// file name; any other text is refused before any stock moves. Every item is
// changed under its record lock and committed at once; a line whose lock is
// refused changes nothing and is not counted. The list is packed, re-created
// or re-indexed only when no other station has it open.
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

#include "inventory/invstock.h"

class DBBROWSER;
class DBSERVER;
class QComboBox;
class QRadioButton;

class MANUALTRANSFER : public StockEntryDialog
{
    Q_OBJECT
  public:
    MANUALTRANSFER(QWidget *owner, DBSERVER *ownerInventory);
    ~MANUALTRANSFER() override;

    // The transfer list, and the path it was opened under.
    DBSERVER *OTRANSFERSERVER() const { return list_.get(); }
    QString OFSTRANSFERSERVER;
    DBBROWSER *BBROWSER1() const { return browser_; }
    QComboBox *DESTCOMBOBOX() const;
    QRadioButton *RBLOCAL() const;
    QRadioButton *RBREMOTE() const;

    Q_INVOKABLE void FINDBUTTON();
    Q_INVOKABLE void ONHANDBUTTON();
    Q_INVOKABLE void ADDBUTTON();
    Q_INVOKABLE void DELETEBUTTON();
    Q_INVOKABLE void CLEARBUTTON();
    Q_INVOKABLE void SORTBUTTON();
    Q_INVOKABLE void PRINTBUTTON();
    Q_INVOKABLE void QUITBUTTON();
    Q_INVOKABLE void SENDBUTTON();
    // Asks, then takes the listed quantities off this location's stock;
    // false when the user declined.
    bool RELIEVEINVENTORY();

    // Whether `code` can name a destination: three characters, none of
    // them a blank or one of / \ : .
    static bool validDestination(const QString &code);

  private:
    bool openList(bool rebuildIndex);
    void closeList();
    void attachGrid();
    void refreshGrid();
    // Each false when it ended before moving anything.
    bool localTransfer(const QString &code);
    bool internetTransfer(const QString &code);
    // Empties the list but for the lines `keep` (record numbers); true when
    // the list could be changed.
    bool clearList(const QSet<quint32> &keep);

    DBSERVER *ownerInventory_ = nullptr;
    std::unique_ptr<DBSERVER> own_;
    std::unique_ptr<DBSERVER> list_;
    DBBROWSER *browser_ = nullptr;
    // The list lines the last relief left alone.
    QSet<quint32> unrelieved_;
    bool closed_ = false;
};

// The receiving folder of transfers from other locations.
QString transferInFolder();

// The inventory window's "&In" (F6) over its table `inventory`;
// `refreshGrid` redraws its Browse page at the end.
void INTERNETTRANSFERIN(QWidget *owner, DBSERVER &inventory,
                        const std::function<void()> &refreshGrid);

// Registers "MANUALTRANSFER".
void registerTransferWindow();
