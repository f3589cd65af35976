// A 64 MB install bundle checked as "Restart now" checks it: its SHA-256 and Ed25519 signature
// read on the worker, then the helper started (a script that ends at once) and the quit called.
// Prints the first run and the median and worst of the next ones (target < 400 ms), and the
// longest the UI thread went without turning its event loop meanwhile (target < 5 ms).

#include "app/features/updates/state/update_installer.h"
#include "bench/timings.h"
#include "updater/bundle/bundle_signature.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr qint64 kBundleBytes = 64LL * 1024 * 1024;
constexpr int kRuns = 6;

bool writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

// One "Restart now": done is set once the quit ran or the install failed.
QCoro::Task<> installOnce(updates::UpdateInstaller *installer, QString bundle, models::AppVersionInfo info,
                          QElapsedTimer *wall, double *tookMs, bool *done, bool *failed)
{
    try {
        co_await installer->runInstaller(bundle, info, [wall, tookMs] { *tookMs = double(wall->nsecsElapsed()) / 1e6; });
    } catch (const std::exception &error) {
        std::fprintf(stderr, "update_bench: %s\n", error.what());
        *failed = true;
    }
    *done = true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    if (!root.isValid())
        return 1;
    const QString install = root.filePath(QStringLiteral("apps/varnoset"));
    QDir().mkpath(install);
    const QString helper = root.filePath(QStringLiteral("helper.sh"));
    if (!writeFile(helper, "#!/bin/sh\nexit 0\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return 1;

    // Bytes that do not compress or repeat, as a bundle's.
    QByteArray bytes(kBundleBytes, Qt::Uninitialized);
    std::mt19937_64 random(7);
    for (qsizetype i = 0; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    const QString bundle = root.filePath(QStringLiteral("update.tar.gz"));
    if (!writeFile(bundle, bytes))
        return 1;
    bytes.clear();
    const update_bundle::KeyPair keys = update_bundle::generateKeyPair();
    QFile signing(bundle);
    if (!signing.open(QIODevice::ReadOnly))
        return 1;
    const std::optional<QString> signature = update_bundle::signBundle(signing, keys.secretKey);
    signing.close();
    if (!signature)
        return 1;
    const update_bundle::BundleReading reading = update_bundle::readBundle(bundle, *signature, keys.publicKey);
    if (!reading.signatureValid)
        return 1;

    updates::InstallerSetup setup;
    setup.publicKey = keys.publicKey;
    setup.temporaryFolder = root.path();
    setup.helperPath = helper;
    setup.installFolder = install;
    setup.programPath = install + QStringLiteral("/varnoset");
    setup.dataFolder = root.filePath(QStringLiteral("data"));
    updates::UpdateInstaller installer(setup);
    models::AppVersionInfo info;
    info.latestVersion = QStringLiteral("1.5.0");
    info.sha256 = reading.sha256;
    info.signature = *signature;

    // The event loop's longest gap, from a timer that asks to run every millisecond.
    QElapsedTimer sinceTick;
    qint64 longestGapNs = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });

    // The same timer over an idle loop, for the machine's own jitter.
    longestGapNs = 0;
    sinceTick.start();
    ticker.start();
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ticker.stop();
    const double idleGapMs = double(longestGapNs) / 1e6;

    std::vector<double> runs;
    std::vector<double> stalls;
    for (int run = 0; run < kRuns; ++run) {
        bool done = false;
        bool failed = false;
        QElapsedTimer wall;
        double tookMs = 0;
        longestGapNs = 0;
        sinceTick.start();
        ticker.start();
        wall.start();
        QCoro::Task<> task = installOnce(&installer, bundle, info, &wall, &tookMs, &done, &failed);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        ticker.stop();
        if (failed)
            return 1;
        runs.push_back(tookMs);
        stalls.push_back(double(longestGapNs) / 1e6);
    }
    std::printf("64 MB bundle hashed, verified and handed over, first run: %.2f ms (target < 400 ms): %s\n",
                runs.front(), runs.front() < 400 ? "met" : "NOT met");
    bench_timings::printMedianAndWorst("64 MB bundle hashed, verified and handed over", runs, 400);
    bench_timings::printMedianAndWorst("longest UI-thread gap meanwhile", stalls, 5);
    std::printf("longest gap of the same loop idle, 300 ms: %.2f ms\n", idleGapMs);
    return 0;
}
