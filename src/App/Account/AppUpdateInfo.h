#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// A newer release the account service offers: its version (trimmed, without a leading "v"), where
// it is downloaded, and its notes (trimmed, may be empty).
struct AppUpdateInfo {
    QString version;
    QUrl downloadURL;
    QString notes;

    // The notes as a settings row or a prompt shows them: the first few non-empty lines, each cut
    // short, with "…" when anything was left out; the whole notes are on the download page.
    static constexpr int previewLines = 3;
    static constexpr int previewLineLength = 160;
    QString notesPreview() const;

    bool operator==(const AppUpdateInfo&) const = default;
};

// Where the release check stands: not run yet in this process, running, or how the last one
// ended (up to date with the running version, a newer release, or a message for the user).
class AppUpdateCheckState {
public:
    enum class Kind { idle, checking, upToDate, available, failed };

    static AppUpdateCheckState idle() { return AppUpdateCheckState(Kind::idle); }
    static AppUpdateCheckState checking() { return AppUpdateCheckState(Kind::checking); }
    static AppUpdateCheckState upToDate(const QString& runningVersion);
    static AppUpdateCheckState available(const AppUpdateInfo& info);
    static AppUpdateCheckState failed(const QString& message);

    Kind kind() const { return m_kind; }
    // The running version of upToDate, the message of failed; empty otherwise.
    const QString& text() const { return m_text; }
    // The release of available.
    const std::optional<AppUpdateInfo>& info() const { return m_info; }

    QString debugDescription() const;
    bool operator==(const AppUpdateCheckState&) const = default;

private:
    explicit AppUpdateCheckState(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind = Kind::idle;
    QString m_text;
    std::optional<AppUpdateInfo> m_info;
};

// Opening a release's download address, which comes from a server reply. Only an https address,
// or http to this machine, reaches the browser: a file, a desktop launcher or another scheme
// could run something.
namespace AppUpdateDownload {

bool mayOpen(const QUrl& url);
// Hands `url` to the user's browser (the running delegate's, else the desktop's) when mayOpen
// allows it; otherwise logs why not. Returns whether it was handed on.
bool open(const QUrl& url);

} // namespace AppUpdateDownload
