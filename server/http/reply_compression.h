#pragma once
// Compressing JSON replies for clients that offer brotli or gzip. httplib would compress them
// itself, but with brotli at its top quality: some 90 ms for a list of 50 KB, 0.5 ms for even
// the smallest reply. Here they are compressed at a level that costs a few milliseconds and sent
// with a length given, which httplib sends as it stands.

#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace server {

enum class ReplyEncoding { Identity, Gzip, Brotli };

// The encoding an Accept-Encoding value prefers among brotli and gzip: the highest q, brotli on
// a tie; one refused with q=0 is never chosen.
[[nodiscard]] ReplyEncoding acceptedEncoding(std::string_view acceptEncoding);

// Compresses a successful JSON reply with a body in the encoding the request accepts (sends it
// unchanged when it accepts neither); leaves every other reply as it is.
void compressReply(const httplib::Request &request, httplib::Response &response);

} // namespace server
