#pragma once
// A register station with the register's dialogs around a sale registered:
// items go on the sale without the item-detail dialog, and steps for the
// options pad and the More Options pad reach the dialogs as a cashier does.
#include <QPushButton>
#include <functional>

#include "register/sale/optionspad.h"
#include "register/sale/posmoremenu.h"
#include "register/sale/registerwindows.h"
#include "register_station.h"

class SaleDialogs : public RegisterStation
{
  protected:
    SaleDialogs()
    {
        registerRegisterWindows();
        station().settings().WRITESTRING("POS", "Fast Scan", "TRUE");
    }
    // Every dialog was built from its resource.
    ~SaleDialogs() override
    {
        for (const MessageRequest &box : messages.boxes())
            EXPECT_NE(box.title, "DIALOG RESOURCE") << box.text.toStdString();
    }

    // Options, then More Options, then `button` on the More Options pad;
    // notes the pad's date button and whether the register's buttons were
    // off meanwhile. `then` queues the steps of the dialogs that follow.
    void pressMoreOptions(POS &pos, void (POSMOREMENU::*button)(),
                          const std::function<void()> &then = {})
    {
        chooseMoreOptions();
        dialogs.then([this, &pos, button](QDialog *dialog) {
            auto *pad = qobject_cast<POSMOREMENU *>(dialog);
            EXPECT_NE(pad, nullptr);
            if (!pad)
                return int(QDialog::Rejected);
            dateCaption_ = pad->findChild<QPushButton *>("DATEBUTTON")->text();
            buttonsOff_ = !pos.OCCPOPMENU->isEnabled() && !pos.OCCPOSSALETOTAL->isEnabled();
            (pad->*button)();
            return pad->result();
        });
        if (then)
            then();
        pos.POPMENU();
    }
    // Queues the Options pad's step: More Options.
    void chooseMoreOptions()
    {
        dialogs.then([](QDialog *dialog) {
            auto *pad = qobject_cast<POSPOPMENU *>(dialog);
            EXPECT_NE(pad, nullptr);
            if (pad)
                pad->MOREOPTIONS();
            return int(QDialog::Accepted);
        });
    }
    QString dateCaption_;
    bool buttonsOff_ = false;
};
