/*
 * Runs the built klvpack on distribution data files and language files and checks the bytes it
 * stores, the text it shows again and the messages it refuses bad input with. A typical test
 * writes its input into the fixture's folder, packs it, decodes the result in the test itself with
 * Encrypt2 or DecodeLanguageFile, and then lets klvpack unpack it. Decoding independently matters,
 * since a mistake made alike in packing and unpacking would cancel out in a plain round trip.
 */
#include "KlvpackRun.h"
#include "LanguageFileFormat.h"
#include "TestFolders.h"
#include "qpro32.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using KlvpackDataTest = KlvpackTest;

// The plain records of a distribution data file.
QList<QByteArray> plainRecords(const QByteArray& file)
{
    QList<QByteArray> records;
    // Only whole records count: a file of 700 bytes gives 10 records and the last 60 bytes are
    // left out.
    for (qsizetype at = 0; at + 64 <= file.size(); at += 64) {
        QByteArray record = file.mid(at, 64);
        // The same call scrambles and restores, and it starts afresh for each record, so records
        // must be passed one at a time and not as one long block.
        Encrypt2(record, kDataPassword);
        records << record;
    }
    return records;
}

// Covers a full file of 64 lines, with an empty line, leading blanks, a line that fills its record
// and a non-ASCII letter among them.
TEST_F(KlvpackDataTest, DistributionLinesBecomeScrambledRecordsAndShowAgain)
{
    QList<QByteArray> lines;
    for (int k = 0; k < 64; ++k)
        lines << "Record " + QByteArray::number(k);
    lines[0] = "Veltrix Publishing";
    lines[4] = "";
    lines[13] = "45";
    lines[31] = "  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19";
    lines[35] = "NO";
    // Exactly the record size, so this line gets no padding at all.
    lines[40] = QByteArray(64, 'z');
    lines[41] = "M\xc3\xbcller"; // UTF-8 in the input file
    // The line end after the last line must not count as the start of a 65th line, which would be
    // refused.
    const QString input = writeInput(QStringLiteral("lines.txt"), lines.join("\r\n") + "\r\n");
    const QString output = path(QStringLiteral("KELVARA.DAT"));

    const KlvpackRun pack = RunKlvpack({QStringLiteral("dat"), input, output});
    ASSERT_EQ(pack.exitCode, 0) << pack.err.constData();
    const QByteArray file = ReadFileBytes(output);
    // An ASSERT, because the loop below reads records 0 to 63 by index.
    ASSERT_EQ(file.size(), 64 * 64);
    const QList<QByteArray> records = plainRecords(file);
    for (int k = 0; k < 64; ++k) {
        const QByteArray expected = k == 41 ? QByteArray("M\xfcller") : lines[k];
        EXPECT_EQ(records[k], expected + QByteArray(64 - expected.size(), ' ')) << k;
    }
    // Stored scrambled, record by record (each was read back on its own above).
    EXPECT_NE(file.mid(0, 64), records[0]);

    const KlvpackRun unpack = RunKlvpack({QStringLiteral("unpack"), output});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err.constData();
    QByteArray expectedOut = lines.join('\n') + '\n';
    EXPECT_EQ(unpack.out, expectedOut);
}

// A short input gives a short file, without filling up to 64 records, and the last line counts
// even when nothing ends it.
TEST_F(KlvpackDataTest, FewerLinesAndNoFinalLineEnd)
{
    const QString input = writeInput(QStringLiteral("lines.txt"), "one\ntwo");
    const QString output = path(QStringLiteral("KELVARA.DAT"));
    ASSERT_EQ(RunKlvpack({QStringLiteral("dat"), input, output}).exitCode, 0);
    const QList<QByteArray> records = plainRecords(ReadFileBytes(output));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1], "two" + QByteArray(61, ' '));
}

// Covers one line too many, one byte too many and a character that cannot be stored. Each refusal
// has to name its cause and leave the folder as it was.
TEST_F(KlvpackDataTest, DistributionInputThatDoesNotFitIsRefused)
{
    QList<QByteArray> tooMany;
    for (int k = 0; k < 65; ++k)
        tooMany << "line";
    const std::vector<std::tuple<const char*, QByteArray, QStringList>> cases = {
        {"65 lines", tooMany.join('\n') + '\n', {"64 lines", "65"}},
        {"a line of 65 bytes", "one\ntwo\n" + QByteArray(65, 'x') + "\n", {"line 3", "64 bytes"}},
        {"a character outside Windows-1252", "\xe4\xb8\xad\n", {"Windows-1252"}},
    };
    for (const auto& [name, text, expected] : cases) {
        SCOPED_TRACE(name);
        const QString input = writeInput(QStringLiteral("lines.txt"), text);
        const QString output = path(QStringLiteral("KELVARA.DAT"));
        const KlvpackRun run = RunKlvpack({QStringLiteral("dat"), input, output});
        EXPECT_NE(run.exitCode, 0);
        // RunKlvpack leaves -1 when the program crashed or hung, which must not pass for a
        // refusal.
        EXPECT_NE(run.exitCode, -1) << run.err.constData();
        for (const QString& word : expected)
            EXPECT_TRUE(QString::fromUtf8(run.err).contains(word))
                << qPrintable(word) << " in " << run.err.constData();
        EXPECT_FALSE(QFileInfo::exists(output));
        // The input is written under the same name each round, so it stays the one file in the
        // folder.
        EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 1) << "no temporary output left";
    }
}

TEST_F(KlvpackDataTest, UnpackShowsTheRecordsTheProgramsRead)
{
    // 10 whole records and 60 bytes that no program reads.
    QByteArray file;
    for (int k = 0; k < 10; ++k) {
        QByteArray record = ("R" + QByteArray::number(k)).leftJustified(64, ' ');
        Encrypt2(record, kDataPassword);
        file += record;
    }
    // The file is now 10 * 64 + 60 = 700 bytes long. The incomplete end is reported on the error
    // stream, yet the run still succeeds.
    file += QByteArray(60, 'x');
    const QString input = writeInput(QStringLiteral("OTHER.DAT"), file);
    const KlvpackRun run = RunKlvpack({QStringLiteral("unpack"), input});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, "R0\nR1\nR2\nR3\nR4\nR5\nR6\nR7\nR8\nR9\n");
    EXPECT_TRUE(run.err.contains("60 bytes")) << run.err.constData();

    // A data file holds no clip, so the option is an error here rather than being ignored.
    const KlvpackRun clip = RunKlvpack(
        {QStringLiteral("unpack"), input, QStringLiteral("--clip-out"), path(QStringLiteral("c.avi"))});
    EXPECT_NE(clip.exitCode, 0);
    EXPECT_TRUE(clip.err.contains("--clip-out")) << clip.err.constData();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("c.avi"))));
}

TEST_F(KlvpackDataTest, UnpackShowsTheBodyOfALanguageFile)
{
    // The lone byte E9 is not valid UTF-8. It must come out unchanged, which shows that unpack
    // writes the body's stored bytes without converting them.
    const QByteArray body =
        "[frmMainMenu]\r\ncmdNext=&Next Stretch >>\r\nNoStretchesOnDisk=No stretches \xe9\r\n";
    const QString packed = path(QStringLiteral("KELVARA.LNG"));
    ASSERT_TRUE(WriteFileBytes(packed, EncodeLanguageFile(body)));
    KlvpackRun run = RunKlvpack({QStringLiteral("unpack"), packed});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, body);

    // The same through klvpack's own language command.
    const QString plain = writeInput(QStringLiteral("plain.txt"), body);
    const QString viaLang = path(QStringLiteral("TALLY.lng"));
    // The lang command keeps text that is already in Windows-1252, so this way leads to the same
    // body. The lower-case ending of the output name is recognised as well.
    ASSERT_EQ(RunKlvpack({QStringLiteral("lang"), plain, viaLang}).exitCode, 0);
    run = RunKlvpack({QStringLiteral("unpack"), viaLang});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, body);

    // The name alone makes unpack take this for a language file; the content then fails to decode.
    const QString notLanguage = writeInput(QStringLiteral("BROKEN.LNG"), "plain text, never scrambled");
    run = RunKlvpack({QStringLiteral("unpack"), notLanguage});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("language file")) << run.err.constData();
}

// The kind comes from the file name or from --kind. data.bin says nothing by its name, so the same
// file is refused without the option and shown with it.
TEST_F(KlvpackDataTest, UnpackNeedsAReadableFileAndAKnownKind)
{
    QByteArray record = QByteArray("Kept").leftJustified(64, ' ');
    Encrypt2(record, kDataPassword);
    const QString input = writeInput(QStringLiteral("data.bin"), record);
    const std::vector<std::tuple<const char*, QStringList, QByteArray>> cases = {
        {"missing file", {QStringLiteral("unpack"), path(QStringLiteral("KELVARA.DAT"))}, "cannot read"},
        {"no file given", {QStringLiteral("unpack")}, "usage"},
        {"unknown kind",
         {QStringLiteral("unpack"), input, QStringLiteral("--kind"), QStringLiteral("movie")},
         "--kind"},
        {"kind by name unknown", {QStringLiteral("unpack"), input}, "--kind"},
    };
    for (const auto& [name, args, expected] : cases) {
        const KlvpackRun run = RunKlvpack(args);
        EXPECT_NE(run.exitCode, 0) << name;
        EXPECT_NE(run.exitCode, -1) << name;
        EXPECT_TRUE(run.err.contains(expected)) << name << ": " << run.err.constData();
    }
    const KlvpackRun asDat = RunKlvpack({QStringLiteral("unpack"), input, QStringLiteral("--kind"), "dat"});
    EXPECT_EQ(asDat.exitCode, 0) << asDat.err.constData();
    EXPECT_EQ(asDat.out, "Kept\n");
}

// An input without end (a device, a pipe that never closes) is refused
// once it passes what such an input can hold, instead of being read until
// memory runs out.
TEST_F(KlvpackDataTest, EndlessInputIsRefusedAtItsLimit)
{
    const QString output = path(QStringLiteral("OUT"));
    const std::vector<std::tuple<const char*, QStringList, QByteArray>> cases = {
        {"language text",
         {QStringLiteral("lang"), QStringLiteral("/dev/zero"), output},
         "4 MB a language text"},
        {"distribution lines",
         {QStringLiteral("dat"), QStringLiteral("/dev/zero"), output},
         "64 KB the lines"},
        {"unpacked file",
         {QStringLiteral("unpack"), QStringLiteral("/dev/zero"), QStringLiteral("--kind"),
          QStringLiteral("lang")},
         "a file to unpack"},
    };
    for (const auto& [name, args, expected] : cases) {
        const KlvpackRun run = RunKlvpack(args);
        // Exactly 1, a refusal by the program itself; a run that went on reading until the time
        // limit would give -1.
        EXPECT_EQ(run.exitCode, 1) << name << ": " << run.err.constData();
        EXPECT_TRUE(run.err.contains("/dev/zero is larger than")) << name << ": " << run.err.constData();
        EXPECT_TRUE(run.err.contains(expected)) << name << ": " << run.err.constData();
        EXPECT_FALSE(QFileInfo::exists(output)) << name;
    }
}

} // namespace

// The last argument is the output and those before it are joined in the order given.
TEST_F(KlvpackDataTest, LangJoinsItsPlainFilesAndStoresThemInWindows1252)
{
    // A translation of the windows in UTF-8, and one of the stretches whose
    // last line has no line end.
    const QString windows =
        writeInput(QStringLiteral("KELVARA.txt"),
                   "frmDone,lblDone,Geschafft!\nMinutes,,Minuten \xe2\x80\x93 gr\xc3\xbc\xc3\x9f\n");
    const QString stretches =
        writeInput(QStringLiteral("STRETCHES.txt"), "KELVRA01,Title,Nacken \xc3\xb6\xc3\xb6");
    const QString packed = path(QStringLiteral("KELVARA.LNG"));
    ASSERT_EQ(RunKlvpack({QStringLiteral("lang"), windows, stretches, packed}).exitCode, 0);
    // In Windows-1252 the dash E2 80 93 becomes 96, C3 BC becomes FC and C3 9F becomes DF. The
    // unfinished last line gains a CR LF, while the line feeds inside the text stay as they are.
    EXPECT_EQ(DecodeLanguageFile(ReadFileBytes(packed)),
              QByteArray("frmDone,lblDone,Geschafft!\nMinutes,,Minuten \x96 "
                         "gr\xfc\xdf\nKELVRA01,Title,Nacken \xf6\xf6\r\n"));

    // Japanese characters have no place in Windows-1252, so nothing may be written.
    const QString outside1252 = writeInput(QStringLiteral("ja.txt"), "Msg,,\xe6\x97\xa5\xe6\x9c\xac\n");
    const QString refused = path(QStringLiteral("JA.LNG"));
    const KlvpackRun run = RunKlvpack({QStringLiteral("lang"), outside1252, refused});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("Windows-1252")) << run.err.constData();
    EXPECT_FALSE(QFileInfo::exists(refused));
}
