// The reference of the quick modes' benchmark: a Qt Core program that does what the browser's
// native-messaging host does at the least, reading one length-prefixed frame and answering one.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::uint32_t length = 0;
    if (std::fread(&length, sizeof length, 1, stdin) != 1 || length > (1u << 20))
        return 1;
    QByteArray body(qsizetype(length), Qt::Uninitialized);
    if (std::fread(body.data(), 1, length, stdin) != length)
        return 1;
    QJsonObject reply;
    reply.insert(QStringLiteral("ok"), !QJsonDocument::fromJson(body).isNull());
    const QByteArray out = QJsonDocument(reply).toJson(QJsonDocument::Compact);
    const std::uint32_t outLength = std::uint32_t(out.size());
    std::fwrite(&outLength, sizeof outLength, 1, stdout);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
