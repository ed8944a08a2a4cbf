/*
 * Lays out the sign-in sheet and runs one password sign-in at a time from it. The primary button
 * or Return leads to submit, which locks the controls and starts a coroutine; on success that
 * coroutine empties the password and closes the sheet, otherwise it unlocks the controls and shows
 * the failure, if there is one. m_signingIn is the state they share: the controls, the browser
 * links and the window's event filter read it. The coroutine can outlive the view, so it holds the
 * view weakly and tests it after the wait. The browser paths hand an address to the opener and
 * close the sheet, with no result coming back here.
 */
#include "UI/Settings/AccountSignInView.h"

#include "App/Account/AccountSessionStore.h"
#include "App/AppDelegate.h"
#include "Translate/ErrorDescription.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Workbench/WorkbenchPanes.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Network/NetworkSession.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int inset = 22;
constexpr int itemSpacing = 14;
constexpr int buttonSpacing = 10;

// A button drawn as a link: accent text that underlines under the pointer.
class LinkButton final : public QAbstractButton {
public:
    LinkButton(const QString& text, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(text);
        setFont(VeltoTypography::caption());
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint when the pointer enters or leaves. The underline is decided in
        // paintEvent, so without this it would not follow the pointer.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // With the fixed size policy the link gets just this size, so the area that reacts to the
        // pointer is the text and not the whole row.
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(text()) + 2, metrics.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The underline goes on a copy; the widget's own font, which sizeHint measures, stays as
        // it is.
        QFont shown = font();
        shown.setUnderline(isEnabled() && underMouse());
        painter.setFont(shown);
        const auto appearance = VeltoTheme::appearanceOf(this);
        painter.setPen((isEnabled() ? VeltoTheme::accent() : VeltoTheme::textTertiary()).resolve(appearance));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

QLineEdit* makeField(const QString& label, const QString& objectName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    // The placeholder is the field's only visible label and disappears once something is typed;
    // the accessible name keeps it for screen readers.
    field->setAccessibleName(label);
    field->setFont(VeltoTypography::body());
    field->setClearButtonEnabled(false);
    field->setMinimumHeight(28);
    return field;
}

VeltoButton* makeButton(ButtonStyle style, const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new VeltoButton(std::move(style), text, parent);
    button->setObjectName(objectName);
    return button;
}

// The opener used when the constructor is given none. Without a delegate or a browser service it
// only writes a log line and tells the caller nothing, so the sheet closes in that case too.
void openThroughDelegate(const QUrl& url)
{
    if (AppDelegate* delegate = AppDelegate::shared(); delegate && delegate->services().openInBrowser) {
        delegate->services().openInBrowser(url);
        return;
    }
    // The address carries a sign-in state: it is not logged.
    Log::debug(QStringLiteral("sign-in sheet: no browser opener in this run"));
}

} // namespace

void AccountSignInView::install()
{
    WorkbenchPanes::setSheetFactory(WorkbenchPanes::Sheet::accountSignIn, [](QWidget* parent) -> QWidget* {
        return new AccountSignInView(AccountSessionStore::shared(), parent);
    });
}

AccountSignInView::AccountSignInView(AccountSessionStore& account, QWidget* parent, Opener opener,
                                     QNetworkAccessManager* session)
    : QWidget(parent)
    , m_account(account)
    , m_opener(opener ? std::move(opener) : Opener(&openThroughDelegate))
    , m_session(session ? session : NetworkSession::shared())
{
    setObjectName(QStringLiteral("accountSignInView"));
    setFixedWidth(sheetWidth);
    setWindowTitle(L("Sign in to Veltora Pro"));

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(inset, inset, inset, inset);
    m_layout->setSpacing(itemSpacing);

    auto* title = new VeltoText(L("Sign in to Veltora Pro"), VeltoTypography::Role::CardTitle,
                                VeltoTheme::textPrimary(), this);
    m_layout->addWidget(title);

    m_email = makeField(L("Email"), QStringLiteral("emailField"), this);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_layout->addWidget(m_email);

    m_password = makeField(L("Password"), QStringLiteral("passwordField"), this);
    m_password->setEchoMode(QLineEdit::Password);
    m_layout->addWidget(m_password);

    // Without a reset address the link is not created and m_forgotPassword stays null, which
    // refreshControls allows for.
    if (m_account.passwordResetURL()) {
        m_forgotPassword = new LinkButton(L("Forgot password?"), this);
        m_forgotPassword->setObjectName(QStringLiteral("forgotPasswordButton"));
        connect(m_forgotPassword, &QAbstractButton::clicked, this,
                [this] { openAndDismiss(m_account.passwordResetURL()); });
        m_layout->addWidget(m_forgotPassword, 0, Qt::AlignLeft);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(buttonSpacing);
    // Building the addresses issues a sign-in state when none is fresh: the sheet offers them.
    if (m_account.signInBrowserURL(false)) {
        m_openBrowser = makeButton(VeltoSecondaryButtonStyle{true}, L("Open browser"),
                                   QStringLiteral("openBrowserButton"), this);
        // The address is asked for again at the press instead of being captured here, so it comes
        // from the store's state at that moment, however long the sheet has been open.
        connect(m_openBrowser, &QAbstractButton::clicked, this,
                [this] { openAndDismiss(m_account.signInBrowserURL(false)); });
        row->addWidget(m_openBrowser, 0, Qt::AlignVCenter);
    }
    if (m_account.signInBrowserURL(true)) {
        m_createAccount = makeButton(VeltoSecondaryButtonStyle{true}, L("Create account"),
                                     QStringLiteral("createAccountButton"), this);
        connect(m_createAccount, &QAbstractButton::clicked, this,
                [this] { openAndDismiss(m_account.signInBrowserURL(true)); });
        row->addWidget(m_createAccount, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    m_cancel = makeButton(VeltoSecondaryButtonStyle{true}, L("Cancel"), QStringLiteral("cancelButton"), this);
    connect(m_cancel, &QAbstractButton::clicked, this, &AccountSignInView::dismiss);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    m_primary = makeButton(VeltoPrimaryButtonStyle{true}, L("Sign in"), QStringLiteral("signInButton"), this);
    connect(m_primary, &QAbstractButton::clicked, this, &AccountSignInView::submit);
    row->addWidget(m_primary, 0, Qt::AlignVCenter);
    m_layout->addLayout(row);

    if (const auto& profile = m_account.profile())
        m_email->setText(profile->email);
    // Connected once the buttons exist, because refreshControls uses m_primary without a null
    // test.
    connect(m_email, &QLineEdit::textChanged, this, &AccountSignInView::refreshControls);
    connect(m_password, &QLineEdit::textChanged, this, &AccountSignInView::refreshControls);
    // Sets the first state by hand, since the e-mail was filled in before the signals were
    // connected. The focus then goes to the first field that still needs typing: the password when
    // a cached e-mail is there.
    refreshControls();
    (m_email->text().isEmpty() ? m_email : m_password)->setFocus(Qt::OtherFocusReason);
}

AccountSignInView::~AccountSignInView()
{
    // The typed password lives nowhere else.
    m_password->clear();
}

// An e-mail of spaces counts as empty, but a password of spaces counts as typed, since spaces can
// belong to a password. submit asks again because Return reaches it without going through the
// button's enabled state.
bool AccountSignInView::canSubmit() const
{
    return !m_signingIn && !m_email->text().trimmed().isEmpty() && !m_password->text().isEmpty();
}

void AccountSignInView::refreshControls()
{
    // The casts give the list one element type. Entries can be null: the constructor leaves out
    // the buttons it has no address for.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_openBrowser), static_cast<QAbstractButton*>(m_createAccount),
                                    static_cast<QAbstractButton*>(m_cancel), m_forgotPassword}) {
        if (button)
            button->setEnabled(!m_signingIn);
    }
    m_primary->setText(m_signingIn ? L("Syncing…") : L("Sign in"));
    m_primary->setEnabled(canSubmit());
}

void AccountSignInView::setSigningIn(bool signingIn)
{
    m_signingIn = signingIn;
    refreshControls();
}

void AccountSignInView::showMessage(const std::optional<QString>& message)
{
    m_message = message;
    if (m_banner) {
        // Deletion waits for the event loop, so the old banner is hidden first; otherwise it could
        // show together with its successor.
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    // The button row is the layout's last item, so count() - 1 is the place just above it. With
    // the title, two fields, the reset link and the row, the count is 5 and the banner goes in at
    // index 4.
    if (message) {
        m_banner = new VeltoInlineBanner(VeltoInlineBanner::Tone::Warning, *message, std::nullopt, this);
        m_banner->setObjectName(QStringLiteral("signInBanner"));
        // Below the fields and the reset link, above the buttons.
        m_layout->insertWidget(m_layout->count() - 1, m_banner);
    }
}

void AccountSignInView::submit()
{
    if (!canSubmit())
        return;
    // The flag and the cleared banner must come before runSubmit. A QCoro task starts running at
    // the call and may finish without suspending; set afterwards, the flag would stay on and a
    // fresh failure message would be wiped.
    setSigningIn(true);
    showMessage(std::nullopt);
    runSubmit(QPointer<AccountSignInView>(this), &m_account, m_email->text(), m_password->text(), m_session);
}

// Static, with its arguments by value, so that nothing in the coroutine depends on a live view.
// The account is a plain pointer and must outlast the attempt.
QCoro::Task<> AccountSignInView::runSubmit(QPointer<AccountSignInView> self, AccountSessionStore* account,
                                           QString email, QString password, QPointer<QNetworkAccessManager> session)
{
    std::optional<QString> failure;
    bool cancelled = false;
    try {
        // The exchange empties the coroutine's own parameter as the password is handed over.
        co_await account->signInWithPassword(email, std::exchange(password, QString()), session.data());
    } catch (const CancellationError&) {
        // Kept apart from a failure: a cancelled attempt ends without a message.
        cancelled = true;
    } catch (...) {
        failure = localizedDescription(std::current_exception());
    }
    // The sheet may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    if (cancelled || failure) {
        self->finishFailed(failure);
        co_return;
    }
    self->m_password->clear();
    // Must come before dismiss: while m_signingIn is set, eventFilter refuses the window's close
    // event.
    self->setSigningIn(false);
    Q_EMIT self->signInFinished();
    self->dismiss();
}

void AccountSignInView::finishFailed(std::optional<QString> message)
{
    // Both fields keep what was typed, so the user corrects rather than retypes.
    if (message)
        showMessage(message);
    setSigningIn(false);
    Q_EMIT signInFinished();
}

void AccountSignInView::openAndDismiss(const std::optional<QUrl>& url)
{
    if (m_signingIn)
        return;
    if (url)
        m_opener(*url);
    dismiss();
}

// window() returns the view itself when it is a top-level window; otherwise the enclosing dialog
// has to be closed, not just its content.
void AccountSignInView::dismiss()
{
    if (QWidget* sheet = window(); sheet && sheet != this)
        sheet->close();
    else
        close();
}

void AccountSignInView::keyPressEvent(QKeyEvent* event)
{
    // Return is the sheet's default action, from whichever field has the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on the number pad carries KeypadModifier, so it counts as plain. The event is
        // accepted even if submit finds a field empty, which keeps Return from going on to the
        // dialog.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            submit();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void AccountSignInView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), VeltoTheme::canvas().resolve(VeltoTheme::appearanceOf(this)));
}

void AccountSignInView::showEvent(QShowEvent* event)
{
    // The window is looked up here because the view may be placed in its dialog after
    // construction. If it is shown in another window later, the filter moves along; a destroyed
    // window has already cleared the QPointer.
    QWidget::showEvent(event);
    QWidget* sheet = window();
    if (sheet != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = sheet;
        sheet->installEventFilter(this);
    }
}

bool AccountSignInView::eventFilter(QObject* watched, QEvent* event)
{
    // While a sign-in runs the sheet cannot be closed: neither Escape nor the window manager's
    // close button; it closes itself when the attempt succeeds.
    if (m_signingIn && watched == m_watchedWindow) {
        // Both steps are needed: ignore() tells the close call that it was refused, and returning
        // true keeps the event from the dialog's own handler.
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        // Accepting ShortcutOverride stops Escape from firing as a shortcut; Qt then delivers it
        // as a key press, which is swallowed here before the dialog can act on it.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
#include "moc_AccountSignInView.cpp"
