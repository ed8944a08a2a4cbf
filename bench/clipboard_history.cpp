// How long the main thread stalls around the largest clipboard history (150 records of 200,000
// characters, half Latin and half CJK): while it loads, while 20 queries are typed one key at a
// time into the clipboard panel (which filters on a worker, from a snapshot, the newest query
// winning, and draws the rows it lists), and while a 200,000-character text copied with xclip is
// recorded and saved.
//
// Then the panel over 10,000 records (pinned, which the store keeps without limit): the time from
// opening to its first frame, from a typed key to the filtered list on display, the longest
// stall over 20 rounds of opening, filtering and hiding, and the memory after the first and the
// last round. Last, a 10 MiB text and a 50 MB PNG copied by another program (xclip): the longest
// stall while the poll looks at them, and what became of them.
//
// A stall is the lateness of a 1 ms timer. Run inside the desktop session (scripts/with-session):
// the third case uses the real CLIPBOARD.

#include "App/Clipboard/ClipboardHistoryStore.h"
#include "UI/Clipboard/ClipboardHistoryController.h"
#include "UI/Clipboard/ClipboardHistoryUIState.h"
#include "UI/Clipboard/ClipboardHistoryView.h"
#include "UI/Clipboard/ClipboardVisibleItems.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "Util/Text/Uuid.h"

#include "BenchSupport.h"
#include "support/BenchMain.h"
#include "support/DesktopApps.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QListView>
#include <QRandomGenerator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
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

ClipboardItem textRecord(const QString& text, const QDateTime& createdAt, bool pinned)
{
    ClipboardItem item;
    item.id = Uuid::create();
    item.text = text;
    item.createdAt = createdAt;
    item.categoryID = ClipboardCategory::clipboardID;
    item.isPinned = pinned;
    item.contentHash = ClipboardHistoryStore::sha256Hex("text:" + item.text.toUtf8());
    return item;
}

void writeArchive(const QString& folder, const QList<ClipboardItem>& items)
{
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(ClipboardHistoryStore::archiveName));
    file.open(QIODevice::WriteOnly);
    file.write(ClipboardArchive::encode(ClipboardCategory::builtIn(), items));
}

void writeLargeArchive(const QString& folder)
{
    QList<ClipboardItem> items;
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < ClipboardHistoryStore::unpinnedLimit; ++i)
        items.append(textRecord(largeText(i), base.addSecs(i), false));
    writeArchive(folder, items);
}

void report(const char* what, double stall, const QString& extra)
{
    std::printf("%-44s longest stall %7.1f ms (goal <= %.0f ms) %s  %s\n", what, stall, goalMs,
                stall <= goalMs ? "met" : "MISSED", qPrintable(extra));
    std::fflush(stdout);
}

// 10,000 pinned records of one to three lines' worth of words, oldest first.
void writeManyRecords(const QString& folder, int count)
{
    static const QStringList words{QStringLiteral("clipboard"), QStringLiteral("record"), QStringLiteral("meeting"),
                                   QStringLiteral("invoice"), QStringLiteral("翻译"), QStringLiteral("テキスト"),
                                   QStringLiteral("release"), QStringLiteral("https://example.org/page"),
                                   QStringLiteral("notes"), QStringLiteral("오늘")};
    QList<ClipboardItem> items;
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-30);
    QRandomGenerator random(42);
    for (int i = 0; i < count; ++i) {
        QStringList parts{QStringLiteral("#%1").arg(i)};
        const int length = 3 + int(random.bounded(40));
        for (int w = 0; w < length; ++w)
            parts.append(words.at(int(random.bounded(words.size()))));
        items.append(textRecord(parts.join(QLatin1Char(' ')), base.addSecs(i), true));
    }
    writeArchive(folder, items);
}

// Notes when a widget paints.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void sendKey(ClipboardHistoryController& panel, int code, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(panel.panel()->windowHandle(), &down);
    QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(panel.panel()->windowHandle(), &up);
}

void manyRecords(StallMeter& meter)
{
    constexpr int count = 10000;
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("ClipboardHistory"));
    writeManyRecords(folder, count);
    ClipboardHistoryStore store(folder, ClipboardHistoryStore::Loading::now);
    ClipboardHistoryController panel(store);
    // As the application does a few seconds after start, once it is idle.
    panel.prepare();
    BenchSupport::waitUntil([] { return false; }, 200);
    const QString letters = QStringLiteral("reinmcotl");
    double worstOpen = 0, worstFilter = 0, worstStall = 0, firstOpen = 0;
    double firstOpenStall = 0, laterOpenStall = 0, worstFilterStall = 0;
    double rssFirst = 0, rssLast = 0;
    for (int round = 0; round < 20; ++round) {
        // Opening: from show() to the first frame of the list.
        QElapsedTimer clock;
        clock.start();
        panel.show();
        const double inShow = clock.nsecsElapsed() / 1e6;
        PaintWatch watch(panel.view()->list()->viewport());
        double opened = -1;
        const double openStall = std::max(inShow, meter.run([&] {
            if (watch.painted && opened < 0)
                opened = clock.nsecsElapsed() / 1e6;
            return opened >= 0 && clock.elapsed() > opened + 150;
        }, 10000));
        if (round == 0) {
            firstOpen = opened;
            firstOpenStall = openStall;
        } else {
            laterOpenStall = std::max(laterOpenStall, openStall);
        }
        worstOpen = std::max(worstOpen, opened);
        worstStall = std::max(worstStall, openStall);
        // Typing one key: from the key to the filtered list drawn.
        const QChar letter = letters.at(round % letters.size());
        watch.painted = false;
        clock.restart();
        double filtered = -1;
        sendKey(panel, int(letter.toUpper().unicode()), QString(letter));
        const double filterStall = meter.run([&] {
            if (filtered < 0 && !panel.visibleItems().isPending() && panel.ui().searchQuery() == QString(letter)
                && watch.painted)
                filtered = clock.nsecsElapsed() / 1e6;
            return filtered >= 0 && clock.elapsed() > filtered + 100;
        }, 10000);
        worstFilter = std::max(worstFilter, filtered);
        worstStall = std::max(worstStall, filterStall);
        worstFilterStall = std::max(worstFilterStall, filterStall);
        sendKey(panel, Qt::Key_Backspace, QString());
        meter.run([&] { return panel.ui().searchQuery().isEmpty() && !panel.visibleItems().isPending(); }, 5000);
        panel.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BenchSupport::waitUntil([] { return false; }, 50);
        if (round == 0)
            rssFirst = BenchSupport::residentMiB();
        rssLast = BenchSupport::residentMiB();
    }
    report("open and filter 10,000 records (20 rounds)", worstStall,
           QStringLiteral("(first open to first frame %1 ms, slowest %2 ms (goal <= 100); slowest typed filter to "
                          "list %3 ms (goal <= 50); RSS after round 1 %4 MiB, after round 20 %5 MiB, +%6 MiB "
                          "(goal <= 5); longest stall opening the first time %7 ms, later %8 ms, filtering %9 ms)")
               .arg(firstOpen, 0, 'f', 1)
               .arg(worstOpen, 0, 'f', 1)
               .arg(worstFilter, 0, 'f', 1)
               .arg(rssFirst, 0, 'f', 1)
               .arg(rssLast, 0, 'f', 1)
               .arg(rssLast - rssFirst, 0, 'f', 1)
               .arg(firstOpenStall, 0, 'f', 1)
               .arg(laterOpenStall, 0, 'f', 1)
               .arg(worstFilterStall, 0, 'f', 1));
}

// A copy of `bytes` as `type` by another program; the stall while the store looks at it.
void largeCopy(StallMeter& meter, ClipboardHistoryStore& store, const char* what, const QByteArray& bytes,
               const QString& type)
{
    const qsizetype before = store.items().size();
    const QString top = store.items().isEmpty() ? QString() : store.items().first().id;
    QProcess xclip;
    QStringList arguments{QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")};
    if (!type.isEmpty())
        arguments << QStringLiteral("-t") << type;
    xclip.start(QStringLiteral("xclip"), arguments);
    xclip.waitForStarted();
    xclip.write(bytes);
    xclip.closeWriteChannel();
    xclip.waitForBytesWritten(-1);
    QElapsedTimer clock;
    clock.start();
    // The poll runs 400 ms after the change; the fetch and its preparation follow (a picture is
    // encoded again for the history, seconds for a large one that does not compress).
    const double stall = meter.run([&] {
        const bool recorded = !store.items().isEmpty() && store.items().first().id != top;
        return recorded || clock.elapsed() > 15000;
    });
    store.waitForRecordings();
    const bool recorded = !store.items().isEmpty() && store.items().first().id != top;
    QString outcome = recorded ? QStringLiteral("recorded, %1 ms after the copy").arg(clock.elapsed())
                               : QStringLiteral("not recorded (over the bound)");
    if (recorded && store.items().first().kind == ClipboardItemKind::image) {
        outcome += QStringLiteral(", image file %1 MB")
                       .arg(QFileInfo(*store.imagePath(store.items().first())).size() / 1e6, 0, 'f', 1);
    }
    report(what, stall, QStringLiteral("(goal <= 50 ms; %1 MB; %2; %3 records before)")
                            .arg(bytes.size() / 1e6, 0, 'f', 1)
                            .arg(outcome)
                            .arg(before));
    xclip.kill();
    xclip.waitForFinished();
}

QByteArray noisyPng(int targetBytes)
{
    // Noise barely compresses: RGB pixels of about the target size.
    const int side = int(std::sqrt(targetBytes / 3.0));
    QImage image(side, side, QImage::Format_RGB888);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < side * 3 / 4; ++x)
            line[x] = random.generate();
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return png;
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
    xclip.kill();
    xclip.waitForFinished();

    // 5. Large contents copied by another program.
    largeCopy(meter, store, "a 10 MiB text copied", largeText(7).toUtf8().repeated(30).left(10 * 1024 * 1024),
              QString());
    largeCopy(meter, store, "a 50 MB PNG copied", noisyPng(50'000'000), QStringLiteral("image/png"));
    largeCopy(meter, store, "a 12 MB PNG copied", noisyPng(12'000'000), QStringLiteral("image/png"));
    store.stopMonitoring();

    // 4. The panel over 10,000 records.
    manyRecords(meter);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return TestSupport::runBenchmark<QApplication>(argc, argv, run);
}
