#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The floating panels' background opacity preference, as panels read it: the stored number and
// a signal when it may have changed. The preferences store feeds panels through this interface;
// until a source is installed the default one reads the user defaults directly.
class PanelOpacitySource : public QObject {
    Q_OBJECT

public:
    // The user-defaults key and its default.
    static constexpr const char* key = "qx.panelOpacity";
    static constexpr double defaultValue = 1.0;

    // What a panel draws at: at most 1.0, then at least 0.65 (in that order); a value that is
    // not a number draws at 1.0.
    static double effectiveOpacity(double stored);

    using QObject::QObject;
    // The stored preference, unclamped.
    virtual double storedValue() const = 0;

    // The source every new panel reads; installing one replaces the default for new panels.
    static std::shared_ptr<PanelOpacitySource> shared();
    static void setShared(std::shared_ptr<PanelOpacitySource> source);

Q_SIGNALS:
    // Something the source publishes changed; readers redraw.
    void changed();
};

// Reads the key from UserDefaults::standard() on every read (a missing or non-numeric value
// gives the default) and announces every write to the standard defaults.
class UserDefaultsPanelOpacitySource final : public PanelOpacitySource {
    Q_OBJECT

public:
    explicit UserDefaultsPanelOpacitySource(QObject* parent = nullptr);
    double storedValue() const override;
};

// A source that holds its value in memory (tests, renders, previews).
class FixedPanelOpacitySource final : public PanelOpacitySource {
    Q_OBJECT

public:
    explicit FixedPanelOpacitySource(double value = PanelOpacitySource::defaultValue, QObject* parent = nullptr)
        : PanelOpacitySource(parent)
        , m_value(value)
    {
    }
    double storedValue() const override { return m_value; }
    // Announces every assignment, equal values included, as the preferences store does.
    void setValue(double value)
    {
        m_value = value;
        Q_EMIT changed();
    }

private:
    double m_value;
};
