#pragma once
// What one walk of the knowledge graph covers. A plain value: no JSON form.

#include "app/models/enums/graph_density.h"

#include <QString>

#include <functional>
#include <optional>

namespace models {

class GraphScope final {
public:
    // Without a focus the whole workspace is shown, whatever density was asked for.
    GraphScope(std::optional<QString> focusEntityKey, GraphDensity density)
        : m_focusEntityKey(std::move(focusEntityKey)),
          m_density(m_focusEntityKey ? density : GraphDensity::all)
    {
    }

    // The entity key ("kind:id") of the focused item; none for the whole workspace.
    [[nodiscard]] const std::optional<QString> &focusEntityKey() const { return m_focusEntityKey; }
    [[nodiscard]] GraphDensity density() const { return m_density; }

    friend bool operator==(const GraphScope &, const GraphScope &) = default;

private:
    std::optional<QString> m_focusEntityKey;
    GraphDensity m_density;
};

// What the graph's data unit fetches: the context item's kind and id (both or neither; neither
// for the whole workspace) and the density, which asks for the nearby scope when nearby.
struct GraphQuery {
    std::optional<QString> contextType;
    std::optional<QString> contextId;
    GraphDensity density = GraphDensity::all;

    [[nodiscard]] bool isWorkspace() const { return !contextType || !contextId; }
    friend bool operator==(const GraphQuery &, const GraphQuery &) = default;
};

// "GraphScope(task:1, GraphDensity.nearby)": no field names.
[[nodiscard]] QString toString(const GraphScope &scope);
[[nodiscard]] std::size_t qHash(const GraphScope &scope, std::size_t seed = 0);

} // namespace models

template<>
struct std::hash<models::GraphScope> {
    std::size_t operator()(const models::GraphScope &scope) const { return models::qHash(scope); }
};
