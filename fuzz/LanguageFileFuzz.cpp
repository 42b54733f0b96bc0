// A language file as stored, unscrambled and taken into the table.

#include "FuzzTargets.h"
#include "LangTable.h"
#include "LanguageFileFormat.h"

#include <QByteArray>

int FuzzLanguageFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Both the stored form and a plain body are taken.
    for (const std::optional<QByteArray>& body :
         {DecodeLanguageFile(bytes), std::optional<QByteArray>(bytes)}) {
        if (!body)
            continue;
        LangTable table;
        table.addLines(*body);
        FuzzCheck(table.LangCount() <= LangTable::kMaxEntries, "at most 32767 entries");
        // The text of a key is that of the first entry of the key.
        QByteArray seen;
        for (const LangEntry& entry : table.entries()) {
            FuzzCheck(entry.Form == entry.Form.toLower() && entry.Control == entry.Control.toLower(),
                      "names are lower case");
            if (entry.Form == seen)
                continue;
            seen = entry.Form;
            const auto first = std::find_if(table.entries().begin(), table.entries().end(),
                                            [&](const LangEntry& e) { return e.Form == entry.Form; });
            FuzzCheck(table.LangTextBytes(entry.Form) == first->Text, "a key gives its first entry's text");
        }
        FuzzCheck(EncodeLanguageFile(*body).size() == body->size() + 3,
                  "a stored file is the body and a marker");
        FuzzCheck(DecodeLanguageFile(EncodeLanguageFile(*body)) == *body, "a stored body reads back");
    }
    return 0;
}
