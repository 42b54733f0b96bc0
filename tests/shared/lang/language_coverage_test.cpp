#include "LanguageFileFormat.h"
#include "TestFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

// Checks the shipped language files against the code that reads them: the
// keys are collected from the programs' sources, so a key added to the code
// and forgotten in a file, a translation that lacks a line of the English
// file, and a line that no code reads all show up here.

namespace {

// The identity of a language-file line: "form,control" for a text line,
// "form,control|tooltip" for a tooltip line, lower case as the loader
// compares them.
struct FileLine
{
    QByteArray form;
    QByteArray control; // without ".tooltip"
    bool toolTip = false;
    QByteArray value;

    QByteArray identity() const { return form + ',' + control + (toolTip ? "|tooltip" : ""); }
};

struct LanguageFile
{
    QString path;
    std::vector<FileLine> lines;
    QSet<QByteArray> identities() const
    {
        QSet<QByteArray> set;
        for (const FileLine& line : lines)
            set.insert(line.identity());
        return set;
    }
    QSet<QByteArray> messageKeys() const
    {
        QSet<QByteArray> set;
        for (const FileLine& line : lines)
            if (line.control.isEmpty())
                set.insert(line.form);
        return set;
    }
};

QByteArray keyPart(const QByteArray& part)
{
    QByteArray key = part;
    while (key.startsWith(' '))
        key.remove(0, 1);
    while (key.endsWith(' '))
        key.chop(1);
    return key.toLower();
}

std::optional<LanguageFile> readLanguageFile(const QString& path)
{
    const auto body = DecodeLanguageFile(ReadFileBytes(path));
    if (!body)
        return std::nullopt;
    LanguageFile file{path, {}};
    QByteArray text = *body;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    for (const QByteArray& raw : text.split('\n')) {
        const qsizetype first = raw.indexOf(',');
        const qsizetype second = first < 0 ? -1 : raw.indexOf(',', first + 1);
        if (second < 0)
            continue;
        FileLine line;
        line.form = keyPart(raw.left(first));
        line.control = keyPart(raw.mid(first + 1, second - first - 1));
        line.value = raw.mid(second + 1);
        if (const qsizetype tip = line.control.indexOf(".tooltip"); tip >= 0) {
            line.control.truncate(tip);
            line.toolTip = true;
        }
        file.lines.push_back(line);
    }
    return file;
}

// The sources of a program's own code (not its tests).
QStringList sourceFiles(const QStringList& folders)
{
    QStringList files;
    for (const QString& folder : folders) {
        QDirIterator it(QDir(SourceFolder()).filePath(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

QString readSource(const QString& path)
{
    return QString::fromUtf8(ReadFileBytes(path));
}

// Every string literal of the code, lower case: what the code can name.
QSet<QByteArray> stringLiterals(const QStringList& files)
{
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QSet<QByteArray> set;
    for (const QString& file : files) {
        auto it = literal.globalMatch(readSource(file));
        while (it.hasNext())
            set.insert(it.next().captured(1).toUtf8().toLower());
    }
    return set;
}

bool isKey(const QString& text)
{
    static const QRegularExpression key(QStringLiteral("^[A-Za-z0-9_]+$"));
    return key.match(text).hasMatch();
}

// The string literals handed straight to a call (as an argument, or as
// either branch of a conditional argument), not those inside a nested call.
QStringList literalArguments(const QString& source, qsizetype open)
{
    QStringList found;
    int depth = 0;
    QChar previous = QLatin1Char('(');
    for (qsizetype i = open + 1; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = source.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                break;
            if (depth == 0 && QStringLiteral("(,?:").contains(previous))
                found << source.mid(i + 1, end - i - 1);
            i = end;
            previous = QLatin1Char('"');
            continue;
        }
        if (c == QLatin1Char('(') || c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('}')) {
            if (depth == 0)
                break;
            --depth;
        }
        if (!c.isSpace())
            previous = depth == 0 ? c : QLatin1Char('x');
        if (depth == 0 && (c == QLatin1Char(',') || c == QLatin1Char('?') || c == QLatin1Char(':')))
            previous = c;
    }
    return found;
}

// The message keys a program looks up: the literals handed to the lookups
// (LangText and the lookup functions passed around as lang or langText,
// and ShowDialogMessage, which looks its key up) in its own code and in the
// shared code, the key handed to ViewerText (not the English text it falls
// back on), and the keys returned by the functions that name a
// language key (StatActionLanguageKey) when its own code calls them.
QSet<QByteArray> lookedUpKeys(const QStringList& ownFiles, const QStringList& sharedFiles)
{
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(LangText|LangTextBytes|langText|lang|ShowDialogMessage|ViewerText)\s*\()re"));
    static const QRegularExpression keyFunction(QStringLiteral(R"re((\w*LanguageKey)\s*\([^;{)]*\)\s*\{)re"));
    static const QRegularExpression keyFunctionCall(QStringLiteral(R"re(\b(\w*LanguageKey)\s*\()re"));
    static const QRegularExpression returned(QStringLiteral(R"re(return\s+"([^"]*)"\s*;)re"));
    QSet<QString> calledKeyFunctions;
    for (const QString& file : ownFiles) {
        auto calls = keyFunctionCall.globalMatch(readSource(file));
        while (calls.hasNext())
            calledKeyFunctions.insert(calls.next().captured(1));
    }
    QSet<QByteArray> keys;
    for (const QString& file : ownFiles + sharedFiles) {
        const QString source = readSource(file);
        auto calls = call.globalMatch(source);
        while (calls.hasNext()) {
            const auto match = calls.next();
            QStringList literals = literalArguments(source, match.capturedEnd() - 1);
            if (match.captured(1) == QLatin1String("ViewerText"))
                literals = literals.mid(0, 1);
            for (const QString& literal : literals)
                if (isKey(literal))
                    keys.insert(literal.toUtf8().toLower());
        }
        auto functions = keyFunction.globalMatch(source);
        while (functions.hasNext()) {
            const auto match = functions.next();
            if (!calledKeyFunctions.contains(match.captured(1)))
                continue;
            const qsizetype end = source.indexOf(QStringLiteral("\n}"), match.capturedEnd());
            auto returns = returned.globalMatch(source.mid(match.capturedEnd(), end - match.capturedEnd()));
            while (returns.hasNext())
                keys.insert(returns.next().captured(1).toUtf8().toLower());
        }
    }
    return keys;
}

struct Program
{
    const char* file;    // KELVARA.LNG, TALLY.LNG
    QStringList folders; // the folders of its code
};

const Program kPrograms[] = {
    {"KELVARA.LNG", {"app", "shared"}},
    {"TALLY.LNG", {"viewer", "shared"}},
};

// The translations the build made, by folder name under lang/.
QStringList translations()
{
    QStringList names =
        QDir(QDir(BuiltProgramFolder()).filePath("lang")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("en"));
    return names;
}

// Lines of a translation that name the stretches' texts, read by
// TranslateStretchTexts through the data file names.
bool isStretchLine(const FileLine& line)
{
    static const QRegularExpression form(QStringLiteral("^kelvra[0-9][0-9]$"));
    return form.match(QString::fromLatin1(line.form)).hasMatch() &&
           (line.control == "original" || line.control == "title" || line.control == "instructions");
}

QString listed(const QStringList& items)
{
    return items.isEmpty() ? QString() : QStringLiteral("\n  ") + items.join(QStringLiteral("\n  "));
}

} // namespace

TEST(LanguageCoverageTest, TheBuildShipsTheTranslations)
{
    const QStringList names = translations();
    for (const char* language : {"de", "fr", "es", "nl"})
        EXPECT_TRUE(names.contains(QLatin1String(language))) << language;
    for (const Program& program : kPrograms) {
        for (const QString& language : names + QStringList{QStringLiteral("en")}) {
            const QString path =
                QDir(BuiltProgramFolder()).filePath(QStringLiteral("lang/%1/%2").arg(language, program.file));
            EXPECT_TRUE(readLanguageFile(path).has_value()) << qPrintable(path);
        }
    }
}

TEST(LanguageCoverageTest, EveryKeyTheCodeLooksUpIsInEveryLanguageFile)
{
    for (const Program& program : kPrograms) {
        const QSet<QByteArray> keys =
            lookedUpKeys(sourceFiles({program.folders.first()}), sourceFiles(program.folders.mid(1)));
        // The collection itself must see the lookups, or this test proves nothing.
        ASSERT_GE(keys.size(), 5) << program.file;
        QStringList paths{QDir(BuiltProgramFolder()).filePath(program.file)};
        for (const QString& language : translations())
            paths << QDir(BuiltProgramFolder())
                         .filePath(QStringLiteral("lang/%1/%2").arg(language, program.file));
        for (const QString& path : paths) {
            const auto file = readLanguageFile(path);
            ASSERT_TRUE(file) << qPrintable(path);
            const QSet<QByteArray> defined = file->messageKeys();
            QStringList missing;
            for (const QByteArray& key : keys)
                if (!defined.contains(key))
                    missing << QString::fromLatin1(key);
            missing.sort();
            EXPECT_TRUE(missing.isEmpty()) << qPrintable(path) << " lacks" << qPrintable(listed(missing));
        }
    }
}

TEST(LanguageCoverageTest, EveryLineOfTheEnglishFilesIsRead)
{
    for (const Program& program : kPrograms) {
        const QSet<QByteArray> literals = stringLiterals(sourceFiles(program.folders));
        const auto file = readLanguageFile(QDir(BuiltProgramFolder()).filePath(program.file));
        ASSERT_TRUE(file) << program.file;
        QStringList unread;
        for (const FileLine& line : file->lines) {
            // A message is read by its key; a window's line by the window's
            // and the control's names, which the code names as it builds them.
            if (!literals.contains(line.form)) {
                unread << QString::fromLatin1(line.identity());
                continue;
            }
            if (line.control.isEmpty())
                continue;
            QByteArray control = line.control;
            control.truncate(control.indexOf('(') < 0 ? control.size() : control.indexOf('('));
            if (!literals.contains(control))
                unread << QString::fromLatin1(line.identity());
        }
        EXPECT_TRUE(unread.isEmpty())
            << program.file << " holds lines no code reads:" << qPrintable(listed(unread));
    }
}

TEST(LanguageCoverageTest, EveryTranslationHoldsExactlyTheLinesOfTheEnglishFile)
{
    for (const Program& program : kPrograms) {
        const auto english = readLanguageFile(QDir(BuiltProgramFolder()).filePath(program.file));
        ASSERT_TRUE(english) << program.file;
        const QSet<QByteArray> wanted = english->identities();
        for (const QString& language : translations()) {
            const QString path =
                QDir(BuiltProgramFolder()).filePath(QStringLiteral("lang/%1/%2").arg(language, program.file));
            const auto file = readLanguageFile(path);
            ASSERT_TRUE(file) << qPrintable(path);
            QStringList missing;
            QStringList extra;
            QSet<QByteArray> given;
            for (const FileLine& line : file->lines) {
                if (isStretchLine(line))
                    continue;
                given.insert(line.identity());
                if (!wanted.contains(line.identity()))
                    extra << QString::fromLatin1(line.identity());
                if (line.value.trimmed().isEmpty() && !line.toolTip)
                    extra << QString::fromLatin1(line.identity()) + QStringLiteral(" (empty)");
            }
            for (const QByteArray& identity : wanted)
                if (!given.contains(identity))
                    missing << QString::fromLatin1(identity);
            missing.sort();
            EXPECT_TRUE(missing.isEmpty()) << qPrintable(path) << " lacks" << qPrintable(listed(missing));
            EXPECT_TRUE(extra.isEmpty())
                << qPrintable(path)
                << " holds lines the English file does not have:" << qPrintable(listed(extra));
        }
    }
}

TEST(LanguageCoverageTest, EveryTranslationCarriesTheTextsOfEveryBundledStretch)
{
    // The bundled stretches and the titles their data files hold.
    static const QRegularExpression titleLine(QStringLiteral("^title\\s*=\\s*(.*)$"),
                                              QRegularExpression::MultilineOption);
    std::map<QByteArray, QByteArray> titles;
    const QDir stretches(QDir(SourceFolder()).filePath("content/stretches"));
    for (const QString& name : stretches.entryList({"*.stretch"}, QDir::Files)) {
        const auto match = titleLine.match(readSource(stretches.filePath(name)));
        ASSERT_TRUE(match.hasMatch()) << qPrintable(name);
        titles["kelvra" + QFileInfo(name).baseName().toLatin1()] = match.captured(1).trimmed().toLatin1();
    }
    ASSERT_FALSE(titles.empty());

    for (const QString& language : translations()) {
        const QString path =
            QDir(BuiltProgramFolder()).filePath(QStringLiteral("lang/%1/KELVARA.LNG").arg(language));
        const auto file = readLanguageFile(path);
        ASSERT_TRUE(file) << qPrintable(path);
        for (const auto& [form, title] : titles) {
            std::map<QByteArray, QByteArray> texts;
            for (const FileLine& line : file->lines)
                if (line.form == form)
                    texts[line.control] = line.value;
            EXPECT_EQ(texts["original"], title) << qPrintable(path) << " " << form.constData();
            // They must fit the data file's fields: 64 bytes of title, 1007 of
            // instructions.
            EXPECT_FALSE(texts["title"].trimmed().isEmpty()) << qPrintable(path) << " " << form.constData();
            EXPECT_LE(texts["title"].size(), 64) << qPrintable(path) << " " << form.constData();
            EXPECT_FALSE(texts["instructions"].trimmed().isEmpty())
                << qPrintable(path) << " " << form.constData();
            EXPECT_LE(texts["instructions"].size(), 1007) << qPrintable(path) << " " << form.constData();
        }
        for (const FileLine& line : file->lines) {
            if (isStretchLine(line)) {
                EXPECT_TRUE(titles.count(line.form))
                    << qPrintable(path) << " names no bundled stretch: " << line.form.constData();
            }
        }
    }
}

TEST(LanguageCoverageTest, TranslatedHintTextsKeepTheEntriesInTheirOrder)
{
    static const QRegularExpression entry(QStringLiteral("^\\[([a-z0-9-]+)\\]\\s*$"),
                                          QRegularExpression::MultilineOption);
    const auto ids = [](const QString& path) {
        QStringList list;
        auto it = entry.globalMatch(readSource(path));
        while (it.hasNext())
            list << it.next().captured(1);
        return list;
    };
    const QStringList english = ids(QDir(SourceFolder()).filePath("content/hints/hints.txt"));
    ASSERT_FALSE(english.isEmpty());
    const QDir lang(QDir(SourceFolder()).filePath("content/lang"));
    int translated = 0;
    for (const QString& language : lang.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = lang.filePath(language + "/hints.txt");
        if (!QFileInfo::exists(path))
            continue;
        ++translated;
        EXPECT_EQ(ids(path), english) << qPrintable(path);
        // The pictures the program shows in that language.
        for (int n = 1; n <= english.size(); ++n)
            EXPECT_TRUE(QFileInfo::exists(QDir(BuiltProgramFolder())
                                              .filePath(QStringLiteral("lang/%1/SPLASH%2.DAT")
                                                            .arg(language)
                                                            .arg(n, 2, 10, QLatin1Char('0')))))
                << qPrintable(language) << " " << n;
    }
    EXPECT_GE(translated, 4);
}
