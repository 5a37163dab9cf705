#pragma once
// The card-terminal controls of the integrated card path, made by their
// programmatic id ("DSIEMVX.DSIEMVXCtrl.1", ...) through one registry.
// A control takes a request text and gives back its reply text; each call
// blocks until the control answers. This platform ships no control: an id
// that nothing has registered cannot be created, and the card path reports
// that as the control not being installed. Tests register a scripted
// control under the ids for the life of a scope.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform
{

class CardControl
{
  public:
    virtual ~CardControl() = default;
    // ProcessTransaction: the request text, and for the gift control its
    // three further arguments in order; the reply text.
    virtual QString processTransaction(const QString &request,
                                       const QStringList &moreArguments = {}) = 0;
    // SERVERIPCONFIG of the gift control: the server address and a flag;
    // the status reply.
    virtual QString serverIpConfig(const QString &host, const QString &flag) = 0;
};

using CardControlFactory = std::function<std::unique_ptr<CardControl>()>;

// Registers (an empty factory removes) the control of a programmatic id,
// matched without regard to case; gives the factory it replaced.
CardControlFactory registerCardControl(const QString &programmaticId, CardControlFactory factory);

// A new control of the id; null when none is registered or the factory
// made none.
std::unique_ptr<CardControl> createCardControl(const QString &programmaticId);

// Registers a control for the life of the object; the previous one comes
// back afterwards.
class ScopedCardControl
{
  public:
    ScopedCardControl(const QString &programmaticId, CardControlFactory factory);
    ~ScopedCardControl();
    ScopedCardControl(const ScopedCardControl &) = delete;
    ScopedCardControl &operator=(const ScopedCardControl &) = delete;

  private:
    QString id_;
    CardControlFactory previous_;
};

} // namespace platform
