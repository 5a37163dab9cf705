#pragma once
// The Matrix page of the purchase-order window: the current line's variants
// (its MATRIX memo) in a grid of four editable columns, the quantity first.
// Edits stay in the grid until "&Save Changes" writes the variants back into
// the line's memo and their sum into ORDQTY; moving to another line reloads
// the grid from that line, so unsaved edits are dropped. A memo found with a
// "|" at its end is written back without it when it is loaded.
#include <QStringList>
#include <QWidget>

#include "purchasing/popage.h"

class QTableWidget;

// The grid sub-form: rows of {first, second, third value, quantity}.
class POMATRIXBROWSER : public QWidget
{
    Q_OBJECT
  public:
    explicit POMATRIXBROWSER(QWidget *owner);

    void WRITEHEADINGS(const QString &first, const QString &second, const QString &third);
    QStringList headings() const { return headings_; }
    // Replaces the rows (each four texts) and goes to the first.
    void setRows(const QList<QStringList> &rows);
    QList<QStringList> AARRY() const;
    // The memo of the captions and rows, quantities with two decimals.
    QString READMATRIX(double *total = nullptr) const;
    QTableWidget *grid() const { return grid_; }

  private:
    QTableWidget *grid_ = nullptr;
    QStringList headings_{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
};

class POMATRIXTAB : public POPAGE
{
    Q_OBJECT
  public:
    explicit POMATRIXTAB(QWidget *owner);

    POMATRIXBROWSER *browser() const { return browser_; }

  public slots:
    void SAVEBUTTON();
    void HB_POMATRIXTAB();

  protected:
    void reload() override;

  private:
    POMATRIXBROWSER *browser_ = nullptr;
};
