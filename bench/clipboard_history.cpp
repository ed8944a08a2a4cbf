// How long the main thread stalls around the largest clipboard history (150 records of 200,000
// characters, half Latin and half CJK): while it loads, while 20 queries are typed one key at a
// time into the clipboard panel (which filters on a worker, from a snapshot, the newest query
// winning, and draws the rows it lists), and while a 200,000-character text copied with xclip is
// recorded and saved.
//
// A stall is the lateness of a 1 ms timer. Run inside the desktop session (scripts/with-session):
// the third case uses the real CLIPBOARD.

#include "App/Clipboard/ClipboardHistoryStore.h"
#include "UI/Clipboard/ClipboardHistoryController.h"
#include "UI/Clipboard/ClipboardHistoryUIState.h"
#include "UI/Clipboard/ClipboardVisibleItems.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "Util/Text/Uuid.h"

#include "support/BenchMain.h"
#include "support/DesktopApps.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

constexpr double goalMs = 16.0;

// The longest lateness of a 1 ms timer while `done` is false.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            m_worst = std::max(m_worst, now - m_last - 1.0);
            m_last = now;
        });
    }
    double run(const std::function<bool()>& done, int timeoutMs = 120000)
    {
        m_worst = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
        QElapsedTimer limit;
        limit.start();
        while (!done() && limit.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        m_timer.stop();
        return std::max(0.0, m_worst);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_worst = 0;
};

QString largeText(int index)
{
    QString latin = QStringLiteral("The quick brown fox %1 jumps over the lazy dog. ").arg(index);
    QString cjk = QStringLiteral("剪贴板历史记录中的文字%1。").arg(index);
    return latin.repeated(100000 / latin.size() + 1).left(100000) + cjk.repeated(100000 / cjk.size() + 1).left(100000);
}

void writeLargeArchive(const QString& folder)
{
    QList<ClipboardItem> items;
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < ClipboardHistoryStore::unpinnedLimit; ++i) {
        ClipboardItem item;
        item.id = Uuid::create();
        item.text = largeText(i);
        item.createdAt = base.addSecs(i);
        item.categoryID = ClipboardCategory::clipboardID;
        item.contentHash = ClipboardHistoryStore::sha256Hex("text:" + item.text.toUtf8());
        items.append(item);
    }
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(ClipboardHistoryStore::archiveName));
    file.open(QIODevice::WriteOnly);
    file.write(ClipboardArchive::encode(ClipboardCategory::builtIn(), items));
}

void report(const char* what, double stall, const QString& extra)
{
    std::printf("%-44s longest stall %7.1f ms (goal <= %.0f ms) %s  %s\n", what, stall, goalMs,
                stall <= goalMs ? "met" : "MISSED", qPrintable(extra));
    std::fflush(stdout);
}

int run()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ClipboardHistory"));
    writeLargeArchive(folder);
    const qint64 archiveBytes = QFileInfo(QDir(folder).filePath(ClipboardHistoryStore::archiveName)).size();

    TestSupport::DesktopApps apps;
    apps.install();
    StallMeter meter;

    // 1. Loading, as the shared store does at first use.
    QElapsedTimer clock;
    clock.start();
    ClipboardHistoryStore store(folder, ClipboardHistoryStore::Loading::inBackground);
    const double loadStall = meter.run([&] { return store.isLoaded(); });
    report("load the largest history", loadStall,
           QStringLiteral("(%1 records, %2 MB, loaded in %3 ms)")
               .arg(store.items().size())
               .arg(archiveBytes / 1e6, 0, 'f', 1)
               .arg(clock.elapsed()));

    // 2. Twenty keys typed into the panel's search field, 60 ms apart, as the panel receives
    // them (its key table first, then the field). The panel filters a snapshot on a worker for
    // each key and shows only the newest query's list. Opening the panel lays out and draws its
    // first rows; that is measured apart from typing.
    ClipboardHistoryController panel(store);
    QElapsedTimer opening;
    opening.start();
    panel.show();
    const double openStall = meter.run([&] { return opening.elapsed() >= 400; });
    const QString typed = QStringLiteral("quick brown fox 14 j");
    int key = 0;
    QTimer typist;
    typist.setInterval(60);
    QElapsedTimer typing;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (key >= typed.size()) {
            typist.stop();
            return;
        }
        const QChar ch = typed.at(key++);
        const int code = ch.isSpace() ? int(Qt::Key_Space) : int(ch.toUpper().unicode());
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(panel.panel()->windowHandle(), &down);
        QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(panel.panel()->windowHandle(), &up);
    });
    typing.start();
    typist.start();
    const double typingStall = meter.run([&] {
        return key >= typed.size() && panel.ui().searchQuery() == typed && !panel.visibleItems().isPending();
    });
    const qint64 typingMs = typing.elapsed();
    QElapsedTimer direct;
    direct.start();
    const qsizetype matches = store.filteredItems(ClipboardCategory::allID, ClipboardTypeFilter::all, typed).size();
    const qint64 directMs = direct.elapsed();
    report("type 20 queries in the panel", typingStall,
           QStringLiteral("(last list on display %1 ms after the first key, %2 listed; filteredItems on the main "
                          "thread %3 ms; opening the panel stalled %4 ms)")
               .arg(typingMs - 60)
               .arg(panel.visibleItems().items().size())
               .arg(directMs)
               .arg(openStall, 0, 'f', 1));
    if (panel.visibleItems().items().size() != matches)
        std::printf("the panel lists %lld records where the store finds %lld\n",
                    qlonglong(panel.visibleItems().items().size()), qlonglong(matches));
    panel.hide();

    // 3. A 200,000-character copy in another program, recorded and saved.
    store.startMonitoring();
    const QString copied = largeText(999);
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    xclip.waitForStarted();
    xclip.write(copied.toUtf8());
    xclip.closeWriteChannel();
    clock.restart();
    const QString expectedHash = ClipboardHistoryStore::sha256Hex("text:" + copied.toUtf8());
    const double recordStall = meter.run([&] {
        return !store.items().isEmpty() && store.items().first().contentHash == expectedHash;
    });
    const qint64 recordedMs = clock.elapsed();
    store.waitForWrites();
    report("record and save a 200,000-character copy", recordStall,
           QStringLiteral("(recorded %1 ms after the copy, archive written %2 ms after)")
               .arg(recordedMs)
               .arg(clock.elapsed()));
    store.stopMonitoring();
    xclip.kill();
    xclip.waitForFinished();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QApplication>(argc, argv, run);
}
