#pragma once
// A path pattern of literal segments and ":name" parameters, matched against a whole path.

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace toolkit::router {

// Which values a parameter accepts. Parameters that end up inside a server path must be
// constrained: a launch link is outside input, and a value like "..%2Fusers" must not match.
struct ParamRule {
    std::function<bool(const QString &)> accepts;

    // Any non-empty segment.
    [[nodiscard]] static ParamRule any();
    // A UUID in its 36-character hyphenated form (either case, no braces).
    [[nodiscard]] static ParamRule uuid();
    // An id made only of ASCII letters, digits, "_" and "-", at most 128 characters.
    [[nodiscard]] static ParamRule idToken();
    // A real calendar date written YYYY-MM-DD.
    [[nodiscard]] static ParamRule localDate();
    // Lower-case ASCII letters, digits and "-", at most 128 characters.
    [[nodiscard]] static ParamRule slug();
};

using PathParams = QHash<QString, QString>;

class RoutePattern final {
public:
    // Parameters without a rule accept any non-empty segment.
    explicit RoutePattern(QString pattern, QHash<QString, ParamRule> rules = {});

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QStringList parameterNames() const;

    // The decoded parameters when the pattern covers the whole path, otherwise nothing.
    // The path carries no query; segments are percent-decoded before the rules see them.
    [[nodiscard]] std::optional<PathParams> match(const QString &path) const;
    // The same over a path split and decoded once (splitDecoded), for matching many patterns.
    [[nodiscard]] std::optional<PathParams> matchDecoded(const QStringList &segments) const;
    // The percent-decoded segments of a path, or none when it does not start with "/".
    [[nodiscard]] static std::optional<QStringList> splitDecoded(const QString &path);

private:
    struct Segment {
        QString text;
        bool isParam = false;
        ParamRule rule;
    };
    QString m_text;
    QList<Segment> m_segments;
};

} // namespace toolkit::router
