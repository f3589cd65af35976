#include "server/http/reply_compression.h"

#include <brotli/encode.h>
#include <httplib.h>
#include <zlib.h>

#include <charconv>
#include <climits>
#include <memory>
#include <optional>
#include <string>

namespace server {

namespace {

// A few milliseconds for a list of 50 KB, within a tenth of the top levels' size.
constexpr int kBrotliQuality = 5;
constexpr int kGzipLevel = 6;
// From here on a body is a whole account's list (5,000 people are 1.8 MB): the fastest levels
// take under half the time for a tenth more bytes, which a local link carries in no time.
constexpr std::size_t kLargeBody = 256 * 1024;
constexpr int kLargeBrotliQuality = 1;
constexpr int kLargeGzipLevel = 1;

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t";
    const std::size_t from = text.find_first_not_of(kSpace);
    if (from == std::string_view::npos)
        return {};
    return text.substr(from, text.find_last_not_of(kSpace) - from + 1);
}

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The q of one offered coding ("br;q=0.5"): 1 when none is given, 0 when it does not read.
double weightOf(std::string_view parameters)
{
    while (!parameters.empty()) {
        const std::size_t semicolon = parameters.find(';');
        const std::string_view parameter = trimmed(parameters.substr(0, semicolon));
        parameters = semicolon == std::string_view::npos ? std::string_view()
                                                         : parameters.substr(semicolon + 1);
        if (parameter.size() < 2 || !sameLetters(parameter.substr(0, 2), "q="))
            continue;
        const std::string_view value = trimmed(parameter.substr(2));
        double q = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), q);
        if (error != std::errc() || end != value.data() + value.size() || !(q >= 0 && q <= 1))
            return 0;
        return q;
    }
    return 1;
}

std::optional<std::string> brotli(const std::string &body)
{
    std::size_t size = BrotliEncoderMaxCompressedSize(body.size());
    if (size == 0)
        return std::nullopt;
    std::string out(size, '\0');
    const int quality = body.size() >= kLargeBody ? kLargeBrotliQuality : kBrotliQuality;
    if (BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, body.size(),
                              reinterpret_cast<const std::uint8_t *>(body.data()), &size,
                              reinterpret_cast<std::uint8_t *>(out.data()))
        != BROTLI_TRUE)
        return std::nullopt;
    out.resize(size);
    return out;
}

std::optional<std::string> gzip(const std::string &body)
{
    if (body.size() > UINT_MAX)
        return std::nullopt;
    z_stream stream{};
    // 16 above the window's bits asks for the gzip wrapper.
    const int level = body.size() >= kLargeBody ? kLargeGzipLevel : kGzipLevel;
    if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out(deflateBound(&stream, uLong(body.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const std::size_t written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    out.resize(written);
    return out;
}

} // namespace

ReplyEncoding acceptedEncoding(std::string_view acceptEncoding)
{
    double brotliWeight = 0;
    double gzipWeight = 0;
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        const std::string_view offer = acceptEncoding.substr(0, comma);
        acceptEncoding = comma == std::string_view::npos ? std::string_view()
                                                         : acceptEncoding.substr(comma + 1);
        const std::size_t semicolon = offer.find(';');
        const std::string_view coding = trimmed(offer.substr(0, semicolon));
        const std::string_view parameters =
            semicolon == std::string_view::npos ? std::string_view() : offer.substr(semicolon + 1);
        if (sameLetters(coding, "br"))
            brotliWeight = weightOf(parameters);
        else if (sameLetters(coding, "gzip"))
            gzipWeight = weightOf(parameters);
    }
    if (brotliWeight > 0 && brotliWeight >= gzipWeight)
        return ReplyEncoding::Brotli;
    if (gzipWeight > 0)
        return ReplyEncoding::Gzip;
    return ReplyEncoding::Identity;
}

void compressReply(const httplib::Request &request, httplib::Response &response)
{
    // Error replies go through the error handler, which fills empty bodies; they are short.
    if (response.status >= 400 || response.body.empty() || response.has_header("Content-Encoding")
        || response.get_header_value("Content-Type") != "application/json")
        return;
    const ReplyEncoding encoding = acceptedEncoding(request.get_header_value("Accept-Encoding"));
    std::optional<std::string> compressed;
    if (encoding == ReplyEncoding::Brotli)
        compressed = brotli(response.body);
    else if (encoding == ReplyEncoding::Gzip)
        compressed = gzip(response.body);
    // Sent as it stands also when not compressed: httplib would read "gzip;q=0" as an offer.
    auto bytes = std::make_shared<const std::string>(compressed ? std::move(*compressed)
                                                                : std::move(response.body));
    response.body.clear();
    response.headers.erase("Content-Type"); // the provider sets it again
    if (compressed)
        response.set_header("Content-Encoding", encoding == ReplyEncoding::Brotli ? "br" : "gzip");
    // httplib compresses only a body; a provider of known length it sends unchanged.
    response.set_content_provider(
        bytes->size(), "application/json",
        [bytes](std::size_t offset, std::size_t length, httplib::DataSink &sink) {
            return sink.write(bytes->data() + offset, length);
        });
}

} // namespace server
