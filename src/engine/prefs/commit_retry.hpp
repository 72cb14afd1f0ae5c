#pragma once

namespace engine {

/// When a store tries a failed commit again: 15 frames after the first failure, then 30, 60,
/// ... up to 240 (4 s), so that a failing disk or storage is not tried every frame and one that
/// works again is found soon. A success starts over.
class CommitRetry {
public:
    /// Called once a frame while writes wait: true when this frame should try them.
    bool Due();
    void Failed();
    void Succeeded() {
        failures_ = 0;
        wait_ = 0;
    }
    /// Failed tries since the last success.
    int Failures() const { return failures_; }

private:
    int failures_ = 0;
    int wait_ = 0;  ///< frames still to wait
};

}  // namespace engine
