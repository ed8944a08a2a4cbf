#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QPointer>

#include <functional>
#include <optional>

class FakeNetworkReply;

// A network access manager that never touches the network: every request is answered in-process
// from a script. Replies behave like Qt's HTTP replies: the head (status, headers) arrives first,
// then the body, then finished(); a 4xx or 5xx status also sets the matching NetworkError while
// the body stays readable; abort() ends the reply with OperationCanceledError; a transfer timeout
// set on the request ends a reply that stays silent longer with OperationCanceledError, as Qt
// does. A request that the script does not answer fails the running test and its reply ends with
// ProtocolUnknownError; it never reaches the network.
class FakeNetworkAccessManager : public QNetworkAccessManager {
    Q_OBJECT

public:
    struct Request {
        Operation operation = UnknownOperation;
        QByteArray verb;
        QNetworkRequest request;
        QByteArray body;

        QUrl url() const { return request.url(); }
        QByteArray header(const QByteArray& name) const { return request.rawHeader(name); }
        bool hasHeader(const QByteArray& name) const { return request.hasRawHeader(name); }
        QJsonObject json() const; // the body as a JSON object (empty when it is not one)
    };

    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Set for a failure without any HTTP response (refused connection, unknown host, ...).
        QNetworkReply::NetworkError transportError = QNetworkReply::NoError;
        QString transportErrorString;
        // Delay before the head arrives, the body in pieces, and the delay between two pieces.
        int delayMs = 0;
        QList<QByteArray> pieces;
        int pieceDelayMs = 0;
        // Keeps the reply open after its body until FakeNetworkAccessManager::release().
        bool hold = false;

        static Response json(const QJsonObject& object, int status = 200);
        static Response text(int status, const QByteArray& body);
        static Response failure(QNetworkReply::NetworkError error, const QString& message);
        Response& withHeader(const QByteArray& name, const QByteArray& value);
        Response& held();
    };

    // Answers a request, or declines it (nullopt) so the next rule or the queue can.
    using Handler = std::function<std::optional<Response>(const Request&)>;

    explicit FakeNetworkAccessManager(QObject* parent = nullptr);
    ~FakeNetworkAccessManager() override;

    // Answers the next request that no handler takes, in order.
    void enqueue(Response response);
    // Consulted first, for every request.
    void setHandler(Handler handler);

    const QList<Request>& requests() const { return m_requests; }
    // Replies created and not yet finished, and the most there ever were at once.
    int inFlight() const { return m_inFlight; }
    int peakInFlight() const { return m_peakInFlight; }
    // Requests that nothing answered, as "VERB url".
    const QStringList& unclaimed() const { return m_unclaimed; }
    // When false, an unanswered request still fails its reply but not the running test.
    void setFailTestOnUnclaimed(bool fail) { m_failOnUnclaimed = fail; }

    // Finishes every reply held open by Response::hold.
    void release();

Q_SIGNALS:
    void requestCreated(int index);

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override;

private:
    friend class FakeNetworkReply;
    void replyFinished();

    QList<Request> m_requests;
    QList<Response> m_queue;
    Handler m_handler;
    QList<QPointer<FakeNetworkReply>> m_replies;
    QStringList m_unclaimed;
    int m_inFlight = 0;
    int m_peakInFlight = 0;
    bool m_failOnUnclaimed = true;
};
