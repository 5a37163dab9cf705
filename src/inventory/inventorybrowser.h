#pragma once
// The inventory browser: one large grid over the inventory window's own
// table object, so that moving in the grid moves the inventory window's
// current record. Its item commands (add, find, clone, delete) are carried
// out by the inventory window; it adds sorting by a click on a column
// caption, the sort and flag dialogs, manual receiving of the current item
// and the printed item sheet.
//
// The grid is the program's grid model, which reads only the rows it shows:
// record numbers are read in the current order a chunk at a time as the grid
// scrolls, and the fields of a row only when the row is drawn, so a large
// inventory opens at once.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class DBSERVER;
class GridModel;
class QAction;
class QTableView;
class QToolBar;

// One column of the browser: the field (lower case as layouts keep it), the
// width in pixels and the caption.
struct BrowserColumn {
    QString field;
    int width = 0;
    QString caption;
    bool operator==(const BrowserColumn &) const = default;
};

// The default columns: the inventory window's Browse page list.
QList<BrowserColumn> defaultBrowserColumns();
// The columns of the stored layout `rows` (as MYGETCOLUMNS gives them) when
// it holds exactly 19 rows naming fields of `table` and the flag column;
// otherwise the default list.
QList<BrowserColumn> browserColumns(const QList<QStringList> &rows, const DBSERVER &table);
// The inventory order a caption click on a column of `field` sorts by: 1
// PROD, 2 PLU, 3 DEPT, 4 SUPPLIER, 5 YTDTOTAL; 0 for any other field.
int browserSortOrder(const QString &field);
// A caption click on `field`: the table sorted by the field's order and put
// on its first record; a column with no order says so and leaves the table
// as it was. True when the table was sorted.
bool sortByCaption(DBSERVER &table, const QString &field);

// The grid model of the inventory grids over `table` with `columns`: logic
// cells as check marks, text without trailing blanks. With `editable` every
// cell is edited in place, a logic cell as a check box, each write under the
// record lock (the inventory window's Browse page); otherwise no cell is
// (the inventory browser, which writes nothing to the table).
GridModel *makeInventoryGridModel(QObject *parent, const QList<BrowserColumn> &columns,
                                  DBSERVER *table, bool editable);
// Puts the grid's current row on the model's current row (the table's
// current record), or none at end of file.
void showCurrentRow(QTableView *grid, GridModel *model);

// The inventory browser "BIGBROWSERWIN": the inventory window's table object
// (not taken over) and the inventory window that carries out the item
// commands.
struct BrowserWindowArgs {
    DBSERVER *table = nullptr;
    QObject *inventoryWindow = nullptr;
};

class BIGBROWSERWIN : public QMainWindow
{
    Q_OBJECT
  public:
    // Builds the browser over `table` (the inventory window's table object,
    // which stays the inventory window's: the browser never closes it) or,
    // without one, over an INVENTORYSERVER of its own. `inventoryWindow`
    // carries out the item commands.
    BIGBROWSERWIN(QWidget *owner, const QString &source = {}, DBSERVER *table = nullptr,
                  QObject *inventoryWindow = nullptr);
    ~BIGBROWSERWIN() override;

    QTableView *ODCBIGBBROWSER() const { return grid_; }
    // The grid's columns, in the model's column order.
    QObject *OINVWIN() const { return invWin_; }
    QWidget *OSHELLWIN() const { return shellWin_; }
    DBSERVER *OINVENTORY() const { return inventory_; }
    // The menu item (with its toolbar button) of a command id; nullptr for none.
    QAction *command(int id) const;

    int NSCREENFONTSIZE = 96;
    // Margins and minimum sizes of the grid, in pixels; assigned in pixels
    // of a 96-dots-per-inch screen.
    int TOPMARGIN() const { return topMargin_; }
    int BOTTOMMARGIN() const { return bottomMargin_; }
    int RIGHTMARGIN() const { return rightMargin_; }
    int MINWIDTH() const { return minWidth_; }
    int MINHEIGHT() const { return minHeight_; }
    void TOPMARGIN(int value) { topMargin_ = scaled(value); }
    void BOTTOMMARGIN(int value) { bottomMargin_ = scaled(value); }
    void RIGHTMARGIN(int value) { rightMargin_ = scaled(value); }
    void MINWIDTH(int value) { minWidth_ = scaled(value); }
    void MINHEIGHT(int value) { minHeight_ = scaled(value); }

  public slots:
    void PRINTITEM();
    void EDITADDITEM();
    void EDITFIND();
    void VIEWSORT();
    void FLAGINVENTORY();
    void EDITCLONE();
    void INVENTORYSHIPMENT();
    void EDITDELETE();
    void GOTOP();
    void GOBOTTOM();
    void GETHELP();
    void CLOSE();
    // A click on the caption of the column of `field`.
    void CAPTIONCLICK(const QString &field);
    // Fits the grid into the window.
    void RESETBROWSERSIZE();
    // Reads the grid again from the table and shows its current record.
    void refreshGrid();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildMenu();
    void forward(const char *operation);
    void followTable();
    int scaled(int value) const { return int(value / 96.0 * NSCREENFONTSIZE); }

    QTableView *grid_ = nullptr;
    QWidget *canvas_ = nullptr;
    GridModel *model_ = nullptr;
    QList<BrowserColumn> columns_;
    QToolBar *toolBar_ = nullptr;
    QPointer<QObject> invWin_;
    QPointer<QWidget> shellWin_;
    DBSERVER *inventory_ = nullptr;
    std::unique_ptr<DBSERVER> ownInventory_;
    QList<QAction *> commands_;
    bool following_ = false;
    int topMargin_ = 0, bottomMargin_ = 0, rightMargin_ = 0, minWidth_ = 0, minHeight_ = 0;
};

// The inventory window's full-screen browse: the browser (opened by its
// class name, BIGBROWSERWIN) over the window's table object, owned by the
// window's owner, shown in the normal state.
BIGBROWSERWIN *FULLBROWSE(QWidget *inventoryWindow, DBSERVER *inventory);
// Registers BIGBROWSERWIN (BrowserWindowArgs) in the window registry.
void registerInventoryBrowser();
