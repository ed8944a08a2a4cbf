#pragma once

#include "App/Regression/LoopbackServer.h"

// The application's loopback server as the tests use it: a request nobody scripted fails the
// running test (unless that is turned off), besides getting 599.
class LoopbackHttpServer : public LoopbackServer {
    Q_OBJECT

public:
    explicit LoopbackHttpServer(QObject* parent = nullptr);

    // When false, an unscripted request still gets 599 but does not fail the test.
    void setFailTestOnUnclaimed(bool fail) { m_failOnUnclaimed = fail; }

private:
    bool m_failOnUnclaimed = true;
};
