#pragma once
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/prefs/key_value_store.hpp"
#include "engine/prefs/memory_store.hpp"
#include "engine/prefs/sqlite_store.hpp"
#include "engine/scene/scene.hpp"
#include "scene/store_objects.hpp"

namespace store_test {

/// Passes everything to the store underneath and records the key of every write, in order.
class CountingStore final : public engine::KeyValueStore {
public:
    explicit CountingStore(std::shared_ptr<engine::KeyValueStore> inner_)
        : inner(std::move(inner_)) {}

    int GetInt(std::string_view key) const override { return inner->GetInt(key); }
    std::string GetString(std::string_view key) const override { return inner->GetString(key); }
    bool HasKey(std::string_view key) const override { return inner->HasKey(key); }
    void SetInt(std::string_view key, int value) override {
        writes.emplace_back(key);
        inner->SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        writes.emplace_back(key);
        inner->SetString(key, value);
    }
    void CommitFrame() override { inner->CommitFrame(); }

    std::vector<std::string> writes;

private:
    std::shared_ptr<engine::KeyValueStore> inner;
};

enum class Backend { Memory, Sqlite };

inline std::string BackendName(Backend backend) {
    return backend == Backend::Memory ? "Memory" : "Sqlite";
}
inline void PrintTo(Backend backend, std::ostream* out) {
    *out << BackendName(backend);
}

/// The device's saved data across launches: one in-memory store kept between launches, or an
/// SQLite file that every launch opens anew (after the previous launch has closed it).
class SavedData {
public:
    explicit SavedData(Backend backend_) : backend(backend_) {
        if (backend == Backend::Memory) {
            memory = std::make_shared<engine::MemoryStore>();
            return;
        }
        std::random_device entropy;
        folder = std::filesystem::temp_directory_path() /
                 ("boxfall-stores-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(folder);
    }
    ~SavedData() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    SavedData(const SavedData&) = delete;
    SavedData& operator=(const SavedData&) = delete;

    /// The store as the next launch sees it. An SQLite store commits when it is released.
    std::shared_ptr<engine::KeyValueStore> Open() const {
        if (backend == Backend::Memory) return memory;
        return std::make_shared<engine::SqliteStore>((folder / "prefs.sqlite3").string());
    }

private:
    Backend backend;
    std::shared_ptr<engine::MemoryStore> memory;
    std::filesystem::path folder;
};

/// One run of the program as far as the stores go: a scene holding the three store objects,
/// created on `prefs`. `writes` then holds what their creation wrote, `log` what they logged.
class Launch {
public:
    explicit Launch(std::shared_ptr<engine::KeyValueStore> prefs)
        : scene(MakeServices(std::move(prefs), log, store)) {
        AddStores(scene);
    }
    explicit Launch(const SavedData& data) : Launch(data.Open()) {}

    engine::KeyValueStore& Prefs() { return scene.Store(); }
    /// The launch's one T: its stores are found through its scene.
    template <class T>
    T& Get() const {
        return scene.Get<T>();
    }
    const std::vector<std::string>& Writes() const { return store->writes; }
    void ForgetWrites() { store->writes.clear(); }

    std::vector<std::string> log;
    CountingStore* store = nullptr;  // owned by the scene
    engine::Scene scene;

private:
    static engine::Services MakeServices(std::shared_ptr<engine::KeyValueStore> prefs,
                                         std::vector<std::string>& lines,
                                         CountingStore*& counting) {
        auto wrapper = std::make_unique<CountingStore>(std::move(prefs));
        counting = wrapper.get();
        engine::Services services;
        services.store = std::move(wrapper);
        services.log.SetSink(engine::Log::Collect(lines));
        return services;
    }
};

}  // namespace store_test
