#pragma once

// The Documents pane over the real router, translation cache, document extractor, Office
// rewriter and PDF exporter, with an engine of the test's own behind the router, a desktop that
// records what it was asked to open, a sandbox of preferences and a stand-in workspace for the
// target monitor.

#include "App/AppSettings.h"
#include "App/Capsule/TargetMonitor.h"
#include "Platform/Desktop.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Modules/OfficePackages/LibzipOfficeArchives.h"
#include "Platform/Modules/PdfReading/PopplerPdfDocuments.h"
#include "Platform/Services.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"
#include "UI/Documents/DocumentsPane.h"

#include "support/PreferencesSandbox.h"
#include "support/ZipWriter.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

#include <chrono>
#include <memory>

namespace DocumentsPaneTest {

// Answers every text with "<target>:<text>". While held, a call waits until it is released, so a
// test can act in the middle of a run.
class Engine final : public TranslateProvider {
public:
    mutable QList<QStringList> calls;
    mutable QStringList targets;
    bool held = false;

    ProviderID id() const override { return ProviderID::openAI; }
    QString displayName() const override { return QStringLiteral("Test engine"); }
    bool requiresCredential() const override { return false; }
    bool isConfigured(const ProviderConfig&) const override { return true; }
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage>, TargetLanguage target,
                                       ProviderConfig, RequestContext) const override
    {
        calls.append(texts);
        targets.append(target.code);
        while (held)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        QStringList out;
        for (const QString& text : texts)
            out.append(target.code + QLatin1Char(':') + text);
        co_return out;
    }
};

// Installs everything the pane reaches; call in init().
struct Environment {
    std::shared_ptr<Engine> engine;
    std::shared_ptr<Platform::FakeDesktop> desktop;
    std::shared_ptr<Platform::FakeWorkspace> workspace;

    void install(bool fakeDesktop = true)
    {
        PreferencesSandbox::reset();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("fr"));
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("en"));
        TranslationCache::shared().clear();
        engine = std::make_shared<Engine>();
        TranslateRouter::setRegistryForTesting(TranslateRouter::Registry{{ProviderID::openAI, engine}});
        Platform::Services::install<Platform::OfficeArchives>(std::make_shared<Platform::LibzipOfficeArchives>());
        Platform::Services::install<Platform::PdfDocuments>(std::make_shared<Platform::PopplerPdfDocuments>());
        if (fakeDesktop) {
            desktop = std::make_shared<Platform::FakeDesktop>();
            Platform::Services::install<Platform::Desktop>(desktop);
        }
        workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(workspace);
        TargetMonitor::shared().resetForTesting();
        DocumentsPane::setFileChooser({});
        DocumentsPane::setQuickActions({});
    }

    void uninstall()
    {
        TranslateRouter::setRegistryForTesting(std::nullopt);
        TargetMonitor::shared().resetForTesting();
        DocumentsPane::setFileChooser({});
        DocumentsPane::setQuickActions({});
    }
};

// A Word document whose body holds one paragraph per text.
inline bool writeDocx(const QString& path, const QStringList& texts)
{
    QString body;
    for (const QString& text : texts)
        body += QStringLiteral("<w:p><w:r><w:t>") + text + QStringLiteral("</w:t></w:r></w:p>");
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"urn:w\"><w:body>")
                        + body + QStringLiteral("</w:body></w:document>");
    return TestSupport::writeZip(path, {TestSupport::ZipEntry::file(QStringLiteral("[Content_Types].xml"), "<Types/>"),
                                        TestSupport::ZipEntry::file(QStringLiteral("word/document.xml"), xml.toUtf8())});
}

// A one-page PDF with one line of selectable text per entry.
inline void writePdf(const QString& path, const QStringList& lines)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(420, 60 + 22 * lines.size()), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(20, 40 + 22 * i), lines.at(i));
}

inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace DocumentsPaneTest
