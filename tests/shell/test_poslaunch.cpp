// Opening the register window: by its class name, centred on its owner, with
// the register toolbar flag set and, when the station asks for it, the item
// entry started at once.
#include <gtest/gtest.h>

#include <QWidget>

#include "common/globals.h"
#include "common/inifile.h"
#include "controls/windows.h"
#include "shell/shellwindow.h"
#include "support/scoped_window.h"
#include "support/test_station.h"

namespace
{

// A register window that counts its item entries and notes whether it was
// already showing when one started.
class FakeRegister : public QWidget
{
    Q_OBJECT
  public:
    explicit FakeRegister(QWidget *owner) : QWidget(owner, Qt::Window) { resize(400, 300); }
    int itemEntries = 0;
    bool visibleAtItemEntry = false;

  public slots:
    void POSADDITEM()
    {
        ++itemEntries;
        visibleAtItemEntry = isVisible();
    }
};

TEST(RegisterLaunch, OpensTheRegisterCentredWithItsToolbarFlag)
{
    TestStation station{"tolvane_poslaunch"};
    struct Case {
        const char *scanWindow;
        bool pickList;
    };
    const Case cases[] = {{"TRUE", true}, {"True", false}, {"FALSE", false}, {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scanWindow);
        station.settings().WRITESTRING("POS", "Scan Window", c.scanWindow);
        QWidget owner;
        owner.setGeometry(100, 50, 1024, 768);
        owner.show();
        FakeRegister *made = nullptr;
        testsupport::ScopedWindow pos("POS", [&](QWidget *o) -> QWidget * {
            EXPECT_EQ(o, &owner);
            made = new FakeRegister(o);
            RegisterToolbarFlag = false; // the register's own start clears it
            return made;
        });
        EXPECT_EQ(POSLAUNCH(&owner), made);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->isVisible());
        EXPECT_EQ(made->pos(), QPoint(100 + 512 - 200, 50 + 349 - 150));
        EXPECT_TRUE(RegisterToolbarFlag);
        EXPECT_EQ(made->itemEntries, c.pickList ? 1 : 0);
        EXPECT_EQ(made->visibleAtItemEntry, c.pickList);
        EXPECT_TRUE(made->testAttribute(Qt::WA_DeleteOnClose));
    }
    // Without a register window nothing opens.
    testsupport::ScopedWindow none("POS", controls::WindowFactory{});
    QWidget owner;
    EXPECT_EQ(POSLAUNCH(&owner), nullptr);
}

} // namespace

#include "test_poslaunch.moc"
