/*
 * Packs stretch files with klvpack and checks them in three ways: byte by byte, through klvpack's
 * own unpack, and through the program's LoadStretchLibrary and ExtractClip. A stored file is a
 * scrambled title of 64 bytes, a scrambled instruction block of 1024, a duration of 4 bytes at
 * 1088 and the clip from 1092 on. The tables of cases sit at the limits of these fields, and the
 * refusal tests go just past them and look for a message that names the option, with no output
 * left behind.
 */
#include "ClipExtraction.h"
#include "KlvpackRun.h"
#include "Settings.h"
#include "StretchLibrary.h"
#include "TestFolders.h"
#include "qpro32.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fills with blanks up to the size and cuts what is longer, so the result has exactly that size,
// as a stored field does.
QByteArray padded(QByteArray text, int size)
{
    text.append(QByteArray(qMax<qsizetype>(0, size - text.size()), ' '));
    return text.left(size);
}

// A repeatable pattern that shows up lost or shifted data. Adding i / 256 keeps blocks of 256
// bytes from being alike: byte 0 is 0, but byte 256 is 33536 + 1, whose low byte is 1.
QByteArray clipBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 256) & 0xFF);
    return bytes;
}

// The plain instruction block of a stored stretch file.
QByteArray plainBlock(const QByteArray& file)
{
    // The block is scrambled apart from the title, so it has to be cut out before it is decoded;
    // decoding the two together would give other bytes.
    QByteArray block = file.mid(64, 1024);
    Encrypt2(block, kDataPassword);
    return block;
}

using KlvpackStretchTest = KlvpackTest;

// One stretch to pack and what must be found in the file, in unpack's output and in the loaded
// record. The text appears both as given and as stored, because klvpack converts it to
// Windows-1252 and drops the line end at its close.
struct PackCase
{
    const char* name;
    QString title;              // as given on the command line
    QByteArray titleBytes;      // as stored
    QByteArray instructionFile; // the file's bytes
    QByteArray instructions;    // as stored, before padding
    QStringList pauseOptions;   // --pause1 ... --standing
    bool standing;
    // True when the end of the block holds pause values. A standing stretch without pauses has
    // none and is marked by its last character alone.
    bool attributes;
    int pause1, pause2, pauseSeconds;
    // A bar, three numbers right-aligned in 5 characters each, and Y or a blank for standing: 1 +
    // 3 * 5 + 1 = 17 characters.
    QByteArray attributeChars; // characters 1008 to 1024 of the plain block, when attributes
    int clipSize;
    // Needed for characters that Windows-1252 and Latin-1 place differently, such as the dash
    // stored as 96.
    QString shownInstructions = {}; // by unpack, when not the stored bytes read as Latin-1
};

TEST_F(KlvpackStretchTest, PackedFilesUnpackAndLoadWithTheirFields)
{
    // The longest text that leaves room for the attributes: 1024 - 17 = 1007.
    const QByteArray longText(1007, 'a');
    // The limits for the text are 1007 bytes with pauses, 1023 when just standing and 1024
    // otherwise. With the largest numbers the columns touch, as in 32767 followed by four blanks,
    // a 0 and 32767 again, so they can be told apart by position and not by blanks.
    const std::vector<PackCase> cases = {
        {"pauses, standing",
         QStringLiteral("Arm raise"),
         "Arm raise",
         "Raise both arms.\nHold.\n",
         "Raise both arms.\nHold.",
         {"--pause1", "120", "--pause2", "240", "--pause-seconds", "10", "--standing"},
         true,
         true,
         120,
         240,
         10,
         "|  120  240   10Y",
         10000},
        {"pause length only, sitting",
         QStringLiteral("Neck"),
         "Neck",
         "Tilt the head.",
         "Tilt the head.",
         {"--pause-seconds", "10"},
         false,
         true,
         0,
         0,
         10,
         "|    0    0   10 ",
         1},
        {"largest attribute numbers",
         QStringLiteral("Big"),
         "Big",
         "x",
         "x",
         {"--pause1", "32767", "--pause2", "0", "--pause-seconds", "32767"},
         false,
         true,
         32767,
         0,
         32767,
         "|32767    032767 ",
         0},
        {"standing without pauses",
         QStringLiteral("Squat"),
         "Squat",
         "Bend the knees.\r\n",
         "Bend the knees.",
         {"--standing"},
         true,
         false,
         0,
         0,
         0,
         {},
         4096},
        {"sitting without pauses",
         QStringLiteral("Wrist"),
         "Wrist",
         "Turn | the wrists.",
         "Turn | the wrists.",
         {},
         false,
         false,
         0,
         0,
         0,
         {},
         5000},
        {"Windows-1252 text",
         QString::fromUtf8("Schulter \u00fc \u20ac"),
         "Schulter \xfc \x80",
         "Kreisen \xe2\x80\x93 langsam.",
         "Kreisen \x96 langsam.",
         {},
         false,
         false,
         0,
         0,
         0,
         {},
         10,
         QString::fromUtf8("Kreisen \u2013 langsam.")},
        {"a file already in Windows-1252",
         QStringLiteral("Old"),
         "Old",
         "Caf\xe9",
         "Caf\xe9",
         {},
         false,
         false,
         0,
         0,
         0,
         {},
         10},
        {"longest title and text with pauses",
         QString(64, u'T'),
         QByteArray(64, 'T'),
         longText,
         longText,
         {"--pause1", "5", "--pause2", "6", "--pause-seconds", "7", "--standing"},
         true,
         true,
         5,
         6,
         7,
         "|    5    6    7Y",
         100},
        {"title of 64 two-byte characters",
         QString(64, QChar(0xE9)),
         QByteArray(64, '\xe9'),
         "x",
         "x",
         {},
         false,
         false,
         0,
         0,
         0,
         {},
         100},
        {"longest standing text",
         QStringLiteral("S"),
         "S",
         QByteArray(1023, 'b'),
         QByteArray(1023, 'b'),
         {"--standing"},
         true,
         false,
         0,
         0,
         0,
         {},
         100},
        {"longest sitting text",
         QStringLiteral("S"),
         "S",
         QByteArray(1024, 'c'),
         QByteArray(1024, 'c'),
         {},
         false,
         false,
         0,
         0,
         0,
         {},
         100},
    };
    int number = 0;
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each round its own file names, so a clip left from the round before cannot pass
        // for the new one.
        ++number;
        const QString instructions = writeInput(QStringLiteral("ins%1.txt").arg(number), c.instructionFile);
        const QByteArray clip = clipBytes(c.clipSize);
        const QString clipFile = writeInput(QStringLiteral("clip%1.avi").arg(number), clip);
        // A new folder for each case, so that loading it finds exactly one stretch.
        QTemporaryDir program;
        // The number 7 is not stored in the file; unpack and the program must both get it back
        // from the file name.
        const QString output = StretchFileName(program.path(), 7);
        const KlvpackRun pack =
            RunKlvpack(QStringList{QStringLiteral("stretch"), QStringLiteral("--title"), c.title,
                                   QStringLiteral("--instructions"), instructions,
                                   QStringLiteral("--duration"), QStringLiteral("45")} +
                       c.pauseOptions +
                       QStringList{QStringLiteral("--clip"), clipFile, QStringLiteral("--output"), output});
        ASSERT_EQ(pack.exitCode, 0) << pack.err.constData();

        // The stored bytes.
        const QByteArray file = ReadFileBytes(output);
        // 64 + 1024 + 4 = 1092 bytes come before the clip, so a clip of 0 bytes gives the smallest
        // file.
        ASSERT_EQ(file.size(), 1092 + c.clipSize);
        QByteArray title = file.left(64);
        Encrypt2(title, kDataPassword);
        EXPECT_EQ(title, padded(c.titleBytes, 64));
        const QByteArray block = plainBlock(file);
        if (c.attributes) {
            // Index 1007 is character 1008, where the bar stands. The text before it is filled
            // with blanks, so the bar keeps its place however short the text is.
            EXPECT_EQ(block.mid(1007), c.attributeChars);
            EXPECT_EQ(block.left(1007), padded(c.instructions, 1007));
        } else {
            // The last character is left out here because a standing stretch has its mark there,
            // not text.
            EXPECT_EQ(block.left(1023), padded(c.instructions, 1024).left(1023));
            // When sitting, this place belongs to the text: 'c' for the text of 1024 bytes, a
            // blank for shorter ones.
            EXPECT_EQ(block.at(1023), c.standing ? 'Y' : padded(c.instructions, 1024).at(1023));
        }
        EXPECT_EQ(CVL(file.mid(1088, 4)), 45);
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of clip bytes.
        EXPECT_TRUE(file.mid(1092) == clip);

        // What unpack shows, and the clip it writes out.
        const QString clipOut = path(QStringLiteral("out%1.avi").arg(number));
        const KlvpackRun unpack =
            RunKlvpack({QStringLiteral("unpack"), output, QStringLiteral("--clip-out"), clipOut});
        ASSERT_EQ(unpack.exitCode, 0) << unpack.err.constData();
        const UnpackedStretch shown = ParseUnpackedStretch(unpack.out);
        EXPECT_EQ(shown.fields.value(QStringLiteral("kind")), QStringLiteral("stretch"));
        EXPECT_EQ(shown.fields.value(QStringLiteral("number")), QStringLiteral("7"));
        // The title comes back without its padding and in UTF-8, equal to what was given on the
        // command line.
        EXPECT_EQ(shown.fields.value(QStringLiteral("title")), c.title);
        EXPECT_EQ(shown.fields.value(QStringLiteral("duration")), QStringLiteral("45"));
        EXPECT_EQ(shown.fields.value(QStringLiteral("standing")), c.standing ? QStringLiteral("yes") : "no");
        EXPECT_EQ(shown.fields.value(QStringLiteral("attributes")),
                  c.attributes ? QStringLiteral("yes") : "no");
        EXPECT_EQ(shown.fields.value(QStringLiteral("pause1")), QString::number(c.pause1));
        EXPECT_EQ(shown.fields.value(QStringLiteral("pause2")), QString::number(c.pause2));
        EXPECT_EQ(shown.fields.value(QStringLiteral("pause-seconds")), QString::number(c.pauseSeconds));
        EXPECT_EQ(shown.fields.value(QStringLiteral("clip-bytes")), QString::number(c.clipSize));
        // A case that leaves the field out has a null string, and the stored bytes are then read
        // as Latin-1.
        EXPECT_EQ(shown.instructions,
                  c.shownInstructions.isNull() ? QString::fromLatin1(c.instructions) : c.shownInstructions);
        EXPECT_TRUE(ReadFileBytes(clipOut) == clip);

        // What the program reads.
        Settings settings;
        StretchTable table;
        // The result is the number of stretches loaded. The record is found at its place in the
        // table, 1, and not under its number, 7.
        ASSERT_EQ(LoadStretchLibrary(program.path(), table, settings, {}), 1);
        const StretchRecord& s = table[1];
        EXPECT_EQ(s.Number, 7);
        EXPECT_EQ(s.Title, padded(c.titleBytes, 64));
        // The loaded text is blank where the file holds the attributes or the standing mark, so
        // neither of them can show up among the instructions.
        EXPECT_EQ(s.Instructions, padded(c.instructions, 1024));
        EXPECT_EQ(s.Duration, 45);
        EXPECT_EQ(s.Standing, c.standing);
        EXPECT_EQ(s.PauseFrame1, c.pause1);
        EXPECT_EQ(s.PauseFrame2, c.pause2);
        EXPECT_EQ(s.PauseSeconds, c.pauseSeconds);
        // With no attributes in the file both values are 0.
        EXPECT_EQ(s.DefaultPauseSeconds, c.pauseSeconds);
        const QString extracted = ExtractClip(s.Path);
        // A path is expected even for the case whose clip has 0 bytes.
        ASSERT_FALSE(extracted.isEmpty());
        EXPECT_TRUE(ReadFileBytes(extracted) == clip);
        // The extracted clip is a file outside the folders this test cleans up by itself, so it is
        // removed by hand.
        QFile::remove(extracted);
    }
}

// One change to a valid command line that must make klvpack refuse it. The words in expected are
// looked for one by one, so the rest of the message may be worded freely.
struct RefusalCase
{
    const char* name;
    QMap<QString, QString> overrides; // options of the valid base given another value
    QStringList extra;                // further arguments
    QByteArray instructionFile;       // the file's bytes, when not the default
    QStringList expected;             // in the message
};

TEST_F(KlvpackStretchTest, InputThatDoesNotFitIsRefusedWithoutOutput)
{
    // The bar is character 1003 here. The text is shorter than the 1007 bytes allowed with pauses,
    // so it is refused for the bar and not for its length.
    const QByteArray bar1003 = QByteArray(1002, 'a') + '|';
    // The bar is character 1008, just where the attributes begin, so a stretch packed without
    // pauses would seem to have some.
    const QByteArray bar1008 = QByteArray(1007, 'a') + '|';
    const QString title = QStringLiteral("--title");
    const QString duration = QStringLiteral("--duration");
    // Most values lie one step past a limit, such as 65 characters for a title of 64 or 32768 for
    // a pause of at most 32767. A text of 1023 letters and a Y has the permitted length, but its
    // last character would mark the stretch as standing.
    const std::vector<RefusalCase> cases = {
        {"title too long", {{title, QString(65, u'x')}}, {}, {}, {"--title", "64"}},
        {"title of 65 one-byte accented letters",
         {{title, QString(65, QChar(0xE9))}},
         {},
         {},
         {"--title", "64"}},
        {"title outside Windows-1252",
         {{title, QString::fromUtf8("\u4e2d")}},
         {},
         {},
         {"--title", "Windows-1252"}},
        {"text too long with pauses",
         {},
         {"--pause1", "1"},
         QByteArray(1008, 'a'),
         {"--instructions", "1007"}},
        {"text too long for standing", {}, {"--standing"}, QByteArray(1024, 'a'), {"--instructions", "1023"}},
        {"text too long", {}, {}, QByteArray(1025, 'a'), {"--instructions", "1024"}},
        {"a final Y would read as standing", {}, {}, QByteArray(1023, 'a') + 'Y', {"--instructions", "1023"}},
        {"a bar that would hide the pauses",
         {},
         {"--pause-seconds", "5"},
         bar1003,
         {"--instructions", "1007"}},
        {"a bar that would read as pauses", {}, {}, bar1008, {"--instructions", "1008"}},
        {"text outside Windows-1252", {}, {}, QByteArray("\xe4\xb8\xad"), {"--instructions", "Windows-1252"}},
        {"duration 0", {{duration, "0"}}, {}, {}, {"--duration", "2147483647"}},
        {"negative duration", {{duration, "-5"}}, {}, {}, {"--duration", "2147483647"}},
        {"duration beyond 32 bits", {{duration, "2147483648"}}, {}, {}, {"--duration", "2147483647"}},
        {"duration not a number", {{duration, "ten"}}, {}, {}, {"--duration", "2147483647"}},
        {"pause frame too large", {}, {"--pause1", "100000"}, {}, {"--pause1", "32767"}},
        {"pause frame beyond 16 bits", {}, {"--pause2", "32768"}, {}, {"--pause2", "32767"}},
        {"negative pause frame", {}, {"--pause2", "-1"}, {}, {"--pause2", "32767"}},
        {"pause length too large", {}, {"--pause-seconds", "99999"}, {}, {"--pause-seconds", "32767"}},
        {"missing clip", {{"--clip", "/nonexistent/clip.avi"}}, {}, {}, {"--clip", "/nonexistent/clip.avi"}},
        {"missing instructions", {{"--instructions", "/nonexistent/ins.txt"}}, {}, {}, {"--instructions"}},
        {"unknown option", {}, {"--colour", "red"}, {}, {"colour"}},
        {"an option twice", {}, {"--duration", "5"}, {}, {"--duration", "more than once"}},
        {"a stray argument", {}, {"extra.txt"}, {}, {"extra.txt"}},
    };
    const QString clip = writeInput(QStringLiteral("clip.avi"), clipBytes(100));
    const QString output = path(QStringLiteral("KELVRA01.dat"));
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for every case under the same name, with a short valid text unless the
        // case brings its own.
        const QString instructions = writeInput(QStringLiteral("ins.txt"),
                                                c.instructionFile.isEmpty() ? "Stretch." : c.instructionFile);
        QMap<QString, QString> options = {{QStringLiteral("--title"), QStringLiteral("T")},
                                          {QStringLiteral("--instructions"), instructions},
                                          {QStringLiteral("--duration"), QStringLiteral("30")},
                                          {QStringLiteral("--clip"), clip},
                                          {QStringLiteral("--output"), output}};
        // Replaces the values of options that are already in the map, so an override does not turn
        // into a repeated option.
        options.insert(c.overrides);
        QStringList args{QStringLiteral("stretch")};
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            args << it.key() << it.value();
        // Added behind the map's entries, since a map cannot hold a key twice: this is how the
        // second --duration gets onto the command line.
        args << c.extra;
        const KlvpackRun run = RunKlvpack(args);
        EXPECT_NE(run.exitCode, 0);
        // A crash or a run past the time limit also gives a code other than 0, namely -1, and must
        // not count as a refusal.
        EXPECT_NE(run.exitCode, -1) << run.err.constData();
        for (const QString& word : c.expected)
            EXPECT_TRUE(QString::fromUtf8(run.err).contains(word))
                << qPrintable(word) << " in " << run.err.constData();
        EXPECT_FALSE(QFileInfo::exists(output));
        // The two files are ins.txt and clip.avi, both written by the test itself.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 2) << "no temporary output left";
    }
}

TEST_F(KlvpackStretchTest, EveryRequiredOptionIsNamedWhenMissing)
{
    const QString instructions = writeInput(QStringLiteral("ins.txt"), "Stretch.");
    const QString clip = writeInput(QStringLiteral("clip.avi"), clipBytes(10));
    const QString output = path(QStringLiteral("KELVRA01.dat"));
    // Names stand at even places, each followed by its value, which is why the loops below go in
    // steps of 2.
    const QStringList full = {"--title", "T",  "--instructions", instructions, "--duration", "30",
                              "--clip",  clip, "--output",       output};
    // Leaves out one pair in each round, five rounds in all. The others stay valid, so the missing
    // option is the only thing left to complain about.
    for (qsizetype drop = 0; drop < full.size(); drop += 2) {
        QStringList args{QStringLiteral("stretch")};
        for (qsizetype i = 0; i < full.size(); i += 2) {
            if (i != drop)
                args << full[i] << full[i + 1];
        }
        const KlvpackRun run = RunKlvpack(args);
        EXPECT_NE(run.exitCode, 0) << qPrintable(full[drop]);
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(full[drop] + QStringLiteral(" is required")))
            << run.err.constData();
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

TEST_F(KlvpackStretchTest, UnpackRefusesWhatIsNoStretchFile)
{
    // One byte short of the 1092 that come before the clip. The name already tells the kind, so
    // the length is what gets refused.
    const QString shortFile = writeInput(QStringLiteral("KELVRA02.dat"), QByteArray(1091, 'x'));
    KlvpackRun run = RunKlvpack({QStringLiteral("unpack"), shortFile});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("1092")) << run.err.constData();

    // Another name needs the kind.
    const QString other = writeInput(QStringLiteral("neck.bin"), QByteArray(1092, 'x'));
    run = RunKlvpack({QStringLiteral("unpack"), other});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("--kind")) << run.err.constData();
    run = RunKlvpack({QStringLiteral("unpack"), other, QStringLiteral("--kind"), QStringLiteral("stretch")});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // No bytes are left for a clip, and that is shown as 0 rather than treated as an error.
    EXPECT_TRUE(run.out.contains("clip-bytes: 0\n")) << run.out.constData();
    EXPECT_FALSE(run.out.contains("number:")) << "only a KELVRAnn name gives a number";
}

} // namespace
