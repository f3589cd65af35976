/*
 * Checks PreferenceStore mostly through the file it keeps: a test sets values through one store,
 * then opens a second store on the same path or reads the raw bytes. Each change has to be on disk
 * when the setter returns, and a change that fails has to leave both file and memory as they were.
 * Values keep their exact type, and a getter for another type throws instead of converting. The
 * fixture gives each test its own folder, and a derived fixture handles files that are moved aside
 * because they cannot be used. The last test looks at the shared instance.
 */
#include "toolkit/prefs/preference_store.h"

#include "toolkit/json/json.h"
#include "toolkit/log/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <set>
#include <thread>
#include <variant>
#include <vector>

// Readable failure messages for Qt text.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << bytes.toStdString() << '"';
}

namespace {

using toolkit::prefs::PreferenceStore;
using toolkit::prefs::PreferenceTypeError;
using toolkit::prefs::PreferenceWriteError;

// One alternative per typed getter, in the order of kGetterNames.
using Value = std::variant<QString, bool, qint64, double, QStringList>;
// The type error test also looks for these words in the exception message, so they have to match
// the store's own wording.
const char *const kGetterNames[] = {"string", "bool", "int", "double", "string list"};
constexpr size_t kGetterCount = std::variant_size_v<Value>;

// Picks the setter from the alternative the variant holds, so a test table can mix types.
void setValue(PreferenceStore &store, const QString &key, const Value &value)
{
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            // The types are compared exactly, so a bool cannot slip into the whole number or real
            // branch through an implicit conversion.
            if constexpr (std::is_same_v<T, QString>)
                store.setString(key, v);
            else if constexpr (std::is_same_v<T, bool>)
                store.setBool(key, v);
            else if constexpr (std::is_same_v<T, qint64>)
                store.setInt(key, v);
            else if constexpr (std::is_same_v<T, double>)
                store.setDouble(key, v);
            else
                store.setStringList(key, v);
        },
        value);
}

// Calls the getter with the given index; none when the key is unset.
std::optional<Value> getWith(const PreferenceStore &store, const QString &key, size_t getter)
{
    // Turns each getter's own optional type into one common type and keeps "unset" as none; the
    // alternative in the result shows which getter was used.
    const auto wrap = [](auto optional) -> std::optional<Value> {
        if (!optional)
            return std::nullopt;
        return Value(*optional);
    };
    // The index is the position in Value. The default branch is the string list, index 4, so a new
    // alternative needs its own case here or it would be read as a list.
    switch (getter) {
    case 0: return wrap(store.getString(key));
    case 1: return wrap(store.getBool(key));
    case 2: return wrap(store.getInt(key));
    case 3: return wrap(store.getDouble(key));
    default: return wrap(store.getStringList(key));
    }
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates the parent folder first. A failed ASSERT here leaves only this helper, not the test that
// called it. The file is closed on return, so a store opened afterwards sees all the bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    // A folder below the temporary one that does not exist at first; the store or writeFile has to
    // create it.
    QString dir() const { return m_dir.path() + QStringLiteral("/profile"); }
    QString path() const { return dir() + QStringLiteral("/preferences.json"); }
    QStringList filesInDir() const
    {
        // Hidden files are included, so a leftover temporary file whose name starts with a dot
        // would show up.
        return QDir(dir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_dir;
};

struct NamedValue {
    const char *name;
    Value value;
};

// The name is also the key, so names have to be unique or the final count is wrong. Whole numbers
// are spelled qint64(...) and reals with a decimal point or exponent, because the C++ type decides
// which setter and getter are used.
const std::vector<NamedValue> kRoundTrips = {
    {"text", QStringLiteral("plain")},
    {"empty text", QString()},
    {"non-ASCII text", QStringLiteral("Grüße, 日本語, 🙂")},
    {"text with quotes, escapes and newlines", QStringLiteral("a \"b\"\n\tc\\ \u0001")},
    {"true", true},
    {"false", false},
    {"zero", qint64(0)},
    {"negative whole number", qint64(-42)},
    {"largest whole number", std::numeric_limits<qint64>::max()},
    {"smallest whole number", std::numeric_limits<qint64>::min()},
    {"real with no fraction", 2.0},
    {"real zero", 0.0},
    {"negative fraction", -0.1},
    {"huge real", 1e300},
    {"smallest positive real", std::numeric_limits<double>::denorm_min()},
    {"empty list", QStringList()},
    {"list", QStringList{QStringLiteral("a"), QString(), QStringLiteral("Ünï 🙂")}},
};

TEST_F(PreferenceStoreTest, RoundTripsEveryTypeThroughTheFile)
{
    for (const NamedValue &c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        const QString key = QString::fromUtf8(c.name);
        {
            // The block destroys this store before the next one opens, so the second read can only
            // come from the file.
            PreferenceStore store(path());
            setValue(store, key, c.value);
            EXPECT_EQ(getWith(store, key, c.value.index()), c.value);
        }
        PreferenceStore reloaded(path());
        // Variants are equal only if they hold the same alternative, so a real 2.0 that came back
        // as the whole number 2 would fail.
        EXPECT_EQ(getWith(reloaded, key, c.value.index()), c.value);
    }
    PreferenceStore reloaded(path());
    // The cases pile up in one file, so each of the 17 keys has to survive the rewrites that come
    // after it.
    EXPECT_EQ(reloaded.keys().size(), qsizetype(kRoundTrips.size()));
}

TEST_F(PreferenceStoreTest, UnsetKeyIsNoneForEveryGetter)
{
    PreferenceStore store(path());
    // With another key present, the test sees a missing key and not merely an empty store.
    store.setString(QStringLiteral("other"), QStringLiteral("x"));
    for (size_t getter = 0; getter < kGetterCount; ++getter) {
        SCOPED_TRACE(kGetterNames[getter]);
        EXPECT_EQ(getWith(store, QStringLiteral("unset"), getter), std::nullopt);
    }
    EXPECT_FALSE(store.contains(QStringLiteral("unset")));
}

// Every getter against every stored type, before and after a reload: only the matching getter
// reads; the others throw and say which key, which type was wanted and which is stored.
TEST_F(PreferenceStoreTest, WrongGetterThrowsTypeError)
{
    // The values resemble each other on purpose: "2", 2, 2.0 and a list holding "2" could all be
    // converted into one another, and the store must refuse to do so.
    const std::vector<NamedValue> stored = {
        {"string", QStringLiteral("2")},
        {"bool", true},
        {"int", qint64(2)},
        {"double", 2.0},
        {"string list", QStringList{QStringLiteral("2")}},
        {"empty string list", QStringList()},
    };
    PreferenceStore written(path());
    for (const NamedValue &c : stored)
        setValue(written, QString::fromUtf8(c.name), c.value);
    PreferenceStore reloaded(path());
    for (const NamedValue &c : stored) {
        const QString key = QString::fromUtf8(c.name);
        for (size_t getter = 0; getter < kGetterCount; ++getter) {
            if (getter == c.value.index())
                continue;
            SCOPED_TRACE(std::string(c.name) + " read as " + kGetterNames[getter]);
            // Six values, four wrong getters each and two stores make 48 reads that have to throw.
            for (const PreferenceStore *store : {&written, &reloaded}) {
                // The message has to be inspected, so the exception is caught by hand; ADD_FAILURE
                // reports a getter that returned normally.
                try {
                    (void)getWith(*store, key, getter);
                    ADD_FAILURE() << "no PreferenceTypeError";
                } catch (const PreferenceTypeError &e) {
                    const QString message = QString::fromUtf8(e.what());
                    EXPECT_TRUE(message.contains(key)) << e.what();
                    EXPECT_TRUE(message.contains(QStringLiteral("wanted ") + kGetterNames[getter]))
                        << e.what();
                    EXPECT_TRUE(message.contains(QStringLiteral("stored ")
                                                 + kGetterNames[c.value.index()]))
                        << e.what();
                }
            }
        }
    }
}

// The getter is an index as used by getWith.
struct HandWritten {
    const char *json;
    std::optional<size_t> getter; // none: no getter reads it
};

// Values as another program or a person may have written them.
TEST_F(PreferenceStoreTest, ReadsHandWrittenValuesByTheirJsonType)
{
    // The way a number is written decides its type: 2 is whole, while 2.0 and 1e3 are reals even
    // though they have no fraction. 9223372036854775807 is the largest qint64;
    // 18446744073709551615 does not fit, so no getter takes it. A list is readable only if all its
    // elements are strings, which is true of the empty list.
    const std::vector<HandWritten> cases = {
        {"2", 2},
        {"-7", 2},
        {"9223372036854775807", 2},
        {"2.0", 3},
        {"1e3", 3},
        {"\"2\"", 0},
        {"false", 1},
        {"[]", 4},
        {"[\"a\", \"b\"]", 4},
        {"18446744073709551615", std::nullopt},
        {"[\"a\", 1]", std::nullopt},
        {"[null]", std::nullopt},
        {"{\"a\": 1}", std::nullopt},
        {"{}", std::nullopt},
        {"null", std::nullopt},
    };
    for (const HandWritten &c : cases) {
        SCOPED_TRACE(c.json);
        writeFile(path(), QByteArray("{\"k\": ") + c.json + "}");
        // Starts before the store opens, so lines logged while loading are collected too.
        toolkit::log::Capture log;
        PreferenceStore store(path());
        // A key whose value no getter can read, null included, still counts as present.
        EXPECT_TRUE(store.contains(QStringLiteral("k")));
        for (size_t getter = 0; getter < kGetterCount; ++getter) {
            SCOPED_TRACE(kGetterNames[getter]);
            // An empty optional equals no index, so for those cases all five getters have to
            // throw.
            if (c.getter == getter)
                EXPECT_NE(getWith(store, QStringLiteral("k"), getter), std::nullopt);
            else
                EXPECT_THROW((void)getWith(store, QStringLiteral("k"), getter), PreferenceTypeError);
        }
        const QStringList lines = log.lines();
        if (c.getter) {
            EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
        } else {
            // Exactly one line, although five reads have failed by now: the failed reads must not
            // add lines of their own.
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[Prefs] "))) << lines[0].toStdString();
            EXPECT_TRUE(lines[0].contains(QStringLiteral("\"k\""))) << lines[0].toStdString();
        }
    }
}

TEST_F(PreferenceStoreTest, KeepsKeyOrder)
{
    const QStringList order = {QStringLiteral("zebra"), QStringLiteral("apple"),
                               QStringLiteral("mango")};
    {
        PreferenceStore store(path());
        for (const QString &key : order)
            store.setString(key, key);
        store.setInt(QStringLiteral("apple"), 1); // overwriting keeps the place
        EXPECT_EQ(store.keys(), order);
    }
    // The key that changed from text to a whole number has to keep its place in the file as well.
    EXPECT_EQ(PreferenceStore(path()).keys(), order);

    writeFile(path(), R"({"b": 1, "c": 2, "a": 3})");
    EXPECT_EQ(PreferenceStore(path()).keys(),
              (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
}

TEST_F(PreferenceStoreTest, RemoveAndClearPersist)
{
    PreferenceStore store(path());
    store.setString(QStringLiteral("a"), QStringLiteral("1"));
    store.setBool(QStringLiteral("b"), true);
    store.setInt(QStringLiteral("c"), 3);

    store.remove(QStringLiteral("b"));
    // Removing a key that was never set is not an error.
    store.remove(QStringLiteral("never set"));
    EXPECT_FALSE(store.contains(QStringLiteral("b")));
    {
        // The first store is still open here, so the removal has to reach the file at once and not
        // when the store is destroyed.
        PreferenceStore reloaded(path());
        EXPECT_EQ(reloaded.keys(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
        EXPECT_EQ(reloaded.getBool(QStringLiteral("b")), std::nullopt);
    }

    store.clear();
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_TRUE(PreferenceStore(path()).keys().isEmpty());
    const auto onDisk = toolkit::json::tryParse(readFile(path()));
    ASSERT_TRUE(onDisk);
    // Clearing leaves an empty object in the file. A file with no bytes would not do, as the next
    // load would treat it as corrupt.
    EXPECT_EQ(*onDisk, toolkit::json::Json::object());
}

TEST_F(PreferenceStoreTest, MissingFileIsEmptyAndFolderIsCreatedOnWrite)
{
    const QString nested = m_dir.path() + QStringLiteral("/a/b/c/preferences.json");
    toolkit::log::Capture log;
    PreferenceStore store(nested);
    EXPECT_TRUE(store.keys().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nested)) << "opening alone must not create the file";
    // A missing file is the normal first start and is not worth a log line.
    EXPECT_TRUE(log.lines().isEmpty());

    store.setBool(QStringLiteral("on"), true);
    EXPECT_EQ(PreferenceStore(nested).getBool(QStringLiteral("on")), true);
}

// A file that is there but cannot be read must not become an empty store: its next write
// would replace what the user had.
TEST_F(PreferenceStoreTest, UnreadableFileFailsTheLoadAndIsLeftAlone)
{
    // A folder at the path exists but cannot be read as a file, whatever rights the process has.
    QDir(m_dir.path()).mkpath(QStringLiteral("folder.json"));
    EXPECT_THROW(PreferenceStore(m_dir.path() + QStringLiteral("/folder.json")),
                 toolkit::prefs::PreferenceReadError);

    writeFile(path(), R"({"kept": true})");
    QFile::setPermissions(path(), QFileDevice::WriteOwner);
    // A user who reads any file (root) cannot be shown an unreadable one.
    if (QFile file(path()); !file.open(QIODevice::ReadOnly))
        EXPECT_THROW(PreferenceStore store(path()), toolkit::prefs::PreferenceReadError);
    // Read permission has to come back before the last check, which shows that the failed load
    // left the content as it was.
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(PreferenceStore(path()).getBool(QStringLiteral("kept")), true);
}

// Values no getter reads stay in the file, unchanged and in place, when other keys are written.
TEST_F(PreferenceStoreTest, KeepsValuesOfUnsupportedTypesWhenRewriting)
{
    writeFile(path(), R"({
        "window": {"width": 800, "panes": [1, {"deep": null}]},
        "name": "old",
        "numbers": [1, 2.5],
        "nothing": null,
        "huge": 18446744073709551615
    })");
    {
        PreferenceStore store(path());
        // Adding one key and removing another makes the store rewrite the file around the values
        // it cannot read.
        store.setString(QStringLiteral("added"), QStringLiteral("new"));
        store.remove(QStringLiteral("name"));
        EXPECT_THROW((void)store.getInt(QStringLiteral("window")), PreferenceTypeError);
        EXPECT_THROW((void)store.getStringList(QStringLiteral("numbers")), PreferenceTypeError);
        EXPECT_THROW((void)store.getString(QStringLiteral("nothing")), PreferenceTypeError);
        EXPECT_THROW((void)store.getInt(QStringLiteral("huge")), PreferenceTypeError);
    }
    const auto onDisk = toolkit::json::tryParse(readFile(path()));
    ASSERT_TRUE(onDisk);
    const auto expected = toolkit::json::Json::parse(R"({
        "window": {"width": 800, "panes": [1, {"deep": null}]},
        "numbers": [1, 2.5],
        "nothing": null,
        "huge": 18446744073709551615,
        "added": "new"
    })");
    // Comparing the dumped text makes key order count: the removed key leaves no gap and the added
    // one comes last.
    EXPECT_EQ(toolkit::json::dump(*onDisk), toolkit::json::dump(expected));
}

// Makes every write to a file fail (EFBIG), whatever the rights of the process.
class WritesFail final {
public:
    // The signal is ignored first, because by default SIGXFSZ ends the process; once it is
    // ignored, a write past the limit returns an error instead. Only the soft limit drops to 0.
    // The hard limit stays, so the process may raise the soft one again.
    WritesFail()
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit none = m_old;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    // Undone in reverse: restoring the handler while the limit was still 0 would let a write end
    // the process.
    ~WritesFail()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(PreferenceStoreTest, FailedWriteChangesNeitherFileNorMemory)
{
    struct Operation {
        const char *name;
        std::function<void(PreferenceStore &)> run;
    };
    const std::vector<Operation> operations = {
        {"overwrite", [](PreferenceStore &s) { s.setString(QStringLiteral("a"), QStringLiteral("new")); }},
        {"change type", [](PreferenceStore &s) { s.setDouble(QStringLiteral("n"), 1.5); }},
        {"add", [](PreferenceStore &s) { s.setStringList(QStringLiteral("l"), {QStringLiteral("x")}); }},
        {"remove", [](PreferenceStore &s) { s.remove(QStringLiteral("a")); }},
        {"clear", [](PreferenceStore &s) { s.clear(); }},
    };
    for (const Operation &op : operations) {
        SCOPED_TRACE(op.name);
        // Removes what the previous operation left, so each one starts from the same two keys.
        QFile::remove(path());
        PreferenceStore store(path());
        store.setString(QStringLiteral("a"), QStringLiteral("old"));
        store.setInt(QStringLiteral("n"), 1);
        const QByteArray before = readFile(path());
        {
            // Kept to this one call, because the limit applies to every file the process writes.
            WritesFail failing;
            EXPECT_THROW(op.run(store), PreferenceWriteError);
        }
        EXPECT_EQ(readFile(path()), before);
        // A failed save must not leave a temporary file next to the real one.
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("preferences.json")});
        EXPECT_EQ(store.keys(), (QStringList{QStringLiteral("a"), QStringLiteral("n")}));
        EXPECT_EQ(store.getString(QStringLiteral("a")), QStringLiteral("old"));
        EXPECT_EQ(store.getInt(QStringLiteral("n")), 1);

        // The store still works once writing does.
        op.run(store);
        // The same operation now succeeds, and file and memory agree again: after "add" both list
        // a, n and l, after "clear" neither lists a key.
        EXPECT_EQ(PreferenceStore(path()).keys(), store.keys());
    }
}

TEST_F(PreferenceStoreTest, WriteIntoReadOnlyFolderThrows)
{
    PreferenceStore store(path());
    store.setString(QStringLiteral("a"), QStringLiteral("old"));
    const QByteArray before = readFile(path());

    QFile folder(dir());
    const auto rights = folder.permissions();
    // The folder can still be listed and entered, but nothing can be created in it. The file keeps
    // its own write permission, so the save fails only because it needs a new entry in the folder.
    ASSERT_TRUE(folder.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    // Gives the rights back however the test ends, including a skip or a failed ASSERT, so that
    // the temporary folder can be deleted. It holds a reference to folder and has to be destroyed
    // before it.
    struct Restore {
        QFile &folder;
        QFile::Permissions rights;
        ~Restore() { folder.setPermissions(rights); }
    } restore{folder, rights};

    // Tries a real write instead of checking the user, since permission bits alone do not show
    // what the process may do.
    QFile probe(dir() + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "this process may write into read-only folders (running as root?)";
    }
    EXPECT_THROW(store.setString(QStringLiteral("a"), QStringLiteral("new")), PreferenceWriteError);
    EXPECT_EQ(readFile(path()), before);
    EXPECT_EQ(store.getString(QStringLiteral("a")), QStringLiteral("old"));
}

TEST_F(PreferenceStoreTest, WriteThrowsWhenFolderCannotBeCreated)
{
    writeFile(m_dir.path() + QStringLiteral("/blocker"), "a file, not a folder");
    // Opening succeeds, because a path below a plain file counts as a missing file; the problem
    // appears only when the first write has to create the folder.
    PreferenceStore store(m_dir.path() + QStringLiteral("/blocker/preferences.json"));
    EXPECT_THROW(store.setBool(QStringLiteral("on"), true), PreferenceWriteError);
    // The key must not stay in memory when it could not be saved.
    EXPECT_FALSE(store.contains(QStringLiteral("on")));
}

// JSON cannot hold them; written, they would come back as null.
TEST_F(PreferenceStoreTest, RejectsNonFiniteReals)
{
    PreferenceStore store(path());
    store.setDouble(QStringLiteral("r"), 1.5);
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(store.setDouble(QStringLiteral("r"), bad), std::invalid_argument);
        // The earlier value has to survive each refused one, in memory here and in the file below.
        EXPECT_EQ(store.getDouble(QStringLiteral("r")), 1.5);
    }
    EXPECT_EQ(PreferenceStore(path()).getDouble(QStringLiteral("r")), 1.5);
}

TEST_F(PreferenceStoreTest, ConcurrentWritesAllLand)
{
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 25;
    PreferenceStore store(path());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&store, t] {
            // Each thread mixes writes with reads, so keys() and getInt() run while other threads
            // are changing the store.
            for (int i = 0; i < kKeysEach; ++i) {
                const QString key = QStringLiteral("t%1-%2").arg(t).arg(i);
                // The value is tied to its key, for example 3024 for t3-24, so a value stored
                // under the wrong key would show.
                store.setInt(key, t * 1000 + i);
                (void)store.keys();
                (void)store.getInt(key);
            }
        });
    for (std::thread &thread : threads)
        thread.join();

    PreferenceStore reloaded(path());
    // 4 threads with 25 keys each give 100; a save based on an outdated copy of the data would
    // lose some.
    EXPECT_EQ(reloaded.keys().size(), kThreads * kKeysEach);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeysEach; ++i)
            EXPECT_EQ(reloaded.getInt(QStringLiteral("t%1-%2").arg(t).arg(i)), t * 1000 + i);
}

class PreferenceStoreCorruptFileTest : public PreferenceStoreTest {
protected:
    QStringList keptFiles() const
    {
        // Matches by prefix only, so the tests do not depend on how the store makes the rest of
        // the name unique.
        return QDir(dir()).entryList({QStringLiteral("preferences.json.corrupt-*")}, QDir::Files,
                                     QDir::Name);
    }
};

TEST_F(PreferenceStoreCorruptFileTest, KeptAsideAndStoreStartsEmpty)
{
    // The first five do not parse. The last four are valid JSON but not an object, and the store
    // treats them the same way. The empty file is in the list as well: unlike a missing file, it
    // counts as corrupt.
    const std::vector<QByteArray> contents = {
        "{\"a\": 1",
        "",
        "not json",
        "{\"a\": 1} trailing",
        "{\"a\": \"\xff\"}",
        "[1, 2]",
        "\"text\"",
        "42",
        "null",
    };
    for (const QByteArray &bad : contents) {
        SCOPED_TRACE(bad.toStdString());
        // Clears the files kept in earlier rounds, so that exactly one is expected below.
        QDir(dir()).removeRecursively();
        writeFile(path(), bad);
        toolkit::log::Capture log;
        PreferenceStore store(path());

        EXPECT_TRUE(store.keys().isEmpty());
        // The bad file is moved, not copied, so nothing is left at the path until the next write.
        EXPECT_FALSE(QFileInfo::exists(path()));
        const QStringList kept = keptFiles();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readFile(dir() + QLatin1Char('/') + kept[0]), bad);
        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[Prefs] "))) << lines[0].toStdString();
        // The log line has to name the kept file, so that the user can find the old data.
        EXPECT_TRUE(lines[0].contains(kept[0])) << lines[0].toStdString();

        store.setString(QStringLiteral("fresh"), QStringLiteral("start"));
        EXPECT_EQ(PreferenceStore(path()).keys(), QStringList{QStringLiteral("fresh")});
        // Writing the new file must not touch the one kept aside.
        EXPECT_EQ(readFile(dir() + QLatin1Char('/') + kept[0]), bad);
    }
}

TEST_F(PreferenceStoreCorruptFileTest, NeverOverwritesAnEarlierKeptFile)
{
    const std::vector<QByteArray> contents = {"first {", "second {", "third {"};
    for (const QByteArray &bad : contents) {
        writeFile(path(), bad);
        // Opening the store is enough to move the file aside, which frees the path for the next
        // round.
        PreferenceStore store(path());
    }
    const QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 3) << kept.join(' ').toStdString();
    // Compared as a set, because the order of the kept names need not be the order in which they
    // were made; an overwritten file would leave one content missing.
    std::set<QByteArray> keptContents;
    for (const QString &name : kept)
        keptContents.insert(readFile(dir() + QLatin1Char('/') + name));
    EXPECT_EQ(keptContents, std::set<QByteArray>(contents.begin(), contents.end()));
}

// The first use happens on several threads at once.
TEST(PreferenceStoreInstanceTest, OneSharedStoreAtTheDefaultPath)
{
    // The vector has its full size before the threads start, and each thread writes only its own
    // element, so no lock is needed. The elements are read only after the joins.
    std::vector<PreferenceStore *> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &PreferenceStore::instance(); });
    for (std::thread &thread : threads)
        thread.join();
    // Every thread has to get the same address, and a later call has to return it too.
    for (PreferenceStore *store : seen)
        EXPECT_EQ(store, &PreferenceStore::instance());

    EXPECT_EQ(PreferenceStore::instance().path(),
              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                  + QStringLiteral("/preferences.json"));
}

} // namespace
