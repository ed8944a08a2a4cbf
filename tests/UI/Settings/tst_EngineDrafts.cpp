// The engine drafts between the text fields and the preferences, on a manual clock over a keyring
// that counts its calls: what is written when, what is never written, and a keyring that refuses.
#include "App/AppSettings.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/Settings/EngineDrafts.h"
#include "Util/UserDefaults.h"

#include "support/PreferencesSandbox.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString keyItem = QStringLiteral("qx.openAIKey");

// The in-memory keyring, counting every call that reaches it.
class CountingSecretStore final : public Platform::SecretStore {
public:
    explicit CountingSecretStore(std::shared_ptr<Platform::MemorySecretStore> inner)
        : memory(std::move(inner))
    {
    }
    // The comma operator counts the call first and then returns the inner store's result, so a
    // write that the keyring refuses is counted too.
    Result add(const QString& s, const QString& a, const QByteArray& d) override { return ++writes, memory->add(s, a, d); }
    Result update(const QString& s, const QString& a, const QByteArray& d) override
    {
        return ++writes, memory->update(s, a, d);
    }
    // Reads are passed on uncounted, so loading a key never looks like a write.
    Result read(const QString& s, const QString& a, bool i) override { return memory->read(s, a, i); }
    Result remove(const QString& s, const QString& a) override { return ++writes, memory->remove(s, a); }

    // Open to the tests, which use it to inspect items and to set up failures without going
    // through the counter.
    std::shared_ptr<Platform::MemorySecretStore> memory;
    int writes = 0;
};

} // namespace

// Text goes from a setter into a draft, and from there into AppSettings when the delay runs out or
// flush() is called. The tests watch both ends: m_written records the preference changes that
// AppSettings announces, and m_keyring counts the writes that reach the keyring. Time passes only
// when a test advances m_clock, so the delay can be checked to the millisecond.
class tst_EngineDrafts : public QObject {
    Q_OBJECT

    std::shared_ptr<CountingSecretStore> m_keyring;
    std::shared_ptr<ManualUiClock> m_clock;
    // Every preference write, by name, in order.
    QStringList m_written;

    AppSettings& settings() { return AppSettings::shared(); }

    // Loads the drafts first and then clears both records, so a test sees only what happens after
    // the form has been filled.
    std::unique_ptr<EngineDrafts> drafts()
    {
        auto d = std::make_unique<EngineDrafts>(settings(), m_clock);
        d->load();
        m_keyring->writes = 0;
        m_written.clear();
        return d;
    }

private Q_SLOTS:
    void init()
    {
        auto memory = PreferencesSandbox::reset();
        m_keyring = std::make_shared<CountingSecretStore>(memory);
        // The counting store must be installed before the settings are reloaded, because the
        // reload reads the key through the installed store. The old key is placed directly in the
        // inner memory and so is not counted.
        Platform::Services::install<Platform::SecretStore>(m_keyring);
        PreferencesSandbox::setKeychainItem(*memory, keyItem, QStringLiteral("sk-old"));
        settings().reloadFromDefaults();
        QCOMPARE(settings().openAIKey(), QStringLiteral("sk-old"));
        m_clock = std::make_shared<ManualUiClock>();
        m_written.clear();
        // Connected after the reload, so changes announced while loading are not recorded as
        // writes.
        connect(&settings(), &AppSettings::changed, this, [this](const QString& name) { m_written << name; });
    }
    // The shared settings outlive each test. Without this, the connections would pile up and a
    // later test would record every change several times.
    void cleanup() { disconnect(&settings(), nullptr, this, nullptr); }

    void openingWritesNothing()
    {
        auto d = drafts();
        // Even with a write scheduled, the delay expired and an explicit flush, drafts equal to
        // the stored values write nothing.
        d->schedule();
        m_clock->advance(1000);
        d->flush();
        QCOMPARE(m_written, QStringList());
        QCOMPARE(m_keyring->writes, 0);
    }

    void aBurstWritesOnceAfterTheLastKeystroke()
    {
        auto d = drafts();
        // The keystrokes come at 0, 100, 200 and 300 ms, and the loop ends at 400. Each one
        // restarts the 250 ms delay, so the write is due at 550: nothing at 549, one write a
        // millisecond later. A delay counted from the first keystroke would have fired at 250,
        // with a half-typed name.
        for (const char* typed : {"g", "gp", "gpt", "gpt-5"}) {
            d->setModel(typed);
            m_clock->advance(100);
        }
        QCOMPARE(m_written, QStringList());
        m_clock->advance(149);
        QCOMPARE(m_written, QStringList());
        m_clock->advance(1);
        QCOMPARE(m_written, QStringList{"openAIModel"});
        QCOMPARE(UserDefaults::standard().stringValue("qx.openAIModel"), QStringLiteral("gpt-5"));
        QCOMPARE(m_keyring->writes, 0);
    }

    void returnFlushesAndThePendingWriteDoesNothing()
    {
        auto d = drafts();
        d->setBaseURL(QStringLiteral("  http://localhost:11434/v1 "));
        d->setGlossary(QStringLiteral(" a = b "));
        QVERIFY(d->hasPendingWrite());
        d->flush();
        QVERIFY(!d->hasPendingWrite());
        // One flush writes both changed drafts, each once, and leaves unchanged fields out.
        QCOMPARE(m_written, (QStringList{"openAIBaseURL", "glossary"}));
        // Stored as typed, spaces kept.
        QCOMPARE(settings().openAIBaseURL(), QStringLiteral("  http://localhost:11434/v1 "));
        QCOMPARE(UserDefaults::standard().stringValue("qx.llmGlossary"), QStringLiteral(" a = b "));
        // Passes the moment when the delayed write would have run. The flush has already done the
        // work, so no third write appears and no timer remains.
        m_clock->advance(1000);
        QCOMPARE(m_written.size(), 2);
        QCOMPARE(m_clock->pendingCount(), 0);
    }

    void keyWritesGoToTheKeyringAndAnEmptyKeyRemovesIt()
    {
        auto d = drafts();
        d->setAPIKey(QStringLiteral(" sk-new "));
        m_clock->advance(250);
        QCOMPARE(PreferencesSandbox::keychainItem(*m_keyring->memory, keyItem), QStringLiteral(" sk-new "));
        QVERIFY(m_keyring->writes > 0);
        d->setAPIKey(QString());
        m_clock->advance(250);
        // Clearing the field removes the item itself, so the keyring reports no value instead of
        // an empty one.
        QCOMPARE(PreferencesSandbox::keychainItem(*m_keyring->memory, keyItem), std::nullopt);
        QCOMPARE(settings().openAIKey(), QString());
        // Typing the same text back leaves nothing to write: the keyring hears nothing more.
        const int writes = m_keyring->writes;
        // The draft goes from empty to "x" and back before the delay ends. What counts is the
        // difference from the stored value at the time of writing, not the fact that something was
        // typed.
        d->setAPIKey(QStringLiteral("x"));
        d->setAPIKey(QString());
        m_clock->advance(250);
        d->flush();
        QCOMPARE(m_keyring->writes, writes);
    }

    void aRefusedKeyIsReportedKeptAsADraftAndTriedAgain()
    {
        auto d = drafts();
        QSignalSpy failures(d.get(), &EngineDrafts::keyFailureChanged);
        // The keyring already holds "sk-old", so replacing the key goes through an update, and
        // that is the operation made to fail.
        m_keyring->memory->failOperation(Platform::MemorySecretStore::Operation::Update, QStringLiteral("the keyring is locked"));
        d->setAPIKey(QStringLiteral("sk-new"));
        d->flush();
        QCOMPARE(d->keyFailure(), QStringLiteral("the keyring is locked"));
        QCOMPARE(failures.size(), 1);
        // Neither the store nor the keyring took the new key.
        QCOMPARE(settings().openAIKey(), QStringLiteral("sk-old"));
        QCOMPARE(PreferencesSandbox::keychainItem(*m_keyring->memory, keyItem), QStringLiteral("sk-old"));
        QVERIFY(!m_written.contains("openAIKey"));

        m_keyring->memory->clearFailures();
        // Nothing is typed in between. The refused key is still a draft that differs from the
        // stored one, so another flush is enough to try it again.
        d->flush();
        QCOMPARE(d->keyFailure(), std::nullopt);
        // One signal when the failure appeared and one when it was cleared.
        QCOMPARE(failures.size(), 2);
        QCOMPARE(settings().openAIKey(), QStringLiteral("sk-new"));
        QCOMPARE(PreferencesSandbox::keychainItem(*m_keyring->memory, keyItem), QStringLiteral("sk-new"));
    }
};

QTEST_GUILESS_MAIN(tst_EngineDrafts)
#include "tst_EngineDrafts.moc"
