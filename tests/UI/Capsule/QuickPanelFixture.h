#pragma once

// The front target of the capsule's quick panel, set through a stand-in workspace: the
// application in front, its window title and so its kind (a browser is web, a window naming a
// document file is a document).

#include "App/Capsule/TargetMonitor.h"
#include "Capture/LastActiveAppTracker.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "support/RunningApps.h"

#include <memory>

namespace QuickPanelTest {

struct Target {
    std::shared_ptr<Platform::FakeWorkspace> workspace = std::make_shared<Platform::FakeWorkspace>();

    void install()
    {
        Platform::Services::install<Platform::Workspace>(workspace);
        LastActiveAppTracker::shared().resetForTesting();
        TargetMonitor::shared().resetForTesting();
    }

    // `bundle` in front with one window titled `title`, then one poll of the target monitor.
    void set(const QString& bundle, const QString& name, const QString& title, qint64 pid = 4242)
    {
        workspace->setWindows({{pid, 0, title}});
        workspace->setFrontmost(TestSupport::runningApp(pid, bundle, name));
        TargetMonitor::shared().tick();
    }
    void web() { set(QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome"), QStringLiteral("Example Domain")); }
    void document()
    {
        set(QStringLiteral("org.libreoffice.LibreOffice.writer"), QStringLiteral("LibreOffice Writer"),
            QStringLiteral("report.docx - LibreOffice Writer"));
    }
    void application() { set(QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), QStringLiteral("~/src - bash")); }

    void uninstall()
    {
        TargetMonitor::shared().resetForTesting();
        LastActiveAppTracker::shared().resetForTesting();
    }
};

} // namespace QuickPanelTest
