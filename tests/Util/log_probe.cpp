// Calls the logger as the arguments say, so a test can watch standard error from outside:
//   log_probe debug|info|warn <message> [...]
#include "Util/Log.h"

#include <QString>

int main(int argc, char* argv[])
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString level = QString::fromUtf8(argv[i]);
        const QString message = QString::fromUtf8(argv[i + 1]);
        if (level == QLatin1String("debug"))
            Log::debug(message);
        else if (level == QLatin1String("info"))
            Log::info(message);
        else if (level == QLatin1String("warn"))
            Log::warn(message);
    }
    return 0;
}
