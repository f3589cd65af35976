/*
 * Turns open and save calls into file dialog requests and answers with the chosen path. Both calls
 * share requestOf to read their arguments, then wait in choosePath until the user decides, so the
 * answer is sent only after the dialog closes. Opening reports the path without reading the file,
 * while saving also writes the given bytes before it answers. Arguments of an unexpected type are
 * treated as absent rather than refused.
 */
#include "plugins/file_selector/file_selector_plugin.h"

#include "plugins/file_selector/file_chooser.h"

#include <QApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

#include <memory>

namespace plugins::file_selector {

using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;

namespace {

// The returned pointer refers into the arguments' own map, so it must not outlive the call; null
// means the key is absent or the arguments are not a map.
const EncodableValue *field(const EncodableValue &arguments, const char *key)
{
    if (arguments.type() != EncodableValue::Type::Map)
        return nullptr;
    const EncodableMap &map = arguments.toMap();
    const auto found = map.find(EncodableValue(key));
    return found == map.end() ? nullptr : &found->second;
}

QString textField(const EncodableValue &arguments, const char *key)
{
    const EncodableValue *value = field(arguments, key);
    return value && value->type() == EncodableValue::Type::String ? value->toString() : QString();
}

// List entries that are not strings are skipped one by one, so "csv", 7, "txt" yields two
// extensions. If none remain, the dialog shows any file.
FileRequest requestOf(const MethodCall &call, FileRequest::Mode mode)
{
    FileRequest request;
    request.mode = mode;
    request.title = textField(call.arguments, "title");
    request.suggestedName = textField(call.arguments, "suggestedName");
    if (const EncodableValue *extensions = field(call.arguments, "extensions");
        extensions && extensions->type() == EncodableValue::Type::List)
        for (const EncodableValue &extension : extensions->toList())
            if (extension.type() == EncodableValue::Type::String)
                request.extensions.append(extension.toString());
    return request;
}

void openFile(const MethodCall &call, const MethodResult &result)
{
    const std::optional<QString> path = choosePath(QApplication::activeWindow(), requestOf(call, FileRequest::Mode::open));
    if (!path) {
        result.success();
        return;
    }
    result.success(EncodableMap{{EncodableValue("name"), EncodableValue(QFileInfo(*path).fileName())},
                                {EncodableValue("path"), EncodableValue(*path)}});
}

void saveFile(const MethodCall &call, const MethodResult &result)
{
    const std::optional<QString> path = choosePath(QApplication::activeWindow(), requestOf(call, FileRequest::Mode::save));
    if (!path) {
        result.success();
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. The
    // short-circuit order matters: a failed open or a short write skips commit, so a file already
    // at that path keeps its old content. When bytes is missing or has another type, nothing is
    // written and the commit leaves an empty file.
    const EncodableValue *bytes = field(call.arguments, "bytes");
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly)
        || (bytes && bytes->type() == EncodableValue::Type::Bytes && file.write(bytes->toBytes()) != bytes->toBytes().size())
        || !file.commit()) {
        result.error(QString::fromLatin1(kWriteFailed), file.errorString());
        return;
    }
    result.success(EncodableValue(*path));
}

} // namespace

FileSelectorPlugin::FileSelectorPlugin(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(kChannel))
{
    m_channel.setMethodCallHandler([](const MethodCall &call, MethodResult result) {
        if (call.method == QLatin1String(kOpenFile))
            openFile(call, result);
        else if (call.method == QLatin1String(kSaveFile))
            saveFile(call, result);
        else
            result.notImplemented();
    });
}

// The registrar takes ownership of the plug-in, and the channel inside it lives exactly as long.
void registerWithRegistrar(toolkit::engine::PluginRegistrar *registrar)
{
    registrar->addPlugin(std::make_unique<FileSelectorPlugin>(registrar->messenger()));
}

} // namespace plugins::file_selector
