// The suite's screen families, each run alone through the regression runner on the real studio,
// scanner (the ZXing module, loaded as the application loads it), result frame, attachments and
// reading order: what they record, and that they record when their subject is wrong.
#include "App/Regression/RuntimeTests+Screen.h"
#include "Platform/BarcodeReader.h"
#include "Platform/Fakes/FakeBarcodeReader.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Services.h"
#include "Util/Localization.h"
#include "support/PreferencesSandbox.h"
#include "support/RegressionRows.h"
#include "support/StandardErrorCapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>


namespace {

QStringList runNamed(const QString& name) {
    return TestSupport::runRegressionItems({TestSupport::regressionRow(name)});
}

QStringList leftoverClipboardImages() {
    return QDir::temp().entryList({QStringLiteral("clipboard-image-*")}, QDir::Files);
}

const QString studio = QStringLiteral("RuntimeTests.testScreenshotStudioRendererAndToolbar");
const QString clipboardImages = QStringLiteral("RuntimeTests.testConversationAcceptsClipboardImages");

} // namespace

class tst_ScreenFamilies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        PreferencesSandbox::reset();
        Platform::Services::clear();
        Platform::Services::installModule<Platform::BarcodeReader>(QStringLiteral("zxing"),
                                                                   [] { return QStringLiteral("not installed"); });
        RuntimeTests::ScreenTestHooks::shared().reset();
    }

    void cleanup() {
        RuntimeTests::ScreenTestHooks::shared().reset();
        Platform::Services::clear();
        qunsetenv("GITHUB_ACTIONS");
    }

    void eachFamilyPassesAlone_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : {studio, QStringLiteral("RuntimeTests.testOCRResultFitsWrappedTextAndScreen"),
                                    clipboardImages, QStringLiteral("RuntimeTests.testOCRSmartLineUnwrap")})
            QTest::newRow(qPrintable(name)) << name;
    }
    void eachFamilyPassesAlone() {
        QFETCH(QString, name);
        const QStringList before = leftoverClipboardImages();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runNamed(name).join(QLatin1Char('\n')), QString());
        qInfo("%s: %lld ms", qPrintable(name), qint64(clock.elapsed()));
        QCOMPARE(leftoverClipboardImages(), before);
    }

    // A scanner that finds nothing: the payloads differ from the one address.
    void aScannerThatReadsNothingIsRecorded() {
        auto reader = std::make_shared<Platform::FakeBarcodeReader>();
        Platform::Services::install<Platform::BarcodeReader>(reader);
        QCOMPARE(runNamed(studio), QStringList{QStringLiteral("[] != [\"https://fixture.invalid/qr/0123456789\"]")});
        QCOMPARE(reader->calls().size(), 1);
    }

    // An encoder that refuses: the missing code is recorded and nothing is read back.
    void aRefusingQRGeneratorIsRecorded() {
        auto reader = std::make_shared<Platform::FakeBarcodeReader>();
        Platform::Services::install<Platform::BarcodeReader>(reader);
        RuntimeTests::ScreenTestHooks::shared().makeQRCode = [](const QByteArray&) { return std::optional<QImage>(); };
        QCOMPARE(runNamed(studio), QStringList{QStringLiteral("Expected non-nil")});
        QVERIFY(reader->calls().isEmpty());
    }

    // A board that offers the file's address but never hands it out: no attachment from the file.
    void aBoardThatDropsFileAddressesIsRecorded() {
        RuntimeTests::ScreenTestHooks::shared().makePasteboard = [] {
            auto board = std::make_unique<Platform::FakePasteboard>();
            board->unreadableTypes.insert(QString::fromLatin1(Platform::Pasteboard::fileURLType));
            return board;
        };
        const QStringList before = leftoverClipboardImages();
        const QStringList recorded = runNamed(clipboardImages);
        QCOMPARE(recorded.size(), 2);
        QCOMPARE(recorded.first(), QStringLiteral("0 != 1"));
        QVERIFY2(recorded.last().startsWith(QStringLiteral("nil != Optional(\"clipboard-image-")), qPrintable(recorded.last()));
        QCOMPARE(leftoverClipboardImages(), before);
    }

    // On a build machine the studio test announces its two sub-phases on standard error.
    void theSubPhasesAreAnnounced() {
        qputenv("GITHUB_ACTIONS", "true");
        QStringList recorded;
        const std::optional<QString> captured = TestSupport::capturedStandardError([&] { recorded = runNamed(studio); });
        QVERIFY(captured);
        QCOMPARE(recorded, QStringList());
        const QString text = *captured;
        const qsizetype filters = text.indexOf(QStringLiteral("Regression: Screenshot privacy filters\n"));
        const qsizetype barcodes = text.indexOf(QStringLiteral("Regression: Screenshot barcode detection\n"));
        QVERIFY2(filters >= 0 && barcodes > filters, qPrintable(text));
    }
};

QTEST_MAIN(tst_ScreenFamilies)
#include "tst_ScreenFamilies.moc"
