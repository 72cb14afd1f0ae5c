#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class PlatformKind { Linux, Windows, MacOs, Android, Ios, Web, Other };

/// The operating system services the game uses: open an address, the app's identifier and
/// the kind of platform.
class Platform {
public:
    virtual ~Platform() = default;
    virtual void OpenAddress(const std::string& address) = 0;
    virtual std::string AppIdentifier() const { return appIdentifier_; }
    virtual PlatformKind Kind() const { return PlatformKind::Linux; }
    /// True only inside an editor on Windows; never in our builds, settable in tests.
    virtual bool IsEditorOnWindows() const { return editorOnWindows_; }
    /// True where the screen is the usual input (phones and tablets).
    virtual bool HasTouchScreen() const {
        return Kind() == PlatformKind::Android || Kind() == PlatformKind::Ios;
    }
    /// The local date and time, "YYYY-MM-DD HH:MM".
    virtual std::string LocalTime() const;

    void SetAppIdentifier(std::string id) { appIdentifier_ = std::move(id); }
    void SetEditorOnWindows(bool value) { editorOnWindows_ = value; }

private:
    std::string appIdentifier_ = "com.boxfall.game";
    bool editorOnWindows_ = false;
};

/// Records the addresses instead of opening them (headless runs, tests).
class RecordingPlatform : public Platform {
public:
    void OpenAddress(const std::string& address) override { opened_.push_back(address); }
    const std::vector<std::string>& Opened() const { return opened_; }
    /// The clock's time unless a fixed one is set (tests that compare dates).
    std::string LocalTime() const override {
        return fixedTime_.empty() ? Platform::LocalTime() : fixedTime_;
    }
    void SetLocalTime(std::string time) { fixedTime_ = std::move(time); }

private:
    std::vector<std::string> opened_;
    std::string fixedTime_;
};

/// Opens addresses with the desktop's opener (xdg-open), started with an argument vector and
/// never waited for: the frame loop goes on while a browser starts. Finished openers are
/// collected at the next opening and when the platform goes.
class DesktopPlatform : public Platform {
public:
    explicit DesktopPlatform(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;
    ~DesktopPlatform() override;

    void OpenAddress(const std::string& address) override;

private:
    void CollectFinished();

    std::string opener_;
    std::vector<int> running_;  ///< process ids of openers not yet collected
};

}  // namespace engine
