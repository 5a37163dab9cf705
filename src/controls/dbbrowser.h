#pragma once
// The data grid of the program's windows: DBBROWSER, a QTableView over one
// GridModel, which shows the records of a table server (DBSERVER) or an
// array record server (ARRAYSERVER) in rows and one DATACOLUMN per column.
//
// The model follows its server: its rows are the records of the current
// order (the filter and the deleted-record switch apply), its current row is
// the server's current record, and the server's change notices keep it up to
// date. Over a table the rows are the order's places: row 0 is its first
// record and the last row its last, and the rows between are placed from the
// records themselves, by the engine's estimate of a record's place in the
// order (Workarea::relativePosition), so that going to the top, the bottom,
// a found record or a refresh costs the same wherever the record lies. The
// model holds the record numbers of a window of the order, read a page at a
// time around the rows in use (from the bottom up when the current record
// is at the bottom), and the fields of the rows shown; the row count is the
// table's record count until the window reaches both ends of the order, and
// a view keeps the records it shows in place when reading corrects it
// (followRowShifts).
// Moving the grid's current row
// moves the server. A write through the model goes to that record; on a
// shared table it takes the record lock through RECLOCK for the write and
// commits it.
//
// The grid edits cells in place: a logic cell toggles, "+" and "-" step a
// date cell by one day, any other cell opens an editor (right-aligned for
// numbers) that Enter or leaving the cell takes over and Escape abandons;
// a command, a save or a close of its window, and a move of the server away
// from the record, take it over first (controls/pendingedit.h).
// Enter moves to the next cell, wrapping to the next row. A logic column can
// be drawn as a cross instead of its text.
#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "common/arrayserver.h"
#include "tables/dbserver.h"

class DBBROWSER;
class QPainter;

// Logic values as cell texts.
inline const QString LogicTrueText = QStringLiteral(".T.");
inline const QString LogicFalseText = QStringLiteral(".F.");

// One column of a grid: the field it shows, its caption, width (in average
// characters), colours and its own drawing.
class DATACOLUMN
{
  public:
    // A column over a field, named, typed and captioned by its description
    // (the caption defaults to the field name).
    explicit DATACOLUMN(const FIELDSPEC &spec, int width = 0);
    // A column named after a field of the server, typed when the grid
    // learns its server.
    explicit DATACOLUMN(const QString &fieldName, int width = 0,
                        const QString &caption = QString());
    virtual ~DATACOLUMN() = default;

    QString Name;    // the field's name, in capitals
    QString Caption; // the title; empty for none
    int Width = 10;  // in average characters of the grid's font
    bool ReadOnly = false;
    std::optional<Qt::Alignment> Alignment; // unset: numbers right, the rest left
    QBrush Background;                      // the column's cell background (none: the grid's)
    QColor TextColor;                       // the column's cell text colour (invalid: the grid's)

    // The column's field description (when it has one) and its type letter
    // ("C", "N", "D", "L", "M"; the server's type when there is no
    // description).
    bool HasFieldSpec() const { return spec_.has_value(); }
    const FIELDSPEC &FieldSpec() const;
    void SetFieldSpec(const FIELDSPEC &spec) { spec_ = spec; }
    char Type() const { return spec_ ? spec_->type : serverType_; }
    int Decimals() const { return spec_ ? spec_->decimals : serverDecimals_; }

    // The text of a value in a cell of this column, and the value a cell text
    // stands for (converted through the column's type).
    QString TextOf(const QVariant &value) const;
    QVariant ValueOf(const QString &text) const;

    // --- drawing ---
    // Colours for the one cell being drawn; a cell-draw method sets them and
    // the drawing clears them again.
    QColor CellTextColor;
    QBrush CellBackground;
    // A cell-draw method: given the column and the cell's value, it may set
    // CellTextColor and CellBackground.
    using CellDrawMethod = std::function<void(DATACOLUMN &, const QVariant &)>;
    // The default cell-draw method: sets nothing.
    virtual void DRAWCELLDATA(const QVariant &value);
    // Switches on the logic-cell drawing (with DRAWCELLDATA as the cell-draw
    // method).
    DATACOLUMN &LOGICDRAWFUNCTION();
    DATACOLUMN &OSTRELFASTLOGICDRAWFUNCTION();
    // Makes `method` the cell-draw method (none when empty); the first call
    // makes the column owner-drawn.
    DATACOLUMN &OSTRELFASTENABLECELLDRAW(const CellDrawMethod &method = {});
    bool OwnerDrawn() const { return ownerDrawn_; }
    bool LogicDrawing() const { return logicDrawing_; }
    // Draws a logic cell: the cell-draw method's colours, then, for a true
    // value, a cross of two 8-pixel diagonals in RGB (255, 255, 0) about the
    // centre of `rect`; no text.
    void OSTRELDRAWLOGICCELLDATA(QPainter &painter, const QRect &rect, const QString &text);

  private:
    friend class GridModel;
    std::optional<FIELDSPEC> spec_;
    char serverType_ = 'C';
    int serverDecimals_ = 0;
    bool ownerDrawn_ = false;
    bool logicDrawing_ = false;
    bool hasDrawMethod_ = false;
    CellDrawMethod drawMethod_;
};

// The model every grid of the program uses over a record server.
class GridModel : public QAbstractTableModel, private ArrayServerClient
{
    Q_OBJECT
  public:
    // The column's name, for layouts (headerData, horizontal).
    static constexpr int ColumnNameRole = Qt::UserRole + 1;
    // The record number of a row (data, any column).
    static constexpr int RecordNumberRole = Qt::UserRole + 2;
    // Record numbers of a table read at a time, and the most rows whose
    // fields the model keeps.
    static constexpr int FetchSize = 256;
    static constexpr int CachedRowsMaximum = 2048;
    // The most record numbers the model holds at a time.
    static constexpr int WindowMaximum = 4096;

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // Binds the model to a server (not owned); the previous one is released.
    // Without columns of its own the model then shows every field.
    void Use(DBSERVER *server);
    void Use(ARRAYSERVER *server);
    void Release();
    DBSERVER *tableServer() const { return table_; }
    ARRAYSERVER *arrayServer() const { return array_; }
    bool hasServer() const { return table_ || array_; }

    // Columns (owned). A position from 0 to the number of columns inserts
    // there, any other position appends.
    void addColumn(DATACOLUMN *column, int position = -1);
    // The columns in their order at the one position, the rows read once.
    void addColumns(const QList<DATACOLUMN *> &columns, int position = -1);
    QList<DATACOLUMN *> columns() const { return columns_; }
    DATACOLUMN *column(int index) const { return columns_.value(index); }
    // Puts the columns in a new order (the same columns, permuted).
    void setColumnOrder(const QList<DATACOLUMN *> &order);

    // The owner window of lock prompts and the RECLOCK time-out (0: the
    // routine's default).
    void setOwnerWindow(QWidget *owner) { owner_ = owner; }
    void setLockTimeout(double seconds) { lockTimeout_ = seconds; }

    // Rows. Over a table the rows are the places of the current order: the
    // first record is row 0 and the last the last row, and the count is
    // estimated (the table's record count) until the rows read reach both
    // ends; a record's row is its estimated place in the order (see
    // CONTRIBUTING.md, "The data grid"). The record of a row, and the row
    // of a record, are found from the record or the row itself, never by
    // walking the order from one end: 0 (recordAt) or -1 (rowOf) when the
    // order does not show it.
    quint32 recordAt(int row) const;
    int rowOf(quint32 recno) const;
    // With no current record at a refresh the rows are read from the
    // bottom of the order (rather than from its top). Off by default.
    void setReadFromBottom(bool on) { readFromBottom_ = on; }
    bool readsFromBottom() const { return readFromBottom_; }
    // The row of the server's current record; -1 at end of file or when it
    // is not among the rows.
    int currentRow() const { return currentRow_; }
    // Moves the server to the row's record.
    bool goToRow(int row);
    // Reads the rows again from the server now, placed around its current
    // record. Notices that change the set of rows schedule this for when
    // control returns to the event loop.
    void refresh();
    // The cell's text, and its write: the text converted through the
    // column's type and written into the row's record (see setData).
    QString cellText(int row, int column) const;
    bool setCellText(int row, int column, const QString &text);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes a value (EditRole: a QString is a cell text, any other value is
    // written as it is) into the row's record: the server goes to the record,
    // a shared table's record is locked with RECLOCK unless it already is,
    // the field is written and committed, and a lock taken here is released.
    // False, with nothing written, when the lock is refused, the server or
    // column is read-only or the table layer refuses the value.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

  signals:
    void currentRowChanged(int row);
    // The server is about to leave its current record.
    void aboutToMove();
    // Rows were put in (`rows` > 0) or taken out (`rows` < 0) above the rows
    // held, when reading found the top of the order elsewhere than its
    // estimate: the records shown moved down (up) by as many rows, and a
    // view keeps showing them by scrolling as far (followRowShifts).
    void rowsShifted(int rows);

  private:
    QVariant notify(ARRAYSERVER &server, int code, const QVariant &description) override;
    void onNotice(int code);
    void scheduleRefresh();
    void scanArray();
    bool tableReady() const;
    int windowIndex(quint32 recno) const;
    int estimatedRow(double position) const;
    void clearWindow() const;
    QList<quint32> walk(quint32 from, bool forward, int count, bool &edge, bool &lost,
                        quint32 until = 0) const;
    void placeAround(quint32 recno, int row) const;
    void placeAtEdge(bool bottom) const;
    bool locate(quint32 recno) const;
    void extendDown(int count, quint32 until = 0) const;
    void extendUp(int count, quint32 until = 0) const;
    bool reach(int row) const;
    void scheduleSettle() const;
    void scheduleRepaint() const;
    void settleRows();
    const QVariantList &rowValues(int row) const;
    QVariantList currentValues() const;
    int fieldPos(const DATACOLUMN *column) const;
    void typeColumn(DATACOLUMN *column) const;
    void makeDefaultColumns();
    void followCurrent();
    bool serverReadOnly() const;
    quint32 serverRecNo() const;
    bool serverEof() const;

    DBSERVER *table_ = nullptr;
    ARRAYSERVER *array_ = nullptr;
    QMetaObject::Connection tableConnection_;
    QList<DATACOLUMN *> columns_;
    // The rows: their count, and the window of record numbers held, a run
    // of the order (every row of an array server): the row of its first
    // record and whether it reaches either end of the order.
    int total_ = 0;
    mutable QList<quint32> recnos_;
    mutable int first_ = 0;
    mutable bool atTop_ = true;
    mutable bool atBottom_ = true;
    // Record number -> its place in the window: index + base_. Records read
    // in above the first one take places below base_, so that no entry
    // changes when records come in above.
    mutable QHash<quint32, int> rowIndex_;
    mutable int base_ = 0;
    // The fields of rows: every row of an array server, the rows shown of a
    // table (by record number).
    mutable QHash<quint32, QVariantList> cache_;
    QList<QVariantList> arrayValues_;
    bool readFromBottom_ = false;
    bool layoutChanged_ = true;
    int currentRow_ = -1;
    quint32 currentRecno_ = 0;
    bool refreshPending_ = false;
    mutable bool settlePending_ = false;
    mutable bool repaintPending_ = false;
    bool scanning_ = false;
    QPointer<QWidget> owner_;
    double lockTimeout_ = 0;
};

// One row of a saved grid layout: the column's name and width.
struct ColumnLayoutRow {
    QString name;
    int width = 0;
    bool operator==(const ColumnLayoutRow &) const = default;
};

class DBBROWSER : public QTableView
{
    Q_OBJECT
  public:
    // The grid of `owner` (also its parent).
    explicit DBBROWSER(QWidget *owner = nullptr);
    ~DBBROWSER() override;

    GridModel *gridModel() const { return model_; }
    void Use(DBSERVER *server) { model_->Use(server); }
    void Use(ARRAYSERVER *server) { model_->Use(server); }
    QWidget *Owner() const { return owner_; }

    // --- columns ---
    bool LUSEOSTRELFASTADDCOLUMN = false;
    // Adds a column (owned by the grid) or several; a position from 1 to the
    // number of columns inserts before that column, any other appends.
    bool ADDCOLUMN(DATACOLUMN *column, int position = 0);
    bool ADDCOLUMN(const QList<DATACOLUMN *> &columns, int position = 0);
    bool OSTRELFASTADDCOLUMN(const QList<DATACOLUMN *> &columns, int position = 0);
    // Columns in registration order, and one by name (nullptr when none).
    QList<DATACOLUMN *> Columns() const { return model_->columns(); }
    DATACOLUMN *GetColumn(const QString &name) const;
    // The place (from 0) where the user sees a column.
    int VisualPos(const DATACOLUMN *column) const;
    // Sets a column's width (average characters) on the screen.
    void SetColumnWidth(DATACOLUMN *column, int width);

    // Record-buffer settings of the grid (kept for owners; the model reads
    // its rows itself).
    int IBUFFERGRANULARITY() const { return bufferGranularity_; }
    DBBROWSER &IBUFFERGRANULARITY(int value);
    int IBUFFERMAXIMUM() const { return bufferMaximum_; }
    DBBROWSER &IBUFFERMAXIMUM(int value);

    // --- editing ---
    // The editor of the focus cell, placed at `pos` with `size`: a check box
    // for a logic column, else the picture-template edit OSTRELSLE
    // (right-aligned for numbers) with the column's field description (or,
    // for a column made from a field's name, the server's description of
    // that field), the grid's edit font and the cell's value; a column given a delegate of its own
    // (setItemDelegateForColumn) gets that delegate's editor, and the edit is
    // stored through the delegate. Owned by `owner`. Tab in an editor, and in
    // a grid with an editable column, moves to the next cell as Enter does.
    QWidget *GETEDITOBJECT(QWidget *owner, int id, const QPoint &pos, const QSize &size);
    // Starts editing the focus cell; `ch` is the character that started it
    // (a null character for none).
    void BEGINEDITFIELD(QChar ch = QChar());
    // Ends an open edit: Escape (27) abandons it, any other key takes the
    // editor's text over into the record, unless the server has moved to
    // another record meanwhile. A text that is no value of the cell's field
    // (a date that cannot be read) is refused with a beep: the editor stays
    // open with its text, nothing is written and the result is false.
    // Moving to another row, Enter, Tab and starting another edit go no
    // further then; a command, a save or a close neither (the grid is its
    // window's taker of the pending edit, controls/pendingedit.h).
    bool ENDEDITFIELD(int key = 0);
    DBBROWSER &CELLDOUBLECLICK();
    // The open editor (nullptr when none).
    QWidget *editor() const { return editor_; }
    // Moves the focus cell: 0 left, 1 right, 2 up, 3 down, 8 first column of
    // the row, 9 last column; false when the move is not possible.
    bool focusMove(int direction);
    // Whether any cell of the focus row can be edited.
    bool anyColumnEditable() const;
    // What Enter does on a cell: end the edit, then the next cell (the
    // previous one with Shift), wrapping to the next (previous) row.
    void enterKey(bool shift);

    // The font of the cell editors.
    QFont EditFont;

    // --- layouts (gridlayouts.cpp) ---
    // The key: the given one, or the class name of the owner window; in
    // capitals.
    QString layoutKey(const QString &key) const;
    void SAVEDATACOLUMNPOSITIONSANDSIZES(const QString &key = QString());
    QList<ColumnLayoutRow> GETDATACOLUMNPOSITIONSANDSIZES(const QString &key = QString()) const;
    void RESTOREDATACOLUMNPOSITIONSANDSIZES(const QString &key = QString());

  signals:
    // A column's value was changed by the grid (logic toggle, date step or
    // an edit taken over).
    void ColumnFocusChange(DATACOLUMN *column, bool changed);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void REGISTERCOLUMN(DATACOLUMN *column);
    void applyWidths();
    int pixelsOf(int width) const;
    int widthOf(int pixels) const;
    bool focusCellReadOnly() const;
    void followModelRow(int row);
    bool invokeOwner(const char *method);
    std::optional<FIELDSPEC> editSpec(const DATACOLUMN &column) const;
    // The pending edit's take: ends an open edit; a refused one keeps the
    // focus in the editor.
    bool takeEditor();

    GridModel *model_ = nullptr;
    QPointer<QWidget> owner_;
    QPointer<QWidget> editor_;
    DATACOLUMN *editColumn_ = nullptr;
    quint32 editRecno_ = 0;
    bool settingWidths_ = false;
    bool followingModel_ = false;
    bool movingFocus_ = false; // a Tab or Enter is moving the focus cell
    int bufferGranularity_ = 0;
    int bufferMaximum_ = 0;
};

// Keeps `view` on the records it shows when `model` puts rows in or takes
// them out above them (GridModel::rowsShifted). Every view over a table's
// grid model uses it; DBBROWSER does so itself.
void followRowShifts(QTableView *view, GridModel *model);

// The factory of the cell editors of text, number and date columns: the
// picture-template edit over the field description when there is one, else
// a plain line edit.
QWidget *makeCellEditor(QWidget *owner, const std::optional<FIELDSPEC> &spec, bool rightAligned);
