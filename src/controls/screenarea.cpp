/*
 * Backs the default ScreenArea service with one static object, built on the first request and
 * shared by later callers.
 */
#include "controls/screenarea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace
{

class RealScreenArea : public ScreenArea
{
  public:
    int clientWidth(const QWidget *window) override
    {
        const QScreen *screen =
            window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        // Zero stands for no screen at all.
        return screen ? screen->availableGeometry().width() : 0;
    }
};

} // namespace

template <> ScreenArea &defaultService<ScreenArea>()
{
    static RealScreenArea screen;
    return screen;
}
