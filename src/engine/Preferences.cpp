/*
 * Keeps typed key-value pairs in memory and mirrors them to one JSON file. The static functions
 * fetch the store from the engine on each call and hold no state of their own. The file is read
 * once, on the first access of any kind; after that lookups are served from the map, and a change
 * updates the map first and then rewrites the whole file.
 */
#include "engine/Preferences.h"

#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/LoadError.h"
#include "engine/Log.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

namespace {

// One stored value: {"int": n}, {"float": x} or {"string": "text"}; nullopt for an entry of none of these
// kinds (skipped, as before). Throws LoadError for a kind whose value does not fit.
std::optional<PreferenceStore::Value> ReadValue(const nlohmann::json& entry, const JsonPath& at,
                                                const std::string& file) {
    if (!entry.is_object()) return std::nullopt;
    // The kinds are tried in the order int, float, string, so an entry that holds several of these
    // keys is read as the first one found.
    if (auto i = entry.find("int"); i != entry.end()) {
        // Checked before converting: a number outside int's range has no int value.
        const bool fits = i->is_number_unsigned()
                              ? i->get<std::uint64_t>() <= INT_MAX
                              : i->is_number_integer() && i->get<std::int64_t>() >= INT_MIN &&
                                    i->get<std::int64_t>() <= INT_MAX;
        // The unsigned test comes first because a value above the int64 range would change sign in
        // a signed read. For example 3000000000 parses as unsigned, exceeds 2147483647 and is
        // refused, while -5 takes the signed branch and fits.
        if (!fits) throw LoadError(file, at.Child("int").ToPointer(), "an integer in the range of int");
        return static_cast<int>(i->get<std::int64_t>());
    }
    if (auto f = entry.find("float"); f != entry.end()) {
        // Compared as a double, before narrowing: 1e39 is a valid double but lies outside float. A
        // whole number such as 2 is accepted and becomes 2.0f.
        if (!f->is_number() || std::fabs(f->get<double>()) > FLT_MAX)
            throw LoadError(file, at.Child("float").ToPointer(), "a number in the range of float");
        return f->get<float>();
    }
    if (auto t = entry.find("string"); t != entry.end()) {
        if (!t->is_string()) throw LoadError(file, at.Child("string").ToPointer(), "a string");
        return t->get<std::string>();
    }
    return std::nullopt;
}

}  // namespace

void PreferenceStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the read, so a missing or rejected file is not tried again and later calls work
    // on the map alone.
    loaded_ = true;
    const auto file = FilePath();
    std::string text;
    if (!ReadTextFile(file, text)) return;
    try {
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            throw LoadError(file.string(), "", std::string("well-formed JSON (") + e.what() + ")");
        }
        const JsonPath root;
        const JsonPath values = root.Child("values");
        auto vals = doc.is_object() ? doc.find("values") : doc.end();
        // A document that is not an object also arrives here as end(), so one check covers it, a
        // missing "values" and a "values" of the wrong type.
        if (vals == doc.end() || !vals->is_object())
            throw LoadError(file.string(), values.ToPointer(), "an object of stored values");
        // Entries without a known kind are not put in the map, so the next Write drops them from
        // the file too.
        for (auto it = vals->begin(); it != vals->end(); ++it)
            if (auto v = ReadValue(it.value(), values.Child(it.key()), file.string())) values_[it.key()] = *v;
    } catch (const LoadError& e) {
        // Keep the unreadable file for inspection instead of overwriting it with the next change.
        values_.clear();
        std::error_code ec;
        const auto aside = file.string() + ".corrupt";
        std::filesystem::rename(file, aside, ec);
        Log::Error("[Preferences] {}; moved to {}, starting empty", e.what(), aside);
    }
}

// Returns a pointer into the map, or nullptr for an unknown key. It stays valid until the key is
// erased or the map cleared, but a later Set of the same key changes the value behind it.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) {
    EnsureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PreferenceStore::Set(std::string_view key, Value value) {
    EnsureLoaded();
    values_.insert_or_assign(std::string(key), std::move(value));
    Write();
}

void PreferenceStore::Erase(std::string_view key) {
    EnsureLoaded();
    auto it = values_.find(key);
    // An unknown key changes nothing, so the file is not rewritten.
    if (it == values_.end()) return;
    values_.erase(it);
    Write();
}

void PreferenceStore::Clear() {
    // Marks the store as loaded before emptying it. Without this, a failed write would leave the
    // old file in place and the next lookup would bring its values back.
    EnsureLoaded();
    values_.clear();
    Write();
}

void PreferenceStore::Write() {
    nlohmann::json vals = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
        // Each value is wrapped in an object named after its kind, since a bare JSON number would
        // not tell whether it was stored as an int or a float.
        if (const int* i = std::get_if<int>(&v))
            vals[k] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&v))
            vals[k] = {{"float", *f}};
        else
            vals[k] = {{"string", std::get<std::string>(v)}};
    }
    const std::string text = nlohmann::json{{"values", vals}}.dump(2) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const auto file = FilePath();
    const auto tmp = folder_ / (std::string(kFileName) + ".tmp");
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) {
        // Each step stands to the left of "&& ok", so it runs even after an earlier one failed and
        // the stream is closed in every case. The fsync comes before the rename, so the new name
        // does not appear ahead of the data on disk.
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = std::fflush(f) == 0 && ok;
        ok = ::fsync(::fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) {
        std::filesystem::rename(tmp, file, ec);
        ok = !ec;
    }
    // After a failure the previous file is still in place, while the map keeps the new value for
    // the rest of the run.
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        Log::Error("[Preferences] could not write {}", file.string());
    }
}

namespace {
PreferenceStore& Store() {
    return Engine::Instance().GetPreferences();
}
}  // namespace

void Preferences::SetInt(std::string_view key, int value) {
    Store().Set(key, value);
}
int Preferences::GetInt(std::string_view key, int defaultValue) {
    const auto* v = Store().Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}
void Preferences::SetFloat(std::string_view key, float value) {
    Store().Set(key, value);
}
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Store().Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().Set(key, std::string(value));
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Store().Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}
bool Preferences::HasKey(std::string_view key) {
    return Store().Find(key) != nullptr;
}
void Preferences::DeleteKey(std::string_view key) {
    Store().Erase(key);
}
void Preferences::DeleteAll() {
    Store().Clear();
}

}  // namespace engine
