// Reading a window's text from its accessibility tree: blocks at the edges of containers, the
// long-text flush, values before titles, the limits that bound the walk and the fields that are
// never read. Trees are built in memory; the walk runs on its worker thread as in the application.
#include "Capture/AccessibilityCapture.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"

#include <QTest>

using namespace Platform;
using TestSupport::awaitTask;

namespace {

// The front application for these tests. showWindow() registers its tree under the same process
// identifier, so the walk finds the tree only while the workspace reports this application.
const RunningApplication editor{4242, 0, 0, QStringLiteral("org.example.Editor"), QStringLiteral("Editor")};

// Turns an expected failure into a value whose kind and text can be compared. A call that returns
// normally raises a runtime_error instead, so a capture that wrongly succeeds cannot pass
// unnoticed; exceptions of other types go through unchanged.
CaptureError captureError(std::function<void()> call)
{
    try {
        call();
    } catch (const CaptureError& error) {
        return error;
    }
    throw std::runtime_error("no capture error");
}

// The piece may be longer than one UTF-16 unit: 350 times an e with a combining accent gives a
// string of 700 units.
QString repeated(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

// Tests build a tree from the leaves up with node(), put it in front with showWindow() and compare
// what capture() brings back. The fake's read log and counters then show which elements the walk
// touched, which the resulting page alone cannot tell.
class TestAccessibilityCapture : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccessibility> ax;
    // The fakes are shared with Services, so a test can change one after init() has installed it
    // and the next capture sees the change.
    std::shared_ptr<FakeWorkspace> workspace;
    std::shared_ptr<FakePrivacyAccess> privacy;

    // Adds one element to the fake and returns its handle. Children are passed as handles, so they
    // have to be created before their parent. The role is inserted last and therefore replaces an
    // AXRole among the given attributes.
    AccessibleElement node(const QString& role, QHash<QString, AXValue> attributes = {}, const QList<AccessibleElement>& children = {})
    {
        attributes.insert(QStringLiteral("AXRole"), role);
        // An element without children gets no AXChildren attribute at all, rather than an empty
        // list.
        if (!children.isEmpty())
            attributes.insert(QStringLiteral("AXChildren"), children);
        return ax->add(attributes);
    }
    AccessibleElement text(const QString& value) { return node(QStringLiteral("AXStaticText"), {{QStringLiteral("AXValue"), value}}); }
    AccessibleElement group(const QList<AccessibleElement>& children) { return node(QStringLiteral("AXGroup"), {}, children); }
    // The front application with this window focused.
    AccessibleElement showWindow(const QList<AccessibleElement>& children, const QString& title = QStringLiteral("Notes"))
    {
        const AccessibleElement window = node(QStringLiteral("AXWindow"), {{QStringLiteral("AXTitle"), title}}, children);
        // The application points to its window through AXFocusedWindow alone. The window is not
        // among its children, so the capture has to follow that attribute to reach any text.
        const AccessibleElement app = node(QStringLiteral("AXApplication"), {{QStringLiteral("AXFocusedWindow"), window}});
        ax->setApplication(editor.processIdentifier, app);
        return window;
    }
    // Waits for the worker's result. A capture that fails comes out of here as an exception, which
    // is what captureError() relies on. Each call uses a new AccessibilityCapture object.
    CapturedPage capture(int maxBlocks = 50)
    {
        return awaitTask(AccessibilityCapture().capture(maxBlocks));
    }
    QStringList texts(int maxBlocks = 50) { return capture(maxBlocks).texts(); }

private Q_SLOTS:
    // Runs before every test and every data row. Clearing first removes the services of the
    // previous test, and fixing the language keeps message texts independent of the machine's
    // settings.
    void init()
    {
        Services::clear();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        ax = std::make_shared<FakeAccessibility>();
        workspace = std::make_shared<FakeWorkspace>();
        workspace->setFrontmost(editor);
        privacy = std::make_shared<FakePrivacyAccess>();
        // Access is granted by default, so only the test about missing permission has to change
        // it.
        privacy->accessibilityTrusted = true;
        Services::install<Accessibility>(ax);
        Services::install<Workspace>(workspace);
        Services::install<PrivacyAccess>(privacy);
    }

    void thePageDescribesTheWindow()
    {
        showWindow({group({text(QStringLiteral("First paragraph"))}), group({text(QStringLiteral("Second paragraph"))})});
        const CapturedPage page = capture();
        QCOMPARE(page.kind, CaptureKind(CaptureKind::accessibility));
        QCOMPARE(page.appName, QStringLiteral("Editor"));
        QCOMPARE(page.appBundleID, QStringLiteral("org.example.Editor"));
        QCOMPARE(page.title, QStringLiteral("Notes"));
        // The tree holds no web area, so there is no address to report.
        QCOMPARE(page.url, std::nullopt);
        QCOMPARE(page.blocks, (QList<CapturedBlock>{{0, QStringLiteral("First paragraph")}, {1, QStringLiteral("Second paragraph")}}));
        // The page counts as partial even though this small tree was read to its end and nothing
        // was cut. The flag must not be taken as a sign that a limit was reached.
        QVERIFY(page.partial);
        QCOMPARE(page.truncatedTotal, 0);
        QCOMPARE(page.warning, std::nullopt);
        // Slow applications get longer than the interface's usual second.
        QCOMPARE(ax->messagingTimeouts.size(), 1);
        QCOMPARE(ax->messagingTimeouts.begin().value(), 2.0);
    }

    void whatStopsBeforeTheWalk()
    {
        // A readable window is in place, so the error below can only come from the missing
        // permission.
        showWindow({group({text(QStringLiteral("Some text"))})});
        privacy->accessibilityTrusted = false;
        const CaptureError missing = captureError([this] { capture(); });
        QCOMPARE(missing.kind(), CaptureError::Kind::permissionMissing);
        QCOMPARE(missing.description(), AccessibilityCapture::permissionMessage());
        // No attribute was read, which shows that the permission is tested before the tree is
        // touched.
        QCOMPARE(ax->reads, 0);

        // Permission has to come back first; otherwise its error would hide the one for the
        // missing front application.
        privacy->accessibilityTrusted = true;
        workspace->setFrontmost(std::nullopt);
        QCOMPARE(captureError([this] { capture(); }).kind(), CaptureError::Kind::noTarget);
    }

    void tooLittleTextIsEmptyContent()
    {
        // A single letter and a value of two spaces: the tree does hold text, but too little of it
        // to count as a page.
        showWindow({group({text(QStringLiteral("x"))}), node(QStringLiteral("AXButton"), {{QStringLiteral("AXValue"), QStringLiteral("  ")}})});
        const CaptureError error = captureError([this] { capture(); });
        // The whole error is compared, so it must also carry the application's display name.
        QCOMPARE(error, CaptureError::emptyContent(QStringLiteral("Editor")));
    }

    // A block equal to the one before it is dropped; the same text after another block is kept.
    void repeatedBlocks()
    {
        const QString p = QStringLiteral("Same paragraph");
        showWindow({group({text(p)}), group({text(p)}), group({text(QStringLiteral("Other"))}), group({text(p)})});
        QCOMPARE(texts(), (QStringList{p, QStringLiteral("Other"), p}));
    }

    void textsJoinWithinABlock()
    {
        // No-break spaces read as spaces; the block is trimmed.
        showWindow({group({text(QStringLiteral("\u00A0two\u00A0words")), text(QStringLiteral("and\u00A0more \n"))})});
        // Two texts of one group join with a single space. The leading no-break space and the
        // closing space and line break go at the trim, while the inner no-break spaces become
        // plain ones.
        QCOMPARE(texts(), QStringList{QStringLiteral("two words and more")});
    }

    void valuesBeforeTitles()
    {
        const QString title = QStringLiteral("AXTitle");
        const QString value = QStringLiteral("AXValue");
        showWindow({
            // A value of spaces is still a value: it hides the title and vanishes at the trim.
            group({node(QStringLiteral("AXTextField"), {{value, QStringLiteral("   ")}, {title, QStringLiteral("Field label")}})}),
            group({node(QStringLiteral("AXCheckBox"), {{value, 1.0}, {title, QStringLiteral("Remember me")}}),
                   node(QStringLiteral("AXRadioButton"), {{value, 0.0}, {title, QStringLiteral("Large")}}),
                   node(QStringLiteral("AXButton"), {{title, QStringLiteral("Send")}}),
                   node(QStringLiteral("AXCell"), {{value, 2.5}})}),
            // Roles outside the text roles give nothing of their own.
            group({node(QStringLiteral("AXUnknown"), {{value, QStringLiteral("hidden value")}})}),
        });
        // Only the second group leaves a block. 1.0 reads as 1, and 0.0 reads as 0 without falling
        // back to the title Large, because zero is a value too. The button has no value and gives
        // its title, and 2.5 keeps its fraction.
        QCOMPARE(texts(), QStringList{QStringLiteral("1 0 Send 2.5")});
    }

    void longTextClosesItsBlock_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("expected");
        // 700 is above the limit of 600, so the block closes right after this text and the next
        // text starts a new one.
        const QString plain = repeated(QStringLiteral("a"), 700);
        QTest::newRow("700 characters") << plain << QStringList{plain, QStringLiteral("next text")};
        const QString at600 = repeated(QStringLiteral("b"), 591);
        // 591 + 9 characters make 600, which is not above the limit.
        QTest::newRow("600 in all") << at600 << QStringList{at600 + QStringLiteral(" next text")};
        // Characters, not UTF-16 units: 350 accented letters are 700 units.
        const QString accented = repeated(QStringLiteral("e\u0301"), 350);
        // The expected result is one block, as 350 characters stay under the limit. Counting
        // UTF-16 units would give 700 and split the text as in the first row.
        QTest::newRow("combining marks") << accented << QStringList{accented + QStringLiteral(" next text")};
    }
    void longTextClosesItsBlock()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, expected);
        // Both texts sit in the same group, so a split between them can come only from the length
        // and not from the edge of a container.
        showWindow({group({text(first), text(QStringLiteral("next text"))})});
        QCOMPARE(texts(), expected);
    }

    void theFirstWebAreaGivesTheAddress()
    {
        const QString url = QStringLiteral("AXURL");
        showWindow({
            node(QStringLiteral("AXWebArea"), {}, {text(QStringLiteral("No address here"))}),
            node(QStringLiteral("AXWebArea"), {{url, QStringLiteral("https://first.example/")}}, {text(QStringLiteral("One"))}),
            node(QStringLiteral("AXWebArea"), {{url, QStringLiteral("https://second.example/")}}, {text(QStringLiteral("Two"))}),
        });
        const CapturedPage page = capture();
        // The area without an address does not settle the matter; the search goes on to the next
        // one. Once an address is found, a later area does not replace it.
        QCOMPARE(page.url, QStringLiteral("https://first.example/"));
        // Only the address depends on which area comes first. The text of all three areas is kept,
        // in tree order.
        QCOMPARE(page.texts(), (QStringList{QStringLiteral("No address here"), QStringLiteral("One"), QStringLiteral("Two")}));
    }

    void theBlockLimitStopsTheWalk()
    {
        // Kept in a variable because its path is needed to look it up in the read log.
        const AccessibleElement second = group({text(QStringLiteral("Second"))});
        showWindow({group({text(QStringLiteral("First"))}), second});
        QCOMPARE(texts(1), QStringList{QStringLiteral("First")});
        // A log entry is the element's path, a space and the attribute's name. With no entry for
        // the role, the walk ended at the limit instead of reading on and cutting the list
        // afterwards.
        QVERIFY(!ax->readLog.contains(second.path + QStringLiteral(" AXRole")));
    }

    void skippedRolesAndLimitsBoundTheWalk()
    {
        // Nothing under an image is read.
        const AccessibleElement underImage = text(QStringLiteral("Caption inside"));
        // Depth 59 is read, depth 60 is not (the window is depth 0).
        AccessibleElement deepest = group({text(QStringLiteral("Deep text"))}); // group at 59, text at 60
        // Wraps the group in 58 more, for depths 58 down to 1. The window is depth 0, so the
        // innermost group lands at 59 and its text at 60, one step too deep.
        AccessibleElement chain = deepest;
        for (int depth = 58; depth >= 1; --depth)
            chain = group({chain});
        // The same 58 wrappers, but around the text itself, which therefore lands at 59. The two
        // chains differ by one level and so pin the limit from both sides.
        AccessibleElement readable = text(QStringLiteral("At depth fifty-nine"));
        AccessibleElement shallowChain = readable;
        for (int depth = 58; depth >= 1; --depth)
            shallowChain = group({shallowChain});
        showWindow({node(QStringLiteral("AXImage"), {}, {underImage}), chain, shallowChain});
        QCOMPARE(texts(), QStringList{QStringLiteral("At depth fifty-nine")});
        // The caption's absence from the result could also mean that it was read and dropped. The
        // log shows that the walk did not go below the image.
        QVERIFY(!ax->readLog.contains(underImage.path + QStringLiteral(" AXRole")));
    }

    void windowsAreFoundOrTheApplicationIsWalked()
    {
        // No focused window: the first of the windows.
        const AccessibleElement first = node(QStringLiteral("AXWindow"), {{QStringLiteral("AXTitle"), QStringLiteral("Front")}},
                                     {group({text(QStringLiteral("In the first window"))})});
        const AccessibleElement second = node(QStringLiteral("AXWindow"), {{QStringLiteral("AXTitle"), QStringLiteral("Back")}},
                                      {group({text(QStringLiteral("In the second window"))})});
        // The application lists its windows but names none as focused. Both windows hold text, so
        // reading the wrong one, or both, would show in the result.
        ax->setApplication(editor.processIdentifier,
                           node(QStringLiteral("AXApplication"), {{QStringLiteral("AXWindows"), QList<AccessibleElement>{first, second}}}));
        CapturedPage page = capture();
        QCOMPARE(page.title, QStringLiteral("Front"));
        QCOMPARE(page.texts(), QStringList{QStringLiteral("In the first window")});

        // No window at all: the application element itself.
        ax->setApplication(editor.processIdentifier,
                           node(QStringLiteral("AXApplication"), {}, {group({text(QStringLiteral("Straight from the application"))})}));
        page = capture();
        // The application element has no AXTitle here, and the title stays empty instead of taking
        // the application's name.
        QCOMPARE(page.title, QString());
        QCOMPARE(page.texts(), QStringList{QStringLiteral("Straight from the application")});
    }

    void aSecretFieldIsNeverRead()
    {
        const AccessibleElement inside = text(QStringLiteral("inside the secret"));
        // The role is that of an ordinary text field; only the subrole marks it as secret. That is
        // why the walk has to read the subrole before it asks for a value or a title.
        const AccessibleElement secret = node(QStringLiteral("AXTextField"),
                                      {{QStringLiteral("AXSubrole"), QStringLiteral("AXSecureTextField")},
                                       {QStringLiteral("AXValue"), QStringLiteral("hunter2")},
                                       {QStringLiteral("AXTitle"), QStringLiteral("Password")}},
                                      {inside});
        showWindow({group({text(QStringLiteral("Sign in")), secret, text(QStringLiteral("Forgot it?"))})});
        // The field leaves no trace: its neighbours join in one block with a single space, as if
        // nothing stood between them.
        QCOMPARE(texts(), QStringList{QStringLiteral("Sign in Forgot it?")});
        for (const QString& read : std::as_const(ax->readLog)) {
            // Role and subrole are the two reads allowed on the field, since they are needed to
            // recognise it. The space after the path keeps a longer path that merely starts with
            // the same characters from matching.
            QVERIFY2(!read.startsWith(secret.path + QLatin1Char(' ')) || read.endsWith(QStringLiteral(" AXRole"))
                         || read.endsWith(QStringLiteral(" AXSubrole")),
                     qPrintable(read));
            // For the child not even the role may be read, so the walk must turn back at the field
            // itself.
            QVERIFY2(!read.startsWith(inside.path + QLatin1Char(' ')), qPrintable(read));
        }
    }
};

// The guiless main creates a core application, which gives awaitTask() an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestAccessibilityCapture)
#include "tst_AccessibilityCapture.moc"
