/*
 * Gives every test its own folder, clock and server URL, and builds opened caches over them. A
 * cache reads the URL through a callback and reports scope changes into a list, so a test steers
 * it by assigning m_baseUrl and checks it through m_scopeCalls. The path and byte helpers go
 * straight to the disk, which lets a test plant files before a cache opens and compare files
 * without asking the cache.
 */
#pragma once
// A cache over a temporary folder, on virtual time, with a base URL the test can change.

#include "app/core/storage/entity_cache.h"
#include "tests/support/event_loop.h"
#include "toolkit/time/clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace storage_test {

using storage::EntityCache;
using storage::Json;
using testing_support::runTask;

inline Json row(const char *id, const char *title = "t")
{
    return Json{{"id", id}, {"title", title}};
}

class CacheTest : public ::testing::Test {
protected:
    std::shared_ptr<EntityCache> makeCache()
    {
        EntityCache::Options options;
        options.appSupportFolder = m_dir.path();
        // Asks for m_baseUrl at each call, so assigning it later moves an open cache to another
        // server. Both callbacks hold this, so no cache may outlive the fixture.
        options.baseUrlReader = [this] { return m_baseUrl; };
        options.onScopeChanged = [this](const std::optional<QString> &id) {
            m_scopeCalls.push_back(id);
        };
        auto cache = std::make_shared<EntityCache>(std::move(options));
        runTask(cache->ensureOpen());
        return cache;
    }
    [[nodiscard]] QString cacheRoot() const { return m_dir.path() + "/Varnoset/entity_cache"; }
    [[nodiscard]] QString fileOf(const QString &user, const QString &kind,
                                 const QString &url = QString()) const
    {
        // After m_baseUrl has changed, pass the old URL to reach the old server's file.
        const QString u = url.isEmpty() ? m_baseUrl : url;
        return cacheRoot() + "/s_" + storage::serverScopeKey(u) + "/u_" + user + "/" + kind
            + ".json";
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static Json readJson(const QString &path)
    {
        return Json::parse(readBytes(path).toStdString());
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed ASSERT_TRUE returns from this helper only; the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Lets detached writes and worker results come back.
    static void settle()
    {
        // Leaves m_time alone, so timers still need advance().
        for (int i = 0; i < 5; ++i)
            testing_support::processEvents();
    }

    QTemporaryDir m_dir;
    toolkit::time::FakeTime m_time;
    QString m_baseUrl = QStringLiteral("http://127.0.0.1:8787");
    std::vector<std::optional<QString>> m_scopeCalls;
};

} // namespace storage_test
