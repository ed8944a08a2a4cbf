#include "App/LayerEvents.h"

#include "App/Permissions.h"
#include "App/QuickActionStatus.h"
#include "Capture/CaptureEvents.h"
#include "Util/Localization.h"
#include "Util/SaveFailures.h"

#include <QCoreApplication>

namespace LayerEvents {

void install()
{
    installTranslateReceivers();
    CaptureEvents::Receivers capture;
    capture.screenRecordingMissing = [] {
        Permissions::openAuthorizationSettings(Permissions::SettingsPane::screenRecording);
    };
    CaptureEvents::install(std::move(capture));
    // A store that cannot write its file shows on the capsule's status card, where the user
    // follows what the application does; the store itself says it once per cause.
    SaveFailures::install([](SaveFailures::Store, const QString& message) {
        QuickActionStatus& status = QuickActionStatus::shared();
        status.fail(status.begin(L("Not saved"), QString()), message, QString());
    });
}

} // namespace LayerEvents

namespace {

void installWithApplication()
{
    LayerEvents::install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWithApplication)
