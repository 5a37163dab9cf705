#pragma once
// The Matrix page of the purchase-order window: the current line's variants
// (its MATRIX memo) in a grid of four editable columns, the quantity first.
// Edits stay in the grid until "&Save Changes" writes the variants back into
// the line's memo and their sum into ORDQTY; moving to another line reloads
// the grid from that line, so unsaved edits are dropped. A memo found with a
// "|" at its end is written back without it when it is loaded.
#include <QStringList>
#include <QWidget>

#include <memory>

#include "purchasing/popage.h"

class ARRAYSERVER;
class DBBROWSER;

// The grid sub-form: the editing data grid over an in-memory record server of
// rows {first, second, third value, quantity}. Each cell is edited through
// its field: the values as text of 15, the quantity as a number of 10 with
// two decimals, so that a letter typed into it is refused with a beep.
class POMATRIXBROWSER : public QWidget
{
    Q_OBJECT
  public:
    explicit POMATRIXBROWSER(QWidget *owner);
    ~POMATRIXBROWSER() override;

    void WRITEHEADINGS(const QString &first, const QString &second, const QString &third);
    // Replaces the rows (each four texts; a quantity as its number) and goes
    // to the first.
    void setRows(const QList<QStringList> &rows);
    // The rows as four texts each, the quantity with two decimals.
    QList<QStringList> AARRY() const;
    // The memo of the captions and rows, quantities with two decimals.
    QString READMATRIX(double *total = nullptr) const;

  private:
    DBBROWSER *grid_ = nullptr;
    std::unique_ptr<ARRAYSERVER> rows_;
    QStringList headings_{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
};

class POMATRIXTAB : public POPAGE
{
    Q_OBJECT
  public:
    explicit POMATRIXTAB(QWidget *owner);

  public slots:
    void SAVEBUTTON();
    void HB_POMATRIXTAB();

  protected:
    void reload() override;

  private:
    void loadRows();

    POMATRIXBROWSER *browser_ = nullptr;
};
