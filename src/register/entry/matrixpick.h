#pragma once
// The matrix variant picker "MATRIXPIK": a grid of the variants of a matrix
// item (one inventory record standing for many sizes and colours, its
// MATRIX memo "h1,h2,h3,|v1,v2,v3,qty|...") from which the cashier chooses
// the one being sold. The register's POS::GETMATRIX (pos.h) opens it by name
// with RegisterItemArgs on its inventory, standing on the item, and the
// item's description in capitals in DialogText (the picker's caption).
//
// The rows are listed sorted by their first value. OK hands back the chosen
// row's number in DialogNumber, its values in MatrixNote and its quantity in
// MatrixOnHand, the memo rebuilt from the list in DialogText and the item's
// new total on hand (the quantities above 0) in DialogAmount; Cancel,
// Escape and the close box leave DialogText empty and DialogNumber 0.
//
// POS::GETMATRIX writes the rebuilt memo back for users above level 2, so
// that the stored variants follow the list's order; when it is not written
// back, it hands the sale engine the chosen variant's row in the memo as
// stored instead, so that the sale always reduces the variant sold. The
// memo written is the one the item holds under its lock, put in order: the
// quantities another station changed while the picker was open stand.
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "tables/itemmemos.h"

class ARRAYSERVER;
class DBBROWSER;

// The variants of a memo's segments in the picker's order.
struct MatrixRows {
    QStringList headings;    // the three column headings
    QList<QStringList> rows; // first, second, third value and quantity
    QList<int> storedRows;   // each row's number among the stored variants
};
MatrixRows matrixRows(const QStringList &segments);
// The memo of the headings and rows, in their order.
QString matrixMemoText(const QStringList &headings, const QList<QStringList> &rows);
// The chosen variant's values as the sale's note shows them.
QString matrixChoiceText(const QStringList &row);

class MATRIXPIK : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "MATRIXPIK" on the register `owner` over the
    // memo's segments; runs POSTINIT.
    MATRIXPIK(QWidget *owner, const QStringList &segments);
    ~MATRIXPIK() override;

  public slots:
    void POSTINIT();
    void MATRIXOKBUTTON();
    void MATRIXCANCELBUTTON();
    void HB_MATRIXPIK();

  public:
    void reject() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QStringList segments_;
    MatrixRows matrix_;
    std::unique_ptr<ARRAYSERVER> rows_;
    DBBROWSER *browser_ = nullptr;
};
