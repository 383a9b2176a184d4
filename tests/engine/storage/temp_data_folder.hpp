#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/debug_log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/storage.hpp"

namespace engine::storage_test {

// A fresh, not yet created data folder per test, the stores of one run on it, and the log they
// are handed, captured.
class TempDataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-data-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        folder_ = base_ / "data";
        newRun();
        log_.startCapture();
    }
    void TearDown() override {
        storage_.reset();
        std::filesystem::remove_all(base_);
    }

    // Stand-in for quitting and starting again: new stores on the same folder.
    void newRun() {
        storage_.reset();
        storage_ = std::make_unique<Storage>(log_, folder_);
    }
    Storage& storage() { return *storage_; }
    DebugLog& log() { return log_; }
    DataFolder& data() { return storage_->folder(); }
    PlayerPrefs& prefs() { return storage_->prefs(); }
    SaveFileStore& saves() { return storage_->saveFiles(); }

    void writeRaw(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::string readRaw(const std::string& name) {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::set<std::string> listing() {
        std::set<std::string> names;
        // A folder that was not created lists as empty; iterating over it would throw.
        if (!std::filesystem::exists(folder_)) return names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder_))
            names.insert(std::filesystem::relative(e.path(), folder_).string());
        return names;
    }

    // Declared first, so that the stores go before it.
    DebugLog log_;
    std::unique_ptr<Storage> storage_;
    std::filesystem::path base_;
    std::filesystem::path folder_;
};

}  // namespace engine::storage_test
