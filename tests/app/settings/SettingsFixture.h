#pragma once

#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsKey.h"
#include "SettingsPersistence.h"
#include "TestFolders.h"
#include "qpro32.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

// A program folder, a configuration folder with the defaults file and the
// settings store, and runs of LoadSettings on a fresh record, each as one
// start of kelvara.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(programFolder());
    }

    QString programFolder() const { return m_root.filePath(QStringLiteral("program")); }
    QString inProgram(const QString& name) const { return QDir(programFolder()).filePath(name); }
    QString storeFile() const { return m_root.filePath(QStringLiteral("config/Veltrix/Kelvara.reg")); }
    QString iniFile() const { return m_root.filePath(QStringLiteral("config/Veltrix/Kelvara.INI")); }

    void writeIni(const QByteArray& text) const { ASSERT_TRUE(WriteFileBytes(iniFile(), text)); }

    // A settings store of tests/app/settings/fixtures as the store.
    static QByteArray storeFixture(const char* name)
    {
        return ReadFileBytes(SourceFolder() + QStringLiteral("/tests/app/settings/fixtures/") +
                             QLatin1String(name));
    }
    void useStoreFixture(const char* name) const
    {
        const QByteArray bytes = storeFixture(name);
        ASSERT_FALSE(bytes.isEmpty()) << name;
        ASSERT_TRUE(WriteFileBytes(storeFile(), bytes));
    }

    // Stretch numbers of a library of count stretches: 2, 4, 6, ...
    static std::vector<int16_t> stretchNumbers(int count)
    {
        std::vector<int16_t> numbers;
        for (int i = 1; i <= count; ++i)
            numbers.push_back(static_cast<int16_t>(2 * i));
        return numbers;
    }

    // One start: a fresh record and store, the library loaded first.
    Settings run(int stretches = 5) const
    {
        Settings settings;
        settings.IniPath = iniFile();
        settings.NumStretchesOnDisk = static_cast<int16_t>(stretches);
        RegistryStore store(storeFile());
        SettingsContext context{settings, store, programFolder()};
        LoadSettings(context, stretchNumbers(stretches));
        return settings;
    }

    void save(Settings& settings) const
    {
        RegistryStore store(storeFile());
        SettingsContext context{settings, store, programFolder()};
        SaveSettings(context);
    }

    // Changes values of the settings key as another party would.
    void editStore(const std::function<void(RegistryStore&, RegistryHandle)>& edit) const
    {
        RegistryStore store(storeFile());
        const RegistryHandle key = OpenSettingsKey(store);
        ASSERT_NE(key, 0u);
        edit(store, key);
        ASSERT_EQ(store.CloseKey(key), RegistryResult::Success);
    }

    // Reads the settings key as it is on disk.
    template <typename T> T stored(const std::function<T(RegistryStore&, RegistryHandle)>& read) const
    {
        RegistryStore store(storeFile());
        const RegistryHandle key = store.OpenKey(HKEY_CURRENT_USER, kSettingsKey);
        EXPECT_NE(key, 0u);
        T value = read(store, key);
        store.CloseKey(key);
        return value;
    }
    int32_t storedNumber(const QString& name, int32_t missing = -99999) const
    {
        return stored<int32_t>(
            [&](RegistryStore& s, RegistryHandle k) { return s.ReadNumber(k, name, missing); });
    }
    bool hasStored(const QString& name) const
    {
        return stored<bool>([&](RegistryStore& s, RegistryHandle k) {
            s.ReadBinary(k, name);
            return s.LastRegistryError() != RegistryResult::FileNotFound;
        });
    }

    // KELVARA.DAT with count records (those not given are blank) and some
    // trailing bytes that make no whole record.
    void writeDat(const std::map<int, QByteArray>& records, int count, int trailing = 0) const
    {
        QByteArray bytes;
        for (int k = 0; k < count; ++k) {
            const auto it = records.find(k);
            QByteArray record = it == records.end() ? QByteArray() : it->second;
            record = record.leftJustified(64, ' ', true);
            Encrypt2(record, kDataPassword);
            bytes += record;
        }
        bytes += QByteArray(trailing, 'z');
        ASSERT_TRUE(WriteFileBytes(inProgram(QStringLiteral("KELVARA.DAT")), bytes));
    }

    void touch(const QString& path) const { ASSERT_TRUE(WriteFileBytes(path, "data")); }

    QTemporaryDir m_root;
};
