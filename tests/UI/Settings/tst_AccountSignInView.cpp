/*
 * Drives the account sign-in sheet as a user would, with keys and clicks, against a fake account
 * service behind a test portal. The certificate authority is made once for the run, while each
 * test and each data row gets a new portal with its own store. A test queues the service's
 * replies, presents a sheet, submits it and runs the event loop until signingIn() is false again.
 * Replies marked as held leave the request open, so that the busy state can be examined before
 * they are released.
 */
#include "App/Account/AccountSessionStore.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/AccountSignInView.h"

#include "../../App/Account/AccountPortalRig.h"
#include "support/TestFiles.h"

#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString loginPath = AccountSessionStore::passwordSignInPath;

// The sheet as the workbench presents it: the view inside a window-modal dialog.
struct Sheet {
    // Owns the view and the layout as their Qt parent, so the view pointer below is borrowed and
    // ends with the dialog.
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    AccountSignInView* view = nullptr;
    QList<QUrl> opened;

    // The callback that receives browser links captures this object, so a Sheet must stay at its
    // address; present() therefore hands it out in a unique_ptr. open() shows the dialog and
    // returns at once, where exec() would block the test.
    Sheet(AccountSessionStore& store, QNetworkAccessManager* session)
    {
        auto* layout = new QVBoxLayout(dialog.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new AccountSignInView(
            store, dialog.get(), [this](const QUrl& url) { opened << url; }, session);
        layout->addWidget(view);
        dialog->open();
    }

    // Looks a child up by object name and returns null when there is none. Some tests depend on
    // that null to show that a button or banner was never created.
    template <class T = QWidget>
    T* find(const char* name) const
    {
        return dialog->findChild<T*>(QLatin1String(name));
    }
};

} // namespace

class TestAccountSignInView : public QObject {
    Q_OBJECT

    std::unique_ptr<TestCertificateAuthority> m_authority;
    std::unique_ptr<TrustedPortalRig<>> m_portal;
    // Borrowed from the portal, so it is valid from init() until cleanup() and must not be kept
    // beyond that.
    AccountServiceFake* m_fake = nullptr;

    AccountSessionStore& store() { return m_portal->store(); }
    // Two sheets presented in one test share the portal's store, so the second sees what the first
    // one left there.
    std::unique_ptr<Sheet> present() { return std::make_unique<Sheet>(store(), m_portal->session.get()); }

private Q_SLOTS:
    void initTestCase()
    {
        m_authority = prepareTestPortal();
        // A failure here makes QtTest skip the tests, which could otherwise fail one by one for
        // want of a certificate.
        QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
    }

    void init()
    {
        m_portal = std::make_unique<TrustedPortalRig<>>(*m_authority);
        QVERIFY(m_portal->listening);
        m_fake = m_portal->fake.get();
    }

    // The sheets are local to the tests and already gone by now, so none is left using the store
    // when the portal goes.
    void cleanup() { m_portal.reset(); }

    // The e-mail is judged without its surrounding white space, so blanks or a line break count as
    // empty. A password is taken as typed, and three spaces are enough.
    void thePrimaryButtonFollowsTheFields_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both filled") << "ada@example.invalid" << "pw" << true;
        QTest::newRow("e-mail of spaces") << " \t " << "pw" << false;
        QTest::newRow("e-mail of a line break") << "\n" << "pw" << false;
        QTest::newRow("no password") << "ada@example.invalid" << "" << false;
        QTest::newRow("password of spaces") << "ada@example.invalid" << "   " << true;
    }

    void thePrimaryButtonFollowsTheFields()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, enabled);
        // Gives the rows that may submit an answer to end on; in the others no request is sent.
        m_fake->reply(loginPath, AccountServiceFake::json({}, 401));
        const auto sheet = present();
        sheet->view->emailField()->setText(email);
        sheet->view->passwordField()->setText(password);
        QCOMPARE(sheet->view->primaryButton()->isEnabled(), enabled);
        QCOMPARE(sheet->view->passwordField()->echoMode(), QLineEdit::Password);
        // Return does nothing while the button could not be pressed.
        QTest::keyClick(sheet->view->passwordField(), Qt::Key_Return);
        // Signing in starts within the key press, so its state can be compared at once. The wait
        // after it lets a started attempt finish before the sheet is destroyed.
        QCOMPARE(sheet->view->signingIn(), enabled);
        QTRY_VERIFY(!sheet->view->signingIn());
    }

    // Takes one sheet through two failures. The first must keep both fields and refuse to close
    // while it runs; the second must drop the old message at its start and leave a sheet that can
    // be closed.
    void aFailureShowsTheBannerAndKeepsTheFields()
    {
        m_fake->reply(loginPath, AccountServiceFake::json({}, 401, {.held = true}));
        const auto sheet = present();
        QCOMPARE(sheet->view->emailField()->text(), QString());
        sheet->view->emailField()->setText(QStringLiteral("ada@example.invalid"));
        sheet->view->passwordField()->setText(QStringLiteral(" wrong "));
        // Return in the e-mail field submits as well, not just in the password field.
        QTest::keyClick(sheet->view->emailField(), Qt::Key_Return);

        // While it runs: "Syncing…", every button off, and the sheet stays.
        QVERIFY(sheet->view->signingIn());
        QCOMPARE(sheet->view->primaryButton()->text(), QStringLiteral("Syncing…"));
        QVERIFY(!sheet->view->primaryButton()->isEnabled());
        for (const char* name : {"cancelButton", "openBrowserButton", "createAccountButton", "forgotPasswordButton"})
            QVERIFY2(!sheet->find(name)->isEnabled(), name);
        QTest::keyClick(sheet->view->passwordField(), Qt::Key_Escape);
        QVERIFY(sheet->dialog->isVisible());
        // Closing through the window handle takes the route of a window manager's close button;
        // dialog->close() is the route taken by code. Both must be refused while the request runs.
        sheet->dialog->windowHandle()->close();
        QVERIFY(!sheet->dialog->close());
        QVERIFY(sheet->dialog->isVisible());

        // The request must have arrived before its reply is released. The count runs on across
        // attempts, which is why the second one waits for 2.
        QVERIFY(m_fake->server().waitForRequests(1));
        m_fake->server().release();
        QTRY_VERIFY(!sheet->view->signingIn());
        auto* banner = sheet->find<VeltoInlineBanner>("signInBanner");
        QVERIFY(banner);
        QCOMPARE(banner->tone(), VeltoInlineBanner::Tone::Warning);
        QCOMPARE(banner->message(), QStringLiteral("Incorrect email or password."));
        QCOMPARE(sheet->view->emailField()->text(), QStringLiteral("ada@example.invalid"));
        // The spaces around the password survive, so the user can correct exactly what was typed.
        QCOMPARE(sheet->view->passwordField()->text(), QStringLiteral(" wrong "));
        QCOMPARE(sheet->view->primaryButton()->text(), QStringLiteral("Sign in"));
        QVERIFY(sheet->dialog->isVisible());

        // A new attempt clears the banner first; once idle again, Escape closes the sheet.
        m_fake->reply(loginPath, AccountServiceFake::json({}, 500, {.held = true}));
        QTest::mouseClick(sheet->view->primaryButton(), Qt::LeftButton);
        QVERIFY(sheet->view->signingIn());
        QCOMPARE(sheet->view->message(), std::nullopt);
        QVERIFY(m_fake->server().waitForRequests(2));
        m_fake->server().release();
        QTRY_VERIFY(!sheet->view->signingIn());
        QCOMPARE(sheet->view->message(),
                 std::optional<QString>(QStringLiteral("Unable to sign in. You can also sign in in your browser.")));
        QTest::keyClick(sheet->view->passwordField(), Qt::Key_Escape);
        QVERIFY(!sheet->dialog->isVisible());
    }

    void successClosesTheSheetAndTheNextStartsAfresh()
    {
        m_fake->reply(loginPath, AccountServiceFake::json({{QStringLiteral("callbackUrl"),
                                                            QStringLiteral("veltorapro://auth/callback?token=pw-tok&email=ada%40example.invalid")}}));
        m_fake->reply(AccountSessionStore::profilePath, AccountServiceFake::profile({}));
        auto sheet = present();
        sheet->view->emailField()->setText(QStringLiteral("ada@example.invalid"));
        sheet->view->passwordField()->setText(QStringLiteral("secret"));
        QSignalSpy finished(sheet->view, &AccountSignInView::signInFinished);
        // The Enter key of the keypad is a different key from Return and must submit too.
        QTest::keyClick(sheet->view->passwordField(), Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(sheet->view->passwordField()->text(), QString());
        QVERIFY(!sheet->dialog->isVisible());
        QCOMPARE(m_portal->accounts.token(), std::optional<QString>(QStringLiteral("pw-tok")));

        // The new sheet is built before the assignment destroys the old one. Its e-mail comes from
        // the store, while the password and the banner must not carry over.
        sheet = present();
        QCOMPARE(sheet->view->emailField()->text(), QStringLiteral("ada@example.invalid"));
        QCOMPARE(sheet->view->passwordField()->text(), QString());
        QCOMPARE(sheet->find("signInBanner"), nullptr);
    }

    void theLinksOpenInTheBrowserAndClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("signup");
        // The first two buttons lead to the same path; the mode=signup query is what tells them
        // apart.
        QTest::newRow("Open Browser") << "openBrowserButton" << "/auth/mac" << false;
        QTest::newRow("Create account") << "createAccountButton" << "/auth/mac" << true;
        QTest::newRow("Forgot password?") << "forgotPasswordButton" << "/reset-password" << false;
    }

    void theLinksOpenInTheBrowserAndClose()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(bool, signup);
        const auto sheet = present();
        // Showing the sheet issued the state its browser links carry.
        QVERIFY(store().defaults().hasStoredValue(AccountSessionStore::pendingSignInStatesKey));
        QTest::mouseClick(sheet->find<QAbstractButton>(button.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(sheet->opened.size(), 1);
        QCOMPARE(sheet->opened.first().path(), path);
        // queryItemValue() gives an empty string for a missing key, so the other two links must
        // carry no mode.
        QCOMPARE(QUrlQuery(sheet->opened.first()).queryItemValue(QStringLiteral("mode")),
                 signup ? QStringLiteral("signup") : QString());
        QVERIFY(!sheet->dialog->isVisible());
    }

    void withoutAPortalTheLinksAreHidden()
    {
        // The portal is taken away before the sheet is built, because the sheet leaves the three
        // link buttons out altogether rather than hiding them.
        m_portal->usePortal(QString());
        const auto sheet = present();
        for (const char* name : {"openBrowserButton", "createAccountButton", "forgotPasswordButton"})
            QVERIFY2(!sheet->find(name), name);
        QVERIFY(sheet->find("cancelButton")->isVisible());

        // Without a portal there is no password sign-in either: the banner says so.
        sheet->view->emailField()->setText(QStringLiteral("ada@example.invalid"));
        sheet->view->passwordField()->setText(QStringLiteral("pw"));
        QTest::keyClick(sheet->view->passwordField(), Qt::Key_Return);
        QTRY_VERIFY(!sheet->view->signingIn());
        QCOMPARE(sheet->view->message(),
                 std::optional<QString>(QStringLiteral("Unable to sign in. You can also sign in in your browser.")));
    }

    void renders()
    {
        // The profile supplies the e-mail, so typing a password is enough to submit. The 401 then
        // puts the banner into both pictures.
        store().setProfile(AccountStoreRig::sampleProfile());
        for (const auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            const auto sheet = present();
            VeltoTheme::setForcedAppearance(sheet->dialog.get(), appearance);
            m_fake->reply(loginPath, AccountServiceFake::json({}, 401));
            sheet->view->passwordField()->setText(QStringLiteral("pw"));
            QTest::keyClick(sheet->view->passwordField(), Qt::Key_Return);
            QTRY_VERIFY(!sheet->view->signingIn());
            // The banner changes the height the sheet needs, so it is fitted again before the
            // picture is taken; its width must remain the fixed one.
            sheet->dialog->adjustSize();
            QCOMPARE(sheet->dialog->width(), AccountSignInView::sheetWidth);
            const QString name = appearance == VeltoTheme::Appearance::Light ? QStringLiteral("light") : QStringLiteral("dark");
            QVERIFY(sheet->dialog->grab().save(TestFiles::artifactPath(QStringLiteral("account-sign-in-%1.png").arg(name))));
        }
    }
};

QTEST_MAIN(TestAccountSignInView)
#include "tst_AccountSignInView.moc"
