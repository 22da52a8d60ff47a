#include "engine/Preferences.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/AssetStore.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

PreferenceStore::PreferenceStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

void PreferenceStore::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    const auto file = FilePath();
    std::string text;
    if (!ReadTextFile(file, text)) return;
    try {
        const nlohmann::json doc = nlohmann::json::parse(text);
        const nlohmann::json& vals = doc.at("values");
        for (auto it = vals.begin(); it != vals.end(); ++it) {
            const nlohmann::json& v = it.value();
            if (v.contains("int"))
                values_[it.key()] = v["int"].get<int>();
            else if (v.contains("float"))
                values_[it.key()] = v["float"].get<float>();
            else if (v.contains("string"))
                values_[it.key()] = v["string"].get<std::string>();
        }
    } catch (const std::exception& e) {
        // Keep the unreadable file for inspection instead of overwriting it with the next change.
        values_.clear();
        std::error_code ec;
        const auto aside = file.string() + ".corrupt";
        std::filesystem::rename(file, aside, ec);
        Log::Error("[Preferences] {} is unreadable ({}); moved to {}, starting empty", file.string(),
                   e.what(), aside);
    }
}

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
    if (it == values_.end()) return;
    values_.erase(it);
    Write();
}

void PreferenceStore::Clear() {
    EnsureLoaded();
    values_.clear();
    Write();
}

void PreferenceStore::Write() {
    nlohmann::json vals = nlohmann::json::object();
    for (const auto& [k, v] : values_) {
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
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = std::fflush(f) == 0 && ok;
        ok = ::fsync(::fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) {
        std::filesystem::rename(tmp, file, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        Log::Error("[Preferences] could not write {}", file.string());
    }
}

namespace {
PreferenceStore& Store() {
    return Engine::Get().GetPreferences();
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
