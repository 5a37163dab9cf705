#pragma once
// The register's options pad "POSPOPMENU": a strip of eight large touch
// buttons without a title bar, laid over the lower-left corner of the
// register window. Each button but Back leaves its command word in
// DialogText ("Suspend", "Recall", "Void Sale", "NSI", "Drawer", "Hours",
// "More Options") and closes the pad; Back (and closing the pad any other
// way) leaves DialogText as it is. The pad runs nothing itself: the
// register's POPMENU carries out the word.
#include <QDialog>

class POSPOPMENU : public QDialog
{
    Q_OBJECT
  public:
    // Builds the pad from its resource on the register window `owner`.
    explicit POSPOPMENU(QWidget *owner);

  public slots:
    // Places the pad on the owner's lower-left corner.
    void POSTINIT();
    void SUSPENDSALE();
    void RECALLSALE();
    void VOIDSALE();
    void NSI();
    void DRAWERBUTTON();
    void POPMENUHOURS();
    void MOREOPTIONS();
    void EXITBUTTON();

  private:
    void choose(const QString &word);
};
