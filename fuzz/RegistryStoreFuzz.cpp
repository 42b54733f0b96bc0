// A settings store read, written and read again: everything read must be
// written so that it reads back the same, including the lines skipped.

#include "FuzzTargets.h"
#include "RegistryFileFormat.h"

#include <QByteArray>

// The comparison is between the two parsed trees, not with the input bytes, so the input may be
// laid out differently from what FormatRegistryFile writes.
int FuzzRegistryStore(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Input that the parser refuses has no tree to compare, so the run ends without a failure.
    const std::optional<RegistryTree> tree = ParseRegistryFile(bytes);
    if (!tree)
        return 0;
    const QByteArray written = FormatRegistryFile(*tree);
    QList<RegistryParseError> skipped;
    const std::optional<RegistryTree> back = ParseRegistryFile(written, nullptr, &skipped);
    FuzzCheck(back.has_value(), "a written store reads back");
    FuzzCheck(back->unreadLines == tree->unreadLines, "the lines outside any key stay");
    // The counts are compared before the loop because both lists are indexed with the same k. This
    // also makes the order of the keys part of the rule.
    FuzzCheck(back->keys().size() == tree->keys().size(), "every key reads back");
    for (qsizetype k = 0; k < tree->keys().size(); ++k) {
        const RegistryKeyData& a = tree->keys()[k];
        const RegistryKeyData& b = back->keys()[k];
        FuzzCheck(a.path == b.path, "a key's path reads back");
        FuzzCheck(a.unreadLines == b.unreadLines, "a key's unread lines stay");
        FuzzCheck(a.values().size() == b.values().size(), "every value reads back");
        for (qsizetype v = 0; v < a.values().size(); ++v) {
            const RegistryValue& x = a.values()[v];
            const RegistryValue& y = b.values()[v];
            FuzzCheck(x.name == y.name && x.type == y.type && x.data == y.data,
                      "a value reads back the same");
        }
    }
    // Formatting must settle after one pass, so repeated saves of an unchanged store do not alter
    // the file.
    FuzzCheck(FormatRegistryFile(*back) == written, "writing again gives the same file");
    return 0;
}
