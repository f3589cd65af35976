#pragma once
// A host plug-in: typically sets method call handlers on the registrar's messenger when it is
// made and lives until its registrar goes.

namespace toolkit::engine {

class Plugin {
public:
    Plugin() = default;
    Plugin(const Plugin &) = delete;
    Plugin &operator=(const Plugin &) = delete;
    virtual ~Plugin() = default;
};

} // namespace toolkit::engine
