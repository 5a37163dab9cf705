#pragma once
// The item page of the inventory window: the base of every page that shows
// and edits the current item (Detail, Pricing and the pages to come).
//
// An item page is a record page (controls/recordpage.h) over the inventory
// window's one table object that always carries the shared header: the
// read-only description and stock code, the "  FLAG" check box on PRTFLAG
// and the "<" and ">" buttons (">" is the default button). Each control whose
// name is an inventory field is bound to it.
//
// Accessors: read(name) and write(name, value), and for each bound control a
// named pair made with ITEMPAGE_ACCESSOR (STOCKTAB::ONHAND()).
//
// A new page derives from ITEMPAGE, names its class and resource, adds its
// own operations as slots (its buttons call them by name), and is listed in
// the inventory window's page table.
#include <QList>
#include <QString>

#include "controls/recordpage.h"
#include "tables/dbserver.h"
class QCheckBox;
class QRect;
class QTreeWidget;
class QLineEdit;

class ITEMPAGE : public controls::RecordPage
{
    Q_OBJECT
  public:
    // Builds the page `className` on `owner` (the inventory window);
    // `server` is attached at once when given.
    ITEMPAGE(QWidget *owner, const QString &className, int controlId = 0,
             DBSERVER *server = nullptr);
    ~ITEMPAGE() override;

  protected:
    // Gives the focus to one of the page's controls while the page is the
    // one shown: a page behind another tab, refilled on a move, never takes
    // the keys from the page or grid the user works in.
    void focusWhenShown(QWidget *control);

  private:
    void buildHeader();

    QLineEdit *prod_ = nullptr;
    QLineEdit *plu_ = nullptr;
    QCheckBox *flag_ = nullptr;
};

using controls::fieldText;
using controls::fieldValue;

// A page's list of memo entries: flat, whole rows selected, each cell
// framed, headings in the list's font, columns of fixed widths; placed at
// `dialogRect` (dialog units of the page's font) when the page's resource
// holds no list of that name.
QTreeWidget *makeEntryList(QWidget *page, const QString &name, const QRect &dialogRect,
                           int selectionMode);
// The list's columns as wide as their characters in the list's font and
// never narrower than their headings.
void sizeEntryColumns(QTreeWidget *list, const QList<int> &characters);

// One named read and write accessor pair for a bound control.
#define ITEMPAGE_ACCESSOR(NAME) RECORDPAGE_ACCESSOR(NAME)
