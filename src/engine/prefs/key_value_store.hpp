#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Persistent integers and texts by key. A missing integer reads 0, a missing text "".
/// Reads see every earlier write at once; CommitFrame makes the frame's writes durable
/// together (the scene calls it once at the end of every frame).
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    /// Writes everything set since the last commit in one step; no-op when nothing changed.
    virtual void CommitFrame() = 0;

    /// Why nothing of this run reaches a file, in words for the player ("the save file is
    /// read-only"); empty while writes are saved.
    virtual std::string NotSavingReason() const { return {}; }
};

}  // namespace engine
