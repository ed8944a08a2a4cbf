#include "UI/Settings/SettingsBrowserOpener.h"

#include "App/AppDelegate.h"
#include "Util/Log.h"

#include <QDesktopServices>

namespace SettingsBrowserOpener {

bool open(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Log::warn(QStringLiteral("Address not opened: the browser only gets http and https addresses (scheme \"%1\")")
                      .arg(scheme));
        return false;
    }
    if (AppDelegate* delegate = AppDelegate::shared(); delegate && delegate->services().openInBrowser)
        delegate->services().openInBrowser(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

} // namespace SettingsBrowserOpener
