#include "UI/Settings/SettingsBrowserOpener.h"

#include "App/AppDelegate.h"
#include "Util/Log.h"

#include <QDesktopServices>

namespace SettingsBrowserOpener {

bool open(const QUrl& url)
{
    // The delegate's own rule, also where no delegate runs (tests, other modes).
    if (!AppDelegateServices::opensInBrowser(url)) {
        Log::warn(QStringLiteral("Address not opened: the browser only gets http and https addresses (scheme \"%1\")")
                      .arg(url.scheme()));
        return false;
    }
    if (AppDelegate* delegate = AppDelegate::shared(); delegate && delegate->services().openInBrowser)
        delegate->services().openInBrowser(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

} // namespace SettingsBrowserOpener
