/*
 * Holds edited endpoint settings apart from the stored ones and writes them after a pause in
 * typing. Each setter goes through setDraft(), which restarts one shared timer, and flush()
 * compares every draft with its stored value. load() must run before the first flush, or the empty
 * drafts would count as edits.
 */
#include "UI/Settings/EngineDrafts.h"

#include "App/AppSettings.h"
#include "Translate/Engines/ChatEndpointClient.h"

#include <QNetworkAccessManager>
#include <QUrl>

const QStringList& EngineDrafts::keylessHosts()
{
    static const QStringList hosts{QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("::1"),
                                   QStringLiteral("[::1]")};
    return hosts;
}

EngineDrafts::EngineDrafts(AppSettings& settings, std::shared_ptr<UiClock> clock, bool withGlossary, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_clock(std::move(clock))
    , m_withGlossary(withGlossary)
{
}

// The scheduled callback captures `this`, so it must not outlive the object. Drafts still waiting
// are not written here; an owner that wants them kept calls flush() first.
EngineDrafts::~EngineDrafts()
{
    if (m_pending)
        m_pending->cancel();
}

void EngineDrafts::load()
{
    m_baseURL = m_settings.openAIBaseURL();
    m_model = m_settings.openAIModel();
    m_apiKey = m_settings.openAIKey();
    if (m_withGlossary)
        m_glossary = m_settings.glossary();
    Q_EMIT draftsChanged();
}

void EngineDrafts::schedule()
{
    if (m_pending)
        m_pending->cancel();
    m_pending = m_clock->schedule(debounceMs, [this] {
        // Dropped before flush(), which would otherwise cancel the entry that is just running.
        m_pending.reset();
        flush();
    });
}

bool EngineDrafts::hasPendingWrite() const
{
    return m_pending && !m_pending->isCancelled();
}

void EngineDrafts::flush()
{
    if (m_pending) {
        m_pending->cancel();
        m_pending.reset();
    }
    if (m_baseURL != m_settings.openAIBaseURL())
        m_settings.setOpenAIBaseURL(m_baseURL);
    if (m_model != m_settings.openAIModel())
        m_settings.setOpenAIModel(m_model);
    // A key the keyring refused stays a draft that differs from the stored key, so the next
    // flush tries it again.
    if (m_apiKey != m_settings.openAIKey()) {
        const std::optional<QString> failure = m_settings.saveOpenAIKey(m_apiKey);
        // Compared first, so repeated refusals with the same reason emit no further signal.
        if (failure != m_keyFailure) {
            m_keyFailure = failure;
            Q_EMIT keyFailureChanged();
        }
    } else if (m_keyFailure) {
        // The key the keyring holds is the one in the field again.
        m_keyFailure.reset();
        Q_EMIT keyFailureChanged();
    }
    if (m_withGlossary && m_glossary != m_settings.glossary())
        m_settings.setGlossary(m_glossary);
}

// Setting an equal value neither emits nor restarts the wait.
void EngineDrafts::setDraft(QString& draft, const QString& value)
{
    if (draft == value)
        return;
    draft = value;
    Q_EMIT draftsChanged();
    schedule();
}

void EngineDrafts::setBaseURL(const QString& value)
{
    setDraft(m_baseURL, value);
}

void EngineDrafts::setModel(const QString& value)
{
    setDraft(m_model, value);
}

void EngineDrafts::setAPIKey(const QString& value)
{
    setDraft(m_apiKey, value);
}

void EngineDrafts::setGlossary(const QString& value)
{
    setDraft(m_glossary, value);
}

bool EngineDrafts::testAllowed() const
{
    return testAllowed(m_baseURL, m_apiKey, m_model);
}

bool EngineDrafts::testAllowed(const QString& baseURL, const QString& key, const QString& model)
{
    if (model.trimmed().isEmpty())
        return false;
    const QString base = baseURL.trimmed();
    const QUrl url(base);
    // An address without a scheme fails here: QUrl reads "example.com/v1" as a path with no host.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    return !key.trimmed().isEmpty() || keylessHosts().contains(ChatEndpointClient::rawHost(base));
}
#include "moc_EngineDrafts.cpp"
