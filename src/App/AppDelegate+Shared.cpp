// Apart from the delegate's own code: stores ask shared() whether a delegate runs, and the browser
// host, which links those stores, must not link the whole application with it.
#include "App/AppDelegate.h"

QPointer<AppDelegate>& AppDelegate::sharedSlot()
{
    static QPointer<AppDelegate> delegate;
    return delegate;
}

AppDelegate* AppDelegate::shared()
{
    return sharedSlot().data();
}
