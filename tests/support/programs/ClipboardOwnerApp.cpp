// Owns CLIPBOARD with every target it is given, as one program does when it copies text together
// with markers (a password manager's hint beside the secret), which xclip cannot offer in one run.
//
//   veltora-clipboard-owner TYPE=VALUE [TYPE=VALUE ...]
//
// Prints "owned" once the clipboard is its own and runs until it is ended.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    auto* data = new QMimeData;
    const QStringList arguments = app.arguments().mid(1);
    for (const QString& argument : arguments) {
        const qsizetype split = argument.indexOf(QLatin1Char('='));
        if (split <= 0) {
            QTextStream(stderr) << "expected TYPE=VALUE, got " << argument << Qt::endl;
            return 2;
        }
        data->setData(argument.left(split), argument.mid(split + 1).toUtf8());
    }
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    QTextStream(stdout) << "owned" << Qt::endl;
    return app.exec();
}
