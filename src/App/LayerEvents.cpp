#include "App/LayerEvents.h"

#include "App/Permissions.h"
#include "Capture/CaptureEvents.h"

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
}

} // namespace LayerEvents

namespace {

void installWithApplication()
{
    LayerEvents::install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installWithApplication)
