// The custom selection actions editor offscreen over temporary preferences: when Add is possible,
// what it stores, the form afterwards, the empty list, restoring the built-in actions, titles in
// the interface language, and switching and deleting entries in place.

#include "App/AppSettings.h"
#include "App/CustomSelectionAction.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/CustomSelectionActionsEditor.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "SettingsFixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

namespace {

// Keeps the list order, so comparing two results checks the order of the entries as well as which
// ones are present.
QStringList ids(const QList<CustomSelectionAction>& actions)
{
    QStringList out;
    for (const CustomSelectionAction& action : actions)
        out << action.id;
    return out;
}

// The list as stored in the preferences file's key, decoded anew.
QList<CustomSelectionAction> stored()
{
    // A missing key is treated as empty data, and data that cannot be decoded gives an empty list.
    // An empty result therefore means that no readable entries are stored, not that the key is
    // absent.
    const auto data = UserDefaults::standard().dataValue(QStringLiteral("velto.customSelectionActions"));
    return CustomSelectionAction::listFromJsonData(data.value_or(QByteArray())).value_or(QList<CustomSelectionAction>{});
}

} // namespace

// The tests drive the editor through its fields, buttons and rows, then compare three views of the
// same list: AppSettings, the stored JSON read by stored(), and the rows on screen. Reading the
// JSON anew shows that a change was really saved and not just held in memory. Settling after a
// click lets the rows catch up before they are inspected.
class tst_CustomActionsEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<CustomSelectionActionsEditor> editor()
    {
        auto e = std::make_unique<CustomSelectionActionsEditor>(AppSettings::shared(), QString(),
                                                                QStringLiteral("wand.and.stars"), QString());
        e->resize(640, 600);
        e->show();
        SettingsFixture::settle();
        return e;
    }

    // Finds the label by its object name. The names "title", "prompt", "enabled" and "delete" are
    // therefore part of what the tests rely on, and renaming one in the row makes the lookup
    // return null.
    QString shownTitle(CustomSelectionActionsEditor& e, int row)
    {
        return e.rows().at(row)->findChild<VeltoText*>(QStringLiteral("title"))->text();
    }

private Q_SLOTS:
    // After the reset the list holds the two built-in actions, which is where the counts of two
    // and three in the tests below come from.
    void init() { SettingsFixture::reset(); }

    // Text made only of spaces, tabs or line breaks counts as missing, just like an empty field.
    void addNeedsATitleAndAPrompt_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both") << "Mail" << "Write a reply" << true;
        QTest::newRow("blank title") << " \t\n " << "Write a reply" << false;
        QTest::newRow("blank prompt") << "Mail" << "\n  " << false;
        QTest::newRow("empty") << "" << "" << false;
    }

    void addNeedsATitleAndAPrompt()
    {
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        QFETCH(bool, enabled);
        auto e = editor();
        e->titleField()->setText(title);
        e->promptField()->setText(prompt);
        QCOMPARE(e->addButton()->isEnabled(), enabled);
        const int before = AppSettings::shared().customSelectionActions().size();
        // Called directly, past the button, so add() itself has to refuse incomplete input even
        // though the button is already disabled. With "Mail" and "Write a reply" the count grows
        // by one; in the other three rows it stays the same.
        e->add();
        QCOMPARE(AppSettings::shared().customSelectionActions().size(), before + (enabled ? 1 : 0));
    }

    void addStoresTrimmedAndKeepsTheIcon()
    {
        auto e = editor();
        // Selects the symbol by its stored name, so the test does not depend on the order or the
        // visible text of the choices.
        e->iconPicker()->setCurrentIndex(e->iconPicker()->findData(QStringLiteral("envelope")));
        // Both texts have white space around them and runs of spaces inside. Only the outer part
        // may go: "  Reply  politely \n" becomes "Reply  politely", still with two spaces between
        // the words.
        e->titleField()->setText(QStringLiteral("  Reply  politely \n"));
        e->promptField()->setText(QStringLiteral("\t Answer  in   kind. "));
        e->addButton()->click();
        SettingsFixture::settle();

        const QList<CustomSelectionAction> actions = stored();
        // Two built-in actions plus the new one, which is appended at the end.
        QCOMPARE(actions.size(), 3);
        const CustomSelectionAction added = actions.last();
        QCOMPARE(added.title, QStringLiteral("Reply  politely"));
        QCOMPARE(added.prompt, QStringLiteral("Answer  in   kind."));
        QCOMPARE(added.icon, QStringLiteral("envelope"));
        QVERIFY(added.enabled);
        // A new action needs an identifier of its own, because sharing one with a built-in action
        // would make the two indistinguishable by id.
        QVERIFY(!ids(CustomSelectionAction::defaultActions()).contains(added.id));
        QCOMPARE(e->rows().size(), 3);
        QCOMPARE(shownTitle(*e, 2), QStringLiteral("Reply  politely"));
        // The form starts over with the same symbol.
        QVERIFY(e->titleField()->text().isEmpty());
        QVERIFY(e->promptField()->text().isEmpty());
        QCOMPARE(e->icon(), QStringLiteral("envelope"));
        // The cleared fields bring back the rule for missing text, so a second click cannot add
        // the same action again.
        QVERIFY(!e->addButton()->isEnabled());
    }

    void deletingTheLastEntryShowsTheNote()
    {
        auto e = editor();
        QVERIFY(!e->emptyNote());
        // The first row is looked up again on each pass, because after the deletion has settled
        // the former second entry is the first one.
        for (int i = 0; i < 2; ++i) {
            e->rows().first()->findChild<QAbstractButton*>(QStringLiteral("delete"))->click();
            SettingsFixture::settle();
        }
        QVERIFY(stored().isEmpty());
        QVERIFY(e->rows().isEmpty());
        // The note does not exist while there are entries, so the pointer is checked before it is
        // used.
        QVERIFY(e->emptyNote());
        QVERIFY(e->emptyNote()->isVisible());
        QVERIFY(e->emptyNote()->text().startsWith(QStringLiteral("There are currently no custom actions")));
    }

    void restoringTwiceGivesTheSameBuiltInActions()
    {
        // Replaces the built-in actions with two others, one of them switched off, so restoring
        // has to bring back both the entries and their enabled state.
        AppSettings::shared().setCustomSelectionActions({CustomSelectionAction::make(QStringLiteral("A"), QStringLiteral("globe"), QStringLiteral("a"), false),
                                                         CustomSelectionAction::make(QStringLiteral("B"), QStringLiteral("globe"), QStringLiteral("b"))});
        auto e = editor();
        e->titleField()->setText(QStringLiteral("half typed"));
        e->restoreButton()->click();
        SettingsFixture::settle();
        const QStringList first = ids(stored());
        e->restoreButton()->click();
        SettingsFixture::settle();
        // Equal identifiers after both clicks show that the built-in actions have fixed ids and
        // that restoring replaces the list. Appending would have given four entries the second
        // time.
        QCOMPARE(ids(stored()), first);
        QCOMPARE(first, ids(CustomSelectionAction::defaultActions()));
        QVERIFY(stored().at(0).enabled && stored().at(1).enabled);
        QCOMPARE(e->rows().size(), 2);
        // The form is left alone.
        QCOMPARE(e->titleField()->text(), QStringLiteral("half typed"));
    }

    void builtInTitlesFollowTheInterfaceLanguage()
    {
        // Set before the editor is created, so its rows are built in Japanese from the start.
        Localization::setCurrentLanguage(QStringLiteral("ja"));
        // Three cases: a built-in title stored in English, one stored in Chinese, and a user's own
        // title that merely contains a built-in one. The first two are shown in the interface
        // language, whichever language they were stored in. The third stays as written, so the
        // whole title has to match.
        AppSettings::shared().setCustomSelectionActions({
            CustomSelectionAction::make(QStringLiteral("Extract Key Points"), QStringLiteral("globe"), QStringLiteral("p")),
            CustomSelectionAction::make(QStringLiteral("解释代码"), QStringLiteral("globe"), QStringLiteral("p")),
            CustomSelectionAction::make(QStringLiteral("My Extract Key Points"), QStringLiteral("globe"), QStringLiteral("p")),
        });
        auto e = editor();
        QCOMPARE(shownTitle(*e, 0), L("Extract Key Points"));
        QCOMPARE(shownTitle(*e, 1), L("Explain Code"));
        // Guards the comparison above: if the Japanese translation were missing and L() returned
        // its key, that comparison would pass without any translation taking place.
        QVERIFY(shownTitle(*e, 0) != QStringLiteral("Extract Key Points"));
        QCOMPARE(shownTitle(*e, 2), QStringLiteral("My Extract Key Points"));
        // The language is shared by the whole process, so it is set back for the tests that
        // follow.
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }

    void switchingOffKeepsThePlace()
    {
        const QList<CustomSelectionAction> before = AppSettings::shared().customSelectionActions();
        auto e = editor();
        e->rows().first()->findChild<VeltoSwitch*>(QStringLiteral("enabled"))->click();
        SettingsFixture::settle();
        const QList<CustomSelectionAction> after = stored();
        // Switching an action off changes only its flag. The entry is neither removed nor moved
        // behind the enabled ones.
        QCOMPARE(ids(after), ids(before));
        QVERIFY(!after.at(0).enabled);
        QVERIFY(after.at(1).enabled);
        // The row is fetched again after settling, so this checks what the user sees after the
        // change and not just the stored flag.
        QVERIFY(!e->rows().first()->findChild<VeltoSwitch*>(QStringLiteral("enabled"))->isChecked());
    }

    // Every symbol the picker offers is drawn, in the picker and in the rows.
    void everyIconChoiceIsASymbol()
    {
        auto e = editor();
        QCOMPARE(e->iconPicker()->count(), CustomSelectionAction::iconChoices().size());
        for (int i = 0; i < e->iconPicker()->count(); ++i) {
            const QString name = e->iconPicker()->itemData(i).toString();
            // Checks the name and the drawn icon separately, and reports the name on failure so
            // that the faulty choice can be found.
            QVERIFY2(VeltoSymbols::contains(name), qPrintable(name));
            QVERIFY2(!e->iconPicker()->itemIcon(i).isNull(), qPrintable(name));
        }
    }

    void longPromptsShowTwoLines()
    {
        // The sentence has 38 characters with its final space, so the prompt is 760 characters
        // long, far more than two lines can show at this width.
        const QString prompt = QString(QStringLiteral("Summarise the passage in plain words. ")).repeated(20);
        AppSettings::shared().setCustomSelectionActions({CustomSelectionAction::make(QStringLiteral("Long"), QStringLiteral("sparkles"), prompt)});
        auto e = editor();
        auto* shown = e->rows().first()->findChild<VeltoText*>(QStringLiteral("prompt"));
        QCOMPARE(shown->maximumLines(), 2);
        // The two-line limit affects only the display. The stored prompt keeps its full length.
        QCOMPARE(stored().first().prompt, prompt);
        QVERIFY(SettingsFixture::renderBoth(e.get(), QStringLiteral("settings-actions-editor")));
    }
};

QTEST_MAIN(tst_CustomActionsEditor)
#include "tst_CustomActionsEditor.moc"
