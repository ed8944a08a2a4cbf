#include "App/Clipboard/ClipboardHistoryStore.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "Util/AppPaths.h"
#include "Util/CommandLine.h"
#include "Util/Text/Uuid.h"

#include "support/FrozenFolder.h"
#include "support/LogCapture.h"
#include "support/TestImages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <ctime>
#include <optional>

using Platform::FakePasteboard;
using Platform::FakeWorkspace;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

const QString imageID = QStringLiteral("0F8A5C1E-9B7D-4E2A-8C3F-1D2E3F4A5B6C");
const QString linkID = QStringLiteral("7A6B5C4D-3E2F-4A1B-9C8D-7E6F5A4B3C2D");
const QString textID = QStringLiteral("11111111-2222-4333-8444-555555555555");

// Every kind of member: an image record with all optional members in a user group, a link with one
// source member, a text with none, and characters the writer must escape.
QByteArray goldenArchiveBytes()
{
    return readAll(QStringLiteral(VELTORA_FIXTURES_DIR "/clipboard-history.json"));
}
const QByteArray golden = goldenArchiveBytes();

QString itemJson(const QString& id, const QString& text, const QString& createdAt, bool pinned,
                 const QString& extra = QString())
{
    return QStringLiteral(R"({"id":"%1","kind":"text","text":"%2",%5"createdAt":"%3","categoryID":"clipboard",)"
                          R"("isPinned":%4,"contentHash":"h-%2"})")
        .arg(id, text, createdAt, pinned ? QStringLiteral("true") : QStringLiteral("false"), extra);
}

QByteArray archiveJson(const QString& categories, const QStringList& items)
{
    return QStringLiteral(R"({"categories":[%1],"items":[%2]})").arg(categories, items.join(QLatin1Char(','))).toUtf8();
}

QStringList texts(const QList<ClipboardItem>& items)
{
    QStringList out;
    for (const ClipboardItem& item : items)
        out.append(item.text);
    return out;
}

QStringList categoryIDs(const QList<ClipboardCategory>& groups)
{
    QStringList out;
    for (const ClipboardCategory& group : groups)
        out.append(group.id);
    return out;
}

bool logged(const QString& text)
{
    QMutexLocker lock(&LogCapture::mutex());
    for (const LogCapture::Record& record : LogCapture::records()) {
        if (record.text.contains(text))
            return true;
    }
    return false;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

} // namespace

class TestClipboardHistoryStore : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::shared_ptr<FakePasteboard> m_pasteboard;
    std::shared_ptr<FakeWorkspace> m_workspace;

    QString folder() const { return m_dir.filePath(QStringLiteral("ClipboardHistory")); }
    QString archive() const { return QDir(folder()).filePath(QStringLiteral("history.json")); }
    QString images() const { return QDir(folder()).filePath(QStringLiteral("images")); }

    // A recorded image, its file in the store's images folder.
    ClipboardItem recordedImage(ClipboardHistoryStore& store, QColor color)
    {
        const std::optional<ClipboardItem> item =
            store.recordImage(TestImages::png(QSize(3, 2), color), std::nullopt, std::nullopt, QStringLiteral("clipboard"));
        if (!item)
            qFatal("image not recorded");
        return *item;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(folder()).removeRecursively();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(m_dir.filePath(name));
        m_pasteboard = std::make_shared<FakePasteboard>();
        m_workspace = std::make_shared<FakeWorkspace>();
        Platform::Services::install<Platform::Pasteboard>(m_pasteboard);
        Platform::Services::install<Platform::Workspace>(m_workspace);
        CommandLine::setArguments({QStringLiteral("veltora-pro")});
        LogCapture::clear();
    }

    void goldenArchive_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("as written") << golden;
        QByteArray lowerIDs = golden;
        lowerIDs.replace("\"id\":\"" + imageID.toUtf8(), "\"id\":\"" + imageID.toLower().toUtf8());
        QTest::newRow("lower-case ids") << lowerIDs;
        QByteArray extras = golden;
        extras.replace(R"("kind":"text",)", R"("kind":"text","sourceAppBundleID":null,"imageWidth":null,"future":{"a":[1]},)");
        QTest::newRow("null and unknown members") << extras;
        QByteArray systemNames = golden;
        systemNames.replace(R"("name":"Clipboard")", R"("name":"Zwischenablage")");
        QTest::newRow("stored built-in names") << systemNames;
    }

    // The archive reads back field for field and is written again byte for byte.
    void goldenArchive()
    {
        QFETCH(QByteArray, stored);
        QVERIFY(writeAll(archive(), stored));
        ClipboardHistoryStore store(folder());
        QCOMPARE(categoryIDs(store.categories()),
                 QStringList({"all", "clipboard", "cat-1A2B3C4D"}));
        QCOMPARE(store.categories()[2].name, QStringLiteral("Work / notes"));
        QCOMPARE(store.items().size(), 3);
        const ClipboardItem& image = store.items()[0];
        QCOMPARE(image.id, imageID);
        QCOMPARE(image.kind, ClipboardItemKind::image);
        QCOMPARE(image.imageWidth, 640);
        QCOMPARE(image.sourceAppBundleID, QStringLiteral("org.gimp.GIMP"));
        QCOMPARE(image.createdAt, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc()));
        QVERIFY(image.isPinned);
        const ClipboardItem& text = store.items()[2];
        QCOMPARE(text.text, QStringLiteral("line one\nline \"two\"\t漢字"));
        QCOMPARE(text.sourceAppBundleID, std::nullopt);
        QCOMPARE(text.imageWidth, std::nullopt);

        // A change that leaves the lists as they were rewrites the same bytes.
        store.moveItem(linkID, QStringLiteral("clipboard"));
        store.waitForWrites();
        QCOMPARE(readAll(archive()), golden);
        QCOMPARE(QFileInfo(archive()).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(folder()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // A stored UTC date is read from its fields: an hour the local clock skips is still a time.
    void datesInTheLocalGap()
    {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        ::tzset();
        const auto restore = qScopeGuard([&] {
            zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
            ::tzset();
        });
        // 02:30 UTC is 04:30 in Berlin; read as Berlin time it would fall in the skipped hour.
        QVERIFY(!QDateTime(QDate(2026, 3, 29), QTime(2, 30)).isValid() ||
                QDateTime(QDate(2026, 3, 29), QTime(2, 30)).time() != QTime(2, 30));
        const QByteArray stored = archiveJson(QString(), {itemJson(textID, "gap", "2026-03-29T02:30:00Z", true)});
        QVERIFY(writeAll(archive(), stored));
        ClipboardHistoryStore store(folder());
        QCOMPARE(texts(store.items()), QStringList({"gap"}));
        QCOMPARE(store.items()[0].createdAt, QDateTime(QDate(2026, 3, 29), QTime(2, 30), QTimeZone::utc()));
        QCOMPARE(ClipboardArchive::formatDate(store.items()[0].createdAt), QStringLiteral("2026-03-29T02:30:00Z"));
        QVERIFY(AppPaths::damagedCopies(archive()).isEmpty());
    }

    void unreadableArchive_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("readable");
        const QStringList both{"Image 640×480", "https://example.org/a?b=1"};
        QTest::newRow("not JSON") << QByteArray("{\"categories\":[") << QStringList();
        QTest::newRow("missing member") << QByteArray(golden).replace(R"("isPinned":false,"contentHash":"cccc")",
                                                                     R"("contentHash":"cccc")")
                                        << both;
        QTest::newRow("bad kind") << QByteArray(golden).replace(R"("kind":"link")", R"("kind":"file")")
                                  << QStringList({"Image 640×480", "line one\nline \"two\"\t漢字"});
        QTest::newRow("fractional seconds") << QByteArray(golden).replace("05:06:08Z", "05:06:08.250Z")
                                            << QStringList({"Image 640×480", "line one\nline \"two\"\t漢字"});
        QTest::newRow("offset instead of Z") << QByteArray(golden).replace("05:06:08Z", "05:06:08+00:00")
                                             << QStringList({"Image 640×480", "line one\nline \"two\"\t漢字"});
        QTest::newRow("no such day") << QByteArray(golden).replace("2026-03-04T05:00:00Z", "2026-02-30T05:00:00Z")
                                     << both;
        QTest::newRow("hour 24") << QByteArray(golden).replace("2026-03-04T05:00:00Z", "2026-03-04T24:00:00Z")
                                 << both;
        // Cut off inside the last record, with a brace in a text before it.
        QTest::newRow("cut off") << QByteArray(golden).replace("a?b=1", "a?b={1").left(golden.size() - 40)
                                 << QStringList({"Image 640×480", "https://example.org/a?b={1"});
    }

    // An archive that does not read is kept aside with its images, never overwritten or deleted,
    // and every record of it that reads on its own comes back into the empty history, once.
    void unreadableArchive()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, readable);
        QVERIFY(writeAll(archive(), stored));
        QVERIFY(writeAll(QDir(images()).filePath(imageID + ".png"), TestImages::png(QSize(2, 2))));
        {
            ClipboardHistoryStore store(folder());
            QVERIFY(logged(QStringLiteral("Clipboard history could not be read")));
            QStringList got = texts(store.items());
            std::sort(got.begin(), got.end());
            QCOMPARE(got, readable);
            if (readable.contains(QStringLiteral("Image 640×480")))
                QCOMPARE(categoryIDs(store.categories()), QStringList({"all", "clipboard", "cat-1A2B3C4D"}));
            store.waitForWrites();
            QCOMPARE(QFile::exists(archive()), !readable.isEmpty());
        }
        const QStringList keptAside = QDir(folder()).entryList({"history.json.*"}, QDir::Files);
        QCOMPARE(keptAside.size(), 1);
        QCOMPARE(readAll(QDir(folder()).filePath(keptAside.first())), stored);
        QCOMPARE(QFile::exists(QDir(images()).filePath(imageID + ".png")), readable.contains("Image 640×480"));
        // Taken back once: a history emptied later does not get them again.
        QCOMPARE(AppPaths::damagedCopies(archive()).isEmpty(), !readable.isEmpty());

        ClipboardHistoryStore again(folder());
        QCOMPARE(again.items().size(), readable.size());
        again.clearUnpinned();
        const QList<ClipboardItem> pinned = again.items();
        for (const ClipboardItem& item : pinned)
            again.deleteItem(item.id);
        again.waitForWrites();
        QVERIFY(QFile::exists(archive()) || readable.isEmpty());
        if (!readable.isEmpty()) {
            ClipboardHistoryStore emptied(folder());
            QVERIFY(emptied.items().isEmpty());
        }

        QVERIFY(again.addCategory(QStringLiteral("Later")));
        again.waitForWrites();
        QVERIFY(ClipboardArchive::decode(readAll(archive())));
        QCOMPARE(readAll(QDir(folder()).filePath(keptAside.first())), stored);
    }

    // At start an image file no record names is removed; one a kept-aside archive names stays.
    void unreferencedImagesSwept()
    {
        QVERIFY(writeAll(archive(), golden));
        const QString named = QDir(images()).filePath(imageID + ".png");
        const QString stray = QDir(images()).filePath(Uuid::create() + ".png");
        const QString ofDamaged = QDir(images()).filePath(Uuid::create() + ".png");
        for (const QString& path : {named, stray, ofDamaged})
            QVERIFY(writeAll(path, TestImages::png(QSize(2, 2))));
        QVERIFY(writeAll(archive() + ".damaged-20260101-000000",
                         "{\"items\":[{\"imageFilename\":\"" + QFileInfo(ofDamaged).fileName().toUtf8()));
        ClipboardHistoryStore store(folder());
        QCOMPARE(store.items().size(), 3);
        QVERIFY(QFile::exists(named));
        QVERIFY(!QFile::exists(stray));
        QVERIFY(QFile::exists(ofDamaged));
    }

    void missingArchiveWritesNothing()
    {
        ClipboardHistoryStore store(folder());
        QCOMPARE(categoryIDs(store.categories()), QStringList({"all", "clipboard"}));
        store.waitForWrites();
        QVERIFY(!QFile::exists(archive()));
    }

    // Pinned first, then latest first, equal keys in file order; system and repeated groups dropped.
    void loadOrder()
    {
        const QString groups = QStringLiteral(
            R"({"id":"all","name":"Everything","isSystem":true},{"id":"cat-A","name":"A","isSystem":false},)"
            R"({"id":"clipboard","name":"Mine","isSystem":false},{"id":"cat-A","name":"A again","isSystem":false},)"
            R"({"id":"cat-S","name":"S","isSystem":true},{"id":"cat-B","name":"B","isSystem":false})");
        QVERIFY(writeAll(archive(),
                         archiveJson(groups, {itemJson(Uuid::create(), "newer", "2026-01-02T00:00:00Z", false),
                                              itemJson(Uuid::create(), "pinned", "2026-01-01T00:00:00Z", true),
                                              itemJson(Uuid::create(), "older", "2026-01-01T00:00:00Z", false),
                                              itemJson(Uuid::create(), "same time", "2026-01-01T00:00:00Z", false)})));
        ClipboardHistoryStore store(folder());
        QCOMPARE(categoryIDs(store.categories()), QStringList({"all", "clipboard", "cat-A", "cat-B"}));
        QCOMPARE(store.categories()[1].displayName(), QStringLiteral("Clipboard"));
        QCOMPARE(store.categories()[2].name, QStringLiteral("A"));
        QCOMPARE(texts(store.items()), QStringList({"pinned", "newer", "older", "same time"}));
    }

    // Copying again re-dates and moves the record; a given source replaces, an absent one keeps.
    void duplicates()
    {
        ClipboardHistoryStore store(folder());
        const auto first = store.recordText(QStringLiteral("  hello\n"), QStringLiteral("org.a"), QStringLiteral("A"),
                                            QStringLiteral("clipboard"));
        QVERIFY(first);
        store.recordText(QStringLiteral("other"), std::nullopt, std::nullopt, QStringLiteral("clipboard"));
        const auto again = store.recordText(QStringLiteral("hello"), std::nullopt, std::nullopt, QStringLiteral("all"));
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(again->id, first->id);
        QCOMPARE(store.items()[0].id, first->id);
        QCOMPARE(store.items()[0].sourceAppName, QStringLiteral("A"));
        QVERIFY(store.items()[0].createdAt >= first->createdAt);
        store.recordText(QStringLiteral("hello\t"), QStringLiteral("org.b"), QStringLiteral("B"), QStringLiteral("clipboard"));
        QCOMPARE(store.items()[0].sourceAppBundleID, QStringLiteral("org.b"));
        QCOMPARE(store.items()[0].sourceAppName, QStringLiteral("B"));

        // Pinned in a user group: stays there and pinned, at the very top.
        const auto group = store.addCategory(QStringLiteral("Work"));
        const auto pinnedOld = store.recordText(QStringLiteral("pinned before"), {}, {}, QStringLiteral("clipboard"));
        store.togglePin(pinnedOld->id);
        store.moveItem(first->id, group->id);
        store.togglePin(first->id);
        store.togglePin(pinnedOld->id);
        store.togglePin(pinnedOld->id); // now above the first
        QCOMPARE(store.items()[0].id, pinnedOld->id);
        store.recordText(QStringLiteral("hello"), {}, {}, QStringLiteral("clipboard"));
        QCOMPARE(store.items()[0].id, first->id);
        QCOMPARE(store.items()[0].categoryID, group->id);
        QVERIFY(store.items()[0].isPinned);
        QCOMPARE(store.items()[0].contentHash,
                 ClipboardHistoryStore::sha256Hex(QByteArrayLiteral("text:hello")));
    }

    // The limit counts user-perceived characters, here emoji of several code points each.
    void textLimit()
    {
        ClipboardHistoryStore store(folder());
        const QString family = QStringLiteral("👩‍👩‍👧");
        QVERIFY(store.recordText(family.repeated(200000), {}, {}, QStringLiteral("clipboard")));
        QVERIFY(!store.recordText(family.repeated(200001), {}, {}, QStringLiteral("clipboard")));
        QVERIFY(!store.recordText(QStringLiteral(" \n\t "), {}, {}, QStringLiteral("clipboard")));
        QCOMPARE(store.items().size(), 1);

        // An image record is bounded in bytes: a PNG that decodes but runs past the bound is not kept.
        QByteArray padded = TestImages::png(QSize(4, 4));
        padded += QByteArray(ClipboardHistoryStore::imageByteLimit + 1 - padded.size(), '\0');
        QVERIFY(!store.recordImage(padded, {}, {}, QStringLiteral("clipboard")));
        QVERIFY(store.recordImage(padded.left(ClipboardHistoryStore::imageByteLimit), {}, {}, QStringLiteral("clipboard")));
        QCOMPARE(filesIn(images()).size(), 1);

        // Polled: a text past the limit is given up and not recorded; the next one is.
        store.startMonitoring();
        m_pasteboard->writeStringFromOtherProgram(family.repeated(200001));
        store.pollPasteboard();
        store.waitForRecordings();
        QCOMPARE(store.items().size(), 2);
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("fits"));
        store.pollPasteboard();
        store.waitForRecordings();
        QCOMPARE(store.items().first().text, QStringLiteral("fits"));
        store.stopMonitoring();
    }

    void links_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("link");
        QTest::newRow("https") << "https://example.org/path?q=1" << true;
        QTest::newRow("upper-case scheme") << "HTTP://Example.org" << true;
        QTest::newRow("surrounded by blanks") << "  https://example.org  \n" << true;
        QTest::newRow("more text after a line break") << "https://example.org\nsee above" << false;
        QTest::newRow("ftp") << "ftp://example.org/file" << false;
        QTest::newRow("mailto") << "mailto:someone@example.org" << false;
        QTest::newRow("no host") << "https:///path" << false;
        QTest::newRow("no scheme") << "example.org" << false;
        QTest::newRow("spaces inside") << "https://example.org/a b c" << false;
    }

    void links()
    {
        QFETCH(QString, text);
        QFETCH(bool, link);
        ClipboardHistoryStore store(folder());
        const auto item = store.recordText(text, {}, {}, QStringLiteral("clipboard"));
        QVERIFY(item);
        QCOMPARE(item->kind, link ? ClipboardItemKind::link : ClipboardItemKind::text);
    }

    // Past 150 unpinned records the oldest unpinned one goes, with its PNG; pins stay.
    void trimAt150()
    {
        ClipboardHistoryStore store(folder());
        const ClipboardItem oldest = recordedImage(store, Qt::red);
        for (int i = 0; i < 3; ++i) {
            const auto pinned = store.recordText(QStringLiteral("pinned %1").arg(i), {}, {}, QStringLiteral("clipboard"));
            store.togglePin(pinned->id);
        }
        for (int i = 1; i < 150; ++i)
            store.recordText(QStringLiteral("text %1").arg(i), {}, {}, QStringLiteral("clipboard"));
        QCOMPARE(store.items().size(), 153);
        QVERIFY(QFile::exists(*store.imagePath(oldest)));
        store.recordText(QStringLiteral("one more"), {}, {}, QStringLiteral("clipboard"));
        QCOMPARE(store.items().size(), 153);
        QVERIFY(!QFile::exists(*store.imagePath(oldest)));
        QCOMPARE(store.items().last().text, QStringLiteral("text 1"));
        QCOMPARE(std::count_if(store.items().cbegin(), store.items().cend(), [](const auto& i) { return i.isPinned; }), 3);
        QCOMPARE(store.filteredItems("all", ClipboardTypeFilter::image, {}).size(), 0);
    }

    // A stored image name with a folder in it never reaches a file outside the images folder.
    void imageNamesStayInside()
    {
        const QString outside = QDir(folder()).filePath(QStringLiteral("outside.png"));
        const QString nested = QDir(images()).filePath(QStringLiteral("a/b.png"));
        QVERIFY(writeAll(outside, TestImages::png(QSize(4, 4))));
        QVERIFY(writeAll(nested, TestImages::png(QSize(4, 4))));
        auto imageItem = [](const QString& name, bool pinned) {
            return QStringLiteral(R"({"id":"%1","kind":"image","text":"Image 4×4","imageFilename":"%2",)"
                                  R"("createdAt":"2026-01-01T00:00:00Z","categoryID":"clipboard","isPinned":%3,)"
                                  R"("contentHash":"%2"})")
                .arg(Uuid::create(), name, pinned ? "true" : "false");
        };
        QVERIFY(writeAll(archive(), archiveJson({}, {imageItem("../outside.png", false), imageItem("a/b.png", false),
                                                     imageItem("../outside.png", true)})));
        ClipboardHistoryStore store(folder());
        QCOMPARE(store.items().size(), 3);
        for (const ClipboardItem& item : store.items()) {
            QVERIFY(store.image(item).isNull());
            QCOMPARE(store.imagePath(item), std::nullopt);
        }
        store.copyToPasteboard(store.items()[0]);
        QVERIFY(m_pasteboard->contents().isEmpty());
        store.deleteItem(store.items()[0].id);
        store.clearUnpinned();
        QVERIFY(store.items().isEmpty());
        QVERIFY(QFile::exists(outside));
        QVERIFY(QFile::exists(nested));
    }

    void saveFailureKeepsChange()
    {
        ClipboardHistoryStore store(folder());
        FrozenFolder frozen(folder());
        if (!frozen.isFrozen())
            QSKIP("this file system cannot freeze a folder");
        QVERIFY(store.addCategory(QStringLiteral("Kept")));
        store.waitForWrites();
        QVERIFY(logged(QStringLiteral("Clipboard history could not be saved: ")));
        QCOMPARE(store.categories().last().name, QStringLiteral("Kept"));
    }

    // The poll: what is on the clipboard at start, our own writes and marked content are not
    // recorded; another program's copy is, with the front application as its source.
    void polling()
    {
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("before start"));
        m_workspace->setFrontmost(Platform::RunningApplication{42, 0, 0, QStringLiteral("org.gnome.TextEditor"),
                                                               QStringLiteral("Text Editor")});
        ClipboardHistoryStore store(folder());
        store.startMonitoring();
        QPointer<QTimer> timer = store.pollTimer();
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 400);
        store.startMonitoring();
        QCOMPARE(store.pollTimer(), timer.data());
        store.pollPasteboard();
        store.waitForRecordings();
        QVERIFY(store.items().isEmpty());
        // An unchanged clipboard is not polled; a change arms one look, however many follow it.
        QVERIFY(!timer->isActive());

        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("copied"));
        QVERIFY(timer->isActive() && timer->isSingleShot());
        const int remaining = timer->remainingTime();
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("copied"));
        QVERIFY(timer->remainingTime() <= remaining);
        store.pollPasteboard();
        store.pollPasteboard();
        store.waitForRecordings();
        QCOMPARE(texts(store.items()), QStringList({"copied"}));
        QCOMPARE(store.items()[0].sourceAppBundleID, QStringLiteral("org.gnome.TextEditor"));
        QCOMPARE(store.items()[0].sourceAppName, QStringLiteral("Text Editor"));

        store.recordText(QStringLiteral("older record"), {}, {}, QStringLiteral("clipboard"));
        store.copyToPasteboard(store.items()[1]);
        QCOMPARE(m_pasteboard->string(), QStringLiteral("copied"));
        store.pollPasteboard();
        store.waitForRecordings();
        QCOMPARE(texts(store.items()), QStringList({"older record", "copied"}));

        store.stopMonitoring();
        QVERIFY(!store.pollTimer());
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("while stopped"));
        QVERIFY(!timer || !timer->isActive());
        store.startMonitoring();
        QVERIFY(store.pollTimer() && store.pollTimer() != timer.data());
        store.pollPasteboard();
        store.waitForRecordings();
        QCOMPARE(store.items().size(), 2);
        store.stopMonitoring();
    }

    // The shared store's way: the archive is read on a worker; a change seen before it is in is
    // not consumed but recorded once the lists are published.
    void backgroundLoad()
    {
        QVERIFY(writeAll(archive(), golden));
        ClipboardHistoryStore store(folder(), ClipboardHistoryStore::Loading::inBackground);
        store.startMonitoring();
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("copied while loading"));
        store.pollPasteboard();
        QVERIFY(!store.isLoaded());
        QTRY_VERIFY(store.isLoaded());
        store.waitForRecordings();
        QCOMPARE(store.items().size(), 4);
        QCOMPARE(store.items()[1].text, QStringLiteral("copied while loading"));
        store.stopMonitoring();
    }

    void regressionRunStartsNoTimer()
    {
        CommandLine::setArguments({QStringLiteral("veltora-pro"), QStringLiteral("--regression")});
        ClipboardHistoryStore store(folder());
        store.startMonitoring();
        QVERIFY(!store.pollTimer());
    }

    void ignoredTargets_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("password manager, secret") << "x-kde-passwordManagerHint" << QByteArray("secret");
        QTest::newRow("password manager, 1") << "x-kde-passwordManagerHint" << QByteArray("1");
        QTest::newRow("concealed") << "org.nspasteboard.ConcealedType" << QByteArray();
        QTest::newRow("transient") << "org.nspasteboard.TransientType" << QByteArray();
        QTest::newRow("generated") << "org.nspasteboard.AutoGeneratedType" << QByteArray();
        QTest::newRow("concealed, MIME form") << "application/x-nspasteboard-concealed-type" << QByteArray("1");
    }

    // Marked content is not even read.
    void ignoredTargets()
    {
        QFETCH(QString, marker);
        QFETCH(QByteArray, value);
        ClipboardHistoryStore store(folder());
        store.startMonitoring();
        m_pasteboard->writeFromOtherProgram({{QStringLiteral("text/plain"), "hunter2"}, {marker, value}});
        m_pasteboard->reads = 0;
        store.pollPasteboard();
        store.waitForRecordings();
        QVERIFY(store.items().isEmpty());
        QCOMPARE(m_pasteboard->reads, 0);
        store.stopMonitoring();
        QVERIFY(!logged(QStringLiteral("hunter2")));
    }

    // An image wins over text; broken PNG bytes record nothing; TIFF is kept as PNG.
    void polledImages()
    {
        ClipboardHistoryStore store(folder());
        store.startMonitoring();
        const QByteArray png = TestImages::png(QSize(5, 3), Qt::blue);
        m_pasteboard->writeFromOtherProgram({{QStringLiteral("text/plain"), "caption"}, {QStringLiteral("image/png"), png}});
        store.pollPasteboard();
        m_pasteboard->writeFromOtherProgram({{QStringLiteral("text/plain"), "broken"},
                                             {QStringLiteral("image/png"), QByteArray("not a png")}});
        store.pollPasteboard();
        const QByteArray tiff = TestImages::encoded(TestImages::filled(QSize(7, 2), Qt::green), "tiff");
        m_pasteboard->writeFromOtherProgram({{QStringLiteral("image/tiff"), tiff}});
        store.pollPasteboard();
        store.waitForRecordings();

        QCOMPARE(texts(store.items()), QStringList({QString::fromUtf8("Image 7×2"), QString::fromUtf8("Image 5×3")}));
        const ClipboardItem fromTiff = store.items()[0];
        const QByteArray stored = readAll(*store.imagePath(fromTiff));
        QVERIFY(stored.startsWith("\x89PNG"));
        QCOMPARE(fromTiff.contentHash, ClipboardHistoryStore::sha256Hex(stored));
        QCOMPARE(QFileInfo(*store.imagePath(fromTiff)).fileName(), fromTiff.id + ".png");
        QCOMPARE(QFileInfo(*store.imagePath(fromTiff)).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(store.items()[1].contentHash, ClipboardHistoryStore::sha256Hex(png));
        QCOMPARE(readAll(*store.imagePath(store.items()[1])), png);
        QCOMPARE(store.image(store.items()[1]).size(), QSize(5, 3));

        // The same image again re-dates the record and writes no second file.
        m_pasteboard->writeFromOtherProgram({{QStringLiteral("image/png"), png}});
        store.pollPasteboard();
        store.waitForRecordings();
        QCOMPARE(store.items().size(), 2);
        QCOMPARE(filesIn(images()).size(), 2);
        store.stopMonitoring();
    }

    void filtering()
    {
        ClipboardHistoryStore store(folder());
        store.recordText(QStringLiteral("Plain Words"), QStringLiteral("org.kde.kate"), QStringLiteral("Kate"),
                         QStringLiteral("clipboard"));
        store.recordText(QStringLiteral("https://Example.org"), {}, QStringLiteral("Firefox"), QStringLiteral("clipboard"));
        const ClipboardItem image = recordedImage(store, Qt::yellow);
        const auto group = store.addCategory(QStringLiteral("G"));
        store.moveItem(image.id, group->id);

        QCOMPARE(store.filteredItems("all", ClipboardTypeFilter::all, QStringLiteral(" \n")).size(), 3);
        QCOMPARE(texts(store.filteredItems("all", ClipboardTypeFilter::all, QStringLiteral("WORDS"))),
                 QStringList({"Plain Words"}));
        QCOMPARE(texts(store.filteredItems("all", ClipboardTypeFilter::all, QStringLiteral("firefox"))),
                 QStringList({"https://Example.org"}));
        QVERIFY(store.filteredItems("all", ClipboardTypeFilter::all, QStringLiteral("org.kde")).isEmpty());
        QCOMPARE(store.filteredItems("all", ClipboardTypeFilter::image, QString::fromUtf8("3×2")).size(), 1);
        QCOMPARE(store.filteredItems(group->id, ClipboardTypeFilter::all, {}).size(), 1);
        QCOMPARE(store.filteredItems("clipboard", ClipboardTypeFilter::link, {}).size(), 1);
        QCOMPARE(store.filteredItems("clipboard", ClipboardTypeFilter::image, {}).size(), 0);
    }

    void groups()
    {
        ClipboardHistoryStore store(folder());
        QCOMPARE(store.addCategory(QStringLiteral(" \t")), std::nullopt);
        const auto work = store.addCategory(QStringLiteral("  Work  "));
        QCOMPARE(work->name, QStringLiteral("Work"));
        QVERIFY(QRegularExpression(QStringLiteral("^cat-[0-9A-F]{8}$")).match(work->id).hasMatch());
        QCOMPARE(store.addCategory(QStringLiteral("wORK")), work);
        QCOMPARE(store.addCategory(QStringLiteral("clipboard"))->id, QStringLiteral("clipboard"));
        QCOMPARE(store.categories().size(), 3);

        const auto item = store.recordText(QStringLiteral("x"), {}, {}, work->id);
        QCOMPARE(item->categoryID, work->id);
        QCOMPARE(store.recordText(QStringLiteral("y"), {}, {}, QStringLiteral("cat-GONE"))->categoryID,
                 QStringLiteral("clipboard"));
        store.removeCategory(QStringLiteral("clipboard"));
        store.removeCategory(QStringLiteral("all"));
        QCOMPARE(store.categories().size(), 3);
        store.removeCategory(work->id);
        QCOMPARE(categoryIDs(store.categories()), QStringList({"all", "clipboard"}));
        QCOMPARE(store.items()[1].categoryID, QStringLiteral("clipboard"));
        store.moveItem(item->id, QStringLiteral("all"));
        QCOMPARE(store.items()[1].categoryID, QStringLiteral("clipboard"));
    }

    // Pinning goes to the very top, unpinning to the top of the unpinned block; a restart sorts by date.
    void pinning()
    {
        QString olderID;
        {
            ClipboardHistoryStore store(folder());
            const auto older = store.recordText(QStringLiteral("older"), {}, {}, QStringLiteral("clipboard"));
            olderID = older->id;
            QTest::qWait(1100);
            store.recordText(QStringLiteral("newer"), {}, {}, QStringLiteral("clipboard"));
            store.togglePin(older->id);
            store.recordText(QStringLiteral("newest"), {}, {}, QStringLiteral("clipboard"));
            QCOMPARE(texts(store.items()), QStringList({"older", "newest", "newer"}));
            store.togglePin(older->id);
            QCOMPARE(texts(store.items()), QStringList({"older", "newest", "newer"}));
            QVERIFY(!store.items()[0].isPinned);
            store.togglePin(QStringLiteral("00000000-0000-4000-8000-000000000000"));
        }
        ClipboardHistoryStore reopened(folder());
        QCOMPARE(texts(reopened.items()).last(), QStringLiteral("older"));
        QCOMPARE(reopened.items().last().id, olderID);
    }

    void clearingAndDeleting()
    {
        ClipboardHistoryStore store(folder());
        const ClipboardItem pinnedImage = recordedImage(store, Qt::red);
        store.togglePin(pinnedImage.id);
        const ClipboardItem image = recordedImage(store, Qt::blue);
        const auto group = store.addCategory(QStringLiteral("G"));
        const auto inGroup = store.recordText(QStringLiteral("grouped"), {}, {}, group->id);
        const auto pinnedText = store.recordText(QStringLiteral("keep"), {}, {}, group->id);
        store.togglePin(pinnedText->id);
        QVERIFY(!store.image(image).isNull());
        store.clearUnpinned();
        QCOMPARE(texts(store.items()), QStringList({"keep", pinnedImage.text}));
        QVERIFY(!QFile::exists(*store.imagePath(image)));
        QVERIFY(QFile::exists(*store.imagePath(pinnedImage)));
        QCOMPARE(store.categories().size(), 3);
        store.deleteItem(pinnedImage.id);
        QVERIFY(!QFile::exists(*store.imagePath(pinnedImage)));
        QCOMPARE(filesIn(images()), QStringList());
        Q_UNUSED(inGroup);
    }

    void copyingImages()
    {
        ClipboardHistoryStore store(folder());
        const ClipboardItem image = recordedImage(store, Qt::magenta);
        store.copyToPasteboard(image);
        // The stored PNG as it is, in its own type alone: nothing decoded or encoded again.
        QCOMPARE(m_pasteboard->data(QStringLiteral("image/png")), readAll(*store.imagePath(image)));
        QCOMPARE(m_pasteboard->types(), QStringList{QStringLiteral("image/png")});

        // Gone from disk and not cached (a fresh store): the clipboard is left empty, as designed.
        store.waitForWrites();
        ClipboardHistoryStore fresh(folder());
        QFile::remove(*fresh.imagePath(image));
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("before"));
        fresh.copyToPasteboard(fresh.items()[0]);
        QVERIFY(m_pasteboard->contents().isEmpty());
        QVERIFY(fresh.image(fresh.items()[0]).isNull());
    }

    void appIconFallsBack()
    {
        ClipboardHistoryStore store(folder());
        QCOMPARE(store.appIcon(std::nullopt).size(), QSize(22, 22));
        const QImage unknown = store.appIcon(QStringLiteral("org.example.Missing"));
        QCOMPARE(unknown.size(), QSize(22, 22));
        QCOMPARE(store.appIcon(QStringLiteral("org.example.Missing")), unknown);
    }

    void cleanup()
    {
        Platform::Services::clear();
        CommandLine::setArguments({QStringLiteral("veltora-pro")});
    }

    // Import.

    void importMerges()
    {
        const QString community = m_dir.filePath(QStringLiteral("community"));
        QDir(community).removeRecursively();
        ClipboardHistoryStore store(folder());
        store.recordText(QStringLiteral("already here"), {}, {}, QStringLiteral("clipboard"));
        const QString here = store.items()[0].contentHash;
        QVERIFY(writeAll(QDir(community).filePath("images/pic.png"), TestImages::png(QSize(2, 2))));
        auto item = [&](const QString& text, const QString& hash, const QString& date, bool pinned,
                        const QString& extra = QString()) {
            return QStringLiteral(R"({"id":"%1","kind":"%6","text":"%2",%5"createdAt":"%3","categoryID":"cat-NEW",)"
                                  R"("isPinned":%4,"contentHash":"%7"})")
                .arg(Uuid::create(), text, date, pinned ? "true" : "false", extra,
                     extra.isEmpty() ? "text" : "image", hash);
        };
        QStringList items{item("duplicate", here, "2020-01-01T00:00:00Z", false),
                          item("pinned old", "p", "2019-01-01T00:00:00Z", true),
                          item("picture", "i", "2025-01-01T00:00:00Z", false, R"("imageFilename":"pic.png",)"),
                          item("twice", "t", "2024-01-01T00:00:00Z", false),
                          item("twice again", "t", "2024-01-01T00:00:00Z", false)};
        for (int i = 0; i < 160; ++i)
            items.append(item(QStringLiteral("old %1").arg(i), QStringLiteral("o%1").arg(i), "2001-01-01T00:00:00Z", false));
        QVERIFY(writeAll(QDir(community).filePath("history.json"),
                         archiveJson(R"({"id":"all","name":"All","isSystem":true},{"id":"cat-NEW","name":"New","isSystem":false})",
                                     items)));
        store.importCommunityArchive(community);
        store.waitForWrites();

        QCOMPARE(categoryIDs(store.categories()), QStringList({"all", "clipboard", "cat-NEW"}));
        QCOMPARE(store.items()[0].text, QStringLiteral("pinned old"));
        QVERIFY(store.items()[0].isPinned);
        QCOMPARE(store.items()[1].text, QStringLiteral("already here"));
        QCOMPARE(store.items()[2].text, QStringLiteral("picture"));
        QCOMPARE(store.items()[3].text, QStringLiteral("twice"));
        QCOMPARE(store.filteredItems("all", ClipboardTypeFilter::all, QStringLiteral("twice")).size(), 1);
        QCOMPARE(store.items().size(), 151);
        const ClipboardItem picture = store.items()[2];
        QVERIFY(*picture.imageFilename != QStringLiteral("pic.png"));
        QCOMPARE(readAll(*store.imagePath(picture)), TestImages::png(QSize(2, 2)));
        QCOMPARE(ClipboardArchive::decode(readAll(archive()))->items.size(), 151);

        // Everything present already: nothing added, yet a new group is.
        QVERIFY(writeAll(QDir(community).filePath("history.json"),
                         archiveJson(R"({"id":"cat-OTHER","name":"New","isSystem":false})",
                                     {item("same", here, "2020-01-01T00:00:00Z", false)})));
        store.importCommunityArchive(community);
        QCOMPARE(store.items().size(), 151);
        QCOMPARE(categoryIDs(store.categories()).last(), QStringLiteral("cat-OTHER"));
    }

    void importRefuses_data()
    {
        QTest::addColumn<QString>("imageFilename");
        QTest::addColumn<bool>("imageKind");
        QTest::addColumn<ClipboardImportError::Kind>("kind");
        QTest::newRow("name with a folder") << "../pic.png" << true << ClipboardImportError::Kind::corruptImageReference;
        QTest::newRow("nested name") << "sub/pic.png" << true << ClipboardImportError::Kind::corruptImageReference;
        QTest::newRow("missing file") << "gone.png" << true << ClipboardImportError::Kind::corruptImageReference;
        QTest::newRow("image without a name") << "" << true << ClipboardImportError::Kind::corruptImageReference;
        QTest::newRow("text naming a missing file") << "gone.png" << false << ClipboardImportError::Kind::corruptImageReference;
        QTest::newRow("unreadable archive") << "no-archive" << false << ClipboardImportError::Kind::unreadable;
        QTest::newRow("undecodable archive") << "bad-archive" << false << ClipboardImportError::Kind::undecodable;
        QTest::newRow("symbolic link") << "link.png" << true << ClipboardImportError::Kind::corruptImageReference;
        QTest::newRow("failed copy") << "fails.png" << true << ClipboardImportError::Kind::copyFailed;
    }

    // Every refusal leaves the lists, the archive and the images folder as they were.
    void importRefuses()
    {
        QFETCH(QString, imageFilename);
        QFETCH(bool, imageKind);
        QFETCH(ClipboardImportError::Kind, kind);
        const QString community = m_dir.filePath(QStringLiteral("community"));
        QDir(community).removeRecursively();
        QVERIFY(writeAll(QDir(community).filePath("images/ok.png"), TestImages::png(QSize(2, 2))));
        QVERIFY(writeAll(QDir(community).filePath("pic.png"), TestImages::png(QSize(2, 2))));
        QVERIFY(QDir(community).mkpath("images/sub"));
        QVERIFY(writeAll(QDir(community).filePath("images/sub/pic.png"), TestImages::png(QSize(2, 2))));
        QVERIFY(writeAll(QDir(community).filePath("images/fails.png"), TestImages::png(QSize(2, 2))));
        // A link, even to a picture beside the archive, could as well lead to any file of the user's.
        QVERIFY(QFile::link(QDir(community).filePath("pic.png"), QDir(community).filePath("images/link.png")));
        const QString fileMember = imageFilename.isEmpty() ? QString()
                                                           : QStringLiteral(R"("imageFilename":"%1",)").arg(imageFilename);
        const QString okImage = QStringLiteral(
            R"({"id":"%1","kind":"image","text":"Image 2×2","imageFilename":"ok.png","createdAt":"2026-01-01T00:00:00Z",)"
            R"("categoryID":"clipboard","isPinned":false,"contentHash":"ok"})").arg(Uuid::create());
        const QString suspect = QStringLiteral(
            R"({"id":"%1","kind":"%2","text":"t",%3"createdAt":"2026-01-01T00:00:00Z","categoryID":"clipboard",)"
            R"("isPinned":false,"contentHash":"suspect"})").arg(Uuid::create(), imageKind ? "image" : "text", fileMember);
        if (imageFilename == QLatin1String("bad-archive"))
            QVERIFY(writeAll(QDir(community).filePath("history.json"), "{\"items\":[]}"));
        else if (imageFilename != QLatin1String("no-archive"))
            QVERIFY(writeAll(QDir(community).filePath("history.json"),
                             archiveJson(R"({"id":"cat-NEW","name":"New","isSystem":false})", {okImage, suspect})));

        ClipboardHistoryStore store(folder());
        store.recordText(QStringLiteral("mine"), {}, {}, QStringLiteral("clipboard"));
        const ClipboardItem image = recordedImage(store, Qt::gray);
        store.waitForWrites();
        const QByteArray before = readAll(archive());
        const QList<ClipboardItem> items = store.items();
        const QStringList files = filesIn(images());
        // A copy fails when the history's own images folder takes no file.
        std::optional<FrozenFolder> frozen;
        if (kind == ClipboardImportError::Kind::copyFailed) {
            frozen.emplace(images());
            if (!frozen->isFrozen())
                QSKIP("this file system cannot freeze a folder");
        }
        try {
            store.importCommunityArchive(community);
            QFAIL("the import succeeded");
        } catch (const ClipboardImportError& error) {
            QCOMPARE(error.kind(), kind);
            QVERIFY(!error.description().isEmpty());
        }
        if (frozen)
            frozen->thaw();
        store.waitForWrites();
        QCOMPARE(store.items(), items);
        QCOMPARE(store.categories().size(), 2);
        QCOMPARE(readAll(archive()), before);
        QCOMPARE(filesIn(images()), files);
        Q_UNUSED(image);
    }
};

QTEST_MAIN(TestClipboardHistoryStore)
#include "tst_ClipboardHistoryStore.moc"
