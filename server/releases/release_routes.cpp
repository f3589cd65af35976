/*
 * Tells clients which release is published and sends them its file. The version route checks its
 * parameters, reads the platform's manifest and swaps the file name in it for a full link, which
 * leads back to the download route here. The download is read from disk piece by piece as the
 * response goes out, after the handler itself has returned.
 */
#include "server/releases/release_routes.h"

#include "server/http/route_table.h"
#include "server/releases/release_store.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace server {

namespace {

// Must agree with the download pattern in registerReleaseRoutes, or the links handed out would
// lead nowhere.
constexpr char kDownloadPath[] = "/api/v1/app/download/";

// A missing parameter reads as empty text, which then fails the caller's check with a 400.
std::string parameter(const httplib::Request &request, const char *name)
{
    return request.has_param(name) ? request.get_param_value(name) : std::string();
}

void getVersion(const Call &call)
{
    // Counted before the checks, so refused requests are included.
    countVersionCheck();
    const std::string platform = parameter(call.request, "platform");
    if (!isReleasePlatform(platform))
        throw RouteError{400, "platform must be linux or windows."};
    if (parameter(call.request, "channel") != "stable")
        throw RouteError{400, "channel must be stable."};
    const std::string cohort = parameter(call.request, "cohort");
    // At most two characters, all of them digits, means 0 to 99: "7" and "07" pass, while "100",
    // "-1" and an empty value do not.
    const bool digits = !cohort.empty() && cohort.size() <= 2
                        && std::all_of(cohort.begin(), cohort.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        throw RouteError{400, "cohort must be a whole number from 0 to 99."};

    std::optional<Json> manifest;
    try {
        manifest = readPublishedManifest(call.context.options.dataDir.toStdString(), platform);
    } catch (const std::exception &error) {
        // The detail goes to the server's error output only; the client gets a general 503.
        std::fprintf(stderr, "varnoset-server: %s\n", error.what());
        throw RouteError{503, "The published release cannot be read."};
    }
    // Having nothing published is a normal answer, not an error: version 0.0.0 with an empty link.
    if (!manifest) {
        call.reply(Json{{"latest_version", "0.0.0"},
                        {"min_supported_version", "0.0.0"},
                        {"download_url", ""},
                        {"sha256", nullptr},
                        {"signature", nullptr},
                        {"notes", nullptr},
                        {"rollout_percentage", 100}});
        return;
    }
    // The rest of the manifest goes out as published: the client judges it.
    Json answer = Json::object();
    for (auto it = manifest->begin(); it != manifest->end(); ++it) {
        // The key "file" itself is never sent; its text becomes the end of download_url, after the
        // TLS origin if there is one.
        if (it.key() == "file" && it->is_string()) {
            const std::string &origin =
                call.context.tlsOrigin.empty() ? call.context.origin : call.context.tlsOrigin;
            answer["download_url"] = origin + kDownloadPath + it->get<std::string>();
        } else if (it.key() != "file") {
            answer[it.key()] = it.value();
        }
    }
    call.reply(answer);
}

void getDownload(const Call &call)
{
    const std::string file = call.request.matches[1];
    const std::optional<std::string> path = publishedBundlePath(call.context.options.dataDir.toStdString(), file);
    if (!path)
        throw RouteError{404, "Not found"};
    // The providers below hold copies of this pointer, so the file stays open until the last is
    // gone. The deleter tests for null because shared_ptr calls it even when fopen failed.
    auto stream = std::shared_ptr<std::FILE>(std::fopen(path->c_str(), "rb"), [](std::FILE *f) {
        if (f)
            std::fclose(f);
    });
    if (!stream || std::fseek(stream.get(), 0, SEEK_END) != 0)
        throw RouteError{404, "Not found"};
    const long size = std::ftell(stream.get());
    std::rewind(stream.get());
    if (size < 0)
        throw RouteError{404, "Not found"};
    // Counted once the file is open and measured, so a transfer that breaks off later still
    // counts.
    countDownload();
    const std::optional<std::int64_t> cut = downloadCutForTests();
    const auto pause = std::chrono::milliseconds(downloadPauseForTests());
    call.response.set_header("Cache-Control", "no-store");
    // Here no length is announced, so a short read marks the end. A file of exactly 64 KiB needs a
    // second, empty read before done is called.
    if (downloadsChunkedForTests()) {
        call.response.set_chunked_content_provider(
            "application/gzip", [stream, pause](std::size_t, httplib::DataSink &sink) {
                std::this_thread::sleep_for(pause);
                std::string chunk(64 * 1024, '\0');
                const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), stream.get());
                if (read > 0 && !sink.write(chunk.data(), read))
                    return false;
                if (read < chunk.size())
                    sink.done();
                return true;
            });
        return;
    }
    call.response.set_content_provider(
        std::size_t(size), "application/gzip",
        [stream, cut, pause](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
            if (cut && std::int64_t(offset) >= *cut)
                return false; // the connection drops short of the announced length
            std::this_thread::sleep_for(pause);
            std::size_t wanted = std::min<std::size_t>(length, pause.count() > 0 ? 64 * 1024 : 256 * 1024);
            // With a cut at 100000 and no pause, a larger file's first piece shrinks from 262144
            // to 100000 bytes, and the next call, at offset 100000, returns false.
            if (cut)
                wanted = std::min<std::size_t>(wanted, std::size_t(*cut - std::int64_t(offset)));
            std::string chunk(wanted, '\0');
            // Each call seeks to the offset it is given, so it does not depend on where the last
            // read stopped.
            if (std::fseek(stream.get(), long(offset), SEEK_SET) != 0)
                return false;
            const std::size_t read = std::fread(chunk.data(), 1, wanted, stream.get());
            // Reading nothing counts as failure, so a file that became shorter ends the transfer
            // instead of repeating the call.
            return read > 0 && sink.write(chunk.data(), read);
        });
}

} // namespace

// Both routes are registered with Access::Anyone; the group in the second pattern is the file name
// getDownload reads.
void registerReleaseRoutes(RouteTable &routes)
{
    routes.get("/api/v1/app/version", getVersion, Access::Anyone);
    routes.get(R"(/api/v1/app/download/([^/]+))", getDownload, Access::Anyone);
}

} // namespace server
