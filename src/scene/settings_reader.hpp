#pragma once
#include <nlohmann/json.hpp>
#include <string>

/// Reads fields of one component's object of the settings file into a plain struct. A field
/// left out keeps its default; one of the wrong type is an error naming file and field.
class SettingsReader {
public:
    SettingsReader(const nlohmann::json& root, std::string file, std::string component);

    void Read(const char* field, float& out);
    void Read(const char* field, int& out);
    void Read(const char* field, bool& out);
    void Read(const char* field, std::string& out);

    /// The first error met, empty when every field read fine.
    const std::string& Error() const { return error_; }
    bool Ok() const { return error_.empty(); }

private:
    const nlohmann::json* Field(const char* field);
    void Fail(const char* field, const char* expected);

    const nlohmann::json* object_ = nullptr;
    std::string file_;
    std::string component_;
    std::string error_;
};
