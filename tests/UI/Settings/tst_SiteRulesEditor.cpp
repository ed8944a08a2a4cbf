// The site rules editor offscreen over temporary preferences and the real site rule store: adding
// domains as typed, deleting, switching and restyling rules with their glossaries kept, every edit
// stored at once and nothing at the first showing, and rules another writer stores while the
// editor is open surviving every kind of edit.

#include "Capture/Web/SiteRule.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/Settings/SiteRulesEditor.h"
#include "Util/UserDefaults.h"

#include "SettingsFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>

namespace {

// Makes each kind of edit through the editor's own widgets and compares the result in two places,
// the store and the editor's list. The editor is built from what the store holds at that moment,
// so a test fills the store first. The change signal of the shared preferences has two uses:
// counting it gives the number of writes, and blocking it makes a write the editor does not hear
// of.
SiteRule rule(const char* domain, bool automatic = true, InjectStyle mode = InjectStyle::replace, const char* glossary = "")
{
    // The defaults are those of a newly added domain (automatic, replace, no glossary), so
    // rule("new.example") is also what an add is expected to store.
    return SiteRule{QString::fromUtf8(domain), automatic, mode, QString::fromUtf8(glossary)};
}

// Keeps order and duplicates, so a comparison of the result checks both.
QStringList domains(const QList<SiteRule>& rules)
{
    QStringList out;
    for (const SiteRule& r : rules)
        out << r.domain;
    return out;
}

} // namespace

class tst_SiteRulesEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<SiteRulesEditor> editor()
    {
        auto e = std::make_unique<SiteRulesEditor>(SiteRuleStore::rules(), QString());
        e->resize(640, 400);
        e->show();
        SettingsFixture::settle();
        return e;
    }

    // Replaces the whole text of the field and presses the button. It reports nothing, as a
    // refused text is a normal case; the caller looks at the store and the field.
    void type(SiteRulesEditor& e, const QString& text)
    {
        e.domainField()->setText(text);
        e.addButton()->click();
        SettingsFixture::settle();
    }

private Q_SLOTS:
    void init() { SettingsFixture::reset(); }

    void adding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("added"); // empty: nothing added
        // The field is cleared after an add, and a refused text stays exactly as typed, with its
        // spaces.
        QTest::addColumn<QString>("fieldAfter");
        // Trimming covers the no-break space U+00A0 here and the ideographic space U+3000 below,
        // not just ASCII blanks.
        QTest::newRow("trimmed, case kept") << QStringLiteral(" \t Docs.Example.COM\u00A0 ") << QStringLiteral("Docs.Example.COM") << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("only spaces") << QStringLiteral(" \t\u3000") << QString() << QStringLiteral(" \t\u3000");
        QTest::newRow("duplicate after trimming") << QStringLiteral("  kept.example ") << QString() << QStringLiteral("  kept.example ");
        // Differs from the stored one by case: another domain to this editor.
        QTest::newRow("other case") << QStringLiteral("Kept.Example") << QStringLiteral("Kept.Example") << QString();
    }

    void adding()
    {
        QFETCH(QString, typed);
        QFETCH(QString, added);
        QFETCH(QString, fieldAfter);
        // The stored rule differs from the defaults in every part, so an add that rewrote it would
        // be noticed.
        QVERIFY(SiteRuleStore::setRules({rule("kept.example", false, InjectStyle::blur, "g")}));
        auto e = editor();
        type(*e, typed);
        QList<SiteRule> expected{rule("kept.example", false, InjectStyle::blur, "g")};
        if (!added.isEmpty())
            expected.append(SiteRule{added, true, InjectStyle::replace, QString()});
        QCOMPARE(SiteRuleStore::rules(), expected);
        QCOMPARE(e->rules(), expected);
        QCOMPARE(e->rows().size(), expected.size());
        QCOMPARE(e->domainField()->text(), fieldAfter);
    }

    void editsKeepTheGlossaryAndAreStoredAtOnce()
    {
        // Two rules share a domain on purpose. The switch and the style act on their own row,
        // while deleting goes by domain.
        QVERIFY(SiteRuleStore::setRules({rule("a.example", true, InjectStyle::replace, "API = interface"),
                                         rule("b.example", true, InjectStyle::inline_, "b"),
                                         rule("a.example", false, InjectStyle::hover, "second")}));
        // Made after the rules are stored, so that write does not count, and before the editor, so
        // a write at its first showing would.
        QSignalSpy writes(&UserDefaults::standard(), &UserDefaults::changed);
        auto e = editor();
        QCOMPARE(writes.count(), 0);

        e->rows().at(0)->findChild<VeltoSwitch*>(QStringLiteral("auto"))->click();
        SettingsFixture::settle();
        QCOMPARE(writes.count(), 1);
        QCOMPARE(SiteRuleStore::rules().at(0), rule("a.example", false, InjectStyle::replace, "API = interface"));
        // The second rule of the same domain is left alone.
        QCOMPARE(SiteRuleStore::rules().at(2), rule("a.example", false, InjectStyle::hover, "second"));

        auto* mode = e->rows().at(2)->findChild<QComboBox*>(QStringLiteral("mode"));
        const int blur = mode->findData(QStringLiteral("blur"));
        mode->setCurrentIndex(blur);
        // QComboBox sends activated only for a choice by the user and not for setCurrentIndex, so
        // the signal is sent by hand.
        Q_EMIT mode->activated(blur);
        SettingsFixture::settle();
        QCOMPARE(writes.count(), 2);
        QCOMPARE(SiteRuleStore::rules().at(2), rule("a.example", false, InjectStyle::blur, "second"));
        QCOMPARE(SiteRuleStore::rules().at(0), rule("a.example", false, InjectStyle::replace, "API = interface"));

        // Deleting takes every rule of the domain.
        e->rows().at(0)->findChild<QAbstractButton*>(QStringLiteral("delete"))->click();
        SettingsFixture::settle();
        // Two rules go in one write: the count rises from 2 to 3.
        QCOMPARE(writes.count(), 3);
        QCOMPARE(SiteRuleStore::rules(), (QList<SiteRule>{rule("b.example", true, InjectStyle::inline_, "b")}));
        QCOMPARE(e->rows().size(), 1);
        QCOMPARE(e->rows().at(0)->findChild<QComboBox*>(QStringLiteral("mode"))->count(), 5);
    }

    // Another writer (the page watcher, the Websites pane) stores a rule while the editor shows
    // its list; whichever edit the user then makes, that rule stays. `heard` is whether the
    // editor was told of the write: it must hold even when it was not.
    void rulesOfOtherWritersSurviveEveryEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("heard");
        for (const char* edit : {"switch", "mode", "delete", "add"}) {
            QTest::addRow("%s, heard", edit) << QString::fromLatin1(edit) << true;
            QTest::addRow("%s, unheard", edit) << QString::fromLatin1(edit) << false;
        }
    }

    void rulesOfOtherWritersSurviveEveryEdit()
    {
        QFETCH(QString, edit);
        QFETCH(bool, heard);
        QVERIFY(SiteRuleStore::setRules({rule("mine.example"), rule("gone.example")}));
        auto e = editor();
        const SiteRule theirs = rule("theirs.example", false, InjectStyle::blockquote, "their glossary");
        {
            // Blocks the signal only in the unheard case and only to the end of this block, so the
            // editor's own write afterwards is announced as usual.
            std::optional<QSignalBlocker> deaf;
            if (!heard)
                deaf.emplace(&UserDefaults::standard());
            QVERIFY(SiteRuleStore::modify([&](QList<SiteRule>& rules) { rules.append(theirs); }));
        }
        SettingsFixture::settle();
        // Only an editor that was told must show the new rule before the edit; nothing is required
        // yet of one that was not.
        if (heard)
            QCOMPARE(domains(e->rules()), (QStringList{"mine.example", "gone.example", "theirs.example"}));

        // The other writer appends, so mine.example stays at row 0 and gone.example at row 1
        // whether or not the editor heard.
        QWidget* mine = e->rows().at(0);
        if (edit == QLatin1String("switch")) {
            mine->findChild<VeltoSwitch*>(QStringLiteral("auto"))->click();
        } else if (edit == QLatin1String("mode")) {
            auto* mode = mine->findChild<QComboBox*>(QStringLiteral("mode"));
            Q_EMIT mode->activated(mode->findData(QStringLiteral("inline")));
        } else if (edit == QLatin1String("delete")) {
            e->rows().at(1)->findChild<QAbstractButton*>(QStringLiteral("delete"))->click();
        } else {
            type(*e, QStringLiteral("new.example"));
        }
        SettingsFixture::settle();

        const QList<SiteRule> stored = SiteRuleStore::rules();
        // Compares the whole rule, so its style and glossary must survive too and not only its
        // domain.
        QVERIFY2(stored.contains(theirs), qPrintable(domains(stored).join(u' ')));
        // After the edit the editor's list equals the store, so one that missed the write has
        // caught up by now.
        QCOMPARE(e->rules(), stored);
        if (edit == QLatin1String("switch"))
            QVERIFY(!stored.at(0).auto_);
        if (edit == QLatin1String("mode"))
            QCOMPARE(stored.at(0).mode, InjectStyle(InjectStyle::inline_));
        if (edit == QLatin1String("delete"))
            QVERIFY(!domains(stored).contains(QStringLiteral("gone.example")));
        // The new rule goes behind the other writer's, giving mine, gone, theirs, new.
        if (edit == QLatin1String("add"))
            QCOMPARE(stored.last(), rule("new.example"));
    }

    void unreadableStoredRulesStartEmpty()
    {
        // Valid JSON, but the domain is a number and not a string, so no rule can be read from it
        // and the editor starts with no rows.
        QVERIFY(UserDefaults::standard().setValue(SiteRuleStore::key, QByteArray("[{\"domain\":1}]")));
        auto e = editor();
        QVERIFY(e->rows().isEmpty());
        // Nothing is written until the first edit, which stores a readable list.
        QCOMPARE(UserDefaults::standard().dataValue(SiteRuleStore::key), std::optional<QByteArray>("[{\"domain\":1}]"));
        type(*e, QStringLiteral("fresh.example"));
        // The first edit replaces the unreadable value, and the added rule is the only one left.
        QCOMPARE(SiteRuleStore::rules(), (QList<SiteRule>{rule("fresh.example")}));
    }
};

QTEST_MAIN(tst_SiteRulesEditor)
#include "tst_SiteRulesEditor.moc"
