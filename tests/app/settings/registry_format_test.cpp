/*
 * Checks the text format of registry exports in both directions: parsing bytes into a tree of keys
 * and values, and formatting a tree back into bytes. Samples are parsed and looked up, and several
 * tests then format the tree and parse it again to show that nothing is lost or drifts. One test
 * goes through RegistryStore instead, to show how its typed reads treat values from a regedit
 * file. Lines that cannot be parsed travel with the tree as raw text, so that a save does not drop
 * them.
 */
#include "RegistryFileFormat.h"
#include "RegistryStore.h"
#include "TestFolders.h"

#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An export as regedit writes it: UTF-16LE with a byte-order mark, CRLF
// lines, binary data wrapped onto continuation lines.
QByteArray regeditExport()
{
    QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Veltrix\\Kelvara]\r\n"
        "\"Interval\"=dword:0000002d\r\n"
        "\"SoundDirectory\"=\"C:\\\\Music\\\\\\\"Calm\\\"\"\r\n"
        "\"BirdSongsDirectory\"=\"  D:\\\\Birds  \"\r\n"
        "\"Block\"=hex:20,20,00,41,00,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,\\\r\n"
        "  20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,\\\r\n"
        "  20,20,20,20,20,20,20,20,20,20,20,20,20,20,20,42\r\n"
        "\"LogFile\"=hex(2):25,00,55,00,53,00,45,00,52,00,25,00,00,00\r\n"
        "\"Signed\"=dword:ffffffff\r\n"
        "@=\"default\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Veltrix\\Other]\r\n"
        "\"Name\"=\"Caf\u00e9 \u20ac\"\r\n"
        "\r\n");
    // The encoder writes no byte-order mark by default, so the two bytes FF FE are put in front by
    // hand.
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
}

TEST(RegistryFileFormat, ReadsARegeditExport)
{
    RegistryParseError error;
    const auto tree = ParseRegistryFile(regeditExport(), &error);
    ASSERT_TRUE(tree) << error.line << ": " << error.reason.toStdString();
    // Only keys with a header line of their own are counted; the parents Software and Veltrix are
    // not, although keyExists finds them below.
    ASSERT_EQ(tree->keys().size(), 2);
    // The path is given in lower case on purpose: key lookup ignores case, as does the value
    // lookup for INTERVAL.
    const RegistryKeyData* key =
        tree->findKey(QStringLiteral("hkey_current_user\\software\\veltrix\\kelvara"));
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->values().size(), 7);

    const RegistryValue* interval = FindRegistryValue(*key, QStringLiteral("INTERVAL"));
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->type, REG_DWORD);
    // The digits 0000002d are stored as little-endian bytes, lowest first. The explicit length is
    // needed because the literal contains nulls.
    EXPECT_EQ(interval->data, QByteArray("\x2d\0\0\0", 4));

    const RegistryValue* sounds = FindRegistryValue(*key, QStringLiteral("SoundDirectory"));
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(TextOfRegistryData(sounds->data), QStringLiteral("C:\\Music\\\"Calm\""));

    const RegistryValue* block = FindRegistryValue(*key, QStringLiteral("Block"));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->type, REG_BINARY);
    ASSERT_EQ(block->data.size(), 64);
    // The nulls within the block must survive, hence the length of 5. The size of 64 and the final
    // B show that the continuation lines were joined without losing a byte.
    EXPECT_EQ(block->data.left(5), QByteArray("  \0A\0", 5));
    EXPECT_EQ(block->data.back(), 'B');

    const RegistryValue* log = FindRegistryValue(*key, QStringLiteral("LogFile"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->type, REG_EXPAND_SZ);
    // The data is UTF-16LE, two bytes for each character, and the terminating null it ends with is
    // not part of the text returned.
    EXPECT_EQ(TextOfRegistryData(log->data), QStringLiteral("%USER%"));

    // The @ line sets the key's unnamed value, which is looked up with an empty name.
    const RegistryValue* unnamed = FindRegistryValue(*key, QString());
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(TextOfRegistryData(unnamed->data), QStringLiteral("default"));

    const RegistryKeyData* other =
        tree->findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Veltrix\\Other"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(TextOfRegistryData(FindRegistryValue(*other, QStringLiteral("Name"))->data),
              QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_TRUE(tree->keyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\Veltrix")));
    // A parent has to match up to a whole path component: Veltrix counts as present, while Velt is
    // merely the start of its name.
    EXPECT_FALSE(tree->keyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\Velt")));
}

TEST(RegistryFileFormat, RegeditExportThroughTheStoreFollowsTheTypeRules)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Kelvara.reg"));
    ASSERT_TRUE(WriteFileBytes(file, regeditExport()));
    RegistryStore store(file);
    const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Veltrix\\Kelvara"));
    ASSERT_NE(key, 0u);
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("Interval"), 30), 45);
    // ReadNumber gives a signed 32-bit number, so ffffffff comes back as -1.
    EXPECT_EQ(store.ReadNumber(key, QStringLiteral("Signed"), 0), -1);
    // The value has two spaces on either side in the file; ReadString returns it without them.
    EXPECT_EQ(store.ReadString(key, QStringLiteral("BirdSongsDirectory"), QString()),
              QStringLiteral("D:\\Birds"));
    // An expandable text is another type than a text: the default.
    EXPECT_EQ(store.ReadString(key, QStringLiteral("LogFile"), QStringLiteral("none")),
              QStringLiteral("none"));
    // A value of another type yields the default but is not an error, so callers cannot tell the
    // mismatch from LastRegistryError.
    EXPECT_EQ(store.LastRegistryError(), RegistryResult::Success);
    EXPECT_EQ(store.ReadBinary(key, QStringLiteral("Block")).size(), 64);
    EXPECT_EQ(store.CloseKey(key), RegistryResult::Success);
    // Only read: the file is left exactly as regedit wrote it.
    EXPECT_EQ(ReadFileBytes(file), regeditExport());
}

TEST(RegistryFileFormat, OlderExportsAndRemovals)
{
    // In the REGEDIT4 form, hex(2) holds one byte for each character, so 25,41,25,00 is %A%, where
    // the newer form needs two. The sample also uses bare LF line ends and a dword with a single
    // digit. Entries apply in order: "Gone"=- removes the value set one line earlier, and the last
    // header removes B together with its subkey C.
    const QByteArray text = "REGEDIT4\n\n"
                            "[HKEY_CURRENT_USER\\Software\\A]\n"
                            "\"Path\"=hex(2):25,41,25,00\n"
                            "\"Gone\"=dword:00000001\n"
                            "\"Gone\"=-\n"
                            "; a comment\n"
                            "[HKEY_CURRENT_USER\\Software\\B\\C]\n"
                            "\"X\"=dword:1\n"
                            "[-HKEY_CURRENT_USER\\Software\\B]\n";
    const auto tree = ParseRegistryFile(text);
    ASSERT_TRUE(tree);
    const RegistryKeyData* a = tree->findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\A"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->values().size(), 1);
    EXPECT_EQ(a->values()[0].type, REG_EXPAND_SZ);
    EXPECT_EQ(TextOfRegistryData(a->values()[0].data), QStringLiteral("%A%"));
    EXPECT_FALSE(tree->keyExists(QStringLiteral("HKEY_CURRENT_USER\\Software\\B")));
}

TEST(RegistryFileFormat, RefusesOnlyAFileThatIsNoRegistryExport)
{
    // Plain text, a good key without the header line, and binary data. The last literal is split
    // after \x7f because E is a hex digit and would otherwise be taken into the escape.
    for (const char* text : {"hello\n", "[HKEY_CURRENT_USER\\A]\n\"A\"=dword:1\n",
                             "\x7f"
                             "ELF\x02\x01"}) {
        SCOPED_TRACE(text);
        RegistryParseError error;
        EXPECT_FALSE(ParseRegistryFile(text, &error));
        EXPECT_EQ(error.line, 1);
    }
    EXPECT_TRUE(ParseRegistryFile("")) << "an empty file holds no keys";
}

// Each case: a line the parser cannot take, where it stands among good
// ones. The good values are read, the bad line is skipped and kept where
// a save writes it back, and what is written reads back the same.
TEST(RegistryFileFormat, SkipsWhatItCannotReadAndKeepsIt)
{
    const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\A");
    // A bad value line costs just itself, including its continuation lines. A bad key line takes
    // everything below it along, since those values belong to a key that cannot be named: the
    // header, "X" and "After" make 3 lines. In the case that ends in a backslash, the next line is
    // not swallowed as a continuation, so "After" is still read.
    const struct
    {
        const char* bad;    // lines put between "Before" and "After" of key A
        int lineCount;      // how many lines the skipped place spans
        const char* reason; // part of the reason given
        bool keepsAfter;    // "After" is still read (not part of a key that cannot be read)
    } cases[] = {
        {"\"Interval\"=dword:zzzz", 1, "dword", true},
        {"\"A\"=dword:123456789", 1, "dword", true},
        {"\"A\"=hex:1,2g", 1, "hex bytes", true},
        {"\"A\"=hex:1,2g,\\\n  20,20", 2, "hex bytes", true},
        {"\"A\"=hex:01,\\", 1, "hex bytes", true},
        {"\"A\"=\"open", 1, "text value", true},
        {"\"A\"=qword:1", 1, "unknown value data", true},
        {"A=1", 1, "unknown line", true},
        {"\"A\" 1", 1, "'='", true},
        {"\"Line\\nBreak\"=dword:1", 1, "line break", true},
        {"\"Carriage\\rReturn\"=\"x\"", 1, "line break", true},
        {"\"Null\\0\"=dword:1", 1, "null", true},
        {"[HKEY_CURRENT_USER\\B\n\"X\"=dword:1", 3, "key line", false},
        {"[Software\\B]\n\"X\"=dword:1", 3, "registry roots", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bad);
        const QByteArray text =
            QByteArray("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n"
                       "\"Before\"=dword:00000001\r\n") +
            QByteArray(c.bad).replace("\n", "\r\n") + "\r\n\"After\"=dword:00000002\r\n";
        QList<RegistryParseError> skipped;
        const auto tree = ParseRegistryFile(text, nullptr, &skipped);
        ASSERT_TRUE(tree);
        ASSERT_EQ(skipped.size(), 1);
        EXPECT_EQ(skipped[0].line, 5) << "the line after \"Before\"";
        EXPECT_EQ(skipped[0].lineCount, c.lineCount);
        EXPECT_TRUE(skipped[0].reason.contains(QLatin1String(c.reason))) << skipped[0].reason.toStdString();
        const RegistryKeyData* key = tree->findKey(kKey);
        ASSERT_NE(key, nullptr);
        ASSERT_NE(FindRegistryValue(*key, QStringLiteral("Before")), nullptr);
        EXPECT_EQ(FindRegistryValue(*key, QStringLiteral("After")) != nullptr, c.keepsAfter);
        // Unread lines are kept without their carriage returns, and "After" is among them when its
        // key could not be read.
        EXPECT_EQ(key->unreadLines.join(QLatin1Char('\n')).toUtf8(),
                  c.keepsAfter ? QByteArray(c.bad) : QByteArray(c.bad) + "\n\"After\"=dword:00000002");

        // Written again (with a new value added), the lines stand unchanged
        // and read back the same.
        RegistryTree changed = *tree;
        // Changing a copy leaves the parsed tree as it was. The new value makes this a real edit,
        // so the raw lines have to hold their place beside values that are formatted afresh.
        SetRegistryValue(*changed.findKey(kKey), {QStringLiteral("New"), REG_DWORD, QByteArray(4, '\0')});
        const QByteArray written = FormatRegistryFile(changed);
        EXPECT_TRUE(written.contains(QByteArray(c.bad).replace("\n", "\r\n") + "\r\n"))
            << written.constData();
        QList<RegistryParseError> again;
        const auto back = ParseRegistryFile(written, nullptr, &again);
        ASSERT_TRUE(back);
        // The bad place must still count as one: neither split into several nor merged with the
        // value written next to it.
        EXPECT_EQ(again.size(), 1);
        const RegistryKeyData* backKey = back->findKey(kKey);
        ASSERT_NE(backKey, nullptr);
        EXPECT_EQ(backKey->unreadLines, changed.findKey(kKey)->unreadLines);
        EXPECT_NE(FindRegistryValue(*backKey, QStringLiteral("New")), nullptr);
        // Formatting what was just parsed gives the same bytes, so repeated saves do not shift or
        // multiply the kept lines.
        EXPECT_EQ(FormatRegistryFile(*back), written);
    }
}

TEST(RegistryFileFormat, LinesOutsideAnyKeyAreKeptBeforeTheKeys)
{
    const QByteArray text = "Windows Registry Editor Version 5.00\n\n"
                            "\"Stray\"=dword:1\n"
                            "[HKEY_CURRENT_USER\\A]\n\"A\"=dword:1\n"
                            "[-HKEY_CURRENT_USER\\B]\n\"Orphan\"=dword:2\n";
    QList<RegistryParseError> skipped;
    const auto tree = ParseRegistryFile(text, nullptr, &skipped);
    ASSERT_TRUE(tree);
    ASSERT_EQ(skipped.size(), 2);
    EXPECT_EQ(skipped[0].line, 3);
    EXPECT_EQ(skipped[1].line, 7);
    EXPECT_EQ(tree->unreadLines, QStringList({"\"Stray\"=dword:1", "\"Orphan\"=dword:2"}));
    // Both lines move up behind the file header in their original order. If "Orphan" were written
    // after [HKEY_CURRENT_USER\A], the next parse would make it a value of that key.
    const QByteArray written = FormatRegistryFile(*tree);
    EXPECT_TRUE(written.startsWith("Windows Registry Editor Version 5.00\r\n\r\n\"Stray\"=dword:1\r\n"
                                   "\"Orphan\"=dword:2\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n"))
        << written.constData();
    const auto back = ParseRegistryFile(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->unreadLines, tree->unreadLines);
    EXPECT_EQ(FormatRegistryFile(*back), written);
}

TEST(RegistryFileFormat, WritesWhatItReadsBack)
{
    RegistryTree tree;
    RegistryKeyData& key = tree.ensureKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Veltrix\\Kelvara"));
    QByteArray block;
    // Bytes 0 to 199 include nulls and values above 127, and are far too many for one line, so the
    // wrapping is exercised too.
    for (int i = 0; i < 200; ++i)
        block.append(static_cast<char>(i));
    SetRegistryValue(key, {QStringLiteral("Block"), REG_BINARY, block});
    SetRegistryValue(key, {QStringLiteral("Empty"), REG_BINARY, {}});
    SetRegistryValue(key,
                     {QStringLiteral("Quote\"d\\"), REG_SZ, RegistryTextData(QStringLiteral("a\\b\"c"))});
    // A quoted text has to fit on one line, so a text with a line break is written as hex(1), its
    // type number with the raw bytes.
    SetRegistryValue(key, {QStringLiteral("Lines"), REG_SZ, RegistryTextData(QStringLiteral("one\r\ntwo"))});
    // Lowest byte first, 01 02 03 84 is written as dword:84030201; the top bit is set, so a slip
    // in sign handling would show.
    SetRegistryValue(key, {QStringLiteral("Number"), REG_DWORD, QByteArray("\x01\x02\x03\x84", 4)});
    // The dword form stands for four bytes. One byte is therefore written as hex(4), which keeps
    // both the type and the odd length.
    SetRegistryValue(key, {QStringLiteral("Short"), REG_DWORD, QByteArray("\x01", 1)});
    SetRegistryValue(key, {QStringLiteral("Expand"), REG_EXPAND_SZ, RegistryTextData(QStringLiteral("%X%"))});
    SetRegistryValue(key, {QString(), REG_SZ, RegistryTextData(QStringLiteral("\u00e9\u20ac"))});

    const QByteArray bytes = FormatRegistryFile(tree);
    EXPECT_TRUE(bytes.startsWith("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software"));
    EXPECT_TRUE(bytes.contains("\"Number\"=dword:84030201\r\n"));
    EXPECT_TRUE(bytes.contains("\"Quote\\\"d\\\\\"=\"a\\\\b\\\"c\"\r\n"));
    EXPECT_TRUE(bytes.contains("\"Lines\"=hex(1):"));
    EXPECT_TRUE(bytes.contains("\"Short\"=hex(4):01\r\n"));
    EXPECT_TRUE(bytes.contains("\"Empty\"=hex:\r\n"));
    // Splitting at the line feed leaves the carriage return on each line, so 81 allows 80 visible
    // characters.
    for (const QByteArray& line : bytes.split('\n'))
        EXPECT_LE(line.size(), 81) << line.constData();

    const auto back = ParseRegistryFile(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->keys().size(), 1);
    const RegistryKeyData& read = back->keys()[0];
    ASSERT_EQ(read.values().size(), key.values().size());
    // Values are compared by position, so their order has to survive the round trip along with
    // name, type and data.
    for (qsizetype i = 0; i < key.values().size(); ++i) {
        SCOPED_TRACE(key.values()[i].name.toStdString());
        EXPECT_EQ(read.values()[i].name, key.values()[i].name);
        EXPECT_EQ(read.values()[i].type, key.values()[i].type);
        EXPECT_EQ(read.values()[i].data, key.values()[i].data);
    }
}

} // namespace
