// What the toolbar render reads from its command line: the status it pushes, and whether the
// toolbar is minimised or its site switch focused.
#include "App/Regression/DOMTests.h"

#include <QTest>

using Request = DOMTests::ToolbarRequest;
using Status = DOMTests::ToolbarRequest::Status;

Q_DECLARE_METATYPE(std::optional<Status>)

class tst_ToolbarRequest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<std::optional<Status>>("status");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("focus");
        const QStringList base{QStringLiteral("veltora-pro"), QStringLiteral("--render-web-toolbar"), QStringLiteral("t.png")};
        const Status failed{QStringLiteral("failed"), QStringLiteral("翻译失败"), QStringLiteral("翻译服务连接超时，请检查网络后重试。")};
        const auto with = [&](QStringList more) { return base + more; };
        QTest::newRow("nothing") << base << false << std::optional<Status>() << false << false;
        QTest::newRow("reading") << with({QStringLiteral("--status"), QStringLiteral("reading")}) << false
                                 << std::optional<Status>(Status{QStringLiteral("reading"), QStringLiteral("正在读取网页…"), {}})
                                 << false << false;
        QTest::newRow("failed") << with({QStringLiteral("--status"), QStringLiteral("failed")}) << false
                                << std::optional<Status>(failed) << false << false;
        QTest::newRow("any other word is the phase")
            << with({QStringLiteral("--status"), QStringLiteral("translating")}) << false
            << std::optional<Status>(Status{QStringLiteral("translating"), QStringLiteral("正在翻译 · 24 段 → 简体中文"), {}})
            << false << false;
        QTest::newRow("the first counts") << with({QStringLiteral("--status"), QStringLiteral("failed"), QStringLiteral("--status"),
                                                   QStringLiteral("reading")})
                                          << false << std::optional<Status>(failed) << false << false;
        QTest::newRow("last argument is ignored") << with({QStringLiteral("--narrow"), QStringLiteral("--status")}) << false
                                                  << std::optional<Status>() << false << false;
        QTest::newRow("expanded focuses the switch") << base << true << std::optional<Status>() << false << true;
        QTest::newRow("minimized wins over expanded") << with({QStringLiteral("--minimized"), QStringLiteral("--expanded")}) << true
                                                      << std::optional<Status>() << true << false;
    }
    void readsTheArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, expanded);
        const Request request = DOMTests::toolbarRequest(arguments, expanded);
        QTEST(request.status, "status");
        QTEST(request.minimized, "minimized");
        QTEST(request.focusSiteSwitch, "focus");
    }
};

QTEST_GUILESS_MAIN(tst_ToolbarRequest)
#include "tst_ToolbarRequest.moc"
