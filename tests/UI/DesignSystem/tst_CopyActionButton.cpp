// The copy button against the application's real clipboard and a clock the test drives.
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(CopyActionButton::Style)

namespace {

// Fills the clipboard with several kinds of data, as another application's copy would.
void fillClipboard()
{
    auto* data = new QMimeData;
    data->setText(QStringLiteral("earlier text"));
    data->setHtml(QStringLiteral("<b>earlier</b>"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

class TestCopyActionButton : public QObject {
    Q_OBJECT

    struct Fixture {
        QString text;
        std::shared_ptr<ManualUiClock> clock = std::make_shared<ManualUiClock>();
        std::unique_ptr<CopyActionButton> button;
    };

    std::unique_ptr<Fixture> make(CopyActionButton::Style style)
    {
        auto f = std::make_unique<Fixture>();
        Fixture* raw = f.get();
        f->button = std::make_unique<CopyActionButton>(QStringLiteral("Copy"), QStringLiteral("Copied"),
                                                       QStringLiteral("doc.on.doc"), style, VeltoTypography::control(),
                                                       [raw] { return raw->text; });
        f->button->setClock(f->clock);
        f->button->show();
        return f;
    }

private Q_SLOTS:
    void styles_data()
    {
        QTest::addColumn<CopyActionButton::Style>("style");
        QTest::newRow("bordered") << CopyActionButton::Style::Bordered;
        QTest::newRow("borderless") << CopyActionButton::Style::Borderless;
        QTest::newRow("hover chip") << CopyActionButton::Style::HoverChip;
    }

    // An empty text changes neither the clipboard nor the label.
    void emptyTextDoesNothing_data() { styles_data(); }
    void emptyTextDoesNothing()
    {
        QFETCH(CopyActionButton::Style, style);
        auto f = make(style);
        QVERIFY(QTest::qWaitForWindowExposed(f->button.get()));
        fillClipboard();
        QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
        QTest::mouseClick(f->button->button(), Qt::LeftButton);
        QCOMPARE(changes.count(), 0);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QStringLiteral("earlier text"));
        QVERIFY(data->hasHtml() && data->hasImage());
        QVERIFY(!f->button->isCopied());
        QCOMPARE(f->button->button()->text(), QStringLiteral("Copy"));
        QCOMPARE(f->clock->pendingCount(), 0);
    }

    // A copy leaves only the plain text, read at the moment of the press, and shows the copied
    // state until 1.5 s after the last press.
    void copiesAndConfirms_data() { styles_data(); }
    void copiesAndConfirms()
    {
        QFETCH(CopyActionButton::Style, style);
        auto f = make(style);
        QVERIFY(QTest::qWaitForWindowExposed(f->button.get()));
        fillClipboard();
        QSignalSpy copied(f->button.get(), &CopyActionButton::copiedChanged);

        f->text = QStringLiteral("Bonjour 👋");
        QTest::mouseClick(f->button->button(), Qt::LeftButton);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), QStringLiteral("Bonjour 👋"));
        QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
        QVERIFY(f->button->isCopied());
        QCOMPARE(f->button->button()->text(), QStringLiteral("Copied"));
        QCOMPARE(f->button->currentSymbol(), QStringLiteral("checkmark"));

        // A second press 1 s later copies the text of that moment and renews the state.
        f->clock->advance(1000);
        f->text = QStringLiteral("second");
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        QTest::mouseClick(f->button->button(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("second"));
        f->clock->advance(1499);
        QVERIFY(f->button->isCopied());
        f->clock->advance(1);
        QVERIFY(!f->button->isCopied());
        QCOMPARE(f->button->button()->text(), QStringLiteral("Copy"));
        QCOMPARE(f->button->currentSymbol(), QStringLiteral("doc.on.doc"));
        QCOMPARE(copied.count(), 2); // on once, off once: the renewal is not a new state
        QCOMPARE(f->clock->pendingCount(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("second"));
    }

    // The chip fills and writes green while the copy is confirmed.
    void chipTurnsGreen()
    {
        auto f = make(CopyActionButton::Style::HoverChip);
        VeltoTheme::setForcedAppearance(f->button.get(), VeltoTheme::Appearance::Dark);
        auto* chip = qobject_cast<VeltoButton*>(f->button->button());
        QVERIFY(chip);
        QCOMPARE(chip->labelInsets(), QMarginsF(8, 5, 8, 5));
        f->text = QStringLiteral("x");
        f->button->performCopy();
        const QColor green = SystemColors::green().resolve(VeltoTheme::Appearance::Dark);
        QCOMPARE(chip->targetLook().foreground, green);
        QCOMPARE(chip->targetLook().background.rgb(), green.rgb());
        f->clock->advance(CopyActionButton::copiedDurationMs);
        QCOMPARE(chip->targetLook().foreground, SystemColors::label().resolve(VeltoTheme::Appearance::Dark));
    }

    // A button that goes away before the state ends leaves nothing behind to run.
    void destroyedWhileCopied()
    {
        auto f = make(CopyActionButton::Style::Borderless);
        f->text = QStringLiteral("x");
        f->button->performCopy();
        QCOMPARE(f->clock->pendingCount(), 1);
        f->button.reset();
        QCOMPARE(f->clock->pendingCount(), 0);
        f->clock->advance(2000);
    }
};

QTEST_MAIN(TestCopyActionButton)
#include "tst_CopyActionButton.moc"
