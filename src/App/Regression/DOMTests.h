#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {
class CdpPage;
}

// A failure of the page harness itself: a script that threw, a value with no plain form, a reply
// that is not what the caller reads, a browser that could not be had, or a call out of order.
class DOMTestsError : public std::exception {
public:
    explicit DOMTestsError(QString description);

    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
};

// The regression suite's page harness: the fixture page in headless Chromium, driven through the
// product's own DevTools client. One browser per harness object, started at the first
// setupPage and registered for the suite's clean-up, so it ends on every way out of a run.
//
// The browser's only network is the harness's page server on 127.0.0.1, set as its proxy, with
// every host name mapped to "not found": the fixture page is served at fixtureAddress(), every
// tunnel (https) is refused with 403 and everything else (the browser's own update and account
// calls, favicons, a page's fetches) gets 404. Nothing the browser asks for is resolved in DNS or
// leaves the machine.
//
// Scripts run in the page's main world, where the tests read the page's own globals (`clicks`,
// `oldButton`) beside the page object. Main thread only; every call is awaited before the next.
class DOMTests {
public:
    static inline const QString fixtureHost = QStringLiteral("page.veltora-fixtures.invalid");
    static inline const QString fixtureEmail = QStringLiteral("reader@veltora-fixtures.invalid");
    static QString fixtureAddress(); // "http://<fixtureHost>/test"
    // The fixture document, UTF-8: ten elements in the body and its own small script.
    static QByteArray fixturePage();

    static constexpr int pageWidth = 1000;
    static constexpr int pageHeight = 700;

    DOMTests();
    // Ends the browser and removes its folder.
    ~DOMTests();
    DOMTests(const DOMTests&) = delete;
    DOMTests& operator=(const DOMTests&) = delete;

    // A fresh fixture page in a new tab (the previous tab is closed, with its globals), with a
    // 1000 × 700 viewport at scale 1, once the page's load event has fired. A page that never
    // loads keeps it waiting: the runner's deadline ends the run.
    QCoro::Task<> setupPage();

    // setupPage, then the page's blocks collected for a new ticket, translated in replace mode
    // with the prefix "译" and the toolbar shown. Gives the ticket; none when the collection
    // already recorded its failure.
    QCoro::Task<std::optional<QString>> setupTranslatedPageWithToolbar();

    // The completion value of `script` in the current page: text, number, Boolean, list or
    // object; null for null; none for undefined. Throws DOMTestsError with the exception's text
    // when the script throws, and for a value with no plain form (function, symbol, bigint, node).
    QCoro::Task<std::optional<QJsonValue>> eval(QString script);

    // The script's value read as JSON text of an object.
    QCoro::Task<QJsonObject> object(QString script);

    // What the toolbar render brings the toolbar to, from the process's arguments.
    struct ToolbarRequest {
        struct Status {
            QString phase;
            QString text;
            QString detail;
            bool operator==(const Status&) const = default;
        };
        // Pushed before the snapshot: the first --status that has a phase after it.
        std::optional<Status> status;
        // --minimized; it wins over --expanded.
        bool minimized = false;
        // --expanded without --minimized: the site switch takes the keyboard focus.
        bool focusSiteSwitch = false;
    };
    static ToolbarRequest toolbarRequest(const QStringList& arguments, bool expanded);

    // The in-page toolbar drawn on the fixture page and written as a PNG of the toolbar's window
    // (1000 × 430, or 360 wide when narrow). Reads --status and --minimized from the process's
    // arguments.
    QCoro::Task<> renderToolbar(QString path, bool expanded, bool narrow);
    // The toolbar on the current page as the render shows it: the page's texts collected and
    // translated in place with fake translations ("译：" and the text), the bar shown, then the
    // request's status pushed and the bar minimised or its site switch focused.
    QCoro::Task<> drawToolbar(ToolbarRequest request);
    // The current page as the toolbar's window shows it: the viewport becomes `width` × 430, and
    // after 250 ms for the layout its picture is written as PNG to `path`, in place.
    QCoro::Task<> writeSnapshot(QString path, int width);

    // Requests the page server did not serve, oldest first, as "<method> <target>".
    QStringList refusedRequests() const;
    // The browser's process, 0 while none runs.
    qint64 browserProcessId() const;
    // The folder that holds the browser's profile ("profile") and temporary files ("tmp");
    // empty before the browser starts.
    QString workFolder() const;
    // The browser's TMPDIR: a short name in /tmp linking to "tmp" in the work folder (a Unix
    // socket's path must stay short); empty before the browser starts.
    QString browserTemporaryFolder() const;

    // Ends the browser now (its pipe closed, killed when it lingers) and removes its folder. The
    // next setupPage starts a new one.
    void endBrowser();

    // The suite's page tests (phase 3), each on a fresh page of its own. They report through the
    // suite's log; a script that throws or a reply that is not a JSON object ends the run. A reply
    // without an entry a test cannot go on without records "Expected non-nil" and ends that test.
    QCoro::Task<> testRestorePreservesElementsListenersAndFormState();
    QCoro::Task<> testModesNeverAccumulateTranslatedText();
    QCoro::Task<> testDynamicTextAndFailedRequestAreRetried();
    QCoro::Task<> testBlurLearningModeAndRestore();
    QCoro::Task<> testToolbarMinimizeExpandAndHide();
    QCoro::Task<> testReopenTranslatedPagePreservesEntries();
    QCoro::Task<> testToolbarModesCloseAndPendingResponse();
    QCoro::Task<> testToolbarQuickCommandsAndLiveUpgrade();
    QCoro::Task<> testToolbarTargetLanguageAndStaleResponses();
    QCoro::Task<> testTranslationStatusOwnsRequestAndShowsRealCompletion();

    // Test-only: every script of every harness passes through `filter` before it runs (an empty
    // one restores the scripts as built), so a test can break one rule of the page object or of a
    // reply and see which page tests notice. Main thread only.
    static void setScriptFilterForTesting(std::function<QString(const QString&)> filter);

    struct State;

private:
    static QCoro::Task<> releaseObjects(std::shared_ptr<Platform::CdpPage> page);

    std::shared_ptr<State> m_state;
};
