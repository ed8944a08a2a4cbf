// What the unified panel check puts back when it ends or its deadline passes first: the user's
// target language, on disk before the process ends without its usual shutdown.
#include "App/AppSettings.h"
#include "App/Checks/OfficeIntegrationCheck.h"
#include "UI/Office/OfficeReadingController.h"
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"
#include "support/PreferencesSandbox.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The target language as a new process would find it in the preference file now, whatever this
// process still holds to write.
QString storedTargetLanguage()
{
    QFile file(AppPaths::userDefaultsFile(UserDefaults::standardDomain()));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    const QJsonObject values = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("values")).toObject();
    const QJsonValue stored = values.value(QStringLiteral("qx.targetLanguage"));
    return stored.isObject() ? stored.toObject().value(QStringLiteral("string")).toString() : stored.toString();
}

} // namespace

class TestOfficeIntegrationRestore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { PreferencesSandbox::reset(); }

    void keptLanguageReachesTheDiskAtOnce()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        UserDefaults::flushAll();
        OfficeIntegrationCheck::UnifiedRestore restore;
        restore.keptTargetLanguage = AppSettings::shared().targetLanguageCode();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        UserDefaults::flushAll();
        QCOMPARE(storedTargetLanguage(), QStringLiteral("zh-Hans"));

        restore.restore();
        QVERIFY(!restore.keptTargetLanguage);
        QVERIFY(!OfficeReadingController::shared().isReading());
        // Read back without the store this process wrote through.
        QCOMPARE(storedTargetLanguage(), QStringLiteral("ja"));
    }

    // The check's own ending and the frame's deadline may both restore: the second finds nothing
    // kept and leaves a language set since alone.
    void restoresOnce()
    {
        OfficeIntegrationCheck::UnifiedRestore restore;
        restore.keptTargetLanguage = QStringLiteral("ko");
        restore.restore();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("de"));
        restore.restore();
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("de"));
    }
};

QTEST_MAIN(TestOfficeIntegrationRestore)
#include "tst_OfficeIntegrationRestore.moc"
