// glib's headers name struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "Platform/SecretStore.h"

namespace Platform {

namespace {

// Items are written under our own schema name (the item class), but found by service and account
// only: an item another client stored under the same two attributes (`secret-tool store ...
// service com.brannic.VeltoraPro account qx.openAIKey`, say) is the same item to us.
SecretSchema makeSchema(SecretSchemaFlags flags) {
    SecretSchema s{};
    s.name = "com.brannic.VeltoraPro.GenericPassword";
    s.flags = flags;
    s.attributes[0].name = "service";
    s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    s.attributes[1].name = "account";
    s.attributes[1].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    return s;
}

const SecretSchema* writeSchema() {
    static const SecretSchema value = makeSchema(SECRET_SCHEMA_NONE);
    return &value;
}

const SecretSchema* lookupSchema() {
    static const SecretSchema value = makeSchema(SECRET_SCHEMA_DONT_MATCH_NAME);
    return &value;
}

// Owns whatever a libsecret call hands back.
struct Error {
    GError* error = nullptr;
    ~Error() {
        if (error)
            g_error_free(error);
    }
    GError** out() { return &error; }
    QString describe() const {
        if (!error)
            return QStringLiteral("unknown Secret Service error");
        return QString::fromUtf8(error->message) + QStringLiteral(" [") +
               QString::fromUtf8(g_quark_to_string(error->domain)) + QLatin1Char(' ') +
               QString::number(error->code) + QLatin1Char(']');
    }
};

struct Service {
    SecretService* service = nullptr;
    ~Service() {
        if (service)
            g_object_unref(service);
    }
};

struct Attributes {
    GHashTable* table = nullptr;
    Attributes(const QString& service, const QString& account) {
        const QByteArray s = service.toUtf8();
        const QByteArray a = account.toUtf8();
        table =
            secret_attributes_build(lookupSchema(), "service", s.constData(), "account", a.constData(), nullptr);
    }
    ~Attributes() { g_hash_table_unref(table); }
};

struct Items {
    GList* list = nullptr;
    ~Items() { g_list_free_full(list, g_object_unref); }
    SecretItem* first() const { return list ? SECRET_ITEM(list->data) : nullptr; }
    bool anyLocked() const {
        for (GList* node = list; node; node = node->next) {
            if (secret_item_get_locked(SECRET_ITEM(node->data)))
                return true;
        }
        return false;
    }
};

struct Value {
    SecretValue* value = nullptr;
    explicit Value(SecretValue* v)
        : value(v) {}
    ~Value() {
        if (value)
            secret_value_unref(value);
    }
};

SecretStore::Result notFound() {
    return {SecretStore::Status::ItemNotFound, {}, {}};
}

const QString lockedMessage = QStringLiteral("the keyring holding the item is locked");

// What a lookup found, for the operation that acts on it.
struct Lookup {
    Service connection;
    Attributes attributes;
    Items items;
};

// Connects to the session's Secret Service and finds the items of (service, account) with the
// search flags; hands them to `act` (an empty list when there are none). An unreachable service
// or a failed search is a failure that `act` never sees.
template <typename Act>
SecretStore::Result withItems(const QString& service, const QString& account, int flags, Act act) {
    Error error;
    Lookup lookup{{}, Attributes(service, account), {}};
    lookup.connection.service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out());
    if (!lookup.connection.service)
        return SecretStore::Result::failure(error.describe());
    lookup.items.list = secret_service_search_sync(lookup.connection.service, lookupSchema(),
                                                   lookup.attributes.table, SecretSearchFlags(flags), nullptr,
                                                   error.out());
    if (error.error)
        return SecretStore::Result::failure(error.describe());
    return act(lookup);
}

} // namespace

SecretStore::Result LinuxSecretStore::add(const QString& service, const QString& account,
                                          const QByteArray& secret) {
    return withItems(service, account, SECRET_SEARCH_NONE, [&](Lookup& lookup) -> Result {
        if (lookup.items.first())
            return {Status::DuplicateItem, {}, {}};
        Error error;
        const Value value(secret_value_new(secret.constData(), secret.size(), "text/plain"));
        const QByteArray label = (account + QStringLiteral(" (") + service + QLatin1Char(')')).toUtf8();
        if (!secret_service_store_sync(lookup.connection.service, writeSchema(), lookup.attributes.table,
                                       SECRET_COLLECTION_DEFAULT, label.constData(), value.value, nullptr,
                                       error.out()))
            return Result::failure(error.describe());
        return Result::success();
    });
}

SecretStore::Result LinuxSecretStore::update(const QString& service, const QString& account,
                                             const QByteArray& secret) {
    // Every matching item gets the secret, so a read finds it whichever item comes first.
    return withItems(service, account, SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK, [&](Lookup& lookup) -> Result {
        if (!lookup.items.first())
            return notFound();
        if (lookup.items.anyLocked())
            return Result::failure(lockedMessage);
        const Value value(secret_value_new(secret.constData(), secret.size(), "text/plain"));
        for (GList* node = lookup.items.list; node; node = node->next) {
            Error error;
            if (!secret_item_set_secret_sync(SECRET_ITEM(node->data), value.value, nullptr, error.out()))
                return Result::failure(error.describe());
        }
        return Result::success();
    });
}

SecretStore::Result LinuxSecretStore::read(const QString& service, const QString& account,
                                           bool allowInteraction) {
    // Without the unlock flag a locked item comes back without its secret instead of prompting.
    const int flags = SECRET_SEARCH_LOAD_SECRETS | (allowInteraction ? SECRET_SEARCH_UNLOCK : 0);
    return withItems(service, account, flags, [&](Lookup& lookup) -> Result {
        SecretItem* item = lookup.items.first();
        if (!item)
            return notFound();
        const Value value(secret_item_get_secret(item));
        if (!value.value)
            return Result::failure(secret_item_get_locked(item)
                                       ? lockedMessage
                                       : QStringLiteral("the secret of the item could not be loaded"));
        gsize length = 0;
        const gchar* bytes = secret_value_get(value.value, &length);
        return Result::success(QByteArray(bytes, qsizetype(length)));
    });
}

SecretStore::Result LinuxSecretStore::remove(const QString& service, const QString& account) {
    // Found first and deleted one by one: libsecret's clear skips locked items and still reports
    // success, which would leave the secret behind while the caller believes it gone.
    return withItems(service, account, SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK, [&](Lookup& lookup) -> Result {
        if (!lookup.items.first())
            return notFound();
        if (lookup.items.anyLocked())
            return Result::failure(lockedMessage);
        for (GList* node = lookup.items.list; node; node = node->next) {
            Error error;
            if (!secret_item_delete_sync(SECRET_ITEM(node->data), nullptr, error.out()))
                return Result::failure(error.describe());
        }
        return Result::success();
    });
}

} // namespace Platform
