/*
 * Checks the order in which plugins are destroyed, both by a registrar on its own and by a whole
 * engine. Each plugin writes its name to a list from its destructor, and the list is read once the
 * owner's scope has ended. The list is declared outside that scope because the plugins keep a
 * reference to it.
 */
#include "toolkit/engine/engine.h"
#include "toolkit/engine/plugin_registrar.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

namespace toolkit::engine {
namespace {

class RecordingPlugin final : public Plugin {
public:
    RecordingPlugin(QString name, QStringList &destroyed, BinaryMessenger *messenger = nullptr)
        : m_name(std::move(name)), m_destroyed(destroyed), m_messenger(messenger)
    {
    }
    ~RecordingPlugin() override
    {
        // A QPointer turns null when its object is destroyed, so a messenger that went first shows
        // up as a suffix on the name.
        m_destroyed.push_back(m_messenger.isNull() && m_watchesMessenger
                                  ? m_name + QStringLiteral(" after its messenger")
                                  : m_name);
    }

private:
    QString m_name;
    QStringList &m_destroyed;
    QPointer<BinaryMessenger> m_messenger;
    // Remembers whether a messenger was given at all, since a null pointer alone could also mean
    // that none was. It has to stay declared after m_messenger, because members are initialised in
    // the order of declaration.
    bool m_watchesMessenger = !m_messenger.isNull();
};

TEST(PluginRegistrarTest, DestroysPluginsInReverseOrder)
{
    QStringList destroyed;
    {
        BinaryMessenger messenger;
        PluginRegistrar registrar(&messenger);
        EXPECT_EQ(registrar.messenger(), &messenger);
        for (const char *name : {"window", "tray", "hotkeys"})
            registrar.addPlugin(
                std::make_unique<RecordingPlugin>(QString::fromLatin1(name), destroyed));
        EXPECT_TRUE(destroyed.isEmpty());
    }
    EXPECT_EQ(destroyed, (QStringList{"hotkeys", "tray", "window"}));
}

TEST(PluginRegistrarTest, EngineDestroysPluginsBeforeTheirMessenger)
{
    QStringList destroyed;
    {
        // Were the messenger destroyed first, the list would hold "window after its messenger" and
        // the comparison below would fail.
        Engine engine;
        EXPECT_EQ(engine.registrar()->messenger(), engine.messenger());
        engine.registrar()->addPlugin(std::make_unique<RecordingPlugin>(
            QStringLiteral("window"), destroyed, engine.messenger()));
    }
    EXPECT_EQ(destroyed, QStringList{"window"});
}

} // namespace
} // namespace toolkit::engine
