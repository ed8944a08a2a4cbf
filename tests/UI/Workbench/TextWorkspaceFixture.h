#pragma once

// The text workspace over the real router, cache and history, with an engine of the test's own
// behind the router, a scripted composer for writing, a clock the test advances and a sandbox of
// preferences.

#include "App/AppSettings.h"
#include "App/History/TranslationHistoryStore.h"
#include "Platform/LanguageRecognizer.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/Workbench/TextWorkspaceModel.h"

#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QImage>
#include <QLayout>

#include <QCoroTimer>

#include <chrono>
#include <memory>

namespace TextWorkspaceTest {

// Answers every text with "<target>:<text>", or fails with `failure`. While held, a call waits
// until it is released, so a test can act in the middle of a request.
class Engine final : public TranslateProvider {
public:
    mutable QList<QStringList> calls;
    mutable QStringList targets;
    bool held = false;
    std::optional<QString> failure;

    ProviderID id() const override { return ProviderID::openAI; }
    QString displayName() const override { return QStringLiteral("Test engine"); }
    bool requiresCredential() const override { return false; }
    bool isConfigured(const ProviderConfig&) const override { return true; }
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage>, TargetLanguage target,
                                       ProviderConfig, RequestContext context) const override
    {
        calls.append(texts);
        targets.append(target.code);
        // Like a real engine, a held call does not watch its token: the model must drop the
        // late answer itself.
        while (held)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        Q_UNUSED(context);
        if (failure)
            throw TranslateError::badResponse(*failure);
        QStringList out;
        for (const QString& text : texts)
            out.append(target.code + QLatin1Char(':') + text);
        co_return out;
    }
};

// A composition engine that records what it was asked and answers "<tone>@<target>:<draft>";
// while held, it waits.
struct Composer {
    struct Call {
        QString draft;
        Tone tone = Tone::natural;
        QString target;
    };
    std::shared_ptr<QList<Call>> calls = std::make_shared<QList<Call>>();
    std::shared_ptr<bool> held = std::make_shared<bool>(false);

    TextWorkspaceModel::Composer function() const
    {
        return [calls = calls, held = held](QString draft, Tone tone, TargetLanguage target, ProviderConfig,
                                            RequestContext) -> QCoro::Task<QString> {
            calls->append({draft, tone, target.code});
            while (*held)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            co_return tone.rawValue() + QLatin1Char('@') + target.code + QLatin1Char(':') + draft;
        };
    }
};

struct Environment {
    std::shared_ptr<Engine> engine;
    std::shared_ptr<ManualUiClock> clock;
    std::shared_ptr<Platform::MemorySecretStore> keychain;
    Composer composer;

    void install()
    {
        keychain = PreferencesSandbox::reset();
        AppSettings::shared().setEngineMode(EngineMode::customBYOK);
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        AppSettings::shared().setWritingLanguageCode(QStringLiteral("en"));
        TranslationCache::shared().clear();
        TranslationHistoryStore::shared().clear();
        // The router recognises the source language with the real recogniser.
        Platform::Services::install<Platform::LanguageRecognizer>(std::make_shared<Platform::LinuxLanguageRecognizer>());
        engine = std::make_shared<Engine>();
        TranslateRouter::setRegistryForTesting(TranslateRouter::Registry{{ProviderID::openAI, engine}});
        clock = std::make_shared<ManualUiClock>();
        composer = Composer();
    }

    void uninstall() { TranslateRouter::setRegistryForTesting(std::nullopt); }

    std::unique_ptr<TextWorkspaceModel> model() const
    {
        return std::make_unique<TextWorkspaceModel>(clock, composer.function());
    }
};

// The whole scrolling page of a pane at `width`, however tall it is (at least `minimumHeight`),
// saved under `name` in the test artefacts.
inline QImage renderPage(QWidget& pane, const QString& pageName, int width, int minimumHeight, const QString& name)
{
    QWidget* content = pane.findChild<QWidget*>(pageName);
    pane.resize(width, minimumHeight);
    QApplication::processEvents();
    const int height = content->layout()->totalHeightForWidth(content->width());
    pane.resize(width, std::max(minimumHeight, height + 2));
    QApplication::processEvents();
    const QImage image = content->grab().toImage();
    image.save(TestFiles::artifactPath(name));
    return image;
}

} // namespace TextWorkspaceTest
