/*
 * Connects the translation bridge to whichever offline translator the platform offers. A
 * configuration published by the bridge leads to configurationChanged(), which picks a session for
 * its language pair and passes it to the bridge's run(). With no translator available, a
 * substitute session goes the same way and fails when used, so both cases share one path. The
 * widget draws nothing itself; createHostWindow() gives it an off-screen window to live in.
 */
#include "UI/Shell/TranslationBridgeView.h"

#include "Platform/OnDeviceTranslation.h"
#include "Platform/Services.h"
#include "Translate/Engines/OnDeviceTranslationBridge.h"
#include "Util/Localization.h"

#include <QVBoxLayout>

namespace {

// Stands in for a session when the machine has no offline translator, so the waiting request
// still gets its one answer.
class UnavailableSession final : public Platform::OnDeviceTranslationSession {
public:
    QCoro::Task<> prepareTranslation(CancelToken) override
    {
        throw Platform::OnDeviceTranslationError(L("no offline translator is installed"));
        // Unreachable, but the keyword makes this function a coroutine: the throw is then stored
        // in the task and reaches whoever awaits it, instead of escaping from the call itself.
        co_return;
    }
    QCoro::Task<QList<Response>> translations(QList<Request>, CancelToken) override
    {
        throw Platform::OnDeviceTranslationError(L("no offline translator is installed"));
        co_return {};
    }
};

} // namespace

TranslationBridgeView::TranslationBridgeView(OnDeviceTranslationBridge* bridge, QWidget* parent)
    : QWidget(parent)
    , m_bridge(bridge)
{
    setFixedSize(1, 1);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    if (m_bridge) {
        // The connection is made before the check for an earlier configuration. If the signal and
        // the queued call both arrive for one request, the later one finds the configuration
        // emptied and returns.
        connect(m_bridge, &OnDeviceTranslationBridge::taskConfigurationChanged, this,
                &TranslationBridgeView::configurationChanged);
        // A configuration published before the view existed is served too.
        if (m_bridge->taskConfiguration())
            QMetaObject::invokeMethod(this, &TranslationBridgeView::configurationChanged, Qt::QueuedConnection);
    }
}

void TranslationBridgeView::configurationChanged()
{
    // The bridge may have been destroyed, which nulls the QPointer, or the request already served
    // by the time a queued call runs.
    if (!m_bridge || !m_bridge->taskConfiguration())
        return;
    const OnDeviceTranslationBridge::Configuration configuration = *m_bridge->taskConfiguration();
    std::shared_ptr<Platform::OnDeviceTranslationSession> session;
    if (Platform::OnDeviceTranslation* translator = Platform::Services::get<Platform::OnDeviceTranslation>();
        translator && translator->isAvailable())
        session = translator->makeSession(configuration.source, configuration.target);
    else
        session = std::make_shared<UnavailableSession>();
    // The task finishes on its own; run() empties the configuration, so this fires once per request.
    QCoro::Task<> task = m_bridge->run(std::move(session));
}

QWidget* TranslationBridgeView::createHostWindow(OnDeviceTranslationBridge* bridge)
{
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                                            | Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint);
    window->setObjectName(QStringLiteral("translationBridgeWindow"));
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing the window only hides it, so the view inside stays connected to the bridge.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowOpacity(0.0);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TranslationBridgeView(bridge, window));
    window->setGeometry(-20000, -20000, 1, 1);
    return window;
}
#include "moc_TranslationBridgeView.cpp"
