#pragma once
// Paying the sale on screen in the register's payment window, as the cashier
// does: the method chosen, whatever else is typed there, and the sale saved
// without printing.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>

#include "register/sale/pos.h"
#include "register/tender/postotal.h"
#include "support/scripted_dialogs.h"

// `method` empty keeps the window's own method; `more` runs in the window
// before the sale is saved.
inline void payInWindow(ScriptedDialogs &dialogs, POS &pos, const char *method = "",
                        std::function<void(POSTOTAL &)> more = {})
{
    dialogs.then([method, more](QDialog *d) {
        auto *w = qobject_cast<POSTOTAL *>(d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return int(QDialog::Rejected);
        if (*method)
            w->TOTALSMOPCOMBOBOX(QString::fromLatin1(method));
        if (more)
            more(*w);
        w->SAVENOPRINT();
        return w->result();
    });
    pos.POSSALETOTAL();
}
