#include "app/features/auth/state/secure_store.h"
#include "auth_test_support.h"

#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace auth;
using testing_support::runTask;

namespace {

class PrivateFileStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("data/secure_session.json")); }
};

TEST_F(PrivateFileStoreTest, RoundTripInAFileOnlyTheOwnerCanRead)
{
    PrivateFileSecureStore store(path());
    EXPECT_EQ(runTask(store.read("k")), std::nullopt);
    runTask(store.write("k", "secret value"));
    runTask(store.write("other", "second"));
    EXPECT_EQ(runTask(store.read("k")), QStringLiteral("secret value"));

    struct stat info {};
    ASSERT_EQ(::stat(path().toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    runTask(store.remove("k"));
    runTask(store.remove("never there"));
    EXPECT_EQ(runTask(store.read("k")), std::nullopt);
    EXPECT_EQ(runTask(store.read("other")), QStringLiteral("second"));
    EXPECT_EQ(::stat(path().toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PrivateFileStoreTest, ADamagedFileIsUnreadableNotEmptyAndIsNotOverwritten)
{
    PrivateFileSecureStore store(path());
    runTask(store.write("k", "v"));
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"k\": \"v\", trunc");
    }
    EXPECT_THROW(runTask(store.read("k")), SecureStoreError);
    EXPECT_THROW(runTask(store.write("k2", "v2")), SecureStoreError);
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{\"k\": \"v\", trunc"));
}

// Stands in for a desktop without a keyring service.
class NoKeyring final : public SecureStore {
public:
    int calls = 0;
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        ++calls;
        throw SecureStoreUnavailable(QStringLiteral("no Secret Service"));
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override
    {
        ++calls;
        throw SecureStoreUnavailable(QStringLiteral("no Secret Service"));
        co_return;
    }
    QCoro::Task<> remove(QString) override
    {
        ++calls;
        throw SecureStoreUnavailable(QStringLiteral("no Secret Service"));
        co_return;
    }
};

// A keyring that exists but refuses (locked, denied): that is unreadable, not a reason to
// look in the file.
class LockedKeyring final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        throw SecureStoreError(QStringLiteral("locked"));
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

TEST_F(PrivateFileStoreTest, FallbackIsUsedOnceNoKeyringAnswersAndSaidOnce)
{
    toolkit::log::Capture log;
    auto keyring = std::make_unique<NoKeyring>();
    NoKeyring *probe = keyring.get();
    FallbackSecureStore store(std::move(keyring),
                              std::make_unique<PrivateFileSecureStore>(path()));
    runTask(store.write("k", "v"));
    EXPECT_EQ(runTask(store.read("k")), QStringLiteral("v"));
    runTask(store.remove("k"));
    EXPECT_TRUE(store.usingFallback());
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(log.lines().filter("private file fallback").size(), 1);
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QLatin1String("\"v\"")));
}

TEST_F(PrivateFileStoreTest, ALockedKeyringStaysUnreadable)
{
    FallbackSecureStore store(std::make_unique<LockedKeyring>(),
                              std::make_unique<PrivateFileSecureStore>(path()));
    EXPECT_THROW(runTask(store.read("k")), SecureStoreError);
    EXPECT_FALSE(store.usingFallback());
}

} // namespace

namespace {

// Whatever this desktop offers (a keyring, or none as on CI), the default pairing stores and
// finds a value: a missing keyring must lead to the file, never to "unreadable" forever.
TEST_F(PrivateFileStoreTest, TheKeyringOrItsFallbackRoundTripsOnThisDesktop)
{
    FallbackSecureStore store(std::make_unique<KeychainSecureStore>(QStringLiteral("VarnosetTests")),
                              std::make_unique<PrivateFileSecureStore>(path()));
    runTask(store.write("round-trip", "v"), std::chrono::seconds(30));
    EXPECT_EQ(runTask(store.read("round-trip"), std::chrono::seconds(30)), QStringLiteral("v"));
    runTask(store.remove("round-trip"), std::chrono::seconds(30));
    EXPECT_EQ(runTask(store.read("round-trip"), std::chrono::seconds(30)), std::nullopt);
}

} // namespace
