/*
 * Finds what is published in the data folder, and keeps counters and test switches for downloads.
 * A manifest goes from stored text to parsed object, and a bundle's path is given out only once a
 * published manifest names it. No manifest is cached: each call reads the file again, so a new
 * publication shows at the next call. The counters and switches are atomics shared by the whole
 * process.
 */
#include "server/releases/release_store.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace server {

namespace {

std::atomic<std::int64_t> g_cutAfter = -1;
std::atomic<bool> g_chunked = false;
std::atomic<int> g_pauseMs = 0;
std::atomic<std::int64_t> g_versionChecks = 0;
std::atomic<std::int64_t> g_downloads = 0;

// The name is appended to a folder: a slash or ".." could lead out of it, and a NUL would end the
// path early at the system call.
bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
           && name.find('\0') == std::string_view::npos;
}

} // namespace

bool isReleasePlatform(std::string_view platform)
{
    for (std::string_view known : kReleasePlatforms)
        if (platform == known)
            return true;
    return false;
}

std::string releaseFolder(const std::string &dataDir, std::string_view platform)
{
    return dataDir + "/releases/" + std::string(platform) + "/stable";
}

std::string manifestText(const std::string &dataDir, std::string_view platform)
{
    std::ifstream file(releaseFolder(dataDir, platform) + "/manifest.json", std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::optional<Json> readPublishedManifest(const std::string &dataDir, std::string_view platform)
{
    const std::string text = manifestText(dataDir, platform);
    if (text.empty())
        return std::nullopt;
    // With exceptions off, broken text parses to a discarded value, which is no object either, so
    // it meets the same throw as a valid array such as [1].
    Json manifest = Json::parse(text, nullptr, false);
    if (!manifest.is_object())
        throw std::runtime_error("the published " + std::string(platform) + " manifest is not a JSON object");
    return manifest;
}

std::optional<std::string> publishedBundlePath(const std::string &dataDir, std::string_view file)
{
    if (!isPlainName(file))
        return std::nullopt;
    for (std::string_view platform : kReleasePlatforms) {
        std::optional<Json> manifest;
        try {
            manifest = readPublishedManifest(dataDir, platform);
        } catch (const std::exception &) {
            // One platform's broken manifest does not keep the other's bundle from being found.
            continue;
        }
        if (!manifest)
            continue;
        const auto named = manifest->find("file");
        if (named != manifest->end() && named->is_string() && named->get<std::string>() == file) {
            const std::string path = releaseFolder(dataDir, platform) + "/" + std::string(file);
            std::error_code error;
            // symlink_status does not follow links, so a link is refused even when it leads to a
            // regular file. A missing file is refused too, and the search goes on to the next
            // platform.
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
                return path;
        }
    }
    return std::nullopt;
}

void countVersionCheck()
{
    ++g_versionChecks;
}

void countDownload()
{
    ++g_downloads;
}

ReleaseRequestCounts releaseRequestCounts()
{
    return {g_versionChecks, g_downloads};
}

void cutDownloadsForTests(std::optional<std::int64_t> afterBytes)
{
    g_cutAfter = afterBytes.value_or(-1);
}

void chunkDownloadsForTests(bool chunked)
{
    g_chunked = chunked;
}

bool downloadsChunkedForTests()
{
    return g_chunked;
}

void slowDownloadsForTests(int pauseMs)
{
    g_pauseMs = pauseMs;
}

int downloadPauseForTests()
{
    return g_pauseMs;
}

std::optional<std::int64_t> downloadCutForTests()
{
    // Read once, so the check and the returned value agree even if the switch changes in between.
    // Only negative means no cut: 0 is a real one, before the first byte.
    const std::int64_t cut = g_cutAfter;
    return cut < 0 ? std::nullopt : std::optional<std::int64_t>(cut);
}

} // namespace server
