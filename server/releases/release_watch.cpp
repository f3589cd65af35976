/*
 * Polls the stored manifests on its own thread and announces changed ones. start() looks once
 * silently to fill m_seen, then the thread looks after each interval until stop() sets the flag,
 * wakes it and joins it. m_seen needs no lock, since the first look ends before the thread begins.
 */
#include "server/releases/release_watch.h"

#include "server/releases/release_store.h"
#include "server/server_context.h"

#include <chrono>

namespace server {

ReleaseWatch::ReleaseWatch(ServerContext &context, int intervalSeconds)
    : m_context(context), m_intervalSeconds(intervalSeconds)
{
}

ReleaseWatch::~ReleaseWatch()
{
    stop();
}

void ReleaseWatch::start()
{
    if (m_thread.joinable())
        return;
    look(false);
    m_thread = std::thread([this] {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_wake.wait_for(lock, std::chrono::seconds(m_intervalSeconds), [this] { return m_stopping; }))
                break;
            // Released during the look, so stop() can set the flag without waiting for file reads;
            // its join still waits for the look to end.
            lock.unlock();
            look(true);
            lock.lock();
        }
    });
}

void ReleaseWatch::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void ReleaseWatch::look(bool announce)
{
    const std::string dataDir = m_context.options.dataDir.toStdString();
    for (std::string_view platform : kReleasePlatforms) {
        std::string text = manifestText(dataDir, platform);
        std::string &seen = m_seen[std::string(platform)];
        if (text == seen)
            continue;
        // Remembered before parsing, so a broken or emptied manifest is passed over and not parsed
        // again until its text changes.
        seen = std::move(text);
        bool published = false;
        try {
            published = readPublishedManifest(dataDir, platform).has_value();
        } catch (const std::exception &) {
        }
        if (announce && published)
            m_context.changes.announce(
                toolkit::json::dump(Json{{"type", "update_available"}, {"platform", std::string(platform)}}));
    }
}

} // namespace server
