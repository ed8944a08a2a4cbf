/*
 * Tests the offline translator against a real Apertium with its English–Spanish data, and against
 * a path with no program or a small shell script for cases the real one cannot give.
 * initTestCase() makes one translator, installs it in the global service registry and keeps its
 * list of directions for later slots. The engine is given no translator and finds it through that
 * registry, so a slot that installs another one must put m_apertium back before it ends. Results
 * come as coroutine tasks, which awaitTask() waits for and whose exceptions it passes on.
 */
#include "support/AwaitTask.h"

#include "Platform/Linux/LinuxOnDeviceTranslation.h"
#include "Platform/Services.h"
#include "Translate/Engines/OnDeviceTranslateProvider.h"
#include "Translate/TranslateError.h"
#include "Util/Localization.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using Platform::LinuxOnDeviceTranslation;
using Platform::OnDeviceTranslation;
using PairStatus = Platform::OnDeviceTranslation::PairStatus;
using Availability = OnDeviceTranslateProvider::AvailabilityState;

namespace {

// Only for codes that the catalogue holds, since the result of find() is dereferenced as it is.
TargetLanguage language(const char* code)
{
    return *TargetLanguage::find(QString::fromLatin1(code));
}

} // namespace

// The offline translator as users meet it: Apertium with the English–Spanish data installed.
class TestApertiumTranslation : public QObject {
    Q_OBJECT

    std::shared_ptr<LinuxOnDeviceTranslation> m_apertium;
    // Directions found at the start of the run. pairStates() uses them to see whether this machine
    // has a pair that the table expects to be absent.
    QStringList m_installed;

private Q_SLOTS:
    // Runs once before the other slots. If a check fails here, Qt Test runs none of them, so they
    // can rely on Apertium and the eng-spa direction being there.
    void initTestCase()
    {
        // The messages compared below are the English ones, so the language is set before anything
        // can produce text.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_apertium = std::make_shared<LinuxOnDeviceTranslation>();
        QVERIFY2(m_apertium->isAvailable(), "apertium is not installed (scripts/install-deps)");
        Platform::Services::install<OnDeviceTranslation>(m_apertium);
        m_installed = TestSupport::awaitTask(m_apertium->installedModes(CancelToken()));
        QVERIFY2(m_installed.contains(QStringLiteral("eng-spa")), qPrintable(m_installed.join(QLatin1Char(' '))));
    }

    // Takes the translator out of the registry. The member still holds its own reference until the
    // test object goes.
    void cleanupTestCase() { Platform::Services::uninstall<OnDeviceTranslation>(); }

    void translatesRealSentences()
    {
        // One batch with a case at each index: a plain sentence, one without a full stop, two
        // paragraphs, outer blanks with a final newline, and an empty text.
        const QStringList texts{
            QStringLiteral("The cat is black."),
            QStringLiteral("I have three dogs and a house"),
            QStringLiteral("The weather is nice today.\n\nWe are going to the beach."),
            QStringLiteral("  The red car.\n"),
            QString(),
        };
        const OnDeviceTranslateProvider engine;
        const QStringList result =
            TestSupport::awaitTask(engine.translateBatch(texts, language("en"), language("es"), {}));
        // The size is checked first because at() below must not be given an index past the end. It
        // also shows that the empty text kept its place.
        QCOMPARE(result.size(), texts.size());
        QCOMPARE(result.at(0), QStringLiteral("El gato es negro."));
        // No full stop is added where the source had none.
        QVERIFY2(result.at(1).contains(QStringLiteral("perros")) && !result.at(1).endsWith(QLatin1Char('.')),
                 qPrintable(result.at(1)));
        // The paragraph break survives and each paragraph keeps its own sentence.
        const QStringList paragraphs = result.at(2).split(QStringLiteral("\n\n"));
        QCOMPARE(paragraphs.size(), 2);
        // Only a key word is looked for, so the rest of the wording may change with the installed
        // language data.
        QVERIFY2(paragraphs.at(0).contains(QStringLiteral("tiempo")) || paragraphs.at(0).contains(QStringLiteral("hoy")),
                 qPrintable(paragraphs.at(0)));
        QVERIFY2(paragraphs.at(1).contains(QStringLiteral("playa")), qPrintable(paragraphs.at(1)));
        // The two leading blanks and the final newline come back, with the full stop still before
        // the newline.
        QVERIFY2(result.at(3).startsWith(QStringLiteral("  ")) && result.at(3).endsWith(QStringLiteral(".\n"))
                     && result.at(3).contains(QStringLiteral("coche")),
                 qPrintable(result.at(3)));
        QCOMPARE(result.at(4), QString());
    }

    // Characters that mean something in Apertium's stream reach the translation as plain text.
    void streamCharactersSurvive()
    {
        const QString marks = QStringLiteral("[1] <b> a/b @home $5 ^x {y} ~z \\w");
        // The session is used directly, without the engine, because the identifiers given with the
        // requests are checked too.
        const auto session = m_apertium->makeSession(QStringLiteral("en"), QStringLiteral("es"));
        // "Good morning." has 13 characters, and the length of 14 takes in the NUL after it. NUL
        // ends a block in Apertium's stream, so if it were sent on, the text would count as two
        // blocks. The expected reply below has no trace of it.
        const QList<Platform::OnDeviceTranslationSession::Request> requests{
            {marks, QStringLiteral("7")}, {QString::fromUtf8("Good morning.\0", 14), QStringLiteral("8")}};
        const auto responses = TestSupport::awaitTask(session->translations(requests, CancelToken()));
        QCOMPARE(responses.size(), 2);
        QCOMPARE(responses.at(0).clientIdentifier, std::optional<QString>(QStringLiteral("7")));
        // Each piece is looked for on its own, so the translator may move the pieces or change the
        // spacing between them.
        for (const QString& piece : marks.split(QLatin1Char(' '))) {
            if (piece == QLatin1String("a/b") || piece == QLatin1String("@home"))
                continue; // words the translator may change; their marks are checked below
            QVERIFY2(responses.at(0).targetText.contains(piece), qPrintable(responses.at(0).targetText));
        }
        QVERIFY(responses.at(0).targetText.contains(QLatin1Char('/')));
        QVERIFY(responses.at(0).targetText.contains(QLatin1Char('@')));
        QCOMPARE(responses.at(1).targetText, QStringLiteral("Buenos días."));
    }

    void pairStates_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<Availability>("availability");
        QTest::addColumn<QString>("message");

        QTest::newRow("installed") << QStringLiteral("es") << QStringLiteral("en") << Availability::installed
                                   << QString();
        // The one row that depends on the machine: with the French–Spanish data installed the pair
        // would be "installed", so pairStates() skips it there.
        QTest::newRow("packaged, not installed")
            << QStringLiteral("fr") << QStringLiteral("es") << Availability::supported
            << QStringLiteral("The offline language data for French → Spanish is not installed. Install "
                              "apertium-fr-es, or choose a configured DeepL / LLM backend.");
        QTest::newRow("not packaged")
            << QStringLiteral("en") << QStringLiteral("ja") << Availability::unsupported
            << QStringLiteral("Apertium does not support English → Japanese. Please use the DeepL or LLM "
                              "backend instead.");
    }

    void pairStates()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(Availability, availability);
        QFETCH(QString, message);
        if (availability == Availability::supported
            && LinuxOnDeviceTranslation::installedMode(source, target, m_installed))
            QSKIP("this machine has the pair installed");

        QCOMPARE(TestSupport::awaitTask(OnDeviceTranslateProvider::availabilityState(source, target, {})), availability);
        if (availability == Availability::supported)
            QCOMPARE(OnDeviceTranslateProvider::displayName(availability, source, target),
                     QStringLiteral("Supported, but the offline language data is not installed yet. Install "
                                    "apertium-fr-es."));
        const QStringList texts{QStringLiteral("Bonjour tout le monde.")};
        // Stays empty when the translation succeeds, which is what the installed row expects. In
        // the other rows the message is not empty, so a translation that wrongly succeeds fails
        // the last comparison.
        QString outcome;
        try {
            // The sentence is French whatever the row's source language is, so on success only the
            // number of results is checked.
            const QStringList result = TestSupport::awaitTask(OnDeviceTranslateProvider().translateBatch(
                texts, *TargetLanguage::find(source), *TargetLanguage::find(target), {}));
            QCOMPARE(result.size(), 1);
        } catch (const TranslateError& error) {
            outcome = error.description();
        }
        QCOMPARE(outcome, message);
    }

    // Which Apertium direction serves a catalogue pair, and which pairs Debian packages.
    void directions_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("packaged");

        const QStringList esPt{QStringLiteral("es-pt"), QStringLiteral("es-pt_BR"), QStringLiteral("pt-es")};
        QTest::newRow("three-letter names") << QStringLiteral("en") << QStringLiteral("es")
                                            << QStringList{QStringLiteral("eng-spa")} << QStringLiteral("eng-spa") << true;
        // "eco-fr-es" comes first in the list and ends in "fr-es", so the name has to match as a
        // whole, not by its ending.
        QTest::newRow("two-letter names") << QStringLiteral("fr") << QStringLiteral("es")
                                          << QStringList{QStringLiteral("eco-fr-es"), QStringLiteral("fr-es")}
                                          << QStringLiteral("fr-es") << true;
        // es-pt_BR wins for a pt-BR target although es-pt stands before it in the list. As a
        // source, pt-BR is served by plain pt-es.
        QTest::newRow("Brazilian variant preferred") << QStringLiteral("es") << QStringLiteral("pt-BR") << esPt
                                                     << QStringLiteral("es-pt_BR") << true;
        QTest::newRow("Brazilian source") << QStringLiteral("pt-BR") << QStringLiteral("es") << esPt
                                          << QStringLiteral("pt-es") << true;
        QTest::newRow("English variant when it is all there is")
            << QStringLiteral("es") << QStringLiteral("en") << QStringList{QStringLiteral("spa-eng_US")}
            << QStringLiteral("spa-eng_US") << true;
        // An empty mode means that no direction was found. The pair is still packaged: that answer
        // does not depend on what is installed.
        QTest::newRow("reverse direction is not the pair")
            << QStringLiteral("es") << QStringLiteral("it") << QStringList{QStringLiteral("ita-spa")} << QString()
            << true;
        QTest::newRow("outside the table") << QStringLiteral("en") << QStringLiteral("de") << QStringList() << QString()
                                           << false;
    }

    void directions()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QStringList, installed);
        QFETCH(QString, mode);
        QFETCH(bool, packaged);
        // No direction becomes an empty string, the form the table uses for it.
        QCOMPARE(LinuxOnDeviceTranslation::installedMode(source, target, installed).value_or(QString()), mode);
        QCOMPARE(LinuxOnDeviceTranslation::isPackaged(source, target), packaged);
    }

    // The installed directions come from the launcher's modes folder without running its
    // listing; they must be what the listing prints, for the data installed here and for a data
    // folder named by the environment holding entries its pattern takes or leaves.
    void listingMatchesTheLauncher_data()
    {
        QTest::addColumn<bool>("ownDataFolder");
        QTest::newRow("installed data") << false;
        QTest::newRow("data folder of the environment") << true;
    }

    void listingMatchesTheLauncher()
    {
        QFETCH(bool, ownDataFolder);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        // Runs however the slot is left, also after a failed check. It is declared after the
        // folder and so runs before it is deleted, and the variable never names a folder that is
        // gone.
        const auto restore = qScopeGuard([] { qunsetenv("APERTIUM_DATADIR"); });
        if (ownDataFolder) {
            QDir modes(data.path());
            QVERIFY(modes.mkpath(QStringLiteral("modes")) && modes.cd(QStringLiteral("modes")));
            // Only eng-cat and spa-eng_US are listed. The others fall out for a leading dot,
            // another ending, an upper-case ending, a blank in the name, or more text after
            // ".mode".
            for (const char* name : {"eng-cat.mode", "spa-eng_US.mode", ".hidden.mode", "notes.txt", "UPPER.MODE",
                                     "two words.mode", "cat-eng.mode.bak"}) {
                QFile file(modes.filePath(QString::fromLatin1(name)));
                // Opening for writing creates an empty file, which is enough: the listing goes by
                // names, not contents.
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
            // A folder with a fitting name is listed as well, so a reader that asks for regular
            // files only would miss oci-cat.
            QVERIFY(modes.mkdir(QStringLiteral("oci-cat.mode")));
            // The link points at nothing, yet "gone" is expected in the listing. A check that the
            // target exists would drop it.
            QVERIFY(QFile::link(modes.filePath(QStringLiteral("nowhere")), modes.filePath(QStringLiteral("gone.mode"))));
            // Set in this process, and the launcher started below inherits it, so both sides of
            // the comparison use the same folder.
            qputenv("APERTIUM_DATADIR", data.path().toUtf8());
        }
        const std::optional<QString> folder = LinuxOnDeviceTranslation::modesFolder(QStringLiteral("apertium"));
        QVERIFY2(folder, "the installed apertium is not the launcher script whose modes folder can be read");
        // Each name exists in just one of the two cases' expected folders, so this shows that the
        // right folder was found before the lists are compared.
        QVERIFY(QDir(*folder).exists(ownDataFolder ? QStringLiteral("eng-cat.mode") : QStringLiteral("eng-spa.mode")));

        QProcess listing;
        listing.start(QStringLiteral("apertium"), {QStringLiteral("-l")});
        QVERIFY(listing.waitForFinished(30000));
        QCOMPARE(listing.exitCode(), 0);
        QStringList listed = LinuxOnDeviceTranslation::parseModeList(listing.readAllStandardOutput());
        // Only the launcher's list is sorted here, so installedModes() has to return its own in
        // sorted order.
        listed.sort();
        // Asks a new object, not m_apertium, which was already asked before the variable was set.
        QCOMPARE(TestSupport::awaitTask(LinuxOnDeviceTranslation().installedModes(CancelToken())), listed);
        if (ownDataFolder)
            QCOMPARE(listed, QStringList({QStringLiteral("eng-cat"), QStringLiteral("gone"), QStringLiteral("oci-cat"),
                                          QStringLiteral("spa-eng_US")}));
    }

    void missingProgramFailsTheSession()
    {
        LinuxOnDeviceTranslation absent(QStringLiteral("/nonexistent/apertium"));
        QVERIFY(!absent.isAvailable());
        // Asking for the status of a pair does not throw when the program is missing; the answer
        // is just unsupported.
        QCOMPARE(TestSupport::awaitTask(absent.status(QStringLiteral("en"), QStringLiteral("es"), CancelToken())),
                 PairStatus::unsupported);
        // Making the session succeeds even without the program. The error comes only when the
        // preparation is awaited.
        const auto session = absent.makeSession(QStringLiteral("en"), QStringLiteral("es"));
        QVERIFY_THROWS_EXCEPTION(Platform::OnDeviceTranslationError,
                                 TestSupport::awaitTask(session->prepareTranslation(CancelToken())));
    }

    // Translations are matched to texts by the order of the blocks alone, so a reply with one
    // block more or less than was sent fails the chunk rather than moving translations onto other
    // texts. A script stands in for apertium to give such replies.
    void blockCountMustMatch_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");

        // Three texts go in, but the empty one is not sent, so two blocks are due. The NULs after
        // "dos." are flushes and add no block. The blank before "dos" goes, and so do the full
        // stops, which the source texts do not have: uno, an empty text and dos join to
        // "uno||dos".
        QTest::newRow("one block per text, then the flushes")
            << QByteArrayLiteral("uno.[]\0 dos.[]\0\0\0\0") << QStringLiteral("uno||dos");
        QTest::newRow("a block short")
            << QByteArrayLiteral("uno.[]\0\0\0")
            << QStringLiteral("The offline translator failed: Apertium returned a different number of texts than it "
                              "was given (1 for 2)");
        // The third block has text in it, so it counts as a reply and not as a flush: 3 for 2.
        QTest::newRow("a block over")
            << QByteArrayLiteral("uno.[]\0dos.[]\0tres.[]\0\0")
            << QStringLiteral("The offline translator failed: Apertium returned a different number of texts than it "
                              "was given (3 for 2)");
    }
    void blockCountMustMatch()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile script(folder.filePath(QStringLiteral("apertium")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // With -l the script lists eng-spa, so the pair counts as installed. Otherwise it reads
        // its input to the end, so that the writer does not meet a closed pipe, and then prints
        // the reply file lying beside it.
        script.write("#!/bin/sh\n"
                     "if [ \"$1\" = -l ]; then echo '  eng-spa'; exit 0; fi\n"
                     "cat >/dev/null\n"
                     "cat \"$(dirname \"$0\")/reply\"\n");
        // Writes the text out and gives up the write handle: Linux refuses to execute a file that
        // is still open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Not the launcher whose folder can be read: this one is asked for its listing.
        QVERIFY(!LinuxOnDeviceTranslation::modesFolder(script.fileName()));
        QFile replyFile(folder.filePath(QStringLiteral("reply")));
        QVERIFY(replyFile.open(QIODevice::WriteOnly));
        replyFile.write(reply);
        // Closed before the translation starts, so that the script reads the whole reply and not a
        // part still in a buffer.
        replyFile.close();

        Platform::Services::install<OnDeviceTranslation>(std::make_shared<LinuxOnDeviceTranslation>(script.fileName()));
        // The empty text stands in the middle, so a translation put at the wrong index shows in
        // the joined result.
        const QStringList texts{QStringLiteral("one"), QString(), QStringLiteral("two")};
        QString result;
        try {
            result = TestSupport::awaitTask(OnDeviceTranslateProvider().translateBatch(texts, language("en"),
                                                                                   language("es"), {}))
                         .join(QLatin1Char('|'));
        } catch (const Platform::OnDeviceTranslationError& error) {
            result = error.description();
        }
        // Put back before the comparison, because a failed QCOMPARE leaves the slot at once and
        // the next slots would then get the script.
        Platform::Services::install<OnDeviceTranslation>(m_apertium);
        QCOMPARE(result, outcome);
    }

    // Without Apertium the engine says what to install: the pair's data package, which brings
    // Apertium with it, or Apertium itself for a pair Debian has no data for.
    void missingTranslatorSaysWhatToInstall_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("pairText");
        QTest::newRow("packaged pair") << QStringLiteral("es")
                                       << QStringLiteral("The offline translator is not installed. Install "
                                                         "apertium-eng-spa, or choose a configured DeepL / LLM backend.")
                                       << QStringLiteral("Install apertium-eng-spa");
        QTest::newRow("pair without data") << QStringLiteral("ja")
                                           << QStringLiteral("The offline translator is not installed. Install the "
                                                             "apertium package, or choose a configured DeepL / LLM "
                                                             "backend.")
                                           << QStringLiteral("Install the apertium package");
    }
    void missingTranslatorSaysWhatToInstall()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        QFETCH(QString, pairText);
        Platform::Services::install<OnDeviceTranslation>(
            std::make_shared<LinuxOnDeviceTranslation>(QStringLiteral("/nonexistent/apertium")));
        // Puts the real translator back on every way out of the slot, including a failed check.
        auto restore = qScopeGuard([this] { Platform::Services::install<OnDeviceTranslation>(m_apertium); });

        const Availability state = TestSupport::awaitTask(OnDeviceTranslateProvider::availabilityState(QStringLiteral("en"), target, {}));
        // Here requiresMacOS26 is the state for a translator that is not installed at all,
        // whatever the pair: both rows expect it.
        QCOMPARE(state, Availability::requiresMacOS26);
        // Without a pair the text can name only Apertium itself. Given the pair, it names the data
        // package if there is one.
        QCOMPARE(OnDeviceTranslateProvider::displayName(state), QStringLiteral("Install the apertium package"));
        QCOMPARE(OnDeviceTranslateProvider::displayName(state, QStringLiteral("en"), target), pairText);
        QString outcome;
        try {
            TestSupport::awaitTask(OnDeviceTranslateProvider().translateBatch({QStringLiteral("Hello.")}, language("en"),
                                                                           *TargetLanguage::find(target), {}));
        } catch (const TranslateError& error) {
            outcome = error.description();
        }
        QCOMPARE(outcome, message);
        QCOMPARE(OnDeviceTranslateProvider().displayName(), QStringLiteral("Apertium (offline / free)"));
    }

    void cancellingStopsTheTranslator()
    {
        const auto session = m_apertium->makeSession(QStringLiteral("en"), QStringLiteral("es"));
        // The timer below cancels through a copy of this token, so copies have to share one state
        // for the cancel to reach the running task.
        CancelToken token;
        QStringList many;
        // The batch has to take longer than the 100 ms before the cancel. If it finished earlier,
        // no exception would come and the slot would fail.
        for (int i = 0; i < 200; ++i)
            many.append(QStringLiteral("The cat is black and the dog is white."));
        QList<Platform::OnDeviceTranslationSession::Request> requests;
        for (const QString& text : many)
            requests.append({text, QString::number(requests.size())});
        QCoro::Task<QList<Platform::OnDeviceTranslationSession::Response>> task = session->translations(requests, token);
        // The timer fires only while an event loop runs, which is the case during the wait in
        // awaitTask() below. The lambda is mutable so that cancel() can be called on its captured
        // copy.
        QTimer::singleShot(100, [token]() mutable { token.cancel(); });
        QVERIFY_THROWS_EXCEPTION(CancellationError, TestSupport::awaitTask(task));
    }
};

QTEST_GUILESS_MAIN(TestApertiumTranslation)
#include "tst_ApertiumTranslation.moc"
