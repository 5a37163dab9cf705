/*
 * Puts the folder's three separate registration functions behind one call, run in turn.
 */
#include "webstore/webstorewindows.h"

#include "webstore/ftpwin.h"
#include "webstore/weborderwin.h"
#include "webstore/webstoreftp.h"

void registerWebstoreWindows()
{
    registerFtpWindows();
    registerUploadWindow();
    registerWebOrderWindow();
}
