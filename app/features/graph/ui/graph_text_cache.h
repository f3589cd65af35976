#pragma once
// The graph painters' laid-out texts, shared by the whole process: a text in a size, colour,
// weight, family and width is laid out once and drawn again from here. The painter empties it
// when the theme turns light or dark and when it holds more than 2,048 texts. Alpha is not part
// of a text's key: fading text is drawn at an opacity, not laid out again.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QStaticText>
#include <QString>

#include <optional>

namespace graph {

struct GraphTextKey {
    QString text;
    double size = 10;
    QRgb color = 0; // opaque
    int weight = 400;
    QString family;
    // Below 0: unbounded, any number of lines.
    double maxWidth = -1;

    friend bool operator==(const GraphTextKey &, const GraphTextKey &) = default;
};
size_t qHash(const GraphTextKey &key, size_t seed = 0);

struct GraphTextLayout {
    QStaticText text;
    // The painter's font while it draws the text.
    QFont font;
    QSizeF size;
};

class GraphTextCache final {
public:
    static constexpr qsizetype kMostEntries = 2048;

    // The frame's upkeep: empties the cache when the brightness differs from the last frame's
    // or when it holds more than kMostEntries texts.
    void beginFrame(bool isDark);
    const GraphTextLayout &layout(const GraphTextKey &key);

    [[nodiscard]] qsizetype size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

private:
    QHash<GraphTextKey, GraphTextLayout> m_entries;
    std::optional<bool> m_lastDark;
};

// The one cache of the process.
[[nodiscard]] GraphTextCache &graphTextLayoutCache();

} // namespace graph
