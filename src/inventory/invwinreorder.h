#pragma once
// The reorder-values dialog of the inventory window ("SET REORDER VALUES"):
// base stock, reorder point and reorder quantity for every flagged item. An
// entry left empty, or reading as zero in any form but "0", leaves its field
// as it is; "0" sets it to zero. OK changes the flagged items, each under
// its record lock, reports how many it changed and closes.
#include <QDialog>
#include <QString>
#include <optional>

class INVWIN;
class QLineEdit;

// The value an entry sets, or nothing for an entry that leaves its field.
std::optional<double> reorderEntryValue(const QString &text);

class SETREORDERPOINTS : public QDialog
{
    Q_OBJECT
  public:
    explicit SETREORDERPOINTS(INVWIN *owner);

    QLineEdit *SLEREORDERPOINT() const { return point_; }

  public slots:
    void OKBUTTON();
    void CLOSEBUTTON();

  private:
    INVWIN *owner_;
    QLineEdit *base_;
    QLineEdit *point_;
    QLineEdit *quantity_;
};
