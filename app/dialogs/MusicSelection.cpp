#include "MusicSelection.h"

#include "ProgramFolder.h"
#include "TrimSpaces.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr QChar kSeparator = QLatin1Char('/');

} // namespace

QString ListedFolder(const QString& path)
{
    QString folder = TrimSpaces(path);
    if (folder.size() > 1 && folder.endsWith(kSeparator))
        folder.chop(1);
    return folder;
}

QStringList FilesOfType(const QString& folder, const QString& extension)
{
    if (folder.isEmpty())
        return {};
    // Read with the system's own calls: Qt's listing leaves out names that
    // are no valid UTF-8, and such a file is to be seen (and refused with a
    // word) rather than be missing without a trace.
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return {};
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.endsWith(extension, Qt::CaseInsensitive))
            continue;
        // The listing tells a plain file on most file systems; a link, or a
        // file system that does not say, is looked up.
        struct stat info;
        if (entry->d_type == DT_REG ||
            ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
             ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)))
            names << name;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

QStringList SoundExtensions()
{
    return {QStringLiteral(".mp3"), QStringLiteral(".wav"), QStringLiteral(".wma")};
}

QString SoundLineText(const QString& fileName)
{
    QString text = fileName;
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QChar::ReplacementCharacter;
    }
    return text + QLatin1Char(' ');
}

bool NameReachable(const QString& folder, const QString& fileName)
{
    // Only a name holding U+FFFD can have lost bytes; looking up every name
    // would slow down the listing of a large folder.
    if (!fileName.contains(QChar::ReplacementCharacter))
        return true;
    return QFileInfo::exists(InFolder(folder, fileName));
}

std::optional<QString> SongLineText(const QString& soundFile)
{
    const QString path = TrimSpaces(soundFile);
    const qsizetype separator = path.lastIndexOf(kSeparator);
    if (separator < 0)
        return std::nullopt;
    return SoundLineText(path.mid(separator + 1));
}

LoadedMusic LoadMusicList(const Settings& settings)
{
    LoadedMusic loaded;
    for (int n = 1; n <= kMusicListSize; ++n) {
        const SoundEntry& entry = settings.SoundList[static_cast<std::size_t>(n)];
        if (TrimSpaces(entry.SoundFile).isEmpty())
            break;
        const std::optional<QString> text = SongLineText(entry.SoundFile);
        if (!text)
            continue;
        MusicWorkingList& work = loaded.work;
        ++work.count;
        work.records[static_cast<std::size_t>(work.count)] = entry;
        loaded.lines.push_back({*text, work.count});
    }
    return loaded;
}

int AddWorkingRecord(MusicWorkingList& work, const QString& soundFile)
{
    if (work.count >= kMusicListSize)
        return 0;
    ++work.count;
    work.records[static_cast<std::size_t>(work.count)] = {soundFile, false};
    return work.count;
}

void RemoveWorkingRecord(MusicWorkingList& work, int d)
{
    if (d < 1 || d > work.count)
        return;
    const auto first = work.records.begin() + d;
    const auto end = work.records.begin() + work.count + 1;
    std::move(first + 1, end, first);
    work.records[static_cast<std::size_t>(work.count)] = {};
    --work.count;
}

void StoreMusicList(Settings& settings, const MusicWorkingList& work, const std::vector<int>& order)
{
    int n = 0;
    for (int d : order) {
        if (n == kMusicListSize)
            break;
        if (d < 1 || d > work.count)
            continue;
        ++n;
        SoundEntry& entry = settings.SoundList[static_cast<std::size_t>(n)];
        entry = work.records[static_cast<std::size_t>(d)];
        entry.SoundLoop = true;
    }
    for (int i = n + 1; i <= kMusicListSize; ++i)
        settings.SoundList[static_cast<std::size_t>(i)] = {};
}
