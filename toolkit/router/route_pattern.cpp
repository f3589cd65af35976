#include "toolkit/router/route_pattern.h"

#include <QByteArray>
#include <QDate>
#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

namespace toolkit::router {

ParamRule ParamRule::any()
{
    return {[](const QString &value) { return !value.isEmpty(); }};
}

ParamRule ParamRule::uuid()
{
    return {[](const QString &value) {
        static const QRegularExpression form(
            QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
        return form.match(value).hasMatch();
    }};
}

ParamRule ParamRule::idToken()
{
    return {[](const QString &value) {
        static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
        return form.match(value).hasMatch();
    }};
}

ParamRule ParamRule::localDate()
{
    return {[](const QString &value) {
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        if (!form.match(value).hasMatch())
            return false;
        return QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).isValid();
    }};
}

ParamRule ParamRule::slug()
{
    return {[](const QString &value) {
        static const QRegularExpression form(QStringLiteral("^[a-z0-9-]{1,128}$"));
        return form.match(value).hasMatch();
    }};
}

namespace {

QStringList splitPath(const QString &path)
{
    // "/" is the one path without segments; a leading "/" is required everywhere.
    QStringList parts = path.split(QLatin1Char('/'));
    parts.removeFirst();
    if (parts.size() == 1 && parts.front().isEmpty())
        parts.clear();
    return parts;
}

} // namespace

RoutePattern::RoutePattern(QString pattern, QHash<QString, ParamRule> rules) : m_text(std::move(pattern))
{
    if (!m_text.startsWith(QLatin1Char('/')))
        throw std::invalid_argument("route pattern must start with '/': " + m_text.toStdString());
    for (const QString &part : splitPath(m_text)) {
        Segment segment;
        if (part.startsWith(QLatin1Char(':'))) {
            segment.isParam = true;
            segment.text = part.mid(1);
            segment.rule = rules.contains(segment.text) ? rules.value(segment.text) : ParamRule::any();
            rules.remove(segment.text);
        } else {
            segment.text = part;
        }
        if (segment.text.isEmpty())
            throw std::invalid_argument("empty segment in route pattern: " + m_text.toStdString());
        m_segments.append(std::move(segment));
    }
    if (!rules.isEmpty())
        throw std::invalid_argument("rule for an unknown parameter in: " + m_text.toStdString());
}

QStringList RoutePattern::parameterNames() const
{
    QStringList names;
    for (const Segment &segment : m_segments)
        if (segment.isParam)
            names.append(segment.text);
    return names;
}

std::optional<QStringList> RoutePattern::splitDecoded(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QStringList parts = splitPath(path);
    for (QString &part : parts)
        if (part.contains(QLatin1Char('%')))
            part = QUrl::fromPercentEncoding(part.toUtf8());
    return parts;
}

std::optional<PathParams> RoutePattern::match(const QString &path) const
{
    const std::optional<QStringList> parts = splitDecoded(path);
    if (!parts)
        return std::nullopt;
    return matchDecoded(*parts);
}

std::optional<PathParams> RoutePattern::matchDecoded(const QStringList &parts) const
{
    if (parts.size() != m_segments.size())
        return std::nullopt;
    // Literal segments first: most patterns fail there, before any rule runs.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Segment &segment = m_segments.at(i);
        if (!segment.isParam && parts.at(i) != segment.text)
            return std::nullopt;
    }
    PathParams params;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Segment &segment = m_segments.at(i);
        if (!segment.isParam)
            continue;
        if (!segment.rule.accepts || !segment.rule.accepts(parts.at(i)))
            return std::nullopt;
        params.insert(segment.text, parts.at(i));
    }
    return params;
}

} // namespace toolkit::router
