#pragma once
// The pickers' shared parts: the search field PICKSLE and the paging grid
// PICKGRID, over any table. The item, client and return pickers build
// their windows from them.
//
//  - PICKSLE: a single-line edit whose keys Page Up, Page Down, Up and Down
//    move its table before the edit sees them: Page Up 10 records back
//    unless at the beginning; Page Down 10 forward unless at the end, then
//    back one when the end was reached; Up one back unless at the end; Down
//    one forward unless at the end, then back one when the end was reached.
//    By default the edit then handles the key as well; a field made with
//    `keysMoveOnly` keeps the four keys to the table. With `lastFromEnd`,
//    Page Down and Down past the last record (after a search that found
//    nothing) come back to the last record.
//  - PICKGRID: one page of the table read from its current record in its
//    order, following every move of the table. It never learns where in the
//    whole order a record stands, so a jump anywhere in a large table reads
//    one page only. A click makes a shown record current, a double click
//    also signals `recordDoubleClicked`; the wheel moves the table.
//    The table stays its owner's: the grid never closes it.
#include <QBrush>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <functional>

#include "tables/dbserver.h"

// The table moves the four keys of PICKSLE make; false for any other key
// (nothing moves).
bool pickMoveByKey(DBSERVER &table, int key, bool lastFromEnd = false);

class PICKSLE : public QLineEdit
{
    Q_OBJECT
  public:
    PICKSLE(QWidget *owner, DBSERVER *table, bool keysMoveOnly = false, bool lastFromEnd = false);
    void setTable(DBSERVER *table) { table_ = table; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    QPointer<DBSERVER> table_;
    bool keysMoveOnly_ = false;
    bool lastFromEnd_ = false;
};

class PICKGRID : public QTableWidget
{
    Q_OBJECT
  public:
    struct Column {
        QString field;
        int width = 80;
        QString caption;
        bool rightAligned = false;
    };
    // How the grid follows a record just off its page.
    enum class Follow {
        // A record one step past either end scrolls the page by one row.
        ByOneRow,
        // Any record off the page starts a new page at it.
        NewPage,
    };

    PICKGRID(QWidget *owner, DBSERVER *table, const QList<Column> &columns, int rowHeight,
             Follow follow = Follow::ByOneRow);

    // The record number of a shown row (from 0); 0 for none.
    quint32 recordAt(int row) const
    {
        return row >= 0 && row < records_.size() ? records_.at(row) : 0;
    }
    // A column's cell background (columns from 0).
    void setColumnBrush(int column, const QBrush &brush);
    void fillBrushes(const QBrush &brush);
    // The text shown for a field's value; by default numbers with two
    // decimals and texts without trailing blanks.
    void setCellText(std::function<QString(const QVariant &)> text) { cellText_ = std::move(text); }
    // Whether the grid's own keys move the table as PICKSLE's do.
    void setKeysMoveTable(bool on) { keysMove_ = on; }
    // Reads the page again with the current record at its top (or as near
    // the top as the end of the order allows).
    void refresh();
    // Shows the table's current record: the same page when it is on it.
    void followCurrent();

  signals:
    void recordDoubleClicked();

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void readPage(quint32 top);
    void showPage();
    int pageRows() const;

    QPointer<DBSERVER> server_;
    QList<Column> columns_;
    int rowHeight_;
    Follow follow_;
    bool keysMove_ = false;
    std::function<QString(const QVariant &)> cellText_;
    QList<quint32> records_;
    QList<QStringList> texts_;
    QList<QBrush> brushes_;
};
