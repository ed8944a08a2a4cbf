#pragma once

#include "Translate/TargetLanguage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The native-messaging host of the companion browser extension. The browser starts the
// executable once per message: the process reads one framed request from standard input,
// translates its blocks with the user's chat engine into the target language, writes one framed
// reply to standard output and ends with status 0, whatever happened.
//
// A frame is a 4-byte length in the machine's byte order followed by that many bytes of UTF-8
// JSON. Standard output belongs to the browser alone: the process points descriptor 1 at
// standard error for everything else, so a stray print from any library cannot corrupt the
// stream.
namespace BrowserExtensionHost {

inline constexpr quint32 maxRequestLength = 64000;
inline constexpr qsizetype maxBlockCount = 24;
inline constexpr qsizetype maxBlockLength = 1500;  // UTF-16 units
inline constexpr qsizetype maxTotalLength = 6000;  // UTF-16 units, all blocks together
inline constexpr qsizetype maxReplyLength = 1048576; // bytes of JSON; a longer reply is dropped

inline const QString invalidRequest = QStringLiteral("invalid_request");
inline const QString configureModel = QStringLiteral("configure_model");
inline const QString translationFailed = QStringLiteral("translation_failed");

// What the extension sends: {"blocks": [text, ...]}; other keys are ignored.
struct Request {
    QStringList blocks;

    // Strict: the text must be a JSON object whose `blocks` is an array holding only strings.
    static std::optional<Request> decode(const QByteArray& json);
    // 1 to 24 blocks, each 1 to 1500 UTF-16 units, at most 6000 in all.
    bool isWithinLimits() const;
};

// Either `translations` and `language`, or `error` alone; an absent field is left out.
struct Reply {
    std::optional<QStringList> translations;
    std::optional<QString> language;
    std::optional<QString> error;

    static Reply success(const QStringList& translations, const QString& language);
    static Reply failure(const QString& error);

    // Compact JSON.
    QByteArray encoded() const;
    // The frame to write: none when the JSON is longer than maxReplyLength.
    std::optional<QByteArray> frame() const;
};

// Whether the command line is the browser's launch form for another extension than ours: that
// caller is refused with "invalid_request" before its request is read.
bool isForeignOrigin(const QStringList& arguments);

// The part of a request that needs the user's engine: `blocks` (within the limits) translated
// from `source` (nothing when it was not recognised) into `target`. Runs the event loop until the
// engine has answered and always returns a reply. Reads the engine settings and the keychain,
// which nobody can unlock for this process: a locked keyring reads as no key.
Reply translateWithEngine(const QStringList& blocks, const std::optional<TargetLanguage>& source,
                          const TargetLanguage& target);
using Engine = std::function<Reply(const QStringList& blocks, const std::optional<TargetLanguage>& source,
                                   const TargetLanguage& target)>;

// Serves one request and returns the exit status (always 0). Needs the application object, the
// platform backends and nothing else. Only a request whose blocks need translating reaches
// `engine`; the executable passes one that loads the engine's code on demand, since the network
// and keyring libraries it needs would otherwise be loaded for every request the browser sends.
int run(const Engine& engine);
// run() with translateWithEngine.
int run();

} // namespace BrowserExtensionHost
