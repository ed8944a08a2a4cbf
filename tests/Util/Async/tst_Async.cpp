/*
 * Checks cancellation tokens, cancellable waits, timeouts, the concurrent map and progress
 * delivery on a running Qt event loop, with a loopback server standing in for the network. A test
 * usually builds a task, lets a timer or another coroutine interfere, then drives the task to its
 * end through awaitTask or outcomeOf, which turns the exception that ends a task into plain
 * values. Upper time limits prove that a long sleep was cut short; lower ones prove that a wait
 * was not. The current language and the shared progress sink outlive a single test, so the tests
 * that change them set them back before their final checks.
 */
#include "Util/Async/Async.h"
#include "Util/Localization.h"
#include "Util/TranslateProgress.h"

#include "support/AwaitTask.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

namespace {

// A loopback HTTP server that either answers every request with a small body or keeps the
// connection open without a word.
class LoopbackServer : public QObject {
public:
    // Listening without a port number lets the system pick a free one, so url() is only meaningful
    // after construction. A failed QVERIFY here leaves the constructor and marks the test as
    // failed, but does not stop the calling test.
    explicit LoopbackServer(bool answers)
        : m_answers(answers)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // drained until it returns null.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::disconnected, this, [this] { ++disconnections; });
                // A silent server still counts the connection and its end, which is how a test
                // sees that the client hung up.
                if (!m_answers)
                    continue;
                // The socket is its own context object, so this handler goes away together with
                // the socket.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
                                  "Connection: close\r\n\r\nhello");
                    // disconnectFromHost() closes only after the pending bytes are written, so the
                    // reply is not cut off. The five bytes of "hello" match the Content-Length
                    // above.
                    socket->disconnectFromHost();
                });
            }
        });
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/path").arg(m_server.serverPort())); }

    int connections = 0;
    int disconnections = 0;

private:
    QTcpServer m_server;
    bool m_answers;
};

// How a task ended. Both fields at their defaults mean success; at most one of them is set by
// outcomeOf.
struct Outcome {
    bool cancelled = false;
    QString error;
};

// Runs the task to its end and reports how it ended instead of throwing. The result value is
// dropped, so tests that need it call awaitTask directly.
template <typename T>
Outcome outcomeOf(QCoro::Task<T>& task)
{
    Outcome outcome;
    // The first matching handler wins, so the two specific types must come before std::exception
    // to be told apart from ordinary errors.
    try {
        TestSupport::awaitTask(task);
    } catch (const CancellationError&) {
        outcome.cancelled = true;
    } catch (const TimeoutError& error) {
        // The limit becomes part of the text: 1.5 seconds gives "timeout 1.5", which cannot be
        // confused with the "boom" of a failing operation.
        outcome.error = QStringLiteral("timeout ") + QString::number(error.seconds());
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}

// The parameters are taken by value because a coroutine keeps them in its own frame; references
// could dangle once the lambda that called it has returned.
QCoro::Task<int> sleepThenReturn(int value, std::chrono::milliseconds delay, RequestContext context)
{
    // A cancelled token makes this wait throw CancellationError, so the value below is returned
    // only after the full delay.
    co_await sleepFor(delay, context.token);
    co_return value;
}

// The co_await makes this a coroutine, so the error is stored in the task and reaches whoever
// awaits it, not the code that called the function.
QCoro::Task<int> sleepThenThrow(std::chrono::milliseconds delay, RequestContext context)
{
    co_await sleepFor(delay, context.token);
    throw std::runtime_error("boom");
}

// Finishes at once: drives withTimeout's deadline without waiting for it.
QCoro::Task<> immediateSleeper(std::chrono::nanoseconds, CancelToken token)
{
    // With a cancelled token it ends in CancellationError, just as sleepFor does.
    token.throwIfCancelled();
    co_return;
}

// Handles this thread's events until the condition holds or the time is up. It does not report
// which of the two happened, so callers check the condition again afterwards.
void spinUntil(const std::function<bool()>& condition, int milliseconds = 2000)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested first, so one that already holds returns without handling any event.
    while (!condition() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending.
class TestAsync : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The registration object owns the callback's place on the token: destroying it or calling
    // reset() takes the callback off.
    void cancelTokenCallbacks()
    {
        CancelToken token;
        int direct = 0;
        int dropped = 0;
        // The handle must be kept in a variable, since a discarded one would end the registration
        // at once.
        CancelRegistration kept = token.onCancel([&] { ++direct; });
        {
            CancelRegistration ended = token.onCancel([&] { ++dropped; });
        }
        CancelRegistration reset = token.onCancel([&] { ++dropped; });
        reset.reset();
        // Three callbacks were registered; one left with its scope and one by reset(), so one
        // remains.
        QCOMPARE(token.registrationCount(), 1);

        token.cancel();
        // The second cancel must have no effect: direct stays at 1.
        token.cancel();
        QCOMPARE(direct, 1);
        QCOMPARE(dropped, 0);
        QVERIFY(token.isCancelled());
        QVERIFY_THROWS_EXCEPTION(CancellationError, token.throwIfCancelled());

        // Registering on a cancelled token runs the callback at once.
        int late = 0;
        CancelRegistration after = token.onCancel([&] { ++late; });
        QCOMPARE(late, 1);

        // Copies share one state.
        CancelToken fresh;
        CancelToken copy = fresh;
        copy.cancel();
        QVERIFY(fresh.isCancelled());
    }

    // Cancellation flows from parent to child, never upwards, and a child occupies one
    // registration on its parent for as long as it lives.
    void childTokens()
    {
        CancelToken parent;
        {
            CancelToken child = parent.makeChild();
            CancelToken grandchild = child.makeChild();
            // The grandchild is registered on the child, not here, so the parent counts 1 and not
            // 2.
            QCOMPARE(parent.registrationCount(), 1);
            child.cancel();
            QVERIFY(grandchild.isCancelled());
            QVERIFY(!parent.isCancelled());
        }
        // A child that is gone is no longer registered on its parent.
        QCOMPARE(parent.registrationCount(), 0);

        CancelToken second = parent.makeChild();
        parent.cancel();
        QVERIFY(second.isCancelled());
        // A child made from a cancelled parent starts out cancelled, so late work cannot slip past
        // an earlier cancel.
        QVERIFY(parent.makeChild().isCancelled());
    }

    // With a context object the callback is queued to that object's thread, here the test's own,
    // whichever thread calls cancel().
    void contextCallbacksArePostedToTheirThread()
    {
        CancelToken token;
        QObject context;
        int runs = 0;
        QThread* ranOn = nullptr;
        CancelRegistration registration = token.onCancel(&context, [&] {
            ++runs;
            ranOn = QThread::currentThread();
        });
        // The lambda holds a copy of the token, which shares the state of the original. It is
        // mutable because cancel() is called on that copy.
        std::thread canceller([token]() mutable { token.cancel(); });
        // After the join, cancel() has certainly returned, so a count of 0 below shows that the
        // callback is still waiting in the event queue.
        canceller.join();
        QCOMPARE(runs, 0); // never inside cancel()
        spinUntil([&] { return runs > 0; });
        QCOMPARE(runs, 1);
        QCOMPARE(ranOn, QThread::currentThread());

        // A registration that ends between the cancel and the delivery is not reached.
        CancelToken second;
        int late = 0;
        CancelRegistration gone = second.onCancel(&context, [&] { ++late; });
        second.cancel();
        // At this point the delivery is already queued; ending the registration must still stop it
        // when the events are handled.
        gone.reset();
        QCoreApplication::processEvents();
        QCOMPARE(late, 0);
    }

    void sleepEndsEarlyWhenCancelled()
    {
        CancelToken token;
        QElapsedTimer clock;
        clock.start();
        // The timer can fire only while events are handled, which happens inside outcomeOf, so the
        // sleep is already under way when the cancel comes.
        QTimer::singleShot(20, [token]() mutable { token.cancel(); });
        auto task = sleepFor(10s, token);
        QVERIFY(outcomeOf(task).cancelled);
        QVERIFY(clock.elapsed() < 2000);

        // The same token is still cancelled, so this sleep must end without waiting for its ten
        // seconds.
        auto already = sleepFor(10s, token);
        QVERIFY(outcomeOf(already).cancelled);

        CancelToken untouched;
        clock.restart();
        auto full = sleepFor(30ms, untouched);
        QVERIFY(!outcomeOf(full).cancelled);
        // The other direction: without a cancel the sleep must not end early.
        QVERIFY(clock.elapsed() >= 30);
    }

    // Cancelling must do more than end the wait: the request itself has to be aborted and the
    // connection closed.
    void replyIsAbortedWhenCancelled()
    {
        LoopbackServer silent(false);
        QNetworkAccessManager manager;
        // Without this a proxy set on the system could receive the loopback requests.
        manager.setProxy(QNetworkProxy::NoProxy);
        CancelToken token;
        // ReplyPtr owns the reply while awaitReply gets only the raw pointer, so the reply has to
        // outlive the task.
        ReplyPtr reply(manager.get(QNetworkRequest(silent.url())));
        QTimer::singleShot(30, [token]() mutable { token.cancel(); });
        auto task = awaitReply(reply.get(), token);
        QVERIFY(outcomeOf(task).cancelled);
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // The server learns of the closed connection through events of its own, some time after
        // the client's abort, so the count cannot be checked right away.
        spinUntil([&] { return silent.disconnections > 0; });
        QCOMPARE(silent.disconnections, 1);

        // Cancelled before the wait: the request is dropped at once.
        ReplyPtr second(manager.get(QNetworkRequest(silent.url())));
        auto early = awaitReply(second.get(), token);
        QVERIFY(outcomeOf(early).cancelled);
        QVERIFY(second->isFinished());
    }

    void replyOutcomesWithoutCancellation()
    {
        LoopbackServer server(true);
        // It never answers, so the second request is still open when the abort comes.
        LoopbackServer silent(false);
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        CancelToken token;

        ReplyPtr answered(manager.get(QNetworkRequest(server.url())));
        auto task = awaitReply(answered.get(), token);
        const Outcome outcome = outcomeOf(task);
        QVERIFY(!outcome.cancelled);
        QVERIFY(outcome.error.isEmpty());
        QCOMPARE(answered->error(), QNetworkReply::NoError);
        QCOMPARE(answered->readAll(), QByteArray("hello"));

        // A reply aborted by someone else is the reply's own error, not our cancellation.
        ReplyPtr aborted(manager.get(QNetworkRequest(silent.url())));
        // With the reply as its context, the timer does nothing if the reply is gone before it
        // fires.
        QTimer::singleShot(20, aborted.get(), [&] { aborted->abort(); });
        auto other = awaitReply(aborted.get(), token);
        QVERIFY(!outcomeOf(other).cancelled);
        // This is the same error code that a cancelled wait leaves on its reply, so the code alone
        // cannot tell the two cases apart; the state of the token can.
        QCOMPARE(aborted->error(), QNetworkReply::OperationCanceledError);
        QVERIFY(!token.isCancelled());
    }

    // Operations register on the token while they wait; once they have ended, cancelling the
    // token must reach none of their timers, replies or children.
    void endedOperationsLeaveNothingOnTheToken()
    {
        CancelToken token;
        const RequestContext context{token, {}};
        LoopbackServer server(true);
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);

        auto sleep = sleepFor(5ms, token);
        TestSupport::awaitTask(sleep);

        ReplyPtr reply(manager.get(QNetworkRequest(server.url())));
        auto request = awaitReply(reply.get(), token);
        TestSupport::awaitTask(request);
        // The reply is destroyed while the token lives on, so a registration left behind would act
        // on a dead object when the token is cancelled.
        reply.reset();

        auto timed = withTimeout(
            5.0, [](RequestContext ctx) { return sleepThenReturn(7, 5ms, ctx); }, context);
        QCOMPARE(TestSupport::awaitTask(timed), 7);

        const QList<int> items{1, 2, 3};
        auto mapped = mapWithConcurrency(
            items, 2, nullptr, [](int item, RequestContext ctx) { return sleepThenReturn(item, 5ms, ctx); },
            context);
        QCOMPARE(TestSupport::awaitTask(mapped), items);

        // Sleep, reply, timeout and map have all used this token by now, so a single forgotten
        // registration shows up as a count above 0.
        QCOMPARE(token.registrationCount(), 0);
        token.cancel();
        QCoreApplication::processEvents();
        // processEvents() does not deliver deferred deletes here, so they are sent explicitly. The
        // passes before and after handle whatever the cancel or the deletions have posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Seconds are cut, not rounded: 1.5 shows as 1 and 0.9 as 0. The last row builds its expected
    // text from the translation itself, putting 90 in place of %1$@.
    void timeoutMessage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction truncated") << "en" << 1.5 << "Operation timeout (1 seconds).";
        QTest::newRow("below one") << "en" << 0.9 << "Operation timeout (0 seconds).";
        QTest::newRow("no grouping") << "en" << 1200.0 << "Operation timeout (1200 seconds).";
        QTest::newRow("translated") << "ja" << 90.0
                                    << Localization::translate("Operation timeout (%1$@ seconds).", QStringLiteral("ja"))
                                           .replace(QStringLiteral("%1$@"), QStringLiteral("90"));
    }
    void timeoutMessage()
    {
        QFETCH(QString, language);
        QFETCH(double, seconds);
        QFETCH(QString, message);
        Localization::setCurrentLanguage(language);
        const QString description = TimeoutError(seconds).description();
        // Set back before the first comparison, because a failed QCOMPARE leaves the function and
        // later tests would run in the wrong language.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QCOMPARE(description, message);
        // description() translates when it is called, so the same error now reads in English. If
        // the translation were absent and the English text came back, the comparison above could
        // pass but this one would fail.
        if (language != QLatin1String("en"))
            QVERIFY(description != TimeoutError(seconds).description());
    }

    // Three races between an operation and its deadline: finishing first, failing first and being
    // overtaken.
    void timeoutOutcomes()
    {
        CancelToken token;
        const RequestContext context{token, {}};

        // Finished before the deadline.
        auto fast = withTimeout(
            2.0, [](RequestContext ctx) { return sleepThenReturn(42, 10ms, ctx); }, context);
        QCOMPARE(TestSupport::awaitTask(fast), 42);

        // Failed before the deadline: its own error.
        auto failing = withTimeout(
            2.0, [](RequestContext ctx) { return sleepThenThrow(10ms, ctx); }, context);
        QCOMPARE(outcomeOf(failing).error, QStringLiteral("boom"));

        // The deadline first: the operation is cancelled and has ended before the error arrives.
        bool operationEnded = false;
        // immediateSleeper replaces the real wait, so the deadline passes at once while the error
        // still names the 1.5 seconds that were asked for.
        auto slow = withTimeout(
            1.5,
            [&operationEnded](RequestContext ctx) -> QCoro::Task<int> {
                try {
                    co_await sleepFor(10s, ctx.token);
                } catch (const CancellationError&) {
                    // Set when the cancellation arrives. Finding it true after the timeout error
                    // shows that withTimeout let the operation finish before it threw.
                    operationEnded = true;
                    throw;
                }
                co_return 0;
            },
            Sleeper(immediateSleeper), context);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(outcomeOf(slow).error, QStringLiteral("timeout 1.5"));
        QVERIFY(operationEnded);
        QVERIFY(clock.elapsed() < 2000);
        // The deadline cancels only the token handed to the operation; the caller's token stays
        // usable for further work.
        QVERIFY(!token.isCancelled());
    }

    // An operation that does not react to cancellation delays the timeout error rather than being
    // left running behind the caller's back.
    void timeoutWaitsForAnOperationThatIgnoresCancellation()
    {
        CancelToken token;
        bool sawCancel = false;
        QElapsedTimer clock;
        clock.start();
        auto stubborn = withTimeout(
            0.01,
            [&sawCancel](RequestContext ctx) -> QCoro::Task<> {
                // A fresh token is tied to nothing, so this sleep lasts its full 80 ms although
                // the deadline passes after 10 ms.
                co_await sleepFor(80ms, CancelToken());
                sawCancel = ctx.isCancelled();
            },
            RequestContext{token, {}});
        // The operation returned normally, yet the result is still the timeout, because the
        // deadline came first.
        QCOMPARE(outcomeOf(stubborn).error, QStringLiteral("timeout 0.01"));
        QVERIFY(sawCancel);
        QVERIFY(clock.elapsed() >= 80);
    }

    // Deadline and operation both take ten seconds, so only the cancel after 20 ms can end this
    // early, and it must be reported as a cancellation, not as a timeout.
    void timeoutEndsWhenTheCallerCancels()
    {
        CancelToken token;
        QTimer::singleShot(20, [token]() mutable { token.cancel(); });
        QElapsedTimer clock;
        clock.start();
        auto task = withTimeout(
            10.0, [](RequestContext ctx) { return sleepThenReturn(1, 10s, ctx); }, RequestContext{token, {}});
        QVERIFY(outcomeOf(task).cancelled);
        QVERIFY(clock.elapsed() < 2000);
    }

    // The rows expect a peak of min(count, limit) running transforms: 4, 3 and 1.
    void mapKeepsOrderWithinItsBound_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("limit");
        QTest::newRow("ten by four") << 10 << 4;
        QTest::newRow("fewer items than the bound") << 3 << 4;
        QTest::newRow("one at a time") << 5 << 1;
    }
    void mapKeepsOrderWithinItsBound()
    {
        QFETCH(int, count);
        QFETCH(int, limit);
        QList<int> items;
        for (int i = 0; i < count; ++i)
            items.append(i);
        int inFlight = 0;
        int mostInFlight = 0;
        QList<QPair<int, int>> chunks;
        bool callbacksOnCaller = true;
        QThread* caller = QThread::currentThread();
        // Earlier items take longer, so later ones finish first.
        auto task = mapWithConcurrency(
            items, limit,
            [&](int done, int total) {
                // done counts finished items and is not an item's index, so it rises by one per
                // call whatever the finishing order.
                chunks.append({done, total});
                callbacksOnCaller = callbacksOnCaller && QThread::currentThread() == caller;
            },
            [&](int item, RequestContext ctx) -> QCoro::Task<QString> {
                // Counted before the first suspension, so the peak includes every transform that
                // has started and not yet finished.
                mostInFlight = std::max(mostInFlight, ++inFlight);
                // With ten items, item 0 sleeps 5 + 5 * 10 = 55 ms and item 9 only 10 ms.
                co_await sleepFor(std::chrono::milliseconds(5 + 5 * (count - item)), ctx.token);
                --inFlight;
                co_return QString::number(item * 10);
            },
            RequestContext{});
        const QStringList results = TestSupport::awaitTask(task);

        QStringList expected;
        QList<QPair<int, int>> expectedChunks;
        for (int i = 0; i < count; ++i) {
            expected.append(QString::number(i * 10));
            expectedChunks.append({i + 1, count});
        }
        QCOMPARE(results, expected);
        QCOMPARE(chunks, expectedChunks);
        // Equality checks both sides: the bound is not exceeded, and the available room is really
        // used.
        QCOMPARE(mostInFlight, std::min(count, limit));
        QVERIFY(callbacksOnCaller);
    }

    // A slow first item does not hold back the rest: each finished transform makes room for the
    // next one at once, not when the whole batch is done. The first item is only let go by the
    // last one, so fixed batches would never get there.
    void mapIsASlidingWindow()
    {
        QList<int> items;
        for (int i = 0; i < 10; ++i)
            items.append(i);
        // Used as a signal between two transforms, not to cancel the map: cancelling it wakes item
        // 0.
        CancelToken releaseFirst;
        QList<int> started;
        int startedBeforeFirstDone = 0;
        bool firstDone = false;
        QElapsedTimer clock;
        clock.start();
        auto task = mapWithConcurrency(
            items, 4, nullptr,
            [&](int item, RequestContext ctx) -> QCoro::Task<int> {
                started.append(item);
                // Counts the starts up to the moment item 0 finishes, its own included, so a
                // sliding window reaches 10.
                if (!firstDone)
                    ++startedBeforeFirstDone;
                if (item == 9)
                    releaseFirst.cancel();
                if (item == 0) {
                    try {
                        // Waits on releaseFirst instead of ctx.token. The cancellation is
                        // swallowed so that item 0 ends as a success and the map goes on.
                        co_await sleepFor(10s, releaseFirst);
                    } catch (const CancellationError&) {
                    }
                    firstDone = true;
                } else {
                    co_await sleepFor(5ms, ctx.token);
                }
                co_return item;
            },
            RequestContext{});
        QCOMPARE(TestSupport::awaitTask(task), items);
        QCOMPARE(startedBeforeFirstDone, 10);
        QCOMPARE(started, items);
        // With fixed batches of four, item 9 could not start before item 0 ended, which would take
        // the full ten seconds.
        QVERIFY(clock.elapsed() < 5000);
    }

    // The progress callback and the transform share one counter, so 0 shows that neither ran for
    // an empty list.
    void mapOfNothing()
    {
        int calls = 0;
        const QList<int> none;
        auto task = mapWithConcurrency(
            none, 4, [&](int, int) { ++calls; },
            [&](int item, RequestContext) -> QCoro::Task<int> {
                ++calls;
                co_return item;
            },
            RequestContext{});
        QVERIFY(TestSupport::awaitTask(task).isEmpty());
        QCOMPARE(calls, 0);
    }

    // Items 0, 1 and 2 start. Item 0 ends after 10 ms, which reports (1, 5) and lets item 3 in.
    // Item 2 fails after 40 ms, so 1 and 3 are cancelled and item 4 never starts.
    void mapStopsAtTheFirstError()
    {
        const QList<int> items{0, 1, 2, 3, 4};
        QList<int> started;
        QList<int> cancelled;
        QList<QPair<int, int>> chunks;
        QElapsedTimer clock;
        clock.start();
        auto task = mapWithConcurrency(
            items, 3, [&](int done, int total) { chunks.append({done, total}); },
            [&](int item, RequestContext ctx) -> QCoro::Task<int> {
                started.append(item);
                try {
                    if (item == 0)
                        co_await sleepFor(10ms, ctx.token);
                    else if (item == 2)
                        co_return co_await sleepThenThrow(40ms, ctx);
                    else
                        co_await sleepFor(10s, ctx.token);
                } catch (const CancellationError&) {
                    // Noted and thrown on, so the list shows which transforms really saw the
                    // cancellation.
                    cancelled.append(item);
                    throw;
                }
                co_return item;
            },
            RequestContext{});
        QCOMPARE(outcomeOf(task).error, QStringLiteral("boom"));
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(started, (QList<int>{0, 1, 2, 3}));
        // The order in which running transforms are cancelled is not part of what is checked.
        std::sort(cancelled.begin(), cancelled.end());
        QCOMPARE(cancelled, (QList<int>{1, 3}));
        QCOMPARE(chunks, (QList<QPair<int, int>>{{1, 5}}));
    }

    void mapEndsWhenTheCallerCancels()
    {
        CancelToken token;
        const QList<int> items{0, 1, 2, 3, 4, 5};
        int started = 0;
        QTimer::singleShot(20, [token]() mutable { token.cancel(); });
        auto task = mapWithConcurrency(
            items, 2, nullptr,
            [&](int item, RequestContext ctx) {
                ++started;
                return sleepThenReturn(item, 10s, ctx);
            },
            RequestContext{token, {}});
        QVERIFY(outcomeOf(task).cancelled);
        // Two transforms fill the bound and neither finishes, so the other four items must never
        // start.
        QCOMPARE(started, 2);
    }

    // The fraction is done / total, so 1 of 4 gives 0.25. A total of zero or less gives 0, and 5
    // of 4 gives 1.25, since the value is not capped. In the last row the fraction is not
    // compared.
    void progressReachesOneSink_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("request");
        QTest::addColumn<double>("fraction");
        QTest::newRow("stored sink") << 1 << 4 << true << false << 0.25;
        QTest::newRow("no total") << 3 << 0 << true << false << 0.0;
        QTest::newRow("negative total") << 3 << -2 << true << false << 0.0;
        QTest::newRow("past the total") << 5 << 4 << true << false << 1.25;
        QTest::newRow("request sink wins") << 2 << 4 << true << true << 0.5;
        QTest::newRow("request sink alone") << 4 << 4 << false << true << 1.0;
        QTest::newRow("no sink") << 1 << 2 << false << false << 0.0;
    }
    void progressReachesOneSink()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(bool, stored);
        QFETCH(bool, request);
        QFETCH(double, fraction);

        struct Delivery {
            QString sink;
            double fraction;
            QString label;
            bool onMainThread;
        };
        QList<Delivery> deliveries;
        QThread* mainThread = QThread::currentThread();
        auto sinkNamed = [&](const QString& name) -> ProgressSink {
            // The name is copied because the sink outlives this call; deliveries is shared by
            // reference and must outlive every delivery.
            return [&deliveries, mainThread, name](double value, const QString& label) {
                deliveries.append({name, value, label, QThread::currentThread() == mainThread});
            };
        };
        TranslateProgress& progress = TranslateProgress::shared();
        // TranslateProgress::shared() is one object for the whole process; an empty ProgressSink
        // takes the stored sink away.
        progress.setSink(stored ? sinkNamed(QStringLiteral("stored")) : ProgressSink());
        RequestContext context;
        if (request)
            context.progress = sinkNamed(QStringLiteral("request"));

        // Engines report from worker threads; the report returns without waiting for delivery.
        std::thread worker([&] { progress.report(done, total, QStringLiteral("Block 1/2"), context); });
        worker.join();
        // The worker has ended and still nothing has arrived, so report() only queued the
        // delivery; the next call carries it out on this thread.
        QVERIFY(deliveries.isEmpty());
        QCoreApplication::processEvents();
        // Removed before the checks, because a failing check returns early and would leave a sink
        // that refers to destroyed locals.
        progress.setSink(ProgressSink());

        if (!stored && !request) {
            QVERIFY(deliveries.isEmpty());
            return;
        }
        QCOMPARE(deliveries.size(), 1);
        QCOMPARE(deliveries.first().sink, request ? QStringLiteral("request") : QStringLiteral("stored"));
        QCOMPARE(deliveries.first().fraction, fraction);
        QCOMPARE(deliveries.first().label, QStringLiteral("Block 1/2"));
        QVERIFY(deliveries.first().onMainThread);
    }

    // Each report goes to the sink of the run it was made in, even when delivery comes after the
    // run's sink has been replaced; every report is delivered, none merged.
    void progressKeepsTheSinkOfItsReport()
    {
        QStringList first;
        QStringList second;
        TranslateProgress& progress = TranslateProgress::shared();
        progress.setSink([&](double, const QString& label) { first.append(label); });
        progress.report(1, 2, QStringLiteral("a"), RequestContext{});
        progress.report(1, 2, QStringLiteral("b"), RequestContext{});
        progress.setSink([&](double, const QString& label) { second.append(label); });
        progress.report(2, 2, QStringLiteral("c"), RequestContext{});
        // Also needed because the sinks refer to the local lists. The report "d" below finds no
        // sink and must show up in neither list.
        progress.setSink(ProgressSink());
        progress.report(2, 2, QStringLiteral("d"), RequestContext{});
        // All deliveries happen here, after the sink has changed twice, so each label can land
        // correctly only if its sink was fixed at the time of the report.
        QCoreApplication::processEvents();
        QCOMPARE(first, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(second, QStringList{QStringLiteral("c")});
    }
};

// Creates a QCoreApplication, which supplies the event handling these tests need without a
// display.
QTEST_GUILESS_MAIN(TestAsync)
#include "tst_Async.moc"
