#pragma once
// The Sales page of the inventory window (SALESTAB): this year's gross and
// volume of each month, last year's volume of each month (read from the
// LASTYR text), the year-to-date totals (read only) and the item's sales
// commission: its type, amount or percentage and maximum.
//
// "&Recalculate Totals" sets YTDGROSS and YTDTOTAL from the twelve months,
// "&Update All" gives every flagged item this item's commission, each under
// its record lock, and "&View Weekly Sales" opens WKSALES on the item.
//
// The type buttons store the words "Fixed Amount", "Percent Of Sale",
// "Percent Of Profit" and "None" in COMMTYPE; any other text shows as "No
// Commissions".
#include <QStringList>

#include "inventory/invpage.h"

class QRadioButton;

// Last year's twelve monthly volumes as the page shows them, January first:
// LASTYR trimmed, one trailing comma removed, split at ","; a month without
// a part shows "0.00", parts after the twelfth are ignored.
QStringList lastYearVolumes(const QString &lastYear);
// The word COMMTYPE keeps for a type button, and the button a stored word
// presses ("RBNONE" for anything but the three paying words).
QString commissionWord(const QString &button);
QString commissionButton(const QString &word);

class SALESTAB : public ITEMPAGE
{
    Q_OBJECT
  public:
    explicit SALESTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);

    ITEMPAGE_ACCESSOR(PRTFLAG)
    ITEMPAGE_ACCESSOR(PROD)
    ITEMPAGE_ACCESSOR(PLU)
    ITEMPAGE_ACCESSOR(COMMISSION)
    ITEMPAGE_ACCESSOR(MAXCOMM)
    ITEMPAGE_ACCESSOR(YTDGROSS)
    ITEMPAGE_ACCESSOR(YTDTOTAL)
    ITEMPAGE_ACCESSOR(LASTYR_TOT)
    ITEMPAGE_ACCESSOR(JAN_GROSS)
    ITEMPAGE_ACCESSOR(FEB_GROSS)
    ITEMPAGE_ACCESSOR(MAR_GROSS)
    ITEMPAGE_ACCESSOR(APR_GROSS)
    ITEMPAGE_ACCESSOR(MAY_GROSS)
    ITEMPAGE_ACCESSOR(JUN_GROSS)
    ITEMPAGE_ACCESSOR(JUL_GROSS)
    ITEMPAGE_ACCESSOR(AUG_GROSS)
    ITEMPAGE_ACCESSOR(SEP_GROSS)
    ITEMPAGE_ACCESSOR(OCT_GROSS)
    ITEMPAGE_ACCESSOR(NOV_GROSS)
    ITEMPAGE_ACCESSOR(DEC_GROSS)
    ITEMPAGE_ACCESSOR(JAN_VOLUME)
    ITEMPAGE_ACCESSOR(FEB_VOLUME)
    ITEMPAGE_ACCESSOR(MAR_VOLUME)
    ITEMPAGE_ACCESSOR(APR_VOLUME)
    ITEMPAGE_ACCESSOR(MAY_VOLUME)
    ITEMPAGE_ACCESSOR(JUN_VOLUME)
    ITEMPAGE_ACCESSOR(JUL_VOLUME)
    ITEMPAGE_ACCESSOR(AUG_VOLUME)
    ITEMPAGE_ACCESSOR(SEP_VOLUME)
    ITEMPAGE_ACCESSOR(OCT_VOLUME)
    ITEMPAGE_ACCESSOR(NOV_VOLUME)
    ITEMPAGE_ACCESSOR(DEC_VOLUME)
    ITEMPAGE_ACCESSOR(LASTYR_JAN)
    ITEMPAGE_ACCESSOR(LASTYR_FEB)
    ITEMPAGE_ACCESSOR(LASTYR_MAR)
    ITEMPAGE_ACCESSOR(LASTYR_APR)
    ITEMPAGE_ACCESSOR(LASTYR_MAY)
    ITEMPAGE_ACCESSOR(LASTYR_JUN)
    ITEMPAGE_ACCESSOR(LASTYR_JUL)
    ITEMPAGE_ACCESSOR(LASTYR_AUG)
    ITEMPAGE_ACCESSOR(LASTYR_SEP)
    ITEMPAGE_ACCESSOR(LASTYR_OCT)
    ITEMPAGE_ACCESSOR(LASTYR_NOV)
    ITEMPAGE_ACCESSOR(LASTYR_DEC)

    // The group's value: "rbFixed", "rbSale", "rbProfit" or "rbNone" for
    // the pressed button; writing one presses that button.
    QVariant RADIOBUTTONGROUP1() const;
    QVariant RADIOBUTTONGROUP1(const QVariant &value);

  public slots:
    void NOTIFY(int code, const QVariant &description) override;
    void POSTINIT();
    void RECALCSALESTOTALS();
    void SETCOMMISSIONS();
    void WEELYSALESBUTTON();
    void HB_SALESTAB();
    void HB_COMMISSIONS();

  private:
    void BUTTONCLICK(QRadioButton *button);
    void showLastYear();
    void showCommissionType();
    // Writes what is typed in the page's edits into the record.
    void takePendingInput();
};
