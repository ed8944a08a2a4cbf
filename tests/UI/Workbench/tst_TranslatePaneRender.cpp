// Renders the Page results pane in each of its states, in both appearances, to PNG files in
// $VELTORA_TEST_ARTIFACTS for a person to look at, and checks what the renders must show: the
// canvas, the banner's tint, the zebra rows, and the second action-bar row split in a narrow pane.

#include "Translate/Assistant/ExplanationAttachment.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "UI/DesignSystem/FirstFitLayout.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Workbench/TranslatePaneParts.h"

#include "TranslatePaneFixture.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace TranslatePaneTest;
using VeltoTheme::Appearance;

namespace {

// The detail column of the workbench: the canvas behind the pane.
class Canvas : public QWidget {
public:
    // The layout's addWidget() makes the pane a child of this canvas, so from here on the canvas
    // deletes it. A caller holding the pane in a smart pointer has to release it, as states()
    // does, or it would be deleted twice.
    explicit Canvas(QWidget* pane)
    {
        auto* layout = new QVBoxLayout(this);
        // With no margins the pane covers the whole canvas, so a canvas colour found near the
        // bottom edge of a render has been seen through the pane.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pane);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), VeltoTheme::canvas().resolve(this));
    }
};

// Compares channel by channel and ignores alpha; the tolerance is inclusive. With a tolerance of
// 3, a red of 250 matches 253 but not 254, and one channel out of range is enough to fail.
bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Draws the attachment in memory, so the summary scene needs no image file on disk.
ExplanationAttachment picture()
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(40, 110, 170));
    QPainter painter(&image);
    painter.setBrush(QColor(250, 210, 80));
    painter.drawEllipse(QRectF(120, 50, 80, 80));
    // Finishes the drawing before the image is passed on, so no painter is still active on it when
    // prepared() reads it.
    painter.end();
    return ExplanationAttachment::prepared(image, QStringLiteral("harbour.png"));
}

} // namespace

class TestTranslatePaneRender : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> m_f;
    // Holds the pane just between makePane() and the building of the canvas; after that it is
    // empty and the canvas owns the pane.
    std::unique_ptr<TranslatePane> m_pane;
    std::unique_ptr<Canvas> m_canvas;

    // Resizes the canvas, lets the layout settle, saves the picture for a person and returns the
    // same image for pixel checks. The checks use widget coordinates as pixel coordinates, which
    // agree at a device pixel ratio of 1.
    QImage render(const QString& name, QSize size = {880, 640})
    {
        m_canvas->resize(size);
        // Handling a resize can post further layout and paint events, so one round may leave the
        // pane half arranged when it is grabbed.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const QImage image = m_canvas->grab().toImage();
        image.save(TestFiles::artifactPath(name));
        return image;
    }

private Q_SLOTS:
    void states_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::newRow("light") << Appearance::Light;
        QTest::newRow("dark") << Appearance::Dark;
    }
    // One pane goes through all the scenes of a row in turn, so each scene starts from what the
    // one before left behind, and their order matters.
    void states()
    {
        QFETCH(Appearance, appearance);
        const QString suffix = appearance == Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Builds the file name from scene and appearance: "idle" in the dark row gives
        // translate-pane-idle-dark.png, so the two rows don't overwrite each other's files.
        const auto name = [&suffix](const char* state) {
            return QStringLiteral("translate-pane-%1-%2.png").arg(QLatin1String(state), suffix);
        };
        m_f = std::make_unique<Fixture>();
        m_f->lookAt(QStringLiteral("Firefox"), QStringLiteral("Harbour news — Mozilla Firefox"));
        m_pane = m_f->makePane();
        // Taken before release() empties m_pane. The plain pointer stays valid until m_canvas is
        // reset at the end of the test.
        TranslatePane* pane = m_pane.get();
        m_canvas = std::make_unique<Canvas>(m_pane.release());
        VeltoTheme::setForcedAppearance(m_canvas.get(), appearance);
        m_canvas->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_canvas.get()));

        QImage image = render(name("idle"));
        // Samples the middle column 20 pixels above the bottom, (440, 620) at the default size,
        // where the idle pane must let the canvas show through.
        QVERIFY(near(QColor::fromRgb(image.pixel(image.width() / 2, image.height() - 20)),
                     VeltoTheme::canvas().resolve(appearance), 3));

        m_f->front->name = QStringLiteral("Firefox");
        // The run is begun and given nothing more, which holds the pane at its first stage for the
        // picture.
        m_f->apply([](const RunHandle& run) { run.begin(); });
        render(name("capturing"));

        // Short and long blocks are mixed on purpose: the row checks below expect the short first
        // block side by side and the long second one stacked.
        const QStringList sources{
            QStringLiteral("Harbour reopens"),
            QStringLiteral("After three weeks of repairs the northern harbour will reopen to ferries and fishing "
                           "boats on Monday morning, the port authority said."),
            QStringLiteral("Tide tables"),
            QStringLiteral("Rain at noon"),
            QStringLiteral("The market on the quay opens at seven, an hour earlier than in winter, and stays open "
                           "until the last boats come in."),
            QStringLiteral("Contact"),
        };
        // Two fewer than the sources, so the last two blocks have no translation. The list must
        // still show six rows.
        const QStringList translations{
            QStringLiteral("Le port rouvre"),
            QStringLiteral("Après trois semaines de travaux, le port nord rouvrira aux ferries et aux bateaux de "
                           "pêche lundi matin, a annoncé l'autorité portuaire."),
            QStringLiteral("Horaires des marées"),
            QStringLiteral("Pluie à midi"),
        };
        m_f->apply([&](const RunHandle& run) {
            run.begin();
            run.setPage(page(sources));
            run.setPhase(AppState::Phase(AppState::Phase::translating, 0.4));
            run.setProgress(0.4, QStringLiteral("Block 3 of 6"));
        });
        render(name("translating"));

        m_f->apply([&](const RunHandle& run) {
            // readyPage() returns a function that is called at once on this run; the note is then
            // added to the finished page.
            readyPage(page(sources), translations)(run);
            run.setNotes({QStringLiteral("Only the part of the page shown on screen could be read.")});
        });
        image = render(name("bilingual"));
        // The banner lies on the green of a finished run; the first row on the zebra tint.
        const QPoint bannerPoint = pane->statusBanner()->mapTo(m_canvas.get(), QPoint(pane->statusBanner()->width() - 6, 6));
        // A point 6 pixels in from the banner's top right corner, mapped to the canvas. At least
        // one channel must differ from the plain canvas by more than 2, or the tint is missing.
        QVERIFY(!near(QColor::fromRgb(image.pixel(bannerPoint)), VeltoTheme::canvas().resolve(appearance), 2));
        const QList<TranslatePaneParts::PairRow*> rows = pane->pairList()->visibleRows();
        QCOMPARE(rows.size(), 6);
        QVERIFY(rows.at(1)->isStackedForm() && !rows.at(0)->isStackedForm());

        // The word occurs in the second block's source and in the first two translations.
        QTest::keyClicks(pane->filterField(), QStringLiteral("port"));
        render(name("filtered"));
        pane->filterField()->clear();
        QTest::keyClicks(pane->filterField(), QString());

        // A finished page summary with one question and its answer. The question carries the drawn
        // picture, so the render shows an attachment as well.
        auto model = std::make_shared<SelectionCardModel>(QStringLiteral("page"), SelectionAction::summarize, false);
        model->setIsPageSummary(true);
        model->setTranslation(QStringLiteral("The northern harbour reopens on Monday."));
        model->setState(SelectionCardModel::State::done);
        model->setConversation({
            ExplanationMessage::make(ExplanationMessage::Role::user, QStringLiteral("Which boats may use it first?"),
                                     {picture()}),
            ExplanationMessage::make(ExplanationMessage::Role::assistant,
                                     QStringLiteral("Ferries and fishing boats, from Monday morning.")),
        });
        m_f->apply([&](const RunHandle& run) {
            readyPage(page(sources), translations)(run);
            run.setSummary(QStringLiteral("The northern harbour reopens to ferries and fishing boats on Monday after "
                                          "three weeks of repairs. The quay market opens an hour earlier, at seven, "
                                          "and rain is expected at noon."));
            run.setSummaryConversation(model);
        });
        // 120 pixels taller than the other wide scenes, to give the conversation room below the
        // summary.
        render(name("summary"), {880, 760});

        m_f->apply(failedRun(QStringLiteral("Reading the window needs the accessibility permission.\nTurn it on in "
                                            "the desktop's settings, then restart Veltora Pro.")));
        render(name("failed"));
        // isHidden() tells whether the button itself was hidden, whatever the state of its
        // parents.
        QVERIFY(!pane->errorState()->relaunchButton()->isHidden());

        // A page translation clears the summary and its conversation.
        m_f->apply([&](const RunHandle& run) {
            readyPage(page(sources), translations)(run);
            run.setSummary(std::nullopt);
            run.setSummaryConversation(nullptr);
            run.setNotes({});
        });
        image = render(name("narrow"), {560, 640});
        // The object name tells which arrangement the row picked at 560 pixels.
        QCOMPARE(pane->secondRow()->current()->objectName(), QStringLiteral("narrowRows"));

        // The canvas goes first and takes the pane with it, so the pane is gone before the fixture
        // that made it.
        m_canvas.reset();
        m_f.reset();
    }
};

QTEST_MAIN(TestTranslatePaneRender)
#include "tst_TranslatePaneRender.moc"
