#pragma once

// A clean start for the settings views offscreen: empty preferences, a stand-in login item
// service, global hotkeys that register nowhere, and a relauncher that records instead of
// starting a new instance.

#include "Platform/Autostart.h"
#include "Platform/Fakes/FakeGlobalHotkeys.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "Util/AppRelauncher.h"

#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace SettingsFixture {

struct Relaunches {
    int count = 0;
};

inline std::shared_ptr<Relaunches> reset(const QStringList& systemLanguages = {QStringLiteral("en-US")})
{
    PreferencesSandbox::reset(systemLanguages);
    Platform::Services::install<Platform::Autostart>(std::make_shared<Platform::FakeAutostart>());
    if (!Platform::Services::get<Platform::GlobalHotkeys>())
        Platform::Services::install<Platform::GlobalHotkeys>(std::make_shared<Platform::FakeGlobalHotkeys>());
    auto relaunches = std::make_shared<Relaunches>();
    AppRelauncher::resetEnvironment();
    AppRelauncher::Environment& env = AppRelauncher::environment();
    env.start = [relaunches](const QString&, const QStringList&, QString*) {
        ++relaunches->count;
        return true;
    };
    env.schedule = [](std::chrono::milliseconds, std::function<void()>) {};
    env.terminate = [] {};
    return relaunches;
}

// Lets deferred deletions and layouts run.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Saves `widget` in both appearances as <name>-light.png and <name>-dark.png.
inline bool renderBoth(QWidget* widget, const QString& name)
{
    for (const VeltoTheme::Appearance appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
        VeltoTheme::setForcedAppearance(widget, appearance);
        settle();
        const bool dark = appearance == VeltoTheme::Appearance::Dark;
        if (!widget->grab().save(TestFiles::artifactPath(name + (dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png")))))
            return false;
    }
    VeltoTheme::setForcedAppearance(widget, std::nullopt);
    return true;
}

} // namespace SettingsFixture
