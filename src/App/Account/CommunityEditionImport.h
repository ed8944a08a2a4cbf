#pragma once

#include "Util/RawValueEnum.h"

#include <QCoro/QCoroTask>

#include <QException>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// What the user may bring over from the community edition, in the order the import sheet lists it.
class CommunityImportCategory : public RawValueEnum<CommunityImportCategory> {
public:
    enum Value { settings, hotkeys, gestures, credentials, history, clipboard, cache };
    static constexpr const char* rawValues[] = {"settings", "hotkeys", "gestures", "credentials",
                                                "history",  "clipboard", "cache"};

    constexpr CommunityImportCategory(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The label of the import sheet, in the interface language.
    QString title() const;
    // Whether the category copies the community edition's files (which it must not be writing).
    bool copiesFiles() const { return *this == history || *this == clipboard || *this == cache; }
};

// Why an import stopped. description() is the text the import sheet shows.
class CommunityImportError : public QException {
public:
    enum class Kind {
        // History, clipboard items or cache were chosen while the community edition runs.
        communityRunning,
        // The keyring refused an imported API key; `detail` is its reason.
        keyringRefused,
        // A store could not take in the community edition's file; `detail` is the store's message.
        storeFailed,
    };

    CommunityImportError(Kind kind, QString detail = {});
    Kind kind() const { return m_kind; }
    QString detail() const { return m_detail; }
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    CommunityImportError* clone() const override { return new CommunityImportError(*this); }

private:
    Kind m_kind;
    QString m_detail;
    QByteArray m_what;
};

// Copies what the community edition left on this computer into this application: preferences,
// shortcuts, gestures, API keys, and the translation history, clipboard history and translation
// cache files. The community edition's files are only ever read: its preferences file is parsed
// read-only (a damaged one counts as empty and stays exactly as it is) and its data files are
// handed to the stores, which read them. Main thread only.
//
//     co_await CommunityEditionImport::run({CommunityImportCategory::settings});   // throws CommunityImportError
class CommunityEditionImport {
public:
    using ImportError = CommunityImportError;
    using Categories = QSet<CommunityImportCategory>;

    static inline const QString communityBundleID = QStringLiteral("com.brannic.Veltora");
    // The record of a finished import in this application's preferences (nothing reads it back).
    static inline const QString markerKey = QStringLiteral("velto.import.community.v1");

    // $XDG_CONFIG_HOME/com.brannic.Veltora/com.brannic.Veltora.json
    static QString preferencesFile();
    // $XDG_DATA_HOME/Veltora
    static QString dataFolder();

    // Whether the community edition left preferences or a data folder here.
    static bool hasCommunityData();
    // Whether the community edition runs now (asked of the desktop's running applications).
    static bool isCommunityRunning();
    // The community edition's preferences, read-only; empty when missing or unreadable.
    static QVariantMap communityPreferences();

    // The preference keys each category copies.
    static const QStringList& settingsKeys();
    static const QStringList& hotkeyKeys();
    static const QStringList& gestureKeys();
    // Whether `value` stored under `key` is the value the key ships with, so the user never chose
    // it: the community edition's factory value, or for a shortcut this build's own default too.
    static bool isFactoryDefault(const QString& key, const QVariant& value);

    // Imports the chosen categories. Throws CommunityImportError: before any change while the
    // community edition runs and files were chosen; otherwise at the step that failed, with the
    // steps before it kept and no marker written.
    static QCoro::Task<> run(Categories categories);
};
