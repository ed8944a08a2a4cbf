// The community import sheet offscreen, over temporary preferences and XDG folders with a
// community preferences file and history, and a stand-in workspace for the running applications.
#include "App/Account/CommunityEditionImport.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/CommunityImportSheet.h"
#include "Util/AppPaths.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "SettingsFixture.h"

#include <QCheckBox>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using Category = CommunityImportCategory;

namespace {

// Puts a preferences file with one known value and an empty history where the importer looks for
// them. The preferences are written through UserDefaults under a temporary domain and the
// resulting file is copied, so the importer reads the format UserDefaults itself produces.
void writeCommunityFiles()
{
    const QString seed = QStringLiteral("test.community-seed");
    QVERIFY(UserDefaults::setPersistentDomain({{QStringLiteral("qx.maxChars"), 9000}}, seed));
    const QString target = CommunityEditionImport::preferencesFile();
    // QFile::copy creates no folders and does not overwrite, so the folder is made and an old
    // target removed before the copy.
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    QVERIFY(QFile::copy(AppPaths::userDefaultsFile(seed), target));
    QVERIFY(UserDefaults::removePersistentDomain(seed));
    QDir().mkpath(CommunityEditionImport::dataFolder());
    QFile history(CommunityEditionImport::dataFolder() + QStringLiteral("/history-v1.json"));
    QVERIFY(history.open(QIODevice::WriteOnly));
    // An empty JSON array: the history file exists but lists no entries.
    history.write("[]");
}

} // namespace

// Each test starts from the files and the fake workspace that init() prepares, then opens a sheet
// through openSheet(). Tests about the sheet's own behaviour pass a runner that replaces the
// import. Tests about results pass none and look at what reached the standard preferences. The
// finished signal shows how the sheet closed: Rejected for no import, Accepted for a completed
// one.
class tst_CommunityImportSheet : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeWorkspace> m_workspace;

    // Makes the fake workspace report the community edition as running, recognisable by its bundle
    // identifier. The process number is arbitrary.
    void communityRuns()
    {
        Platform::RunningApplication app;
        app.processIdentifier = 5150;
        app.bundleIdentifier = CommunityEditionImport::communityBundleID;
        m_workspace->addRunning(app);
    }

    // With an empty runner the sheet performs the real import, as runningCommunityEdition() shows
    // by finding the imported value afterwards. Settling after show() lets pending layout and
    // events finish before a test reads sizes or visibility.
    std::unique_ptr<CommunityImportSheet> openSheet(CommunityImportSheet::Runner runner = {})
    {
        auto sheet = std::make_unique<CommunityImportSheet>(nullptr, std::move(runner));
        sheet->show();
        SettingsFixture::settle();
        return sheet;
    }

    static void pressReturn(QWidget* target)
    {
        QTest::keyClick(target, Qt::Key_Return);
        SettingsFixture::settle();
    }

private Q_SLOTS:
    // The old community folders are removed before new files are written, so nothing from an
    // earlier test can be imported. The new workspace starts without the community edition
    // running, and tests that need it call communityRuns().
    void init()
    {
        SettingsFixture::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QDir(QFileInfo(CommunityEditionImport::preferencesFile()).path()).removeRecursively();
        QDir(CommunityEditionImport::dataFolder()).removeRecursively();
        writeCommunityFiles();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::Workspace>(m_workspace);
    }

    void offerThenChecklist()
    {
        auto sheet = openSheet();
        QCOMPARE(sheet->size(), QSize(510, 230));
        QVERIFY(!sheet->toggle(Category::settings)->isVisible());
        QCOMPARE(sheet->primaryButton()->text(), QStringLiteral("Choose what to import…"));

        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        SettingsFixture::settle();
        QVERIFY(sheet->choosing());
        QCOMPARE(sheet->size(), QSize(510, 480));
        QCOMPARE(sheet->primaryButton()->text(), QStringLiteral("Import selected"));
        for (const Category& category : Category::allCases()) {
            QVERIFY(sheet->toggle(category)->isVisible());
            // Only settings starts ticked. The other categories have to be chosen by the user.
            QCOMPARE(sheet->toggle(category)->isChecked(), category == Category::settings);
            QCOMPARE(sheet->toggle(category)->text(), category.title());
        }
        QVERIFY(!sheet->runningNote()->isVisible());

        // Nothing ticked: nothing to import.
        sheet->toggle(Category::settings)->click();
        QVERIFY(sheet->selected().isEmpty());
        QVERIFY(!sheet->primaryButton()->isEnabled());
        sheet->toggle(Category::history)->click();
        QCOMPARE(sheet->selected(), CommunityEditionImport::Categories({Category::history}));
        QVERIFY(sheet->primaryButton()->isEnabled());
    }

    // Return is "Do not import", on the offer and on the checklist, whichever control has the focus.
    void returnClosesWithoutImporting()
    {
        int runs = 0;
        // Stands in for the import and only counts its calls, so a count of zero at the end proves
        // that Return never started one.
        const auto runner = [&runs](CommunityEditionImport::Categories) -> QCoro::Task<> {
            ++runs;
            co_return;
        };
        for (const bool choosing : {false, true}) {
            auto sheet = openSheet(runner);
            QSignalSpy finished(sheet.get(), &QDialog::finished);
            if (choosing) {
                sheet->chooseWhatToImport();
                sheet->toggle(Category::history)->setFocus();
            }
            // The cast gives both branches of the conditional the same pointer type. On the offer
            // the key goes to the sheet itself, on the checklist to a focused checkbox, which must
            // not keep Return for itself.
            pressReturn(choosing ? static_cast<QWidget*>(sheet->toggle(Category::history)) : sheet.get());
            QCOMPARE(finished.size(), 1);
            // The first argument of the first emission is the dialog's result code.
            QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
            QVERIFY(!sheet->isVisible());
        }
        QCOMPARE(runs, 0);
        // Declining leaves no import marker in the preferences.
        QVERIFY(!UserDefaults::standard().hasStoredValue(CommunityEditionImport::markerKey));
    }

    void busyWhileImporting()
    {
        // A runner that stays out until the test lets it finish.
        auto pending = std::make_shared<bool>(true);
        // Checks the shared flag every 5 ms and returns to the event loop in between, so the
        // import stays unfinished until the test clears the flag.
        const auto held = [pending](CommunityEditionImport::Categories) -> QCoro::Task<> {
            while (*pending)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        };
        auto sheet = openSheet(held);
        QSignalSpy finished(sheet.get(), &QDialog::finished);
        sheet->chooseWhatToImport();
        sheet->importSelected();
        // No events are processed between starting the import and this check, so the sheet has to
        // turn busy within the call itself.
        QVERIFY(sheet->busy());
        QVERIFY(!sheet->primaryButton()->isEnabled());
        // Only the import button is blocked during an import. The checkboxes and "Do not import"
        // stay usable.
        QVERIFY(sheet->toggle(Category::cache)->isEnabled());
        QVERIFY(sheet->doNotImportButton()->isEnabled());
        *pending = false;
        // The retrying comparison runs the event loop, which the runner's timer needs in order to
        // wake up and see the cleared flag.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QVERIFY(!sheet->busy());
    }

    void runningCommunityEdition()
    {
        // Registered before the sheet is created, so the application is already running when the
        // sheet opens.
        communityRuns();
        auto sheet = openSheet();
        QSignalSpy finished(sheet.get(), &QDialog::finished);
        sheet->chooseWhatToImport();
        QVERIFY(sheet->runningNote()->isVisible());

        // Files while it runs: refused, the sheet stays on the checklist with the reason in red.
        sheet->toggle(Category::history)->click();
        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        QTRY_VERIFY(!sheet->busy());
        const QString reason =
            QStringLiteral("Quit the community edition of Veltora before importing history, clipboard items, or cache.");
        // The same sentence must come back as the result and appear in the label, so changing its
        // wording means changing it here too.
        QCOMPARE(sheet->result(), std::optional<QString>(reason));
        QVERIFY(sheet->failureText()->isVisible());
        QCOMPARE(sheet->failureText()->text(), reason);
        QVERIFY(sheet->isVisible());
        QVERIFY(sheet->choosing());
        QCOMPARE(finished.size(), 0);
        // Settings was ticked along with history, yet its value was not imported either: a refusal
        // applies to the whole selection, not just to the category that caused it.
        QVERIFY(!UserDefaults::standard().hasStoredValue(QStringLiteral("qx.maxChars")));

        // Settings alone go through and close the sheet.
        sheet->toggle(Category::history)->click();
        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        // The 9000 that writeCommunityFiles() stored has travelled through the copied file into
        // the standard preferences.
        QCOMPARE(UserDefaults::standard().storedObject(QStringLiteral("qx.maxChars")), QVariant(9000));
        // The marker is written once an import succeeds. Declining the sheet leaves it absent.
        QVERIFY(UserDefaults::standard().hasStoredValue(CommunityEditionImport::markerKey));
    }

    void render()
    {
        communityRuns();
        auto sheet = openSheet();
        QVERIFY(SettingsFixture::renderBoth(sheet.get(), QStringLiteral("community-import-offer")));
        sheet->chooseWhatToImport();
        sheet->toggle(Category::history)->click();
        QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
        // Settings and history are both ticked while the community edition runs, so the import is
        // refused. Waiting for the result makes sure the picture includes the reason.
        QTRY_VERIFY(sheet->result().has_value());
        QVERIFY(SettingsFixture::renderBoth(sheet.get(), QStringLiteral("community-import-checklist")));
    }
};

QTEST_MAIN(tst_CommunityImportSheet)
#include "tst_CommunityImportSheet.moc"
