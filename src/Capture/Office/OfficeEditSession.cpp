#include "Capture/Office/OfficeEditSession.h"

#include "Capture/Office/OfficeInteractionState.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Platform/Accessibility.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/Text/Graphemes.h"

#include <chrono>

using Bridge = OfficeClipboardBridge;

namespace {

Sleeper& sessionSleeper()
{
    static Sleeper sleeper = sleepFor;
    return sleeper;
}

// The role of the application's focused element; none without one.
std::optional<QString> focusedRole(const Platform::RunningApplication& app, QString* subrole)
{
    auto* ax = Platform::Services::get<Platform::Accessibility>();
    if (!ax)
        return std::nullopt;
    const std::optional<Platform::AccessibleElement> application = ax->applicationElement(app.processIdentifier);
    if (!application)
        return std::nullopt;
    const std::optional<Platform::AccessibleElement> focused
        = Platform::AX::element(ax->attribute(*application, QStringLiteral("AXFocusedUIElement")));
    if (!focused)
        return std::nullopt;
    *subrole = SelectionSnapshot::string(*focused, QStringLiteral("AXSubrole")).value_or(QString());
    return SelectionSnapshot::string(*focused, QStringLiteral("AXRole"));
}

void activate(const Platform::RunningApplication& app)
{
    if (auto* workspace = Platform::Services::get<Platform::Workspace>())
        workspace->activate(app);
}

} // namespace

OfficeEditSession::OfficeEditSession(OfficeDocumentIdentity document, QString source, quint64 revision)
    : m_document(std::move(document))
    , m_source(std::move(source))
    , m_revision(revision)
{
}

void OfficeEditSession::setSleeper(Sleeper sleeper)
{
    sessionSleeper() = std::move(sleeper);
}

const QStringList& OfficeEditSession::refusedFocusedRoles()
{
    static const QStringList roles{QStringLiteral("AXTextField"), QStringLiteral("AXSearchField"),
                                   QStringLiteral("AXComboBox"), QStringLiteral("AXSecureTextField")};
    return roles;
}

// ---- Texts ----

QString OfficeEditSession::applicationName()
{
    return QStringLiteral("WPS");
}

QString OfficeEditSession::insertionTitle() const
{
    return L("After inserting into the selection");
}

QString OfficeEditSession::tooLongMessage()
{
    return L("The selection is too long, please reduce it to less than 12,000 words. The entire document can be "
             "exported using \"Export entire translation\".");
}

QString OfficeEditSession::notSupportedMessage()
{
    return L("This selection does not currently support direct write-back, please copy the translation; the maximum "
             "number of words written back at a time is 2,000.");
}

QString OfficeEditSession::selectionChangedMessage()
{
    return L("The original selection has changed and writing back has stopped. Please reselect the text.");
}

QString OfficeEditSession::boundariesMessage()
{
    return L("Unable to confirm the paragraph boundaries of the selection, writing back has stopped. Please copy the "
             "translation and use it in the document.");
}

QString OfficeEditSession::unverifiedMessage()
{
    return L("Paste sent, but write result could not be verified. Please check in the document; you can press Ctrl+Z to undo, "
             "do not write again.");
}

QString OfficeEditSession::overWriteLimitNote()
{
    return L("The selection exceeds 2000 words, please reduce the selection before replacing or inserting.");
}

QString OfficeEditSession::readOnlyNote()
{
    return L("The current selection only supports preview and copy, and direct writing back is not supported yet.");
}

QString OfficeEditSession::capturedDescriptionSuffix()
{
    return L("· Original constituency");
}

// ---- Steps ----

QCoro::Task<> OfficeEditSession::sleep(int ms, const RequestContext& context) const
{
    return sessionSleeper()(std::chrono::milliseconds(ms), context.token);
}

bool OfficeEditSession::movesCaretFromSelectionEnd() const
{
    return m_document.title.contains(QLatin1String("LibreOffice"), Qt::CaseInsensitive);
}

void OfficeEditSession::key(quint32 keyCode, quint32 flags) const
{
    if (!Bridge::shared().key(keyCode, flags, m_document.app))
        throw CaptureError::providerUnavailable(Bridge::changedMessage());
}

std::optional<SelectionSnapshot> OfficeEditSession::candidate(const Platform::RunningApplication& app)
{
    OfficeInteractionState::shared().install();
    const std::optional<OfficeDocumentIdentity> identity = OfficeDocumentIdentity::capture(app);
    if (!identity || !identity->isWPS() || identity->titleExtension().isEmpty())
        return std::nullopt;
    // The keyboard is in one of the suite's own fields (find bar, name box): a copy there reads
    // that field, not the document.
    QString subrole;
    const std::optional<QString> role = focusedRole(app, &subrole);
    if ((role && refusedFocusedRoles().contains(*role)) || refusedFocusedRoles().contains(subrole))
        return std::nullopt;

    SelectionSnapshot snapshot;
    snapshot.appID = qint32(app.processIdentifier);
    snapshot.appName = applicationName();
    snapshot.canWrite = false;
    snapshot.officeCandidate
        = std::make_shared<OfficeEditSession>(*identity, QString(), OfficeInteractionState::shared().revision());
    snapshot.targetDescription = SelectionSnapshot::originalSelectionDescription();
    return snapshot;
}

QCoro::Task<SelectionSnapshot> OfficeEditSession::capture(RequestContext context)
{
    // The snapshot that holds the candidate may go while the copy is awaited.
    const std::shared_ptr<const OfficeEditSession> self = shared_from_this();
    const auto document = std::make_shared<const OfficeDocumentIdentity>(self->m_document);
    const quint64 revision = self->m_revision;

    activate(document->app);
    QCoro::Task<> settling = self->sleep(activationWaitMs, context);
    co_await settling;

    struct Read {
        QString text;
        bool writable = false;
    };
    auto operation = [document, revision, context](Bridge::Board board,
                                                   Bridge::OwnedChangeCount owned) -> QCoro::Task<Read> {
        QCoro::Task<QString> copying = Bridge::shared().copySelection(document, revision, board, owned, context);
        Read read;
        read.text = co_await copying;
        // Only a copy whose RTF gives the same text tells where its paragraphs begin and end.
        read.writable = document->isWriter() && Bridge::writerText(*board, read.text).has_value();
        co_return read;
    };
    QCoro::Task<Read> reading = Bridge::shared().withClipboard(operation);
    const Read read = co_await reading;

    if (Graphemes::exceeds(read.text, readLimit))
        throw CaptureError::providerUnavailable(tooLongMessage());
    const bool withinWriteLimit = !Graphemes::exceeds(read.text, writeLimit);

    SelectionSnapshot snapshot;
    snapshot.text = read.text;
    snapshot.appID = qint32(document->app.processIdentifier);
    snapshot.appName = applicationName();
    snapshot.canWrite = read.writable && withinWriteLimit;
    if (read.writable)
        snapshot.writeSession = std::make_shared<OfficeEditSession>(*document, read.text, revision);
    snapshot.targetDescription = document->title + capturedDescriptionSuffix();
    if (!read.writable)
        snapshot.readOnlyNote = readOnlyNote();
    else if (!withinWriteLimit)
        snapshot.readOnlyNote = overWriteLimitNote();
    co_return snapshot;
}

QCoro::Task<> OfficeEditSession::write(QString text, WriteBackMode mode, RequestContext context)
{
    const std::shared_ptr<OfficeEditSession> self = shared_from_this();
    const QString normalized = Bridge::normalized(text);
    if (self->m_consumed || !self->m_document.isWriter() || Graphemes::exceeds(self->m_source, writeLimit)
        || mode == WriteBackMode::replaceInput || normalized.isEmpty() || Graphemes::exceeds(normalized, writeLimit))
        throw CaptureError::providerUnavailable(notSupportedMessage());

    const auto document = std::make_shared<const OfficeDocumentIdentity>(self->m_document);
    activate(document->app);
    QCoro::Task<> settling = self->sleep(activationWaitMs, context);
    co_await settling;

    auto operation = [self, document, normalized, mode, context](Bridge::Board board,
                                                                 Bridge::OwnedChangeCount owned) -> QCoro::Task<> {
        Bridge& bridge = Bridge::shared();
        const quint64 revision = self->m_revision;
        QCoro::Task<QString> copying = bridge.copySelection(document, revision, board, owned, context);
        const QString current = co_await copying;
        if (current != self->m_source)
            throw CaptureError::providerUnavailable(selectionChangedMessage());
        if (!Bridge::writerText(*board, current))
            throw CaptureError::providerUnavailable(boundariesMessage());

        QString paste;
        if (mode == WriteBackMode::insertAfterSelection) {
            const bool endsWithBreak = self->m_source.endsWith(QLatin1Char('\n'));
            paste = endsWithBreak ? normalized + QLatin1Char('\n') : QLatin1Char('\n') + normalized;
            // The selection collapses to its end, where the text goes. LibreOffice moves the
            // caret on from the selection's end instead (where a forward selection has it): one
            // Left and one Right bring it back there, even at the end of the document, where a
            // Right first would not move and the Left would then land before the last character.
            if (self->movesCaretFromSelectionEnd()) {
                self->key(leftArrowKeyCode, 0);
                self->key(rightArrowKeyCode, 0);
            } else {
                self->key(rightArrowKeyCode, 0);
            }
            QCoro::Task<> caret = self->sleep(caretWaitMs, context);
            co_await caret;
        } else {
            paste = Bridge::replacementText(normalized, self->m_source);
        }
        // LibreOffice's plain-text paste drops the text's final line break, which would join the
        // paragraph with the next one: it gets one more, and what lands in the document is `paste`.
        QString sent = paste;
        if (self->movesCaretFromSelectionEnd() && paste.endsWith(QLatin1Char('\n')))
            sent += QLatin1Char('\n');

        bridge.validate(*document, revision);
        board->clearContents();
        board->setString(sent);
        *owned = board->changeCount();
        // From here on the document may hold the paste: the session never writes again.
        self->m_consumed = true;
        self->key(pasteKeyCode, Bridge::commandFlag);
        QCoro::Task<> pasting = self->sleep(pasteWaitMs, context);
        co_await pasting;

        // Select what was pasted, backwards from the caret: one Shift+Left per character, a line
        // break being one. After an insert, one more: the selection's last character must stand
        // right before the text, or the text went elsewhere.
        const QString before = mode == WriteBackMode::insertAfterSelection
            ? Graphemes::suffix(self->m_source, 1)
            : QString();
        const int characters = Graphemes::count(paste) + (before.isEmpty() ? 0 : 1);
        for (int i = 0; i < characters; ++i) {
            bridge.validate(*document, revision);
            self->key(leftArrowKeyCode, shiftFlag);
            QCoro::Task<> step = self->sleep(reselectWaitMs, context);
            co_await step;
        }

        QCoro::Task<QString> verifying = bridge.copySelection(document, revision, board, owned, context);
        QString written;
        bool readBack = true;
        try {
            written = co_await verifying;
        } catch (const CaptureError& error) {
            // The paste is in the document by now: "no text was read" would send the user to
            // select and translate again, while the paste waits to be checked (a paste of line
            // breaks alone copies as no text).
            if (error.description() != Bridge::noTextMessage())
                throw;
            readBack = false;
        }
        if (!readBack)
            throw CaptureError::providerUnavailable(unverifiedMessage());
        // The pasted range stays selected for the user to check and undo.
        if (written != before + Bridge::normalized(paste))
            throw CaptureError::providerUnavailable(unverifiedMessage());
        // The caret goes after the pasted text. LibreOffice moves it from where the reselection
        // left it, the start: one Right per character.
        const int rights = self->movesCaretFromSelectionEnd() ? characters : 1;
        for (int i = 0; i < rights; ++i) {
            self->key(rightArrowKeyCode, 0);
            if (rights > 1) {
                QCoro::Task<> step = self->sleep(reselectWaitMs, context);
                co_await step;
            }
        }
    };
    QCoro::Task<> writing = Bridge::shared().withClipboard(operation);
    co_await writing;
}
