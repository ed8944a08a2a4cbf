// The General tab offscreen over temporary preferences: the interface language picker and when it
// restarts the application (a recording relauncher), the language pickers' labels, the capsule
// controls' enablement, the opacity slider and readout, the in-place hint, clearing the real
// translation cache, and renders in both appearances.

#include "App/AppSettings.h"
#include "App/Capsule/CapsuleStyle.h"
#include "Hotkey/HotkeySpec.h"
#include "Translate/InterfaceLanguage.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSegmentedControl.h"
#include "UI/DesignSystem/VeltoSwitch.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/GeneralTab.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include "SettingsFixture.h"
#include "support/AwaitTask.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QSlider>
#include <QTest>

namespace {

// The texts come out in index order, so a comparison with a whole list checks the order of the
// entries as well as their labels.
QStringList itemTexts(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Picks an entry by its stored data, not by its label, so the tests stay the same whatever
// language the labels are in. An unknown code makes findData() return -1 and fails here with the
// code as the message. The check leaves this helper alone, though: the calling test carries on
// with the picker untouched.
void choose(QComboBox* box, const QString& data)
{
    const int index = box->findData(data);
    QVERIFY2(index >= 0, qPrintable(data));
    box->setCurrentIndex(index);
    // Qt emits activated for a choice by the user and not for setCurrentIndex(), so it is sent by
    // hand. It goes out even when the index stays the same, as it does when a user picks the
    // current entry again. The rows that expect no restart depend on that.
    Q_EMIT box->activated(index);
}

} // namespace

// The tests drive the tab's real controls and read the outcome back from the shared AppSettings,
// or go the other way and change a setting to see the control follow. Both directions use one
// process-wide object, so each test depends on the reset in init().
class tst_GeneralTab : public QObject {
    Q_OBJECT

    std::shared_ptr<SettingsFixture::Relaunches> m_relaunches;

    // Builds the tab over the shared settings. Whatever a test stores before this call is what the
    // controls start from; whatever it stores afterwards has to reach the open tab through change
    // notification. The caller owns the tab, which goes away at the end of the test.
    std::unique_ptr<GeneralTab> tab()
    {
        auto t = std::make_unique<GeneralTab>(AppSettings::shared());
        t->resize(760, 900);
        t->show();
        SettingsFixture::settle();
        return t;
    }

private Q_SLOTS:
    // Qt Test calls this before every data row too, so the relaunch count starts afresh for each
    // row and the expected numbers need not add up across rows.
    void init() { m_relaunches = SettingsFixture::reset(); }

    void interfaceLanguageRestartsOnlyOnAChange_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("relaunches");
        QTest::newRow("the same language") << "ja" << "ja" << "ja" << 0;
        QTest::newRow("another language") << "ja" << "ja" << "ko" << 1;
        QTest::newRow("follow system again") << "system" << "system" << "system" << 0;
        // English is what the system gives here; it is still a change of the choice.
        QTest::newRow("from follow system to the system's language") << "system" << "system" << "en" << 1;
        // "fr" is not among the six entries, so the picker falls back to showing "system".
        // Choosing zh-Hant from there counts as one change.
        QTest::newRow("unknown stored code") << "fr" << "system" << "zh-Hant" << 1;
    }

    void interfaceLanguageRestartsOnlyOnAChange()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(int, relaunches);
        // Written straight to the defaults under the selection key, so that a code the picker does
        // not offer can be stored. It has to be there before tab() builds the picker.
        UserDefaults::standard().setValue(InterfaceLanguage::selectionKey, stored);
        auto t = tab();
        QCOMPARE(t->interfaceLanguagePicker()->currentData().toString(), shown);
        QCOMPARE(itemTexts(t->interfaceLanguagePicker()),
                 (QStringList{QStringLiteral("Follow system"), QStringLiteral("English"), QStringLiteral("简体中文"),
                              QStringLiteral("繁體中文"), QStringLiteral("日本語"), QStringLiteral("한국어")}));
        // Building the tab restarts nothing.
        QCOMPARE(m_relaunches->count, 0);
        choose(t->interfaceLanguagePicker(), chosen);
        QCOMPARE(AppSettings::shared().interfaceLanguageCode(), chosen);
        QCOMPARE(m_relaunches->count, relaunches);
        // Choosing it once more is no change.
        choose(t->interfaceLanguagePicker(), chosen);
        QCOMPARE(m_relaunches->count, relaunches);
        // The language is process-wide, and other tests compare English labels, so it is put back
        // after a choice such as "ko".
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }

    void languagePickerLabels()
    {
        auto t = tab();
        const QStringList target = itemTexts(t->targetLanguagePicker());
        // One entry per catalog language, with nothing added. The source picker below has one
        // more, for detection.
        QCOMPARE(target.size(), TargetLanguage::catalog().size());
        QVERIFY(target.contains(QStringLiteral("English")));
        // The target picker adds a language's own name after the English one, with two spaces
        // between. English appears just once, and the summary picker shows the English name alone.
        QVERIFY(target.contains(QStringLiteral("Japanese  日本語")));
        QVERIFY(itemTexts(t->summaryLanguagePicker()).contains(QStringLiteral("Japanese")));
        // Only the source can be detected.
        QCOMPARE(t->sourceLanguagePicker()->itemData(0).toString(), QStringLiteral("auto"));
        QCOMPARE(t->sourceLanguagePicker()->itemText(0), QStringLiteral("Automatic detection"));
        QCOMPARE(t->sourceLanguagePicker()->count(), TargetLanguage::catalog().size() + 1);
        for (QComboBox* picker : {t->targetLanguagePicker(), t->summaryLanguagePicker(), t->writingLanguagePicker()})
            QCOMPARE(picker->findData(QStringLiteral("auto")), -1);

        choose(t->targetLanguagePicker(), QStringLiteral("ja"));
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("ja"));
        // A change from elsewhere shows.
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("ko"));
        // Nothing is settled between the setter and this check, so the picker has to follow the
        // setting's change at once and not in a later pass of the event loop.
        QCOMPARE(t->sourceLanguagePicker()->currentData().toString(), QStringLiteral("ko"));
    }

    // The four rows are the full table of two conditions. The style control follows visibility
    // alone, while the edge control needs the capsule to be shown and the style to be "pill".
    void capsuleControlsEnablement_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("styleEnabled");
        QTest::addColumn<bool>("edgeEnabled");
        QTest::newRow("hidden pet") << false << "alien" << false << false;
        QTest::newRow("hidden capsule") << false << "pill" << false << false;
        QTest::newRow("shown pet") << true << "alien" << true << false;
        QTest::newRow("shown capsule") << true << "pill" << true << true;
    }

    void capsuleControlsEnablement()
    {
        QFETCH(bool, shown);
        QFETCH(QString, style);
        QFETCH(bool, styleEnabled);
        QFETCH(bool, edgeEnabled);
        auto t = tab();
        // Reached through the controls, as the user changes them.
        t->capsuleStyleControl()->segment(style == QLatin1String("pill") ? 1 : 0)->click();
        // A click toggles the switch, so it is sent just when the state differs; a blind click
        // would turn a correct state into the wrong one. The style has been picked by now because
        // hiding the capsule disables the style control, and the "hidden capsule" row could not
        // choose "pill" afterwards.
        if (t->capsuleSwitch()->isChecked() != shown)
            t->capsuleSwitch()->click();
        QCOMPARE(AppSettings::shared().showCapsule(), shown);
        QCOMPARE(AppSettings::shared().capsuleStyle().rawValue(), style);
        QCOMPARE(t->capsuleStyleControl()->isEnabled(), styleEnabled);
        QCOMPARE(t->dockEdgeControl()->isEnabled(), edgeEnabled);
    }

    void opacityReadoutTruncates_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QString>("text");
        QTest::newRow("full") << 1.0 << "100%";
        QTest::newRow("half") << 0.5 << "50%";
        QTest::newRow("just under full") << 0.999 << "99%";
        QTest::newRow("fraction dropped") << 0.856 << "85%";
        // In double arithmetic 0.57 * 100 comes out just below 57, and a bare cast to int would
        // print 56%. The readout has to drop real fractions, as 0.856 gives 85%, without falling
        // into this.
        QTest::newRow("not below in binary") << 0.57 << "57%";
    }

    void opacityReadoutTruncates()
    {
        QFETCH(double, opacity);
        QFETCH(QString, text);
        QCOMPARE(GeneralTab::opacityText(opacity), text);
        auto t = tab();
        // Set after the tab is built, so the check below covers the readout following a change and
        // not just its first text.
        AppSettings::shared().setPanelOpacity(opacity);
        QCOMPARE(t->opacityReadout()->text(), text);
    }

    void opacitySliderBounds()
    {
        auto t = tab();
        QSlider* slider = t->opacitySlider();
        slider->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(AppSettings::shared().panelOpacity(), 0.5);
        QCOMPARE(t->opacityReadout()->text(), QStringLiteral("50%"));
        // A page step down from the minimum has to stay at 0.5, and the single step above the
        // maximum further down has to stay at 1.0.
        slider->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(AppSettings::shared().panelOpacity(), 0.5);
        slider->triggerAction(QAbstractSlider::SliderToMaximum);
        slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(AppSettings::shared().panelOpacity(), 1.0);
        // The slider counts in thousandths of the opacity: 856 stands for 0.856, which the readout
        // cuts to 85%.
        slider->setValue(856);
        QCOMPARE(t->opacityReadout()->text(), QStringLiteral("85%"));
    }

    void inPlaceHintNamesTheHotkeyAsPressed()
    {
        auto t = tab();
        const HotkeySpec spec{0, HotkeySpec::controlMask | HotkeySpec::shiftMask}; // Super+Shift+A
        AppSettings::shared().setHotkeyInputInPlace(spec);
        const QString hint = t->inputInPlaceRow()->subtitleView()->text();
        QVERIFY2(hint.startsWith(QStringLiteral("Press ") + spec.nativeText() + QStringLiteral(" in a supported input box")),
                 qPrintable(hint));
        QVERIFY(hint.contains(QStringLiteral("Ctrl+Z")));
        // U+2318 is the Mac's Command sign. The hint has to name the keys as they are labelled
        // here.
        QVERIFY(!hint.contains(QChar(0x2318)));
    }

    void clearingTheCacheTwice()
    {
        TranslationCache& cache = TranslationCache::shared();
        // The cache loads in a task of its own. Waiting for it first keeps the load from crossing
        // with the file written next.
        TestSupport::awaitTask(cache.whenLoaded());
        // Puts a file on disk by hand, so that its absence at the end shows a deletion and not
        // that there was none to begin with.
        QVERIFY(TestFiles::write(cache.fileURL(), "{\"k\":\"v\"}"));
        auto t = tab();
        const int epoch = cache.epoch();
        t->clearCacheButton()->click();
        t->clearCacheButton()->click();
        // The clicks return before the disk work is done, so the file can be checked only after
        // the pending writes have finished.
        TestSupport::awaitTask(cache.waitForWrites());
        // Each click moves the epoch on by one, the second included, although it finds the cache
        // already empty.
        QCOMPARE(cache.epoch(), epoch + 2);
        QVERIFY(!QFile::exists(cache.fileURL()));
        QCOMPARE(cache.count(), 0);
        QVERIFY(t->clearCacheButton()->isEnabled());
    }

    void injectionStyleRadioGroup()
    {
        auto t = tab();
        QCOMPARE(t->injectionStyleGroup()->buttons().size(), 5);
        // The button ids are the indexes of InjectStyle, so a button is found through the style's
        // index and not by its position on screen. After a reset the checked style is "replace".
        QCOMPARE(t->injectionStyleGroup()->checkedId(), InjectStyle(InjectStyle::replace).index());
        t->injectionStyleGroup()->button(InjectStyle(InjectStyle::hover).index())->click();
        QCOMPARE(AppSettings::shared().injectStyle(), InjectStyle(InjectStyle::hover));
    }

    void renders()
    {
        for (const char* language : {"en", "zh-Hans"}) {
            // The loop changes shared settings, so the second language starts from a fresh reset
            // and not from what the first pass left behind.
            SettingsFixture::reset();
            InterfaceLanguage::forceForRegression(QString::fromLatin1(language));
            Localization::setCurrentLanguage(QString::fromLatin1(language));
            AppSettings::shared().setCapsuleStyle(CapsuleStyle::pill);
            auto t = tab();
            // Much taller than the 900 of tab(), so that far more of the page falls inside one
            // picture.
            t->resize(760, 3600);
            SettingsFixture::settle();
            QVERIFY(SettingsFixture::renderBoth(t.get(), QStringLiteral("settings-general-%1").arg(QLatin1String(language))));
        }
        // The forced language and the current one are both process-wide, so both are undone once
        // the loop is through.
        InterfaceLanguage::resetForTesting();
        Localization::setCurrentLanguage(QStringLiteral("en"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included below the class. Without that include the test would not link.
QTEST_MAIN(tst_GeneralTab)
#include "tst_GeneralTab.moc"
