// Every committed corpus file of every fuzz target, run through its target
// as an ordinary test: what the fuzzer once found (or was seeded with)
// keeps being checked without clang. A broken rule ends the test program.

#include "FuzzTargets.h"
#include "TestFolders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct CorpusInput
{
    std::string target;
    QString file;
    FuzzTarget run = nullptr;
};

// Names the input by its file in test listings, not by its raw bytes.
void PrintTo(const CorpusInput& input, std::ostream* out)
{
    *out << input.target << ": " << QFileInfo(input.file).fileName().toStdString();
}

QString corpusFolder(std::string_view target)
{
    return SourceFolder() + QStringLiteral("/fuzz/corpus/") + QString::fromUtf8(target.data(), target.size());
}

std::vector<CorpusInput> corpusInputs()
{
    std::vector<CorpusInput> inputs;
    for (const NamedFuzzTarget& target : FuzzTargets()) {
        const QDir folder(corpusFolder(target.name));
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            inputs.push_back({std::string(target.name), folder.filePath(name), target.run});
    }
    return inputs;
}

std::string testName(const ::testing::TestParamInfo<CorpusInput>& info)
{
    std::string name = info.param.target + "_" + QFileInfo(info.param.file).fileName().toStdString();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name + "_" + std::to_string(info.index);
}

class FuzzCorpus : public ::testing::TestWithParam<CorpusInput>
{
};

TEST_P(FuzzCorpus, PassesItsTarget)
{
    const QByteArray bytes = ReadFileBytes(GetParam().file);
    EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<size_t>(bytes.size())),
              0);
}

INSTANTIATE_TEST_SUITE_P(Committed, FuzzCorpus, ::testing::ValuesIn(corpusInputs()), testName);

TEST(FuzzTargetList, EveryTargetHasSeeds)
{
    for (const NamedFuzzTarget& target : FuzzTargets())
        EXPECT_FALSE(QDir(corpusFolder(target.name)).entryList(QDir::Files).isEmpty()) << target.name;
}

TEST(FuzzTargetList, ABrokenRuleEndsTheRun)
{
    EXPECT_DEATH(FuzzCheck(false, "two is one"), "fuzz rule broken: two is one");
}

} // namespace
