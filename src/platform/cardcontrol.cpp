/*
 * Keeps one map from upper-cased id to factory for the whole process; the scoped class swaps an
 * entry in and puts the former one back.
 */
#include "platform/cardcontrol.h"

#include <QHash>

namespace platform
{

namespace
{
QHash<QString, CardControlFactory> &controls()
{
    static QHash<QString, CardControlFactory> registered;
    return registered;
}
} // namespace

CardControlFactory registerCardControl(const QString &programmaticId, CardControlFactory factory)
{
    const QString key = programmaticId.toUpper();
    // take() removes the entry, so an empty factory leaves the id unregistered.
    CardControlFactory previous = controls().take(key);
    if (factory)
        controls().insert(key, std::move(factory));
    return previous;
}

std::unique_ptr<CardControl> createCardControl(const QString &programmaticId)
{
    const auto it = controls().constFind(programmaticId.toUpper());
    if (it == controls().constEnd() || !it.value())
        return nullptr;
    return it.value()();
}

ScopedCardControl::ScopedCardControl(const QString &programmaticId, CardControlFactory factory)
    : id_(programmaticId), previous_(registerCardControl(programmaticId, std::move(factory)))
{
}

ScopedCardControl::~ScopedCardControl()
{
    // An empty previous_ removes the id again. Nested scopes on one id must end in reverse order.
    registerCardControl(id_, std::move(previous_));
}

} // namespace platform
