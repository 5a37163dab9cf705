/*
 * Collects the options of the inventory count report and encodes them as one text in
 * InventoryReportOptions. The dialog's own flags hold the choices: INIT sets them, BUTTONCLICK
 * changes them, and both then write them back to the buttons through show. OKBUTTON builds the
 * answer from the flags and the sort box, never from the state of the buttons.
 */
#include "reports/invrepoptions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include "common/globals.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"

INVREPOPTIONS::INVREPOPTIONS(QWidget *owner) : QDialog(owner)
{
    setModal(true);
    setObjectName(QStringLiteral("INVREPOPTIONS"));
    controls::buildDialog(QStringLiteral("_INVREPOPTIONS"), this, this);
    setWindowTitle(QStringLiteral("INVENTORY REPORTS"));
    sort_ = findChild<QComboBox *>(QStringLiteral("SORTCOMBOBOX"));
    current_ = findChild<QRadioButton *>(QStringLiteral("CURRENTLOCATIONSBUTTON"));
    all_ = findChild<QRadioButton *>(QStringLiteral("ALLLOCATIONSBUTTON"));
    combine_ = findChild<QRadioButton *>(QStringLiteral("COMBINEBUTTON"));
    separate_ = findChild<QRadioButton *>(QStringLiteral("SEPARATEBUTTON"));
    hide_ = findChild<QRadioButton *>(QStringLiteral("HIDEONHANDBUTTON"));
    if (auto *frame = findChild<QGroupBox *>(QStringLiteral("THEGROUPBOX1")))
        frame->setEnabled(false);
    sort_->addItems(InventorySortNames);
    // The dialog sets the choices itself: no button switches another.
    for (QRadioButton *button : {current_, all_, combine_, separate_, hide_}) {
        // Qt would otherwise treat sibling radio buttons as one group and clear a button that
        // belongs to a different pair.
        button->setAutoExclusive(false);
        connect(button, &QRadioButton::clicked, this, [this, button] { BUTTONCLICK(button); });
    }
    INIT();
    WINCENTER(this);
}

// Sets the button's mark, not its visibility. setChecked emits no `clicked`, so this cannot run
// BUTTONCLICK again.
void INVREPOPTIONS::show(QRadioButton *button, bool on)
{
    button->setChecked(on);
}

void INVREPOPTIONS::INIT()
{
    InventoryReportOptions = QStringLiteral(" ");
    sort_->setCurrentIndex(sort_->findText(QStringLiteral("Stock Code")));
    // With no second location there is nothing to choose, so the flags keep their initial false
    // and OK never adds "ALL".
    if (LocationList.size() < 2) {
        all_->setEnabled(false);
        current_->setEnabled(false);
    } else {
        combineOn_ = true;
        separateOn_ = false;
        allOn_ = false;
        currentOn_ = true;
    }
    combine_->setEnabled(false);
    separate_->setEnabled(false);
    hideOn_ = false;
    show(current_, currentOn_);
    show(all_, allOn_);
    show(combine_, combineOn_);
    show(separate_, separateOn_);
    show(hide_, hideOn_);
}

void INVREPOPTIONS::BUTTONCLICK(QRadioButton *button)
{
    if (button == all_) {
        allOn_ = true;
        currentOn_ = false;
        // Combined or separate counts matter for all locations only; the pair keeps its last
        // choice while it is disabled.
        combine_->setEnabled(true);
        separate_->setEnabled(true);
    } else if (button == current_) {
        allOn_ = false;
        currentOn_ = true;
        combine_->setEnabled(false);
        separate_->setEnabled(false);
    } else if (button == combine_) {
        combineOn_ = true;
        separateOn_ = false;
    } else if (button == separate_) {
        combineOn_ = false;
        separateOn_ = true;
    } else if (button == hide_) {
        // The hide button works as a switch: a second click turns the choice off again.
        hideOn_ = !hideOn_;
    }
    // Whatever the click did to the widget, it shows the dialog's choice.
    show(current_, currentOn_);
    show(all_, allOn_);
    show(combine_, combineOn_);
    show(separate_, separateOn_);
    show(hide_, hideOn_);
}

void INVREPOPTIONS::OKBUTTON()
{
    QString answer = sort_->currentText().toUpper();
    // "Stock Code" with all locations, combined counts and hidden quantities gives "STOCK
    // CODEALLCOMBINEHIDE". combineOn_ may still be true for the current location, so it is looked
    // at only inside this branch.
    if (allOn_) {
        answer += QStringLiteral("ALL");
        if (combineOn_)
            answer += QStringLiteral("COMBINE");
    }
    if (hideOn_)
        answer += QStringLiteral("HIDE");
    InventoryReportOptions = answer;
    accept();
}

void INVREPOPTIONS::CANCELBUTTON()
{
    reject();
}
