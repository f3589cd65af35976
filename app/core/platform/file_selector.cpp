#include "app/core/platform/file_selector.h"

#include "plugins/file_selector/file_selector_channels.h"

namespace platform {

using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;

namespace {

EncodableValue listOf(const QStringList &texts)
{
    EncodableList list;
    for (const QString &text : texts)
        list.push_back(EncodableValue(text));
    return EncodableValue(std::move(list));
}

QString textAt(const EncodableMap &map, const char *key)
{
    const auto found = map.find(EncodableValue(key));
    return found != map.end() && found->second.type() == EncodableValue::Type::String ? found->second.toString()
                                                                                      : QString();
}

} // namespace

const toolkit::state::NotifierUnit<FileSelectorNotifier> fileSelectorProvider(QStringLiteral("fileSelectorProvider"),
                                                                             toolkit::state::Life::Kept);

FileSelector::FileSelector(toolkit::engine::BinaryMessenger *messenger)
    : m_channel(messenger, QString::fromLatin1(plugins::file_selector::kChannel))
{
}

QCoro::Task<std::optional<ChosenFile>> FileSelector::openFile(QString title, QStringList extensions) const
{
    EncodableMap arguments{{EncodableValue("title"), EncodableValue(title)},
                           {EncodableValue("extensions"), listOf(extensions)}};
    const EncodableValue reply =
        co_await m_channel.invokeMethod(QString::fromLatin1(plugins::file_selector::kOpenFile), EncodableValue(std::move(arguments)));
    if (reply.type() != EncodableValue::Type::Map)
        co_return std::nullopt;
    ChosenFile file{textAt(reply.toMap(), "name"), textAt(reply.toMap(), "path")};
    if (file.path.isEmpty())
        co_return std::nullopt;
    co_return file;
}

QCoro::Task<std::optional<QString>> FileSelector::saveFile(QString title, QString suggestedName, QStringList extensions,
                                                           QByteArray bytes) const
{
    EncodableMap arguments{{EncodableValue("title"), EncodableValue(title)},
                           {EncodableValue("suggestedName"), EncodableValue(suggestedName)},
                           {EncodableValue("extensions"), listOf(extensions)},
                           {EncodableValue("bytes"), EncodableValue(std::move(bytes))}};
    const EncodableValue reply =
        co_await m_channel.invokeMethod(QString::fromLatin1(plugins::file_selector::kSaveFile), EncodableValue(std::move(arguments)));
    if (reply.type() != EncodableValue::Type::String || reply.toString().isEmpty())
        co_return std::nullopt;
    co_return reply.toString();
}

} // namespace platform
