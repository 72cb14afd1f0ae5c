/*
 * Looks up one component's object in the parsed file, then copies out a field at a time, leaving
 * the caller's value untouched when the field is absent or wrong. The first error sticks and turns
 * later reads into no-ops, so a caller can read everything and test Ok() once at the end. The
 * reader points into the JSON it was given, which must outlive it.
 */
#include "scene/settings_reader.hpp"

#include <cmath>
#include <limits>

SettingsReader::SettingsReader(const nlohmann::json& root, std::string file, std::string component)
    : file_(std::move(file)), component_(std::move(component)) {
    auto it = root.find(component_);
    // A missing component is not an error: object_ stays null and the reads keep their defaults.
    if (it == root.end()) return;
    if (!it->is_object()) {
        error_ = file_ + ": " + component_ + ": expected an object of fields";
        return;
    }
    object_ = &*it;
}

// Null means "leave the default", whether the field is absent, the component is missing or an
// earlier read failed.
const nlohmann::json* SettingsReader::Field(const char* field) {
    if (object_ == nullptr || !error_.empty()) return nullptr;
    auto it = object_->find(field);
    return it == object_->end() ? nullptr : &*it;
}

void SettingsReader::Fail(const char* field, const char* expected) {
    if (error_.empty()) error_ = file_ + ": " + component_ + "." + field + ": expected " + expected;
}

void SettingsReader::Read(const char* field, float& out) {
    const nlohmann::json* value = Field(field);
    if (value == nullptr) return;
    if (!value->is_number() || !std::isfinite(value->get<double>())) return Fail(field, "a number");
    // A larger number would turn into infinity as a float.
    if (std::abs(value->get<double>()) > std::numeric_limits<float>::max())
        return Fail(field, "a number between -3.4e38 and 3.4e38");
    out = value->get<float>();
}

void SettingsReader::Read(const char* field, int& out) {
    const nlohmann::json* value = Field(field);
    if (value == nullptr) return;
    // A number written as 3.0 is refused too, since the parser stores it as floating point.
    if (!value->is_number_integer()) return Fail(field, "an integer");
    // Read wide first so that the range can be tested: 3000000000 is refused instead of wrapping
    // to a negative int.
    const auto wide = value->get<long long>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return Fail(field, "a 32-bit integer");
    }
    out = static_cast<int>(wide);
}

void SettingsReader::Read(const char* field, bool& out) {
    const nlohmann::json* value = Field(field);
    if (value == nullptr) return;
    if (!value->is_boolean()) return Fail(field, "true or false");
    out = value->get<bool>();
}

void SettingsReader::Read(const char* field, std::string& out) {
    const nlohmann::json* value = Field(field);
    if (value == nullptr) return;
    if (!value->is_string()) return Fail(field, "a text");
    out = value->get<std::string>();
}
