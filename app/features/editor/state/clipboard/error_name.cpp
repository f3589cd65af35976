/*
 * The runtime type of an exception becomes a short readable name by demangling it and cutting off
 * its qualifiers.
 */
#include "app/features/editor/state/clipboard/error_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace editor::clipboard {

QString errorTypeName(const std::exception &error)
{
    const char *mangled = typeid(error).name();
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      &std::free);
    QString name = QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
    // "std::invalid_argument" becomes "invalid_argument"; a name without "::" stays whole.
    if (const qsizetype at = name.lastIndexOf(u"::"); at >= 0)
        name = name.mid(at + 2);
    return name;
}

QString errorTypeName(const std::exception_ptr &error)
{
    try {
        // Rethrowing is how the object behind the pointer gets its type back; the pointer must not
        // be null.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorTypeName(e);
    } catch (...) {
        return QStringLiteral("unknown");
    }
}

} // namespace editor::clipboard
