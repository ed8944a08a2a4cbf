// glib's headers name struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "Platform/SecretStore.h"

namespace Platform {

namespace {

// Items are found by service and account only, like generic passwords in a keychain; the schema
// name is the item class.
const SecretSchema* schema() {
    static const SecretSchema value = [] {
        // Zeroed first, so the attribute after "account" has a null name, which is how libsecret
        // finds the end of the list.
        SecretSchema s{};
        s.name = "com.brannic.VeltoraPro.GenericPassword";
        // With no flags the schema name takes part in matching, so items stored under another
        // schema are not found even when service and account agree.
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "service";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        s.attributes[1].name = "account";
        s.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &value;
}

// Owns whatever a libsecret call hands back.
struct Error {
    GError* error = nullptr;
    ~Error() {
        if (error)
            g_error_free(error);
    }
    // GLib expects the pointer to be null when a call starts. One Error can serve several calls in
    // a row only because the callers return at the first failure.
    GError** out() { return &error; }
    // Gives the message, then domain and code in brackets, such as "Timeout was reached
    // [g-io-error-quark 24]".
    QString describe() const {
        if (!error)
            return QStringLiteral("unknown Secret Service error");
        return QString::fromUtf8(error->message) + QStringLiteral(" [") +
               QString::fromUtf8(g_quark_to_string(error->domain)) + QLatin1Char(' ') +
               QString::number(error->code) + QLatin1Char(']');
    }
};

// Holds one reference to the service proxy, which libsecret shares within the process; the
// destructor gives back just that reference.
struct Service {
    SecretService* service = nullptr;
    ~Service() {
        if (service)
            g_object_unref(service);
    }
};

// The table holds its own copies of both strings, so the UTF-8 arrays may go when the constructor
// ends. The null argument closes the variable argument list.
struct Attributes {
    GHashTable* table = nullptr;
    Attributes(const QString& service, const QString& account) {
        const QByteArray s = service.toUtf8();
        const QByteArray a = account.toUtf8();
        table =
            secret_attributes_build(schema(), "service", s.constData(), "account", a.constData(), nullptr);
    }
    ~Attributes() { g_hash_table_unref(table); }
};

// Owns the list and a reference to each item in it. The pointer from first() is borrowed and must
// not outlive this object; a null list is simply an empty one.
struct Items {
    GList* list = nullptr;
    ~Items() { g_list_free_full(list, g_object_unref); }
    SecretItem* first() const { return list ? SECRET_ITEM(list->data) : nullptr; }
};

struct Value {
    SecretValue* value = nullptr;
    // Takes over the caller's reference. Null is accepted because an item whose secret was not
    // loaded has no value to give.
    explicit Value(SecretValue* v)
        : value(v) {}
    ~Value() {
        if (value)
            secret_value_unref(value);
    }
};

// Connects to the session's Secret Service; fails when there is none on the bus.
bool connectService(Service& out, Error& error) {
    out.service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out());
    return out.service != nullptr;
}

// Success is judged by the error and not by the list, since a search without matches also gives a
// null list.
bool search(const Service& service, const Attributes& attributes, int flags, Items& out, Error& error) {
    out.list = secret_service_search_sync(service.service, schema(), attributes.table,
                                          SecretSearchFlags(flags), nullptr, error.out());
    return !error.error;
}

SecretStore::Result notFound() {
    return {SecretStore::Status::ItemNotFound, {}, {}};
}

const QString lockedMessage = QStringLiteral("the keyring holding the item is locked");

} // namespace

SecretStore::Result LinuxSecretStore::add(const QString& service, const QString& account,
                                          const QByteArray& secret) {
    Error error;
    Service connection;
    if (!connectService(connection, error))
        return Result::failure(error.describe());
    const Attributes attributes(service, account);
    Items existing;
    if (!search(connection, attributes, SECRET_SEARCH_NONE, existing, error))
        return Result::failure(error.describe());
    // Storing replaces an item with the same attributes, so this check is what keeps add from
    // overwriting a secret. The search does not unlock anything, and a locked item still counts as
    // a duplicate.
    if (existing.first())
        return {Status::DuplicateItem, {}, {}};
    const Value value(secret_value_new(secret.constData(), secret.size(), "text/plain"));
    // The label is for people browsing the keyring, for example "anna (mail)" for account "anna"
    // and service "mail"; lookups here never use it.
    const QByteArray label = (account + QStringLiteral(" (") + service + QLatin1Char(')')).toUtf8();
    if (!secret_service_store_sync(connection.service, schema(), attributes.table, SECRET_COLLECTION_DEFAULT,
                                   label.constData(), value.value, nullptr, error.out()))
        return Result::failure(error.describe());
    return Result::success();
}

// Changes the secret inside the item that was found, so its label and attributes stay as they are,
// and a missing item is reported instead of created.
SecretStore::Result LinuxSecretStore::update(const QString& service, const QString& account,
                                             const QByteArray& secret) {
    Error error;
    Service connection;
    if (!connectService(connection, error))
        return Result::failure(error.describe());
    const Attributes attributes(service, account);
    Items existing;
    if (!search(connection, attributes, SECRET_SEARCH_UNLOCK, existing, error))
        return Result::failure(error.describe());
    SecretItem* item = existing.first();
    if (!item)
        return notFound();
    // The search asks for unlocking, but the user can dismiss the prompt and the item then comes
    // back still locked.
    if (secret_item_get_locked(item))
        return Result::failure(lockedMessage);
    const Value value(secret_value_new(secret.constData(), secret.size(), "text/plain"));
    if (!secret_item_set_secret_sync(item, value.value, nullptr, error.out()))
        return Result::failure(error.describe());
    return Result::success();
}

SecretStore::Result LinuxSecretStore::read(const QString& service, const QString& account,
                                           bool allowInteraction) {
    Error error;
    Service connection;
    if (!connectService(connection, error))
        return Result::failure(error.describe());
    const Attributes attributes(service, account);
    Items found;
    // Without the unlock flag a locked item comes back without its secret instead of prompting.
    const int flags = SECRET_SEARCH_LOAD_SECRETS | (allowInteraction ? SECRET_SEARCH_UNLOCK : 0);
    if (!search(connection, attributes, flags, found, error))
        return Result::failure(error.describe());
    SecretItem* item = found.first();
    if (!item)
        return notFound();
    const Value value(secret_item_get_secret(item));
    // The item exists but brought no secret, so this is a failure and not ItemNotFound; the lock
    // state picks the message.
    if (!value.value)
        return Result::failure(secret_item_get_locked(item)
                                   ? lockedMessage
                                   : QStringLiteral("the secret of the item could not be loaded"));
    gsize length = 0;
    // The bytes belong to the value and go with it, so the result takes a copy. The explicit
    // length keeps zero bytes inside a secret.
    const gchar* bytes = secret_value_get(value.value, &length);
    return Result::success(QByteArray(bytes, qsizetype(length)));
}

SecretStore::Result LinuxSecretStore::remove(const QString& service, const QString& account) {
    Error error;
    Service connection;
    if (!connectService(connection, error))
        return Result::failure(error.describe());
    const Attributes attributes(service, account);
    const bool removed =
        secret_service_clear_sync(connection.service, schema(), attributes.table, nullptr, error.out());
    // The call returns false both on failure and when nothing matched, so the error has to be
    // looked at before the result can mean "not found".
    if (error.error)
        return Result::failure(error.describe());
    return removed ? Result::success() : notFound();
}

} // namespace Platform
