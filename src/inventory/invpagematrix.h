#pragma once
// The Matrix page of the inventory window (MATRIXTAB): the size and colour
// matrix of the current item in the matrix grid, with the commands that add
// and delete lines, clear the grid, copy the matrix of another matrix item,
// name the three column headings and save the grid into the item's MATRIX
// memo. Lines edited in the grid stay on the page until they are saved;
// moving to another item reloads the grid from the record and drops them.
//
// The grid's headings always belong to the item shown: an item without a
// matrix of its own shows the "-" headings, never those of the item shown
// before, so that saving it never stores another item's headings. Every
// write to the item is made under its record lock. The save reads the memo
// again under that lock and puts into it only what was changed on the page
// since the grid was filled, so a variant another station sold meanwhile
// keeps its sale, and the stock follows the memo stored; the page then shows
// what it stored. The page takes the focus on a notice only while it is the
// page shown.
#include "inventory/invpage.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class ARRAYSERVER;
class QLineEdit;
class MATRIXBROWSER;

class MATRIXTAB : public ITEMPAGE
{
    Q_OBJECT
  public:
    // Attaches `server`, or the owning inventory window's server when none
    // is given, at once: the grid is built over it, and the server put in
    // the window's sort order at its first item (POSTINIT).
    explicit MATRIXTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);
    ~MATRIXTAB() override;

    ITEMPAGE_ACCESSOR(PRTFLAG)
    ITEMPAGE_ACCESSOR(PLU)
    ITEMPAGE_ACCESSOR(PROD)

    MATRIXBROWSER *OSFMATRIXBROWSER() const { return browser_; }

  public slots:
    void ADDLINEBUTTON();
    void DELETELINEBUTTON();
    void CLONEMATRIXBUTTON();
    void ERASEBUTTON();
    void HEADINGSBUTTON();
    void SAVEBUTTON();
    void HB_MATRIX();
    void NOTIFY(int code, const QVariant &description) override;
    // Puts the table in the window's sort order at its first item, fills
    // the grid and gives it the focus.
    void POSTINIT();

  private:
    // Fills the grid from the current item's memo: a matrix item's only,
    // unless `anyType` (the matrix just copied into a plain item).
    void reload(bool anyType = false);
    void focusSave();
    // Ends the edit of a grid cell left open, taking what was typed.
    void takeOpenEdit();
    // The grid's three column captions.
    QStringList headings() const;

    MATRIXBROWSER *browser_ = nullptr;
    std::unique_ptr<ARRAYSERVER> empty_;
    // The item's memo as the grid was filled (its variants shown or not) and
    // the headings shown then: what the save tells the page's changes by.
    QString read_;
    QStringList shownHeadings_;
    bool starting_ = false;
};

// The proper case of a heading: the first letter of every word in capitals,
// the other letters small.
QString properHeading(const QString &heading);

// The headings dialog "HEADINGSWIN": the three headings come in through
// DialogText as "first,second,third" ("-" for none) and "&Save" hands them
// back there, each followed by ",", a comma typed into a heading turned into
// a blank and an empty heading given as "-"; "&Cancel" leaves DialogText
// empty.
class HEADINGSWIN : public QDialog
{
    Q_OBJECT
  public:
    explicit HEADINGSWIN(QWidget *owner);

    void POSTINIT();

  public slots:
    void SAVEBUTTON();
    void CANCELBUTTON();

  private:
    QLineEdit *edits_[3] = {};
};

// Registers "HEADINGSWIN" in the window registry.
void registerHeadingsDialog();
