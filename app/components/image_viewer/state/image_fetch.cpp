#include "app/components/image_viewer/state/image_fetch.h"


namespace image_viewer {

namespace {

int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

api::HttpHeaders imageRequestHeaders(const QUrl &image, const api::HttpHeaders &headers,
                                     const QString &apiBaseUrl)
{
    if (isSameOrigin(image, QUrl(apiBaseUrl)))
        return headers;
    api::HttpHeaders kept = headers;
    kept.remove(QStringLiteral("Authorization"));
    kept.remove(QStringLiteral("Cookie"));
    return kept;
}

QCoro::Task<QByteArray> fetchImageBytes(std::shared_ptr<api::HttpClient> client, QString url,
                                        api::HttpHeaders headers)
{
    const QUrl address(url);
    api::RequestOptions options;
    options.headers = imageRequestHeaders(address, headers, client->options().baseUrl);
    options.responseType = api::ResponseType::bytes;
    api::ApiRequest request =
        client->makeRequest(QStringLiteral("GET"), url, std::nullopt, std::move(options));
    // The base options' headers come from the client; a foreign address gets none of its secrets.
    if (!isSameOrigin(address, QUrl(client->options().baseUrl))) {
        request.headers.remove(QStringLiteral("Authorization"));
        request.headers.remove(QStringLiteral("Cookie"));
    }
    QCoro::Task<api::ApiResponse> fetching = client->fetch(std::move(request));
    const api::ApiResponse response = co_await std::move(fetching);
    co_return response.rawBody;
}

} // namespace image_viewer
