// Why captions cannot run: the classification of recognition errors by their chain, the texts and
// the settings page of each kind.
#include "UI/Captions/LiveCaptionsIssue.h"

#include "Util/Localization.h"

#include <QTest>

using Kind = LiveCaptionsIssue::Kind;
using Platform::SpeechError;
using Pane = Permissions::SettingsPane;

// Checks how a chain of recognition errors becomes a LiveCaptionsIssue, and what each kind then
// offers the user: title, message, settings label and settings page. The error() helper builds
// chains from the inside out, because an outer error takes its inner one as an argument. Rows
// travel from the _data methods to the tests by column name, so the names and types in QFETCH have
// to match those in addColumn. Expected texts are English, which is why the language is put back
// after each test.
Q_DECLARE_METATYPE(Platform::SpeechError)

namespace {

// The message is derived from the code, so error("other", 201) reads "201 failed"; the tests of
// the details rely on that. Leaving out the last argument makes an innermost error.
SpeechError error(const char* domain, qint64 code, std::optional<SpeechError> underlying = std::nullopt)
{
    return SpeechError(QString::fromLatin1(domain), code, QStringLiteral("%1 failed").arg(code), std::move(underlying));
}

} // namespace

class TestLiveCaptionsIssue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test and each data row, whether it passed or failed, so the Chinese set by
    // simplifiedChineseTexts cannot leak into a comparison with English texts.
    void cleanup() { Localization::setCurrentLanguage(QStringLiteral("en")); }

    void recognition_data()
    {
        QTest::addColumn<SpeechError>("error");
        QTest::addColumn<Kind>("kind");

        QTest::newRow("dictation off") << error("kLSRErrorDomain", 201) << Kind::dictationDisabled;
        QTest::newRow("language unavailable") << error("kLSRErrorDomain", 102) << Kind::languageUnavailable;
        QTest::newRow("speech permission") << error("kAFAssistantErrorDomain", 1700) << Kind::speechPermission;
        QTest::newRow("no speech") << error("kAFAssistantErrorDomain", 1110) << Kind::noSpeech;
        // The domain and the code count together: 201 means dictation is off only under
        // kLSRErrorDomain, and elsewhere it falls back to interrupted.
        QTest::newRow("201 under another domain") << error("other", 201) << Kind::interrupted;
        QTest::newRow("1110 under the other known domain") << error("kLSRErrorDomain", 1110) << Kind::interrupted;
        QTest::newRow("our own backend's error") << error("com.brannic.VeltoraPro.speech", 3) << Kind::interrupted;
        QTest::newRow("known inner error under an unknown one")
            << error("other", 201, error("kLSRErrorDomain", 201)) << Kind::dictationDisabled;
        // Both errors are known here. Alone, the outer 1110 would give noSpeech and the inner 201
        // dictationDisabled, and the inner one wins.
        QTest::newRow("the inner error decides")
            << error("kAFAssistantErrorDomain", 1110, error("kLSRErrorDomain", 201)) << Kind::dictationDisabled;
        QTest::newRow("an unknown inner error lets the outer decide")
            << error("kAFAssistantErrorDomain", 1700, error("other", 5)) << Kind::speechPermission;
    }

    void recognition()
    {
        QFETCH(SpeechError, error);
        QFETCH(Kind, kind);
        QCOMPARE(LiveCaptionsIssue::recognition(error).kind, kind);
    }

    void detailsListTheChainOutermostFirst()
    {
        // Both errors carry the code 201, so only the domains tell their order apart: "other"
        // wraps the known error and has to come first.
        const LiveCaptionsIssue issue = LiveCaptionsIssue::recognition(error("other", 201, error("kLSRErrorDomain", 201)));
        QCOMPARE(issue.details, QStringLiteral("other (201) · 201 failed\nkLSRErrorDomain (201) · 201 failed"));
    }

    void aLongChainIsReadToEightErrors()
    {
        // Ten nested errors, the two innermost of a known kind: neither is read.
        std::optional<SpeechError> chain = error("kLSRErrorDomain", 201);
        chain = error("kAFAssistantErrorDomain", 1110, chain);
        // Counts down so that layer 1 ends up outermost. With the two known errors beneath, layer
        // 8 is exactly the eighth error read.
        for (int depth = 8; depth >= 1; --depth)
            chain = error("layer", depth, chain);
        const LiveCaptionsIssue issue = LiveCaptionsIssue::recognition(*chain);
        // Reading one error too many would give noSpeech, and reading two too many
        // dictationDisabled.
        QCOMPARE(issue.kind, Kind::interrupted);
        const QStringList lines = issue.details->split(u'\n');
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.first(), QStringLiteral("layer (1) · 1 failed"));
        QCOMPARE(lines.last(), QStringLiteral("layer (8) · 8 failed"));
    }

    void equality()
    {
        const LiveCaptionsIssue none{Kind::noSpeech, std::nullopt};
        // An empty string is not the same as no details: the optional holds a value even when the
        // QString in it is null.
        QVERIFY(none != (LiveCaptionsIssue{Kind::noSpeech, QString()}));
        QVERIFY(none == (LiveCaptionsIssue{Kind::noSpeech, std::nullopt}));
        QVERIFY((LiveCaptionsIssue{Kind::noSpeech, QStringLiteral("a")}) != (LiveCaptionsIssue{Kind::noSpeech, QStringLiteral("b")}));
        QVERIFY((LiveCaptionsIssue{Kind::noSpeech, QStringLiteral("a")}) != (LiveCaptionsIssue{Kind::interrupted, QStringLiteral("a")}));
    }

    void settingsPaneAndTitles_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<std::optional<Pane>>("pane");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        // The value's type has to be exactly the column's: std::optional(Pane::dictation) is a
        // std::optional<Pane>, while a bare Pane would make QTest abort. QTest stores the plain
        // literals as QString.
        QTest::newRow("dictationDisabled") << Kind::dictationDisabled << std::optional(Pane::dictation)
                                           << "System dictation needs to be turned on" << "Open dictation settings";
        QTest::newRow("microphonePermission") << Kind::microphonePermission << std::optional(Pane::microphone)
                                              << "Microphone permission required" << "Turn on microphone permission";
        QTest::newRow("speechPermission") << Kind::speechPermission << std::optional(Pane::speechRecognition)
                                          << "Speech recognition permission required"
                                          << "Turn on voice recognition permissions";
        QTest::newRow("screenRecordingPermission")
            << Kind::screenRecordingPermission << std::optional(Pane::screenRecording)
            << "Requires screen and system audio recording permissions"
            << "Turn on screen recording and system audio permissions";
        // A kind without a page of its own still has a label, so the pane is an empty optional
        // while the label is compared as usual.
        QTest::newRow("restricted") << Kind::restricted << std::optional<Pane>()
                                    << "Subtitles are limited by the system" << "Open system settings";
        QTest::newRow("languageUnavailable") << Kind::languageUnavailable << std::optional(Pane::dictation)
                                             << "The current voice language is not ready yet"
                                             << "Open dictation settings";
        QTest::newRow("noMicrophone") << Kind::noMicrophone << std::optional(Pane::soundInput)
                                      << "No microphone available" << "Open sound settings";
        QTest::newRow("noSpeech") << Kind::noSpeech << std::optional(Pane::soundInput) << "Voice not recognized yet"
                                  << "Open sound settings";
        QTest::newRow("interrupted") << Kind::interrupted << std::optional<Pane>()
                                     << "Speech recognition has been interrupted" << "Open system settings";
    }

    void settingsPaneAndTitles()
    {
        QFETCH(Kind, kind);
        QFETCH(std::optional<Pane>, pane);
        QFETCH(QString, title);
        QFETCH(QString, label);
        const LiveCaptionsIssue issue{kind, std::nullopt};
        QCOMPARE(issue.settingsPane(), pane);
        QCOMPARE(issue.title(), title);
        QCOMPARE(issue.settingsLabel(), label);
        QVERIFY(!issue.message().isEmpty());
    }

    void linuxWordingNamesTheDesktopsOwnPlaces()
    {
        const QString language = LiveCaptionsIssue(Kind::languageUnavailable, std::nullopt).message();
        QVERIFY(language.contains(QStringLiteral("pocketsphinx-en-us")));
        QVERIFY(language.contains(QStringLiteral("English (US)")));
        QVERIFY(!language.contains(QStringLiteral("System Settings")));
        QVERIFY(!LiveCaptionsIssue(Kind::noMicrophone, std::nullopt).message().contains(QStringLiteral("System Settings")));
    }

    void simplifiedChineseTexts()
    {
        Localization::setCurrentLanguage(QStringLiteral("zh-Hans"));
        QCOMPARE(LiveCaptionsIssue({Kind::dictationDisabled, std::nullopt}).title(), QStringLiteral("需要开启系统听写"));
        // Walks the kinds by number, so it covers them all only while their values run on from 0
        // without gaps and interrupted stays the last.
        for (int kind = 0; kind <= int(Kind::interrupted); ++kind) {
            const LiveCaptionsIssue issue{Kind(kind), std::nullopt};
            // Chinese characters lie above U+3000, so a single one shows that the text did not
            // fall back to English, while Latin names may still stand in it.
            for (const QString& text : {issue.title(), issue.message(), issue.settingsLabel()})
                QVERIFY2(std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x3000; }),
                         qPrintable(text));
        }
    }
};

// No window system is needed, since an issue yields only strings and pane values.
QTEST_GUILESS_MAIN(TestLiveCaptionsIssue)
#include "tst_LiveCaptionsIssue.moc"
