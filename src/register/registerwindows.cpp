#include "register/registerwindows.h"

#include "controls/windows.h"
#include "register/pos.h"
#include "register/postotal.h"

void registerRegisterWindows()
{
    // A register whose start-up found it unusable has said why and gives no
    // window.
    controls::registerWindow(QStringLiteral("POS"), [](QWidget *owner) -> QWidget * {
        auto *window = new POS(owner);
        if (window->isClosed()) {
            delete window;
            return nullptr;
        }
        return window;
    });
    registerTenderWindows();
}
