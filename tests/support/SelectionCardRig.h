#pragma once

#include "App/QuickActionStatus.h"
#include "Platform/SecretStore.h"
#include "UI/Selection/SelectionCardController.h"
#include "support/SelectionCardFixtures.h"

#include <memory>

namespace CardFixtures {

// The members a card test works with: a controller wired to a fake engine, a recording panel, a
// reading bar and a status entry list. A test class derives from it after QObject, resets the
// preferences (m_keychain = PreferencesSandbox::reset()), sets what the controller should start
// with, then calls wireCard() in init().
class CardRig {
protected:
    std::unique_ptr<SelectionCardController> m_controller;
    std::shared_ptr<FakeEngine> m_engine;
    std::shared_ptr<RecordingPanel> m_panel;
    std::unique_ptr<ReadingBar> m_bar;
    std::unique_ptr<QuickActionStatus> m_status;
    std::shared_ptr<Platform::MemorySecretStore> m_keychain;

    SelectionCardController& card() { return *m_controller; }

    void wireCard()
    {
        m_engine = std::make_shared<FakeEngine>();
        m_panel = std::make_shared<RecordingPanel>();
        m_bar = std::make_unique<ReadingBar>();
        m_status = std::make_unique<QuickActionStatus>();
        m_controller = std::make_unique<SelectionCardController>();
        m_controller->setEngine(m_engine);
        m_controller->setPresenter(m_panel);
        m_controller->setReadingBar(m_bar.get());
        m_controller->setStatus(m_status.get());
    }
};

} // namespace CardFixtures
