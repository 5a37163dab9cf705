#pragma once
// MATRIXBROWSER, the grid of one matrix item's variants: four editable
// columns (the three dimensions, headed by the item's headings, and "In
// Stock") over an in-memory record server with one row per variant, filled
// from the item's MATRIX memo and built back into one. It sits on the
// inventory window's Matrix page and in the register's matrix picker, which
// may put a record server of its own under the grid.
//
// The captions of the dimension columns are where the headings live while
// the grid is shown. Filling replaces the record server, so unsaved edits
// are gone after the next fill. The grid's only write of its own is the
// shortening of a stored memo that ends with "|" (under RECLOCK); a memo
// with rows it cannot read whole is reported when the grid comes to show it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <memory>

struct MatrixLine;
class ARRAYSERVER;
class DATACOLUMN;
class DBBROWSER;
class DBSERVER;

class MATRIXBROWSER : public QWidget
{
    Q_OBJECT
  public:
    // The grid of the current item of `item` (not owned), filled at once.
    MATRIXBROWSER(QWidget *owner, DBSERVER *item);
    ~MATRIXBROWSER() override;

    // Fills the grid from the item's memo.
    void POSTINIT();
    void WRITEHEADINGS(const QString &first, const QString &second, const QString &third);
    // The three captions joined by ",", "-" for an empty one.
    QString READHEADINGS() const;
    // The memo built from the captions and the rows not deleted, in grid
    // order: the heading row with its trailing comma, then one row per
    // variant, no "|" at the end.
    QString READMATRIX();
    // The sum of the quantities above 0.
    double MATRIXONHAND();
    // Marks every row deleted.
    void MATRIXCLEAR();
    void MATRIXREFRESH();
    // A field of the current row.
    QString MATRIX_DIM1() const;
    QString MATRIX_DIM2() const;
    QString MATRIX_DIM3() const;
    QString MATRIXQTY() const;
    void MATRIX_DIM1(const QString &value);
    void MATRIX_DIM2(const QString &value);
    void MATRIX_DIM3(const QString &value);
    void MATRIXQTY(const QString &value);

    // The record server under the grid; a server of the caller's (same
    // four fields; not owned) replaces it.
    ARRAYSERVER *server() const { return server_; }
    void useServer(ARRAYSERVER *server);
    DBBROWSER *grid() const { return grid_; }
    DATACOLUMN *column(int index) const;
    // The rows as filled, each four texts in field order.
    QList<QVariantList> AARRY;
    // The memo the grid was last filled from.
    const QString &filledMemo() const { return filled_; }
    // The lines not deleted, in grid order, each with the variant of the
    // filled memo it shows (none for a line appended since, or under a
    // record server of the caller's).
    QList<MatrixLine> lines();
    // The field list of the record server.
    static QList<struct ArrayField> fields();

  private:
    QString field(const char *name) const;
    void setField(const char *name, const QString &value);
    QList<QStringList> liveRows();
    QString filled_;
    QString reported_;   // the item and memo whose unreadable rows were named
    QList<int> sources_; // per row of AARRY, its variant in filled_

    DBSERVER *item_ = nullptr;
    DBBROWSER *grid_ = nullptr;
    std::unique_ptr<ARRAYSERVER> own_;
    ARRAYSERVER *server_ = nullptr;
};
