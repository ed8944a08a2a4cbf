#pragma once

#include "UI/DesignSystem/UiClock.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class AppSettings;

// The edited copies of the custom endpoint's settings (base address, model, API key and, where
// the view shows it, the glossary) between the text fields and the preferences. Typing changes
// only the drafts; they reach the preferences 250 ms after the last change, or at once on
// flush(). A flush writes only the values that differ from the stored ones, exactly as typed,
// so an unchanged key never touches the keyring. When the keyring refuses the key, the stored
// key stays the old one, keyFailure() says why, and the next flush tries again.
class EngineDrafts : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 debounceMs = 250;
    // The hosts an endpoint may be tested on without a key, as typed.
    static const QStringList& keylessHosts();

    explicit EngineDrafts(AppSettings& settings, std::shared_ptr<UiClock> clock = UiClock::system(),
                          bool withGlossary = true, QObject* parent = nullptr);
    ~EngineDrafts() override;

    // Copies the stored values into the drafts; schedules nothing.
    void load();
    // Restarts the wait after which the drafts are written.
    void schedule();
    // Writes every draft that differs from its stored value, now, and drops the pending write.
    void flush();
    bool hasPendingWrite() const;

    QString baseURL() const { return m_baseURL; }
    QString model() const { return m_model; }
    QString apiKey() const { return m_apiKey; }
    QString glossary() const { return m_glossary; }
    // Each changes its draft and, when it changed, schedules the write.
    void setBaseURL(const QString& value);
    void setModel(const QString& value);
    void setAPIKey(const QString& value);
    void setGlossary(const QString& value);

    // Whether the drafts can be tested: a model, a base address with a host, and a key unless
    // that host is one of the keyless ones (each draft trimmed).
    bool testAllowed() const;
    static bool testAllowed(const QString& baseURL, const QString& key, const QString& model);

    // The keyring's reason for refusing the last key written; none once a write succeeded.
    std::optional<QString> keyFailure() const { return m_keyFailure; }

Q_SIGNALS:
    // A draft changed (from a setter or load()).
    void draftsChanged();
    void keyFailureChanged();

private:
    void setDraft(QString& draft, const QString& value);

    AppSettings& m_settings;
    std::shared_ptr<UiClock> m_clock;
    bool m_withGlossary;
    std::shared_ptr<UiClock::Pending> m_pending;
    QString m_baseURL;
    QString m_model;
    QString m_apiKey;
    QString m_glossary;
    std::optional<QString> m_keyFailure;
};
