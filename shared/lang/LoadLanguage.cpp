/*
 * Chooses between a translation and the plain language file and fills the table from the choice.
 * LoadLanguage walks the requested languages in order, and the first one whose file exists settles
 * the matter: a usable file is completed with the plain file's lines, a faulty one leads to the
 * plain file. A translation is checked in full before the caller's table is touched.
 */
#include "LoadLanguage.h"

#include "LanguageFallback.h"
#include "LanguageFileFormat.h"
#include "LoadLanguageFile.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The plain file is the one the build made when lang/en holds the same bytes.
bool plainFileIsOriginal(const QString& programFolder, const QString& fileName)
{
    // The stored bytes are compared without decoding, and a file that cannot be opened on either
    // side counts as a difference.
    const auto copy = readFile(LanguageFilePath(programFolder, QLatin1String(kDefaultLanguage), fileName));
    const auto plain = readFile(InFolder(programFolder, fileName));
    return copy && plain && *copy == *plain;
}

// The plain body of a translation, or why it cannot be used.
struct Translation
{
    QByteArray body;
    QString problem;
};

Translation readTranslation(const QString& path)
{
    const auto stored = readFile(path);
    if (!stored)
        return {{}, QStringLiteral("cannot be read")};
    const auto body = DecodeLanguageFile(*stored);
    if (!body)
        return {{}, QStringLiteral("is not a language file")};
    // An empty body is let through here, so that it is reported below as holding no texts rather
    // than as truncated.
    if (!body->isEmpty() && !body->endsWith('\n') && !body->endsWith('\r'))
        return {{}, QStringLiteral("is truncated")};
    // A table of its own tests whether at least one line makes an entry, leaving the caller's
    // table alone.
    LangTable probe;
    probe.addLines(*body);
    if (probe.isEmpty())
        return {{}, QStringLiteral("holds no texts")};
    return {*body, {}};
}

} // namespace

QString LanguageFilePath(const QString& programFolder, const QString& language, const QString& fileName)
{
    return InFolder(InFolder(InFolder(programFolder, QLatin1String(kLanguagesFolder)), language), fileName);
}

LanguageLoad LoadLanguage(LangTable& table, const QString& programFolder, const QString& fileName,
                          const LanguageRequest& request)
{
    LanguageLoad load;
    if (!request.problem.isEmpty())
        load.problems << request.problem;

    if (request.forced || plainFileIsOriginal(programFolder, fileName)) {
        bool passedOver = false;
        for (const QString& language : request.languages) {
            // The default language ends the search instead of being skipped: with en_GB, en, de
            // and no file for en_GB, the loop stops at en and never tries de. The name is checked
            // again here because it becomes part of a path.
            if (language == QLatin1String(kDefaultLanguage) || !IsLanguageName(language)) {
                passedOver = true;
                break;
            }
            const QString path = LanguageFilePath(programFolder, language, fileName);
            // A missing file only moves the search on, for example from de_AT to de.
            if (!QFileInfo(path).isFile())
                continue;
            const Translation translation = readTranslation(path);
            const QString shown =
                QStringLiteral("%1/%2/%3").arg(QLatin1String(kLanguagesFolder), language, fileName);
            // A file that is there but unusable stops the search, so less specific languages are
            // not tried after it.
            if (!translation.problem.isEmpty()) {
                load.problems << QStringLiteral("%1 %2; using %3").arg(shown, translation.problem, fileName);
                passedOver = true;
                break;
            }
            // When the plain file cannot be read or decoded this stays empty, and the translation
            // is used without additions.
            QByteArray plainBody;
            if (const auto stored = readFile(InFolder(programFolder, fileName)))
                plainBody = DecodeLanguageFile(*stored).value_or(QByteArray());
            // addLines adds to what the table holds, so earlier entries have to go first.
            table.clear();
            table.addLines(WithFallbackLines(translation.body, plainBody));
            load.language = language;
            return load;
        }
        // passedOver is set when the default language was asked for or a problem has already been
        // noted, so this line appears only when no file was found. It names the first language,
        // de_AT for a request of de_AT and de.
        if (request.forced && !passedOver)
            load.problems << QStringLiteral("no %1 for the language %2; using %1")
                                 .arg(fileName, request.languages.value(0));
    }
    // Every route that did not return a translation ends here, with load.language still at the
    // default.
    LoadLanguageFile(table, programFolder, fileName);
    return load;
}
