#pragma once
// The releases published in the data folder (varnoset-release publish): per platform, the
// manifest "releases/<platform>/stable/manifest.json" and the bundle files it names beside it.

#include "toolkit/json/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

using toolkit::json::Json;

// The platforms clients ask for.
[[nodiscard]] bool isReleasePlatform(std::string_view platform);
inline constexpr std::string_view kReleasePlatforms[] = {"linux", "windows"};

[[nodiscard]] std::string releaseFolder(const std::string &dataDir, std::string_view platform);

// The platform's manifest as stored; none when nothing is published. Throws std::runtime_error
// when the file exists but is not a JSON object.
[[nodiscard]] std::optional<Json> readPublishedManifest(const std::string &dataDir, std::string_view platform);

// The stored file's bytes (empty when absent), for noticing a new publication.
[[nodiscard]] std::string manifestText(const std::string &dataDir, std::string_view platform);

// Where the bundle `file` of a published manifest lies; none unless some platform's manifest
// names it as its "file" (a plain name: no folder, not "." or "..").
[[nodiscard]] std::optional<std::string> publishedBundlePath(const std::string &dataDir, std::string_view file);

// The release requests answered since the start, for tests.
struct ReleaseRequestCounts {
    std::int64_t versionChecks = 0;
    std::int64_t downloads = 0;
};
void countVersionCheck();
void countDownload();
[[nodiscard]] ReleaseRequestCounts releaseRequestCounts();

// Tests only: downloads end after this many bytes of the length they announced; or go out in
// chunks without a length.
void cutDownloadsForTests(std::optional<std::int64_t> afterBytes);
[[nodiscard]] std::optional<std::int64_t> downloadCutForTests();
void chunkDownloadsForTests(bool chunked);
[[nodiscard]] bool downloadsChunkedForTests();
// And a pause before each chunk of this many milliseconds (a slow line).
void slowDownloadsForTests(int pauseMs);
[[nodiscard]] int downloadPauseForTests();

} // namespace server
