#pragma once
// The register's cash drawer pad "POSDRAWERMENU": a strip of nine large
// buttons along the bottom of the register window. Each action button
// leaves one word in DialogText and closes the pad ("Opening Balance",
// "Current Balance", "Print Balance", "Clear", "Cash Payout", "Cash Pay In",
// "Pop Drawer"); Float, View, Print and End Of Day leave their word only
// from access level 2 on and are disabled below it, and Pop is disabled
// when [POS] "FKeyPop" begins with "FALSE". Help keeps the pad open; Back
// closes it with no word. The register's POSDRAWERMENU runs the word.
#include <QDialog>

class POSDRAWERMENU : public QDialog
{
    Q_OBJECT
  public:
    explicit POSDRAWERMENU(QWidget *owner);

  public slots:
    // Places the pad along the bottom of the owner and applies the levels.
    void POSTINIT();
    void HB_POSDRAWERMENU();
    void OPENINGBALANCE();
    void CURRENTBALANCE();
    void PRINTBALANCE();
    void SAVETOTALS();
    void CASHPAYOUTBUTTON();
    void CASHPAYINBUTTON();
    void OPENDRAWER();
    void EXITBUTTON();

  private:
    void choose(const QString &word, bool needsLevel = false);
};
