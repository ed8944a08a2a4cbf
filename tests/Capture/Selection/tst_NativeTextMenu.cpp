// Finding another application's Copy, Paste and Select All menu items in an accessibility tree:
// by identifier or by the Command (Ctrl) key equivalent alone, enabled items only, within the
// menus of the menu bar and the first 300 elements.
#include "Capture/Selection/NativeTextMenu.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Services.h"

#include <QTest>

using namespace Platform;
using Action = NativeTextMenu::Action;

namespace {

constexpr qint64 applicationPid = 321;

// Describes one menu item for item() below. An empty identifier or key means that the attribute is
// absent from the element, not that it is present and empty.
struct Item {
    QString title;
    QString identifier;
    QString key;
    // A bit mask in the accessibility convention: 0 is Command alone, 1 adds Shift, 2 adds Option,
    // 4 adds Control, and 8 means that Command is not part of the shortcut. It is a double because
    // that is the type stored in the attribute value.
    double modifiers = 0;
    bool enabled = true;
};

} // namespace

class TestNativeTextMenu : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeAccessibility> m_ax;
    RunningApplication m_app{applicationPid, 1, 0, std::nullopt, std::nullopt};

    // Adds the item to the fake tree without a parent. It becomes reachable only once the returned
    // handle is listed in some menu's AXChildren, so trees are built from the leaves up.
    AccessibleElement item(const Item& spec)
    {
        QHash<QString, AXValue> attributes{{QStringLiteral("AXRole"), QStringLiteral("AXMenuItem")},
                                           {QStringLiteral("AXTitle"), spec.title},
                                           {QStringLiteral("AXEnabled"), spec.enabled}};
        if (!spec.identifier.isEmpty())
            attributes.insert(QStringLiteral("AXIdentifier"), spec.identifier);
        // The modifiers are stored only together with a key, so a non-zero mask in a spec without
        // a key has no effect.
        if (!spec.key.isEmpty()) {
            attributes.insert(QStringLiteral("AXMenuItemCmdChar"), spec.key);
            attributes.insert(QStringLiteral("AXMenuItemCmdModifiers"), spec.modifiers);
        }
        return m_ax->add(attributes);
    }

    // A menu bar title with its menu holding `items`; returns the title.
    AccessibleElement menu(const QString& title, const QList<AccessibleElement>& items)
    {
        // The items hang below an AXMenu element, which in turn is the title's only child. Each
        // menu therefore adds two elements of its own to the walk, which the 300-element test
        // below counts on.
        const AccessibleElement list = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenu")},
                                          {QStringLiteral("AXChildren"), items}});
        return m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBarItem")},
                          {QStringLiteral("AXTitle"), title},
                          {QStringLiteral("AXChildren"), QList<AccessibleElement>{list}}});
    }

    // Has to come last when building a tree: the titles must exist already, and this step ties the
    // bar to the application element that the search starts from.
    void setMenuBar(const QList<AccessibleElement>& titles)
    {
        const AccessibleElement bar = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenuBar")},
                                         {QStringLiteral("AXChildren"), titles}});
        m_ax->setApplication(applicationPid, m_ax->add({{QStringLiteral("AXMenuBar"), bar}}));
    }

    QString found(Action action)
    {
        const std::optional<AccessibleElement> element = NativeTextMenu::item(action, m_app);
        return element ? AX::string(m_ax->attribute(*element, QStringLiteral("AXTitle"))).value_or(QString())
                       : QStringLiteral("<none>");
    }

private Q_SLOTS:
    // A new tree for each test and each data row keeps elements and the read counter from carrying
    // over. The test keeps its own pointer to the fake that the code under test gets through
    // Services.
    void init()
    {
        m_ax = std::make_shared<FakeAccessibility>();
        Services::install<Accessibility>(m_ax);
    }

    void cleanup() { Services::clear(); }

    void matchesByIdentifierOrCommandKeyAlone_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("modifiers");
        QTest::addColumn<bool>("found");
        // The key here is Shift with x, which fits no action, so only the identifier can produce
        // the match.
        QTest::newRow("identifier with another key") << int(Action::copy) << "copy:" << "x" << 1.0 << true;
        QTest::newRow("identifier without a key") << int(Action::paste) << "paste:" << "" << 0.0 << true;
        QTest::newRow("upper-case key, Command alone") << int(Action::copy) << "" << "C" << 0.0 << true;
        QTest::newRow("select all by key") << int(Action::selectAll) << "" << "a" << 0.0 << true;
        // The next three rows differ from a match only in the modifiers: 1 and 2 add a key to
        // Command, and 8 takes Command away. A search that looked at the character alone would
        // accept all three.
        QTest::newRow("Command and Shift") << int(Action::copy) << "" << "C" << 1.0 << false;
        QTest::newRow("Command and Option") << int(Action::paste) << "" << "v" << 2.0 << false;
        QTest::newRow("without Command") << int(Action::copy) << "" << "c" << 8.0 << false;
        QTest::newRow("another action's identifier") << int(Action::copy) << "paste:" << "" << 0.0 << false;
        QTest::newRow("another action's key") << int(Action::selectAll) << "" << "c" << 0.0 << false;
    }

    void matchesByIdentifierOrCommandKeyAlone()
    {
        QFETCH(int, action);
        QFETCH(QString, identifier);
        QFETCH(QString, key);
        QFETCH(double, modifiers);
        QFETCH(bool, found);
        // Undo stands before the target with a Command key of its own, so the search has to pass
        // over a well-formed item that does not match.
        setMenuBar({menu(QStringLiteral("Edit"), {item({QStringLiteral("Undo"), {}, QStringLiteral("z"), 0}),
                                                  item({QStringLiteral("Target"), identifier, key, modifiers})})});
        // The local variable fetched from the row hides the method of the same name, hence the
        // explicit this.
        QCOMPARE(this->found(Action(action)), found ? QStringLiteral("Target") : QStringLiteral("<none>"));
    }

    void disabledItemIsPassedOver()
    {
        // The disabled item comes first and fits Command+C just as well. Getting "Copy" shows that
        // the search goes on after a disabled match instead of ending with nothing.
        setMenuBar({menu(QStringLiteral("File"), {item({QStringLiteral("Copy Link"), {}, QStringLiteral("c"), 0, false})}),
                    menu(QStringLiteral("Edit"), {item({QStringLiteral("Copy"), {}, QStringLiteral("c"), 0})})});
        QCOMPARE(found(Action::copy), QStringLiteral("Copy"));
    }

    // Breadth-first order: the bar (1), its ten titles (2-11), their menus (12-21), then the first
    // menu's items from element 22 on.
    void examinesAtMostThreeHundredElements_data()
    {
        QTest::addColumn<int>("itemsBefore");
        QTest::addColumn<int>("itemsAfter");
        QTest::addColumn<bool>("found");
        // The 21 elements of bar, titles and menus plus 278 fillers make 299, so the matching item
        // is number 300 and is still examined. With 279 fillers it is number 301 and is missed.
        QTest::newRow("the 300th element") << 278 << 0 << true;
        QTest::newRow("the 300th element of a large tree") << 278 << 2000 << true;
        QTest::newRow("the 301st element") << 279 << 0 << false;
    }

    void examinesAtMostThreeHundredElements()
    {
        QFETCH(int, itemsBefore);
        QFETCH(int, itemsAfter);
        QFETCH(bool, found);
        QList<AccessibleElement> items;
        // The fillers carry a Command key that belongs to no action, so each one is examined and
        // rejected without ending the search early.
        for (int i = 0; i < itemsBefore; ++i)
            items.append(item({QStringLiteral("Item %1").arg(i), {}, QStringLiteral("x"), 0}));
        items.append(item({QStringLiteral("Copy"), {}, QStringLiteral("c"), 0}));
        for (int i = 0; i < itemsAfter; ++i)
            items.append(item({QStringLiteral("After %1").arg(i), {}, QStringLiteral("y"), 0}));
        // Edit must be the first title: its items then follow directly after the menus in
        // breadth-first order. The nine other menus are empty but still use up places among the
        // first 300.
        QList<AccessibleElement> titles{menu(QStringLiteral("Edit"), items)};
        for (int i = 1; i < 10; ++i)
            titles.append(menu(QStringLiteral("Menu %1").arg(i), {}));
        setMenuBar(titles);
        // The counter is read after the tree is built, so only the search and the title lookup
        // count. The limit below works out at 1810 reads, while the large tree has 2300 elements:
        // even a single read of each would exceed it.
        const int readsBefore = m_ax->reads;
        QCOMPARE(this->found(Action::copy), found ? QStringLiteral("Copy") : QStringLiteral("<none>"));
        // A bounded walk: a few reads per element, however many elements there are.
        QVERIFY(m_ax->reads - readsBefore < 300 * 6 + 10);
    }

    void submenuItemsAreOutOfReach()
    {
        // The matching Copy item sits two levels below an ordinary item, in that item's own menu.
        // It is enabled and has the right key, so only its depth can keep it from being found.
        const AccessibleElement submenu = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXMenu")},
                                             {QStringLiteral("AXChildren"),
                                              QList<AccessibleElement>{item({QStringLiteral("Copy"), {}, QStringLiteral("c"), 0})}}});
        const AccessibleElement more = item({QStringLiteral("More"), {}, {}, 0});
        // item() has no parameter for children, so the submenu is attached afterwards.
        m_ax->set(more, QStringLiteral("AXChildren"), QList<AccessibleElement>{submenu});
        setMenuBar({menu(QStringLiteral("Edit"), {more})});
        QCOMPARE(found(Action::copy), QStringLiteral("<none>"));
    }

    void noMenuBarGivesNothing()
    {
        // The attribute exists but holds text where an element is expected, so the search has to
        // check the value's type and not merely its presence.
        m_ax->setApplication(applicationPid, m_ax->add({{QStringLiteral("AXMenuBar"), QStringLiteral("not an element")}}));
        for (const Action action : {Action::copy, Action::paste, Action::selectAll})
            QCOMPARE(found(action), QStringLiteral("<none>"));
        // The second case goes one step further back: the new fake knows no application under this
        // process identifier, so there is no element to ask for a menu bar.
        Services::clear();
        Services::install<Accessibility>(std::make_shared<FakeAccessibility>());
        QCOMPARE(found(Action::copy), QStringLiteral("<none>"));
    }

    void keyBindingsOfBothToolkits_data()
    {
        QTest::addColumn<QString>("binding");
        QTest::addColumn<QString>("character"); // "<none>" for no key equivalent
        QTest::addColumn<int>("modifiers");
        // In the GTK form the accelerator is the last of three parts separated by semicolons. The
        // "c" and "<Alt>e:c" before it must not be mistaken for the shortcut.
        QTest::newRow("GTK, Ctrl") << "c;<Alt>e:c;<Primary>c" << "c" << 0;
        QTest::newRow("GTK, Control spelled out") << ";;<Control>v" << "v" << 0;
        QTest::newRow("GTK, Ctrl and Shift") << "z;;<Primary><Shift>z" << "z" << 1;
        // Ctrl plays the part of Command, so a binding without it gets the 8 for "no Command", and
        // Alt adds 2, giving 10.
        QTest::newRow("GTK, Alt alone") << ";;<Alt>Left" << "Left" << 2 + 8;
        QTest::newRow("GTK, no accelerator") << "c;<Alt>e:c;" << "<none>" << 0;
        QTest::newRow("Qt, Ctrl") << "Ctrl+C" << "C" << 0;
        QTest::newRow("Qt, Ctrl and Shift") << "Ctrl+Shift+C" << "C" << 1;
        // Ctrl again counts as Command and adds no bit, so only the 4 for Control remains, which
        // comes from Meta.
        QTest::newRow("Qt, Meta is Control") << "Meta+Ctrl+A" << "A" << 4;
        // The first plus separates and the second is the key. Splitting at each plus would leave
        // no key at all.
        QTest::newRow("Qt, the plus key") << "Ctrl++" << "+" << 0;
        QTest::newRow("Qt, a key alone") << "F5" << "F5" << 8;
        // The whole binding is refused. Dropping just the unknown part would report a plain C,
        // which is a different shortcut.
        QTest::newRow("an unknown modifier") << "Hyper+C" << "<none>" << 0;
    }

    void keyBindingsOfBothToolkits()
    {
        QFETCH(QString, binding);
        QFETCH(QString, character);
        QFETCH(int, modifiers);
        const std::optional<MenuKeyEquivalent> key = MenuKeyEquivalent::fromKeyBinding(binding);
        QCOMPARE(key ? key->character : QStringLiteral("<none>"), character);
        if (key)
            QCOMPARE(key->modifiers, modifiers);
    }
};

QTEST_GUILESS_MAIN(TestNativeTextMenu)
#include "tst_NativeTextMenu.moc"
