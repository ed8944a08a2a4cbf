/*
 * Drives the on-device translation bridge and its view against a fake platform translator. A test
 * hands the bridge a pending request and then a configuration; the configuration makes the view
 * open a session, with which the bridge translates the texts and calls the request's callback. The
 * callback records into an Answer, whose call count shows that each request is answered once, on
 * success and on failure. The fake is installed as the platform service before each test and
 * removed afterwards.
 */
#include "support/LogCapture.h"

#include "Platform/Fakes/FakeOnDeviceTranslation.h"
#include "Platform/Services.h"
#include "Translate/Engines/OnDeviceTranslationBridge.h"
#include "UI/Shell/TranslationBridgeView.h"

#include <QTest>

using Platform::FakeOnDeviceTranslation;
using Platform::OnDeviceTranslation;

namespace {

// Holds what the latest call delivered; calls keeps the total, so a second answer is noticed even
// if it repeats the first.
struct Answer {
    int calls = 0;
    QStringList translations;
    QString error;
};

// The callback writes through a reference, so the Answer has to be alive whenever the bridge calls
// it. Rethrowing is how the type behind an exception_ptr is recovered; only
// OnDeviceTranslationError is expected, and anything else would leave the callback as an
// exception.
OnDeviceTranslationBridge::Pending pendingFor(const QStringList& texts, Answer& answer)
{
    return {texts, [&answer](QStringList translations, std::exception_ptr error) {
                ++answer.calls;
                answer.translations = translations;
                if (error) {
                    try {
                        std::rethrow_exception(error);
                    } catch (const Platform::OnDeviceTranslationError& failure) {
                        answer.error = failure.description();
                    }
                }
            }};
}

} // namespace

class TestTranslationBridge : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeOnDeviceTranslation> m_fake;

private Q_SLOTS:
    void init()
    {
        m_fake = std::make_shared<FakeOnDeviceTranslation>();
        Platform::Services::install<OnDeviceTranslation>(m_fake);
        LogCapture::clear();
    }
    // Also runs after the "no translator" row, which has already removed the service itself.
    void cleanup() { Platform::Services::uninstall<OnDeviceTranslation>(); }

    void firingWithNothingPendingOnlyLogs()
    {
        OnDeviceTranslationBridge bridge;
        QCoro::Task<> task = bridge.run(m_fake->makeSession(QStringLiteral("en"), QStringLiteral("es")));
        QCOMPARE(bridge.generation(), 0);
        QVERIFY(LogCapture::takeMessages().contains(QStringLiteral("translationTask fired with no pending request")));
        QVERIFY(m_fake->calls().isEmpty());
    }

    // The view opens a session when a configuration is published and the bridge serves the
    // pending request with it, numbering the texts by position.
    void viewServesThePendingRequest()
    {
        OnDeviceTranslationBridge bridge;
        TranslationBridgeView view(&bridge);
        m_fake->setTranslator([](const QList<FakeOnDeviceTranslation::Request>& requests) {
            QList<FakeOnDeviceTranslation::Response> responses;
            for (const auto& request : requests)
                responses.append({request.sourceText.toUpper(), request.clientIdentifier});
            // Reversed on purpose: the result can come out in input order only if the bridge
            // matches responses by clientIdentifier, "0" for uno and "1" for dos, and not by their
            // place in the list.
            std::reverse(responses.begin(), responses.end());
            return responses;
        });
        Answer answer;
        // The request has to be in place before the configuration is published, because the
        // session that opens then looks for it.
        bridge.setPending(pendingFor({QStringLiteral("uno"), QStringLiteral("dos")}, answer));
        bridge.setTaskConfiguration(OnDeviceTranslationBridge::Configuration{QStringLiteral("es"), QStringLiteral("en")});

        QTRY_COMPARE(answer.calls, 1);
        QCOMPARE(answer.translations, (QStringList{QStringLiteral("UNO"), QStringLiteral("DOS")}));
        QCOMPARE(bridge.generation(), 1);
        QVERIFY(!bridge.hasPending());
        QVERIFY(!bridge.taskConfiguration());
        QCOMPARE(m_fake->sessionsOpened(), 1);
        QCOMPARE(m_fake->calls().first().at(1).clientIdentifier, QStringLiteral("1"));
        // Leaves time for a second session or answer to turn up before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(answer.calls, 1);
    }

    void everyFailureAnswersOnce_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("preparing") << 0;
        QTest::newRow("translating") << 1;
        QTest::newRow("no translator") << 2;
    }

    // Failures 0 and 1 are scripted in the fake; 2 removes the service before the view exists, so
    // there is no session to open. All three must reach the callback with no translations and the
    // same opening words, and generation advances to 1 just as it does on success.
    void everyFailureAnswersOnce()
    {
        QFETCH(int, failure);
        const auto error = std::make_exception_ptr(Platform::OnDeviceTranslationError(QStringLiteral("broken")));
        if (failure == 0)
            m_fake->setPrepareError(error);
        else if (failure == 1)
            m_fake->setTranslationError(error);
        else
            Platform::Services::uninstall<OnDeviceTranslation>();

        OnDeviceTranslationBridge bridge;
        TranslationBridgeView view(&bridge);
        Answer answer;
        bridge.setPending(pendingFor({QStringLiteral("uno")}, answer));
        bridge.setTaskConfiguration(OnDeviceTranslationBridge::Configuration{QStringLiteral("es"), QStringLiteral("en")});
        QTRY_COMPARE(answer.calls, 1);
        QVERIFY(answer.translations.isEmpty());
        QVERIFY2(answer.error.startsWith(QStringLiteral("The offline translator failed: ")), qPrintable(answer.error));
        QCOMPARE(bridge.generation(), 1);
    }

    void hostWindowIsOneInvisiblePointOffScreen()
    {
        OnDeviceTranslationBridge bridge;
        // The caller owns the returned window. It is declared after the bridge and so destroyed
        // first, while the bridge its view points to still exists.
        std::unique_ptr<QWidget> window(TranslationBridgeView::createHostWindow(&bridge));
        QCOMPARE(window->geometry(), QRect(-20000, -20000, 1, 1));
        QVERIFY(window->testAttribute(Qt::WA_TransparentForMouseEvents));
        auto* view = window->findChild<TranslationBridgeView*>();
        QVERIFY(view);
        QCOMPARE(view->bridge(), &bridge);
        QCOMPARE(view->size(), QSize(1, 1));
    }
};

// Widgets are created here, so the full GUI application is needed.
QTEST_MAIN(TestTranslationBridge)
#include "tst_TranslationBridge.moc"
