#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class AccountSessionStore;
class QLineEdit;
class QNetworkAccessManager;
class VeltoButton;
class VeltoInlineBanner;
class QAbstractButton;
class QVBoxLayout;

// The sign-in sheet's content: e-mail and password for the trusted portal, with the browser
// sign-in, account creation and the password-reset page beside them. It lives in the window-modal
// dialog the workbench presents, and closes by closing that window; while a sign-in runs nothing
// closes it (Escape, the window's close button). Each presentation is a new view, so
// it starts afresh: no message, no password, the e-mail of the cached profile.
class AccountSignInView : public QWidget {
    Q_OBJECT

public:
    // Opens an address in the user's browser.
    using Opener = std::function<void(const QUrl& url)>;

    static constexpr int sheetWidth = 495;

    // Without an opener, addresses go to the running delegate's browser opener; without a
    // session, the shared one.
    explicit AccountSignInView(AccountSessionStore& account, QWidget* parent = nullptr, Opener opener = {},
                               QNetworkAccessManager* session = nullptr);
    ~AccountSignInView() override;

    // The workbench's factory for its sign-in sheet.
    static void install();

    bool signingIn() const { return m_signingIn; }
    // The last failure shown; none while nothing failed since the sheet opened.
    std::optional<QString> message() const { return m_message; }

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    VeltoButton* primaryButton() const { return m_primary; }

Q_SIGNALS:
    // A sign-in attempt has ended, whichever way.
    void signInFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<> runSubmit(QPointer<AccountSignInView> self, AccountSessionStore* account, QString email,
                                   QString password, QPointer<QNetworkAccessManager> session);
    void submit();
    void finishFailed(std::optional<QString> message);
    void openAndDismiss(const std::optional<QUrl>& url);
    void dismiss();
    void setSigningIn(bool signingIn);
    void showMessage(const std::optional<QString>& message);
    void refreshControls();
    bool canSubmit() const;

    AccountSessionStore& m_account;
    Opener m_opener;
    QPointer<QNetworkAccessManager> m_session;
    QVBoxLayout* m_layout = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    QAbstractButton* m_forgotPassword = nullptr;
    VeltoInlineBanner* m_banner = nullptr;
    VeltoButton* m_openBrowser = nullptr;
    VeltoButton* m_createAccount = nullptr;
    VeltoButton* m_cancel = nullptr;
    VeltoButton* m_primary = nullptr;
    QPointer<QWidget> m_watchedWindow;
    bool m_signingIn = false;
    std::optional<QString> m_message;
};
