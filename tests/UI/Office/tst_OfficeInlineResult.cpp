// The result of a selection action inside the Office reading bar, drawn from card models in each
// of their states: what the body shows and which actions the row offers, enabled or not.

#include "UI/Office/OfficeInlineResult.h"

#include "App/AppSettings.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardParts.h"
#include "Util/Localization.h"

#include "support/PreferencesSandbox.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using State = SelectionCardModel::State;

namespace {

// The row's buttons as "name" or "name (disabled)".
QStringList describe(const QList<QAbstractButton*>& buttons)
{
    // A button without an object name is reported under its parent's name, so it must have a
    // parent. It counts as enabled when both it and the widget that lends the name are enabled.
    QStringList out;
    for (QAbstractButton* button : buttons) {
        QWidget* named = button->objectName().isEmpty() ? button->parentWidget() : button;
        out.append(named->objectName() + (button->isEnabled() && named->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
    }
    return out;
}

} // namespace

// Qt Test calls init and cleanup around each test function and around each data row of states, so
// no setting or controller carries over from one card to the next.
class TestOfficeInlineResult : public QObject {
    Q_OBJECT

    std::unique_ptr<SelectionCardController> m_controller;

    // canWrite is one condition for the writing actions, not a guarantee: the summary row passes
    // true and still expects only copy.
    std::shared_ptr<SelectionCardModel> model(SelectionAction action, bool canWrite, const QString& source = QStringLiteral("Hello"))
    {
        auto m = std::make_shared<SelectionCardModel>(source, action, canWrite);
        m->setInsertionTitle(QStringLiteral("After inserting into the selection"));
        return m;
    }

private Q_SLOTS:
    void init()
    {
        PreferencesSandbox::reset();
        // The expected texts are the English ones, so the language is fixed here instead of
        // depending on the machine.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        m_controller = std::make_unique<SelectionCardController>();
    }

    // The views take the controller by reference and are locals of the test functions, so they are
    // gone before it is destroyed here.
    void cleanup() { m_controller.reset(); }

    void states_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("translation");
        // Flags are found by substring search, which works because none of these words contains
        // another: "writing" and "wrote" do not match "write". A new flag has to keep that
        // property.
        QTest::addColumn<QString>("flags"); // any of: write, wrote, writing, error, note
        QTest::addColumn<QString>("shown"); // the body's texts as "name: text", joined by " | "
        QTest::addColumn<QStringList>("actions");
        // The state travels through an int column and is cast back to State in states().
        const int loading = int(State::loading);
        const int done = int(State::done);
        const int failed = int(State::failed);
        const QStringList writable{"copy", "edit", "replace", "insert"};
        // The same four actions in the same order as writable: while the card waits, the row keeps
        // its buttons and disables them instead of hiding them.
        const QStringList waiting{"copy (disabled)", "edit (disabled)", "replace (disabled)", "insert (disabled)"};
        QTest::newRow("loading, no text yet") << "translate" << loading << "" << "write"
                                              << "progress: Generating translation…" << waiting;
        QTest::newRow("loading, partial text") << "polish" << loading << "Hal" << "write"
                                               << "partial: Hal | progress: Generating…" << waiting;
        QTest::newRow("done, writable") << "translate" << done << "Hola" << "write" << "result: Hola | speak"
                                        << writable;
        // White space is still a result that can be copied, but not one to edit or write into the
        // document. The expected text holds the three characters " \n " between the "result: "
        // prefix and the " | " separator, hence the double spaces.
        QTest::newRow("done, only white space")
            << "translate" << done << " \n " << "write" << "result:  \n  | speak"
            << QStringList{"copy", "edit (disabled)", "replace (disabled)", "insert (disabled)"};
        QTest::newRow("explain, done") << "explain" << done << "It means hello." << "write"
                                       << "result: It means hello. | speak" << QStringList();
        // An explanation has no actions even when it fails: unlike the failed translations below,
        // it gets no retry.
        QTest::newRow("explain, failed") << "explain" << failed << "" << "" << "failure: "
                                                                                    "Processing failed, please try again."
                                         << QStringList();
        QTest::newRow("read-only") << "translate" << done << "Hola" << "note"
                                   << "result: Hola | note: Preview only | speak" << QStringList{"copy"};
        QTest::newRow("summary") << "summarize" << done << "A greeting." << "write" << "result: A greeting. | speak"
                                 << QStringList{"copy"};
        // "write" is set as well, so it is the finished write, not a missing permission, that
        // leaves copy alone in the row.
        QTest::newRow("after a replace") << "replace" << done << "Hola" << "write wrote" << "result: Hola | speak"
                                         << QStringList{"copy"};
        // The buttons are the same as during loading, but the result and its speak button stay
        // visible.
        QTest::newRow("while writing back") << "translate" << done << "Hola" << "write writing"
                                            << "result: Hola | speak" << waiting;
        QTest::newRow("failed without a message") << "translate" << failed << "" << "write"
                                                  << "failure: Processing failed, please try again."
                                                  << QStringList{"retry"};
        // The model's own message takes the place of the general one from the row above.
        QTest::newRow("failed with a message") << "translate" << failed << "" << "write error"
                                               << "failure: The engine refused." << QStringList{"retry"};
        // The same error goes to a different text depending on the state: beside the result when
        // done, as the failure when failed. Here it leaves all four actions enabled.
        QTest::newRow("done with an error") << "translate" << done << "Hola" << "write error"
                                            << "result: Hola | error: The engine refused. | speak" << writable;
    }

    void states()
    {
        QFETCH(QString, operation);
        QFETCH(int, state);
        QFETCH(QString, translation);
        QFETCH(QString, flags);
        QFETCH(QString, shown);
        QFETCH(QStringList, actions);
        // fromRawValue is dereferenced unchecked, so each row's operation must be a raw value it
        // knows.
        auto m = model(*SelectionAction::fromRawValue(operation), flags.contains(QLatin1String("write")));
        m->setTranslation(translation);
        if (flags.contains(QLatin1String("note")))
            m->setReadOnlyNote(QStringLiteral("Preview only"));
        if (flags.contains(QLatin1String("error")))
            m->setError(QStringLiteral("The engine refused."));
        m->setState(State(state));
        m->setDidWrite(flags.contains(QLatin1String("wrote")));
        m->setWriting(flags.contains(QLatin1String("writing")));

        // The model is complete before the view exists, so these rows test what the constructor
        // draws; editing() covers changes made afterwards.
        OfficeInlineResult view(m, *m_controller);
        view.resize(520, 360);
        view.show();
        QStringList texts;
        // This order, not the layout's, fixes the order of the texts in the shown column.
        // Visibility is asked relative to the view, so it does not depend on the window having
        // reached the screen.
        const QList<std::pair<QString, CardParts::Text*>> parts{
            {"partial", view.partialText()}, {"progress", view.progressText()}, {"result", view.resultText()},
            {"note", view.noteText()},       {"error", view.errorText()},       {"failure", view.failureText()}};
        for (const auto& [name, text] : parts) {
            if (text->isVisibleTo(&view))
                texts.append(name + QStringLiteral(": ") + text->fullText());
        }
        if (view.speakButton()->isVisibleTo(&view))
            texts.append(QStringLiteral("speak"));
        // Comparing the joined string makes an unexpected visible text fail just as a missing one
        // does.
        QCOMPARE(texts.join(QStringLiteral(" | ")), shown);
        QCOMPARE(describe(view.resultActions()), actions);
        // With no actions the whole scroller has to go, so that no empty row is left under an
        // explanation.
        QCOMPARE(view.actionScroller()->isVisibleTo(&view), !actions.isEmpty());
    }

    // The toggle counts characters, not words nor code units.
    void sourceToggle()
    {
        // "Hello wor " gives 10, the thumb with its skin tone counts as one and the exclamation
        // mark makes 12. In UTF-16 the thumb alone takes four units, which would give 15.
        auto m = model(SelectionAction::translate, true, QStringLiteral("Hello wor 👍🏽!"));
        m->setState(State::loading);
        OfficeInlineResult view(m, *m_controller);
        view.show();
        QCOMPARE(view.sourceToggle()->text(), QStringLiteral("View original text · 12 words"));
        QVERIFY(!view.sourceText()->isVisibleTo(&view));
        QTest::mouseClick(view.sourceToggle(), Qt::LeftButton);
        QCOMPARE(view.sourceToggle()->text(), QStringLiteral("Close the original text"));
        QVERIFY(view.sourceText()->isVisibleTo(&view));
        QCOMPARE(view.sourceText()->fullText(), QStringLiteral("Hello wor 👍🏽!"));
    }

    // Editing turns the text into an editor whose text the actions then use.
    void editing()
    {
        auto m = model(SelectionAction::translate, true);
        m->setTranslation(QStringLiteral("Hola"));
        m->setState(State::done);
        OfficeInlineResult view(m, *m_controller);
        view.resize(520, 360);
        view.show();
        QCOMPARE(view.editButton()->text(), QStringLiteral("Edit translation"));
        // The click goes through the model: its editing flag is set, and the view swaps the result
        // text for the editor.
        QTest::mouseClick(view.editButton(), Qt::LeftButton);
        QVERIFY(m->editingTranslation());
        QVERIFY(view.editor()->isVisibleTo(&view));
        QVERIFY(!view.resultText()->isVisibleTo(&view));
        QVERIFY(view.editor()->minimumHeight() >= OfficeInlineResult::editorMinimumHeight);
        QCOMPARE(view.editButton()->text(), QStringLiteral("Complete editing"));
        // Each edit reaches the model at once, before editing is completed, so the copy below
        // already runs with the new text in place.
        view.editor()->setPlainText(QStringLiteral("Hola, mundo"));
        QCOMPARE(m->translation(), QStringLiteral("Hola, mundo"));
        view.copyButton()->performCopy();
        // The same button ends the editing, and the result text must then show what was typed, not
        // the earlier "Hola".
        QTest::mouseClick(view.editButton(), Qt::LeftButton);
        QVERIFY(!view.editor()->isVisibleTo(&view));
        QCOMPARE(view.resultText()->fullText(), QStringLiteral("Hola, mundo"));
        // Once written back, the text is no longer editable.
        m->setEditingTranslation(true);
        // Editing was reopened on the model directly, without a click. No event loop turn comes
        // before the check, so the view has to follow the model synchronously.
        m->setDidWrite(true);
        QVERIFY(!view.editor()->isVisibleTo(&view));
    }

    void narrowBarScrollsTheActions()
    {
        auto m = model(SelectionAction::translate, true);
        m->setTranslation(QStringLiteral("Hola"));
        m->setState(State::done);
        OfficeInlineResult view(m, *m_controller);
        view.resize(900, 360);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The layout settles in the event loop, hence the retrying checks. Starting from a bar
        // wide enough for all buttons shows that the later scroll range comes from the narrowing
        // alone.
        QTRY_COMPARE(view.actionScroller()->horizontalScrollBar()->maximum(), 0);
        view.resize(260, 360);
        QTRY_VERIFY(view.actionScroller()->horizontalScrollBar()->maximum() > 0);
        // The row must not grow when it starts to scroll, or it would take height from the body.
        QCOMPARE(view.actionScroller()->height(), OfficeInlineResult::actionRowHeight);
        // Every button keeps its whole width.
        for (QAbstractButton* button : view.resultActions())
            QVERIFY(button->width() >= button->sizeHint().width() - 1);
    }
};

// Supplies main with the QApplication that widgets need. The class is declared in this source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestOfficeInlineResult)
#include "tst_OfficeInlineResult.moc"
