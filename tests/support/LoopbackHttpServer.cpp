/*
 * Sends the message about an unclaimed request to the running test as a failure, or else to the
 * warnings.
 */
#include "LoopbackHttpServer.h"

#include <QTest>

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : LoopbackServer(parent)
{
    setUnclaimedHook([this](const QByteArray& message) {
        if (m_failOnUnclaimed && QTest::currentTestFunction())
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        else
            qWarning("%s", message.constData());
    });
}
