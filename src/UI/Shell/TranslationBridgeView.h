#pragma once

#include <QPointer>
#include <QWidget>

class OnDeviceTranslationBridge;

// An invisible 1 × 1 view that serves the bridge: whenever the bridge publishes a configuration,
// it opens a session of the offline translator for that pair and hands it to the bridge's run().
// While the configuration is empty it does nothing.
class TranslationBridgeView : public QWidget {
    Q_OBJECT

public:
    explicit TranslationBridgeView(OnDeviceTranslationBridge* bridge, QWidget* parent = nullptr);

    OnDeviceTranslationBridge* bridge() const { return m_bridge; }

    // The hidden window that keeps a view alive for the life of the process: borderless, clear,
    // 1 × 1 at (-20000, -20000), transparent to the mouse and kept out of the taskbar and the
    // window switcher. The caller owns it and shows it.
    static QWidget* createHostWindow(OnDeviceTranslationBridge* bridge);

private:
    void configurationChanged();

    QPointer<OnDeviceTranslationBridge> m_bridge;
};
