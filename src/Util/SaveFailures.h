#pragma once

#include <QString>

#include <functional>

// What the stores say when their file cannot be written. A store keeps its records in memory when
// a save fails and writes all of them with its next save, but a user who is not told keeps
// copying and translating into a history that the next start will not find. So each failure is
// passed up once, with the system's reason ("No space left on device"), and again only when the
// reason changes or after a save has landed in between. The application installs the receiver
// that shows it (App/LayerEvents); until then a failure is only logged.
namespace SaveFailures {

enum class Store { clipboardHistory, translationHistory, preferences };

// The message for the user: "Clipboard history could not be saved: <reason>".
QString message(Store store, const QString& reason);

// Any thread. The receiver runs on the main thread.
void failed(Store store, const QString& reason);
void succeeded(Store store);

using Receiver = std::function<void(Store store, const QString& message)>;
void install(Receiver receiver);

} // namespace SaveFailures
