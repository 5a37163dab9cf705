// The card-control registry: controls are made by programmatic id without
// regard to case, none exists unless registered, and a scoped registration
// gives the previous one back.
#include <gtest/gtest.h>

#include "platform/cardcontrol.h"

namespace
{

class EchoControl : public platform::CardControl
{
  public:
    explicit EchoControl(QString word) : word_(std::move(word)) {}
    QString processTransaction(const QString &request, const QStringList &) override
    {
        // The stored word comes first in the answer, so a test can tell which registration made
        // the control it got.
        return word_ + request;
    }
    QString serverIpConfig(const QString &, const QString &) override { return word_; }

  private:
    QString word_;
};

platform::CardControlFactory echo(const char *word)
{
    // The lambda copies only the pointer, so the characters must outlive the factory. The string
    // literals passed here last for the whole run.
    return [word]() -> std::unique_ptr<platform::CardControl> {
        return std::make_unique<EchoControl>(QString::fromLatin1(word));
    };
}

TEST(CardControls, AreMadeByTheirIdAndScopedRegistrationsComeUndone)
{
    EXPECT_EQ(platform::createCardControl("DSIEMVX.DSIEMVXCtrl.1"), nullptr)
        << "no control exists on this platform";
    {
        platform::ScopedCardControl outer("DSIEMVX.DSIEMVXCtrl.1", echo("outer:"));
        {
            // Written in lower case, this id still takes the place of the outer registration. The
            // control is declared after inner, so it is destroyed before the registration that
            // made it comes undone.
            platform::ScopedCardControl inner("dsiemvx.dsiemvxctrl.1", echo("inner:"));
            auto control = platform::createCardControl("DSIEMVX.DSIEMVXCTRL.1");
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->processTransaction("x"), "inner:x");
        }
        EXPECT_EQ(platform::createCardControl("DSIEMVX.DSIEMVXCtrl.1")->processTransaction("y"),
                  "outer:y");
        // Another id stays unknown while outer is still registered.
        EXPECT_EQ(platform::createCardControl("DSIPDCX.DSIPDCXCtrl.1"), nullptr);
    }
    EXPECT_EQ(platform::createCardControl("DSIEMVX.DSIEMVXCtrl.1"), nullptr);
}

} // namespace
