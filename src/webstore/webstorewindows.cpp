#include "webstore/webstorewindows.h"

#include "webstore/ftpwin.h"
#include "webstore/webstoreftp.h"

void registerWebstoreWindows()
{
    registerFtpWindows();
    registerUploadWindow();
}
