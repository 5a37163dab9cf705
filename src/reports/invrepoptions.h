#pragma once
// The inventory count report's options dialog "INVENTORY REPORTS": the sort
// order, the current location or all locations, combined or separate counts
// for all locations, and whether the quantity on hand is left off the sheet.
// Its answer is one text in InventoryReportOptions: " " from the moment the
// dialog opens (Cancel and the close box leave it so), and on OK the chosen
// sort name in capitals followed, without separators, by "ALL" for all
// locations, then "COMBINE" when the counts are combined as well, then
// "HIDE" when the quantity on hand is hidden.
//
// The five choices are set by the dialog itself, not by the widgets: a
// click runs BUTTONCLICK, which keeps each pair exclusive and switches the
// hide choice on and off.
#include <QDialog>

class QComboBox;
class QRadioButton;

class INVREPOPTIONS : public QDialog
{
    Q_OBJECT
  public:
    // Built from the resource "_INVREPOPTIONS", then INIT.
    explicit INVREPOPTIONS(QWidget *owner = nullptr);

    // InventoryReportOptions := " "; "Stock Code" chosen; with fewer than
    // two locations in LocationList both location choices are disabled and
    // neither is on, otherwise "Current location only" is on and the counts
    // are combined; the count choices are disabled; the hide choice is off.
    void INIT();

    QRadioButton *HIDEONHANDBUTTON() const { return hide_; }

    // A click on one of the five choices.
    void BUTTONCLICK(QRadioButton *button);

  public slots:
    // InventoryReportOptions := the sort name in capitals + "ALL" +
    // "COMBINE" + "HIDE" as chosen; the dialog closes.
    void OKBUTTON();
    // The dialog closes; the answer stays " ".
    void CANCELBUTTON();

  private:
    void show(QRadioButton *button, bool on);

    QComboBox *sort_ = nullptr;
    QRadioButton *current_ = nullptr;
    QRadioButton *all_ = nullptr;
    QRadioButton *combine_ = nullptr;
    QRadioButton *separate_ = nullptr;
    QRadioButton *hide_ = nullptr;
    bool allOn_ = false;
    bool currentOn_ = false;
    bool combineOn_ = false;
    bool separateOn_ = false;
    bool hideOn_ = false;
};
