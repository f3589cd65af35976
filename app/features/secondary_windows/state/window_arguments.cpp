/*
 * Writes window arguments as JSON text and reads them back. The kind decides whether a string
 * counts as window arguments at all, while the other two fields fall back to their defaults.
 */
#include "app/features/secondary_windows/state/window_arguments.h"

namespace secondary_windows {

using toolkit::json::Json;

QString wireName(SecondaryWindowKind kind)
{
    switch (kind) {
    case SecondaryWindowKind::scratchPad: return QStringLiteral("scratch_pad");
    }
    return {};
}

// Compares against wireName, so both directions share one spelling.
std::optional<SecondaryWindowKind> kindFromWire(const QString &wire)
{
    if (wire == wireName(SecondaryWindowKind::scratchPad))
        return SecondaryWindowKind::scratchPad;
    return std::nullopt;
}

Json WindowArguments::toMap() const
{
    Json map = Json::object();
    map["kind"] = toolkit::json::toStd(wireName(kind));
    map["alwaysOnTop"] = alwaysOnTop;
    // Keeps the payload an object on the wire even when a caller has put another JSON value in it.
    map["payload"] = payload.is_object() ? payload : Json::object();
    return map;
}

QString WindowArguments::toJson() const
{
    return toolkit::json::toQString(toolkit::json::dump(toMap()));
}

std::optional<WindowArguments> WindowArguments::parse(const QString &argument)
{
    if (argument.isEmpty())
        return std::nullopt;
    const std::optional<Json> decoded = toolkit::json::tryParse(argument.toUtf8());
    if (!decoded || !decoded->is_object())
        return std::nullopt;
    const auto kindField = decoded->find("kind");
    if (kindField == decoded->end() || !kindField->is_string())
        return std::nullopt;
    const std::optional<SecondaryWindowKind> kind =
        kindFromWire(toolkit::json::toQString(kindField->get<std::string>()));
    if (!kind)
        return std::nullopt;
    WindowArguments arguments;
    arguments.kind = *kind;
    const auto onTop = decoded->find("alwaysOnTop");
    // The type is tested before get<bool>. For example
    // {"kind":"scratch_pad","alwaysOnTop":"true","payload":[1]} parses with alwaysOnTop false and
    // an empty payload.
    arguments.alwaysOnTop = onTop != decoded->end() && onTop->is_boolean() && onTop->get<bool>();
    const auto payload = decoded->find("payload");
    if (payload != decoded->end() && payload->is_object())
        arguments.payload = *payload;
    return arguments;
}

} // namespace secondary_windows
